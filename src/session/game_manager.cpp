#include "session/game_manager.h"

#include "feedback/audio_manager.h"
#include "feedback/vibrator_manager.h"
#include "foundation/name_code.h"
#include "platform/camera/camera_brain.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/tween/tweens.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_geometry.h"
#include "player/player_controller.h"
#include "player/player_input.h"
#include "pools/lpool_manager.h"
#include "progress/data_manager.h"
#include "session/level_manager.h"
#include "ui/res_manager.h"
#include "ui/transform_tools.h"
#include "ui/ui_manager.h"

void GameManager::Awake() {
  if (!Register()) return;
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
  const eng::Input& input = GetScene().GetInput();
  // Enter (or the gamepad's A or Start) acts on what the screen offers: the
  // result panel's button, else the start of the run. One press does one of
  // them, so the level a result button brings up waits for the next press.
  if (PlayerInput::SubmitDown(input)) {
    if (UIManager::instance->SubmitResultPanel()) return;
    if (gameState == GameStateEnum::Ready) {
      GameStart();
      return;
    }
  }
  if (gameState != GameStateEnum::Ready) return;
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

eng::Routine GameManager::PickMoney(eng::GameObject* pos, int count, bool scale, int price) {
  eng::Ref<eng::GameObject> origin = pos;
  const eng::Vec2 p = TransformTools::WorldPosToUgui(origin->GetTransform().Position());
  if (scale) origin->GetTransform().SetLocalScale(eng::Vec3(0.0f));
  for (int i = 0; i < count; ++i) {
    eng::GameObject& coin = LPoolManager::Release(NameCode::PoolUICoin);
    coin.GetTransform().SetParent(&UIManager::instance->GetTransform(), false);
    coin.SetLayer(NameCode::LayerUI);
    eng::ui::GetOrAddRect(coin).SetAnchoredPosition3D(eng::Vec3(p, 0.0f));
    eng::Ref<eng::GameObject> flying = &coin;
    eng::tween::Move(coin.GetTransform(), UI->Position(), 0.6f).OnComplete([flying] {
      if (flying) flying->SetActive(false);  // back to its pool
    });
    co_await eng::WaitForSeconds{0.02f};
  }
  GameData& data = DataManager::gameData();
  game_data::Credit(data.player, price);
  DataManager::UpdateData(data);
  UIManager::GetPanel<ResManager>()->RefreshMoney();
  VibratorManager::Trigger(0);
  AudioManager::PlayMoment(NameCode::SoundCoin);
}
