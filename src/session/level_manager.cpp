#include "session/level_manager.h"

#include <stdexcept>
#include <utility>

#include "cargo/carriage.h"
#include "foundation/event_center.h"
#include "foundation/name_code.h"
#include "platform/core/late_files.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/prefs/prefs.h"
#include "player/create_rail.h"
#include "player/player_controller.h"
#include "progress/upgrade_manager.h"
#include "platform/data/scene_loader.h"
#include "session/game_manager.h"
#include "session/scene_check.h"
#include "ui/ui_manager.h"

void LevelManager::Awake() {
  ServiceLocator<LevelOwner>::Provide([]() -> LevelOwner* { return Instance(); });
  if (!Register()) return;
  levelParent = &GetScene().CreateGameObject("LevelParent");
  levelNum = ReadLevelNum(eng::Prefs().GetInt(NameCode::LevelNum, 1));
  LoadLevel();
}

int LevelManager::ReadLevelNum(int stored) {
  // Below 1 would index before the list; near the top the next level would
  // wrap to a negative number. Both can only come from a damaged save or a
  // mistyped --level.
  if (stored < 1) return 1;
  if (stored <= kMaxLevelNum) return stored;
  eng::log::Error("LevelManager: stored level number " + std::to_string(stored) + " is beyond the last, " +
                  std::to_string(kMaxLevelNum) + "; playing level " + std::to_string(kMaxLevelNum));
  return kMaxLevelNum;
}

void LevelManager::Instantiate(eng::GameObject& levelTemplate) {
  eng::GameObject& copy = GetScene().Instantiate(levelTemplate, &levelParent->GetTransform());
  copy.SetName(levelTemplate.Name());
  currentLevel = &copy;
  currentTemplate_ = levelTemplate.Name();
  levelNumText->SetText("Level " + std::to_string(levelNum));
}

eng::GameObject& LevelManager::TemplateAt(size_t index) {
  eng::TemplateAsset& level = levels[index];
  if (!level.Deferred()) {
    if (!level.Loaded()) throw std::out_of_range("LevelManager: level " + std::to_string(index + 1) + " is not set");
    return *level.Loaded();
  }
  // The checks the main scene's load gives the templates it loads.
  eng::GameObject* loaded = level.Get();
  const std::string file = eng::TemplateFileOf(GetScene(), *loaded);
  scene_check::LevelTemplate(*loaded, file.empty() ? level.File() : file);
  return *loaded;
}

void LevelManager::RetireCurrentLevel() {
  // Deactivated as before, then destroyed at the end of the frame: nothing
  // reads a finished copy, and keeping every one grew memory and frame time
  // without bound over a long session.
  currentLevel->SetActive(false);
  GetScene().Destroy(*currentLevel);
}

size_t LevelManager::IndexToPlay() const {
  const int count = static_cast<int>(levels.size());
  if (count == 0) throw std::out_of_range("LevelManager: the level list is empty");
  return static_cast<size_t>(levelNum <= count ? levelNum - 1 : eng::random::Range(0, count));
}

void LevelManager::LoadLevel() { Instantiate(TemplateAt(IndexToPlay())); }

LevelMessage* LevelManager::GetLevelMessage() const { return currentLevel->GetComponent<LevelMessage>(); }

bool LevelManager::ReplaceLevelAndReset() {
  // The next template first, before anything changes: in the browser its
  // file may not be here yet.
  eng::GameObject* next = nullptr;
  try {
    next = &TemplateAt(IndexToPlay());
  } catch (const eng::SceneLoadError&) {
    if (!eng::FilesStillComing()) throw;
    if (!waitingForFiles_) {
      eng::log::Info("LevelManager: level " + std::to_string(levelNum) + " is still on its way; the change waits for it");
      eng::ShowLoadScreen(true);
      eng::AskForLateFiles();
    }
    waitingForFiles_ = true;
    return false;
  }
  RetireCurrentLevel();
  Instantiate(*next);
  GameManager& session = *GameManager::Instance();
  session.Init();
  UIManager::instance->Init();
  PlayerController* player = PlayerController::Instance();
  player->GetGameObject().GetComponent<CreateRail>()->Init();
  player->Init();
  // The runner is back at the start: the main camera is there at once,
  // behind it, instead of flying in from where the last run ended.
  session.cinema_Main->SnapToTarget();
  if (session.cinema_Ready) session.cinema_Ready->SnapToTarget();
  UpgradeManager::Instance()->InitData();
  // Follower 0 is the locomotive; the carriages after it are emptied.
  for (size_t i = 1; i < player->splineControllers.size(); ++i)
    if (Carriage* carriage = player->splineControllers[i]->GetGameObject().GetComponent<Carriage>()) carriage->ClearGem();
  return true;
}

void LevelManager::NextLevel() {
  if (waitingForFiles_) return;
  // The last number repeats: it draws a template at random anyway.
  levelNum = levelNum < kMaxLevelNum ? std::max(1, levelNum + 1) : kMaxLevelNum;
  eng::Prefs().SetInt(NameCode::LevelNum, levelNum);
  ReplaceLevelAndReset();
}

void LevelManager::RestartLevel() {
  if (waitingForFiles_) return;
  if (!ReplaceLevelAndReset()) {
    restartWhenIn_ = true;
    return;
  }
  EventCenter::Instance()->EventTrigger(NameCode::GameReStartEvent);
}

void LevelManager::Update() {
  if (!waitingForFiles_ || eng::FilesStillComing()) return;
  waitingForFiles_ = false;
  eng::ShowLoadScreen(false);
  const bool restart = std::exchange(restartWhenIn_, false);
  if (ReplaceLevelAndReset() && restart) EventCenter::Instance()->EventTrigger(NameCode::GameReStartEvent);
}

void LevelManager::ReStartLevel() {
  size_t index = levels.size();
  for (size_t i = 0; i < levels.size(); ++i)
    // The current copy was made from a loaded template: those still to
    // load cannot be it.
    if (levels[i].Loaded() && levels[i].Loaded()->Name() == currentLevel->Name()) {
      index = i;
      break;
    }
  const std::string name = currentLevel->Name();
  RetireCurrentLevel();
  if (index == levels.size()) {
    // Still a level to play: the one the level number gives.
    LoadLevel();
    UIManager::instance->Init();
    throw std::out_of_range("LevelManager: no template named " + name + "; loaded the level of number " +
                            std::to_string(levelNum) + " instead");
  }
  Instantiate(TemplateAt(index));
  UIManager::instance->Init();
}
