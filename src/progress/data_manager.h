#pragma once
// Owner of the saved record: loads it at creation, gives every part static
// access to the one copy in memory, and writes it back on request. Also
// small integer and float entries scoped to the active scene, and actions
// that run only once.

#include <functional>
#include <memory>
#include <string>

#include "foundation/base_func_manager.h"
#include "progress/game_data.h"

class DataManager : public BaseFuncManager {
public:
  // Loads the record, then switches the engine's log output off for the run.
  void Awake() override;

  // The record in memory. Throws eng::NullReference before the first load.
  static GameData& gameData();
  static bool HasGameData();

  // Stores `data` under "Data" and makes it the record in memory.
  static GameData& UpdateData(const GameData& data);
  // With no record: loads it from the store (the default record when absent,
  // empty or "{}"). An entry that cannot be read as the record (bad text, out
  // of range, wrong member types, an int or float entry) falls back to the
  // default record, is kept with its type under a backup key, and writes one
  // warning line.
  static GameData& UpdateData(std::nullptr_t);
  // The default record becomes the record in memory; nothing is stored.
  static void GameDataInit();

  // Entries under the active scene's name followed by `key`; -1 when absent.
  static int GetKey(const std::string& key);
  static void SetKey(const std::string& key, int value);
  static float GetFloatKey(const std::string& key);
  static void SetFloatKey(const std::string& key, float value);
  // Entries under `key` exactly; -1 when absent.
  static int GetCommonKey(const std::string& key);
  static void SetCommonKey(const std::string& key, int value);
  // First call per scene and key: stores 1 and passes true; later calls pass
  // whether the entry still holds 1.
  static void DoOnce(const std::string& key, const std::function<void(bool)>& action);
  // Runs the action only the first time per scene and key.
  static void DoOnce(const std::string& key, const std::function<void()>& action);

  // Where unreadable saved text is kept (the first free of "Data.backup",
  // "Data.backup.2", ...).
  static constexpr const char* kBackupKey = "Data.backup";

private:
  static std::string SceneKey(const std::string& key);
  static inline std::unique_ptr<GameData> gameData_;
};
