#include "session/game_manager.h"

#include "platform/camera/camera_brain.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/ui/event_system.h"
#include "player/player_controller.h"
#include "session/level_manager.h"
#include "ui/res_manager.h"
#include "ui/ui_manager.h"

void GameManager::Awake() {
  SingletonManager<GameManager>::Awake();
  mainCamera = eng::Camera::Main(GetScene());
}

void GameManager::Start() {
  UI = UIManager::GetPanel<ResManager>()->UICoin.Get();
  Init();
  CutCinemaCamera(10, 9, 2.5f);
}

void GameManager::Init() {
  LevelMessage& message = eng::Ref<LevelMessage>(LevelManager::Instance()->GetLevelMessage()).Deref();
  cinema_Level = message.virtualCamera;
  sellPos_ = message.sellPos_;
  _sellPos = message._sellPos;
  gameState = GameStateEnum::Ready;
  tapToStart->SetActive(true);
}

void GameManager::CutCinemaCamera(int cine_Main, int cine_Level, float cutTime) {
  cinema_Main->SetPriority(cine_Main);
  cinema_Level->SetPriority(cine_Level);
  mainCamera->GetGameObject().GetComponent<eng::CameraBrain>()->defaultBlendTime = cutTime;
}

void GameManager::Update() {
  if (gameState != GameStateEnum::Ready) return;
  const eng::Input& input = GetScene().GetInput();
  if (input.TouchCount() < 1) return;
  const eng::Touch& touch = input.GetTouch(0);
  if (touch.phase != eng::TouchPhase::Began) return;
  // A tap on a button of the upgrade panel does not start the run.
  if (GetScene().GetSystem<eng::EventSystem>().IsPointerOverGameObject(touch.fingerId)) return;
  GameStart();
}

void GameManager::GameStart() {
  gameState = GameStateEnum::Playing;
  PlayerController::Instance()->Move();
  tapToStart->SetActive(false);
  UIManager::instance->upgradePanel->GetGameObject().SetActive(false);
}

eng::Vec3 GameManager::GetSellPos() const {
  // A draw of exactly 0.5 takes the second point.
  return eng::random::Value() > 0.5f ? sellPos_->Position() : _sellPos->Position();
}
