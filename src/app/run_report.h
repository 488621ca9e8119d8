#pragma once
// Watches a running game and writes what happened as one JSON object:
// the state, the level, the balance, the rail budget, the character's place,
// the train's gap, every event raised, state change and new balance with its
// frame, and the moments a player sees (panels, failures, the last sale).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/scene.h"
#include "foundation/game_state.h"

namespace app {

class RunReport {
public:
  enum class Events { Traced, Untraced };
  explicit RunReport(eng::Scene& scene, Events events = Events::Traced);
  ~RunReport();
  RunReport(const RunReport&) = delete;
  RunReport& operator=(const RunReport&) = delete;

  // Called after every frame: notes state changes.
  void AfterFrame();
  nlohmann::json ToJson() const;
  // A further top-level entry of the report.
  void SetExtra(const std::string& key, nlohmann::json value);
  // ToJson as text: one line, or indented `indent` spaces a level.
  std::string Text(int indent = -1) const;
  // Writes to a file, or standard output for "-". Throws std::runtime_error.
  void Write(const std::string& path) const;

private:
  // What happened, kept as plain records in storage reserved up front (the
  // JSON is only built when the report is asked for), so a watched frame
  // allocates nothing.
  struct Happening {
    enum class Kind { Event, Money, State } kind;
    int frame;
    int value;  // the balance, the state, or the event's index in eventNames_
  };
  int EventIndex(const std::string& name);

  eng::Scene& scene_;
  std::vector<Happening> events_;
  std::vector<std::string> eventNames_;  // each traced event name once
  bool traced_;
  bool haveState_ = false;
  GameStateEnum lastState_ = GameStateEnum::Ready;
  int lastMoney_ = 0;
  // The moments, the further entries and the failed saves, as JSON: kept
  // out of this header so that its includers need not parse the library.
  struct Documents;
  std::unique_ptr<Documents> docs_;
  int seenSaveFailures_ = 0;
  bool saveFailing_ = false;  // a fresh record's balance: the first entry is the first change
};

}  // namespace app
