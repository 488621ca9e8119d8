#pragma once
// Watches a running game and writes what happened as one JSON object:
// the state, the level, the balance, the rail budget, the character's place,
// the train's gap, and every event raised and every state change with its frame.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/scene.h"
#include "session/game_state.h"

namespace app {

class RunReport {
public:
  explicit RunReport(eng::Scene& scene);
  ~RunReport();
  RunReport(const RunReport&) = delete;
  RunReport& operator=(const RunReport&) = delete;

  // Called after every frame: notes state changes.
  void AfterFrame();
  nlohmann::json ToJson() const;
  // Writes to a file, or standard output for "-". Throws std::runtime_error.
  void Write(const std::string& path) const;

private:
  eng::Scene& scene_;
  nlohmann::json events_ = nlohmann::json::array();
  bool haveState_ = false;
  GameStateEnum lastState_ = GameStateEnum::Ready;
};

}  // namespace app
