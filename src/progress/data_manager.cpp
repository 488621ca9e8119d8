/*
 * Keeps one game record in static memory and mirrors it to the preference store as JSON text.
 * Loading ends in one of three ways: the default record for an absent or empty entry, the parsed
 * record, or a backup of the unreadable entry followed by the default. A load, a save or
 * GameDataInit must come before gameData() is called. Small integer and float entries share the
 * same store, and the -1 they give for an absent entry is what DoOnce tests.
 */
#include "progress/data_manager.h"

#include <optional>

#include "foundation/name_code.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/prefs/prefs.h"

namespace {

// The game's store keeps a failed write in memory and reports it itself (see
// GameHost); a store that throws instead has the failure logged here, and the
// record in memory stays.
template <class F>
void Guard(const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    eng::log::Error(std::string("DataManager: ") + what + " failed: " + e.what());
  }
}

// The type is compared first, so an int 1 and the text "1" count as different entries and each
// gets its own backup.
bool SameValue(const eng::PrefEntry& a, const eng::PrefEntry& b) {
  if (a.type != b.type) return false;
  switch (a.type) {
    case eng::PrefType::Int: return a.intValue == b.intValue;
    case eng::PrefType::Float: return a.floatValue == b.floatValue;
    case eng::PrefType::String: return a.stringValue == b.stringValue;
  }
  return false;
}

// Keeps an unreadable saved entry, with its type, where later saves cannot
// overwrite it.
std::string KeepBackup(const eng::PrefEntry& entry) {
  eng::PreferenceStore& prefs = eng::Prefs();
  // Ends at the first free key or the first that already holds this value, so loading the same bad
  // entry again adds no copy. With another value under "Data.backup", n = 2 gives "Data.backup.2".
  for (int n = 1;; ++n) {
    const std::string key = n == 1 ? std::string(DataManager::kBackupKey)
                                   : std::string(DataManager::kBackupKey) + "." + std::to_string(n);
    const std::optional<eng::PrefEntry> held = prefs.GetEntry(key);
    if (!held) {
      switch (entry.type) {
        case eng::PrefType::Int: prefs.SetInt(key, entry.intValue); break;
        case eng::PrefType::Float: prefs.SetFloat(key, entry.floatValue); break;
        case eng::PrefType::String: prefs.SetString(key, entry.stringValue); break;
      }
      return key;
    }
    if (SameValue(*held, entry)) return key;
  }
}

}  // namespace

void DataManager::Awake() {
  // Comes before the log is switched off, because a record that cannot be read is reported through
  // it.
  UpdateData(nullptr);
  eng::log::SetEnabled(false);
}

GameData& DataManager::gameData() {
  if (!gameData_) throw eng::NullReference("DataManager: the saved record has not been loaded");
  return *gameData_;
}

bool DataManager::HasGameData() { return gameData_ != nullptr; }

void DataManager::GameDataInit() { gameData_ = std::make_unique<GameData>(game_data::Default()); }

GameData& DataManager::UpdateData(const GameData& data) {
  // One buffer for every save: a coin credited allocates nothing here.
  static std::string text;
  game_data::ToJson(data, text);
  Guard("saving the record", [&] { eng::Prefs().SetString(NameCode::PreData, text); });
  // When `data` is the record itself, as in a purchase, it stays where it is; another object is
  // copied into a new record, which ends references taken from gameData() earlier.
  if (gameData_.get() != &data) gameData_ = std::make_unique<GameData>(data);
  return *gameData_;
}

GameData& DataManager::UpdateData(std::nullptr_t) {
  const std::optional<eng::PrefEntry> entry = eng::Prefs().GetEntry(NameCode::PreData);
  const bool text = entry && entry->type == eng::PrefType::String;
  if (!entry || (text && (entry->stringValue.empty() || entry->stringValue == "{}"))) {
    GameDataInit();
    return *gameData_;
  }
  auto loaded = std::make_unique<GameData>();
  // Stands for an int or float entry, which is not passed to FromJson; for text, FromJson puts its
  // own reason here when it fails.
  std::string reason = std::string("stored as ") + eng::PrefTypeName(entry->type) + ", not as text";
  if (text && game_data::FromJson(entry->stringValue, *loaded, reason)) {
    gameData_ = std::move(loaded);
    return *gameData_;
  }
  // Kept before the first save can overwrite it; one warning, then a new game.
  std::string backup = "(not kept)";
  // If the store throws, `backup` stays "(not kept)" and the load still goes on to the default
  // record.
  Guard("keeping the unreadable record", [&] { backup = KeepBackup(*entry); });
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
    // Marked before the action runs, so a nested call with the same key finds the entry set, and
    // an action that throws still counts as done.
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
