#include "progress/data_manager.h"

#include "foundation/name_code.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/prefs/prefs.h"

namespace {

// The store reports no errors to the game: a failed write is logged, the
// record in memory stays.
template <class F>
void Guard(const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    eng::log::Error(std::string("DataManager: ") + what + " failed: " + e.what());
  }
}

// Keeps unreadable saved text where it cannot be overwritten by later saves.
std::string KeepBackup(const std::string& text) {
  eng::PreferenceStore& prefs = eng::Prefs();
  for (int n = 1;; ++n) {
    const std::string key = n == 1 ? std::string(DataManager::kBackupKey)
                                   : std::string(DataManager::kBackupKey) + "." + std::to_string(n);
    if (!prefs.HasKey(key)) {
      prefs.SetString(key, text);
      return key;
    }
    if (prefs.GetString(key) == text) return key;
  }
}

}  // namespace

void DataManager::Awake() {
  UpdateData(nullptr);
  eng::log::SetEnabled(false);
}

GameData& DataManager::gameData() {
  if (!gameData_) throw eng::NullReference("DataManager: the saved record has not been loaded");
  return *gameData_;
}

bool DataManager::HasGameData() { return gameData_ != nullptr; }

void DataManager::GameDataInit() {
  auto d = std::make_unique<GameData>();
  d->player.Speed = 4;
  d->player.Money = 0;
  d->player.TurnSpeed = 1.5;
  gameData_ = std::move(d);
}

GameData& DataManager::UpdateData(const GameData& data) {
  const std::string text = game_data::ToJson(data);
  Guard("saving the record", [&] { eng::Prefs().SetString(NameCode::PreData, text); });
  if (gameData_.get() != &data) gameData_ = std::make_unique<GameData>(data);
  return *gameData_;
}

GameData& DataManager::UpdateData(std::nullptr_t) {
  const std::string text = eng::Prefs().GetString(NameCode::PreData, "");
  if (text.empty() || text == "{}") {
    GameDataInit();
    return *gameData_;
  }
  auto loaded = std::make_unique<GameData>();
  std::string reason;
  if (game_data::FromJson(text, *loaded, reason)) {
    gameData_ = std::move(loaded);
    return *gameData_;
  }
  std::string backup = "(not kept)";
  Guard("keeping the unreadable record", [&] { backup = KeepBackup(text); });
  eng::log::Error("Saved data under \"" + std::string(NameCode::PreData) + "\" could not be read (" + reason +
                  "); starting from the default record; the old text is kept under \"" + backup + "\"");
  GameDataInit();
  return *gameData_;
}

std::string DataManager::SceneKey(const std::string& key) { return eng::Scene::RequireActive().Name() + key; }

int DataManager::GetKey(const std::string& key) { return eng::Prefs().GetInt(SceneKey(key), -1); }
void DataManager::SetKey(const std::string& key, int value) {
  Guard("SetKey", [&] { eng::Prefs().SetInt(SceneKey(key), value); });
}
float DataManager::GetFloatKey(const std::string& key) { return eng::Prefs().GetFloat(SceneKey(key), -1.0f); }
void DataManager::SetFloatKey(const std::string& key, float value) {
  Guard("SetFloatKey", [&] { eng::Prefs().SetFloat(SceneKey(key), value); });
}
int DataManager::GetCommonKey(const std::string& key) { return eng::Prefs().GetInt(key, -1); }
void DataManager::SetCommonKey(const std::string& key, int value) {
  Guard("SetCommonKey", [&] { eng::Prefs().SetInt(key, value); });
}

void DataManager::DoOnce(const std::string& key, const std::function<void(bool)>& action) {
  if (GetKey(key) == -1) {
    SetKey(key, 1);
    action(true);
    return;
  }
  action(GetKey(key) == 1);
}

void DataManager::DoOnce(const std::string& key, const std::function<void()>& action) {
  if (GetKey(key) != -1) return;
  eng::log::Info("DoOnce" + key);
  SetKey(key, 1);
  action();
}
