/*
 * Collects what a running scene does and turns it into one JSON object on request. A traced report
 * hooks the listeners of Moments and EventCenter, while AfterFrame polls the balance, the game
 * state and the preference store for changes. These land in compact records, which ToJson joins
 * with the live values of the session, level and player at the moment of the call. Text and Write
 * both go through ToJson, so a report can be taken repeatedly while the game runs.
 */
#include "app/run_report.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "foundation/event_center.h"
#include "platform/core/json_text_io.h"
#include "platform/prefs/prefs.h"
#include "player/create_rail.h"
#include "player/player_controller.h"
#include "progress/data_manager.h"
#include "session/game_manager.h"
#include "session/level_manager.h"
#include "foundation/moments.h"

namespace app {

struct RunReport::Documents {
  nlohmann::json moments = nlohmann::json::array();
  nlohmann::json extra = nlohmann::json::object();
  // Failed saves: each run of them is one entry of `errors`, every one counts.
  nlohmann::json saveErrors = nlohmann::json::array();
};

namespace {
nlohmann::json Vec(const eng::Vec3& v) { return nlohmann::json::array({v.x, v.y, v.z}); }
}  // namespace

// An untraced report installs no listeners and keeps no event history, but AfterFrame still tracks
// its failed saves. Both listeners capture this, which is why the object cannot be copied and must
// take them down when it dies.
RunReport::RunReport(eng::Scene& scene, Events events)
    : scene_(scene), traced_(events == Events::Traced), docs_(std::make_unique<Documents>()) {
  if (!traced_) return;
  events_.reserve(4096);
  eventNames_.reserve(64);
  Moments::SetListener([this](const std::string& kind, const std::string& key, const std::string& value) {
    nlohmann::json m = {{"frame", scene_.GetTime().FrameCount()}, {"kind", kind}};
    if (!key.empty()) m[key] = value;
    docs_->moments.push_back(std::move(m));
  });
  EventCenter::SetTrace([this](const std::string& name) {
    events_.push_back(Happening{Happening::Kind::Event, scene_.GetTime().FrameCount(), EventIndex(name)});
  });
  AfterFrame();  // the state the scene starts in
}

// Only a traced report clears the listeners, so destroying an untraced one leaves another report's
// hooks in place. It is defined here because unique_ptr needs the complete Documents type to
// delete it.
RunReport::~RunReport() {
  if (!traced_) return;
  Moments::SetListener({});
  EventCenter::SetTrace({});
}

// Setting the same key again replaces the earlier value.
void RunReport::SetExtra(const std::string& key, nlohmann::json value) { docs_->extra[key] = std::move(value); }

// Returns the name's position, appending it when new. With two names stored, the second gives 1
// and an unknown one is added as 2. Names are never removed or reordered, so the indices held in
// events_ stay valid.
int RunReport::EventIndex(const std::string& name) {
  for (std::size_t i = 0; i < eventNames_.size(); ++i)
    if (eventNames_[i] == name) return static_cast<int>(i);
  eventNames_.push_back(name);
  return static_cast<int>(eventNames_.size() - 1);
}

void RunReport::AfterFrame() {
  // This part runs before the traced_ check so that untraced reports carry failed saves too.
  if (eng::HasPrefs()) {
    const eng::PreferenceStore& store = eng::Prefs();
    const int failures = store.WriteFailureCount();
    // An entry is added only when a run of failures begins. If the count goes from 0 to 1, one
    // entry is kept; if it then goes to 2 while the store was still failing, nothing is added, but
    // errorCount rises to 2. The size limit bounds the entries, not the count.
    if (failures > seenSaveFailures_ && !saveFailing_ && docs_->saveErrors.size() < eng::Scene::kMaxKeptStepErrors)
      docs_->saveErrors.push_back({{"frame", scene_.GetTime().FrameCount()},
                                   {"object", ""},
                                   {"component", "PreferenceStore"},
                                   {"step", "save"},
                                   {"message", store.LastWriteError()}});
    seenSaveFailures_ = failures;
    saveFailing_ = store.Failing();
  }
  if (!traced_) return;
  if (DataManager::HasGameData()) {
    const int money = DataManager::gameData().player.Money;
    // lastMoney_ starts at 0, so a game that opens with 250 records 250 as its first entry, while
    // one that opens with 0 records nothing until the balance moves.
    if (money != lastMoney_) events_.push_back(Happening{Happening::Kind::Money, scene_.GetTime().FrameCount(), money});
    lastMoney_ = money;
  }
  GameManager* session = GameManager::Instance();
  if (!session) return;
  // haveState_ is needed because lastState_ starts as Ready: without it, a session that begins in
  // Ready would have no opening state entry.
  if (haveState_ && session->gameState == lastState_) return;
  haveState_ = true;
  lastState_ = session->gameState;
  events_.push_back(Happening{Happening::Kind::State, scene_.GetTime().FrameCount(), static_cast<int>(lastState_)});
}

// Managers that do not exist yet give neutral values such as "Unknown", 0 or an empty string. The
// player's keys are left out altogether when there is no player, so a reader must not rely on
// them.
nlohmann::json RunReport::ToJson() const {
  nlohmann::json r;
  const eng::Time& time = scene_.GetTime();
  GameManager* session = GameManager::Instance();
  LevelManager* levels = LevelManager::Instance();
  PlayerController* player = PlayerController::Instance();
  r["state"] = session ? GameStateName(session->gameState) : "Unknown";
  r["level"] = levels ? levels->LevelNum() : 0;
  r["template"] = levels ? levels->CurrentTemplateName() : "";
  r["money"] = DataManager::HasGameData() ? DataManager::gameData().player.Money : 0;
  if (player) {
    const CreateRail* rails = player->GetGameObject().GetComponent<CreateRail>();
    r["railCount"] = rails ? rails->railCount : 0;
    r["railMaxCount"] = rails ? rails->railMaxCount : 0;
    r["railsLaid"] = rails ? rails->RailsLaid() : 0;
    r["player"] = Vec(player->GetTransform().Position());
    r["playerYaw"] = player->GetTransform().EulerAngles().y;
    r["grounded"] = player->Character() ? player->Character()->IsGrounded() : false;
    r["trainGap"] = player->train ? player->TrainGap() : 0.0f;
  }
  r["frames"] = time.FrameCount();
  r["time"] = time.GameTime();
  if (traced_) {
    nlohmann::json events = nlohmann::json::array();
    for (const Happening& h : events_) {
      switch (h.kind) {
        // Here value is an index into eventNames_, not a quantity.
        case Happening::Kind::Event: events.push_back({{"frame", h.frame}, {"event", eventNames_[static_cast<std::size_t>(h.value)]}}); break;
        case Happening::Kind::Money: events.push_back({{"frame", h.frame}, {"money", h.value}}); break;
        case Happening::Kind::State:
          events.push_back({{"frame", h.frame}, {"state", GameStateName(static_cast<GameStateEnum>(h.value))}});
          break;
      }
    }
    r["events"] = std::move(events);
    r["moments"] = docs_->moments;
  }
  nlohmann::json errors = nlohmann::json::array();
  for (const eng::StepError& e : scene_.StepErrors())
    errors.push_back({{"frame", e.frame}, {"object", e.object}, {"component", e.component}, {"step", e.step},
                      {"message", e.message}});
  for (const nlohmann::json& e : docs_->saveErrors) errors.push_back(e);
  r["errors"] = errors;
  // This can exceed the length of "errors", since a run of failed saves is a single entry there
  // but counts once per failure here.
  r["errorCount"] = scene_.StepErrorCount() + seenSaveFailures_;
  // Merged last, so an extra entry named like a built-in key replaces it.
  for (const auto& [key, value] : docs_->extra.items()) r[key] = value;
  return r;
}

std::string RunReport::Text(int indent) const { return eng::DumpJson(ToJson(), indent); }

// The text is built before the file is opened, so an exception while building it leaves an
// existing file untouched.
void RunReport::Write(const std::string& path) const {
  const std::string text = Text(2) + "\n";
  if (path == "-") {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    return;
  }
  std::ofstream out(path, std::ios::binary);
  if (!out) throw std::runtime_error(path + ": cannot write the report");
  out << text;
  if (!out) throw std::runtime_error(path + ": cannot write the report");
}

}  // namespace app
