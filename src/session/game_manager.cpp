#include "session/game_manager.h"

#include "feedback/audio_manager.h"
#include "foundation/event_center.h"
#include "foundation/moments.h"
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

namespace {
// Above the main (10) and the level camera (9 or 11) while the cards are up.
constexpr int kReadyPriority = 12;
}  // namespace

void GameManager::Awake() {
  ServiceLocator<RunOwner>::Provide([]() -> RunOwner* { return Instance(); });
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
  pendingSales_ = 0;
  ++runId_;
  tapToStart->SetActive(true);
  if (cinema_Ready) cinema_Ready->SetPriority(kReadyPriority);
}

void GameManager::OpenPanel(const eng::Ref<eng::Transform>& panel) {
  panel->GetGameObject().SetActive(true);
  Moments::Note("panelShown", "panel", panel->GetGameObject().Name());
}

void GameManager::Complete() {
  gameState = GameStateEnum::Completed;
  if (levelCameraRidesTrain) LevelCameraRidesTrain();
  CutCinemaCamera(10, 11, 2.5f);
  EventCenter::Instance()->EventTrigger(NameCode::GameCompletedEvent);
}

void GameManager::LevelCameraRidesTrain() {
  PlayerController& player = *PlayerController::Instance();
  const eng::Transform* end = LevelManager::Instance()->GetLevelMessage()->playerEndPos.Get();
  if (!player.train || !end || !cinema_Level || cinema_Level->follow) return;
  // The runner lines up with the end point and runs on to it along +z; the
  // train stops its kept gap behind.
  const eng::Vec3 trainStop = end->Position() - eng::Vec3(0, 0, player.dis);
  eng::VirtualCamera& camera = *cinema_Level;
  camera.follow = player.train;
  camera.followFrame = eng::FollowFrame::kWorld;
  camera.followOffset = camera.GetTransform().Position() - eng::Vec3(trainStop.x, player.train->Position().y, trainStop.z);
  camera.followDamping = 0.3f;
  camera.SnapToTarget();
}

void GameManager::Finish() {
  gameState = GameStateEnum::Finish;
  PlayerController::Instance()->Stop();
  StartCoroutine(GameFinish());
}

eng::Routine GameManager::GameFinish() {
  const int run = runId_;
  co_await eng::WaitForSeconds{sellDelay};
  if (run != runId_) co_return;
  EventCenter::Instance()->EventTrigger(NameCode::GameFinishEvent);
  if (winPanelAfterLastSale >= 0.0f) {
    // The goods boarded the train leave together; the panel follows the last.
    // A good that never lands (its level copy gone) holds the panel no
    // longer than the fixed wait would.
    const float giveUp = GetScene().GetTime().GameTime() + winPanelDelay;
    co_await eng::WaitUntil{[this, run, giveUp] {
      return run != runId_ || pendingSales_ == 0 || GetScene().GetTime().GameTime() >= giveUp;
    }};
    co_await eng::WaitForSeconds{winPanelAfterLastSale};
  } else {
    co_await eng::WaitForSeconds{winPanelDelay};
  }
  if (run != runId_) co_return;
  OpenPanel(UIManager::instance->completedPanel);
  AudioManager::PlayMoment(NameCode::SoundWin);
}

void GameManager::SaleDone() {
  if (pendingSales_ > 0 && --pendingSales_ == 0) Moments::Note("lastSale");
}

const char* GameManager::FailureTitle(RunFailure cause) {
  switch (cause) {
    case RunFailure::OutOfRails: return "Out of rails!";
    case RunFailure::Splash: return "Splash!";
    case RunFailure::Gap: return "Fell in a gap!";
    case RunFailure::OffTrack: break;
  }
  return "Off the track!";
}

void GameManager::Fail(RunFailure cause) {
  if (gameState == GameStateEnum::Failed) return;  // the first failure stands
  gameState = GameStateEnum::Failed;
  failure_ = cause;
  PlayerController& player = *PlayerController::Instance();
  // Into water or a gap the runner leaves the ground: its controller is off
  // until the level is reset, so nothing but the fall moves it.
  if (IsFall(cause)) player.Character()->SetEnabled(false);
  player.Stop();
  Moments::Note("failed", "cause", FailureTitle(cause));
  if (IsFall(cause)) {
    VibratorManager::Trigger(static_cast<int>(HapticTypes::Failure));
    AudioManager::PlayMoment(NameCode::SoundSmash);  // the fall itself
  }
  if (!IsFall(cause) || failPanelDelay <= 0.0f) {
    OpenPanel(UIManager::instance->restartPanel);
    return;
  }
  StartCoroutine(ShowFailure(cause));
}

eng::Routine GameManager::ShowFailure(RunFailure cause) {
  const int run = runId_;
  PlayerController::Instance()->Sink(cause == RunFailure::Splash ? 1.2f : 2.5f, 0.8f * failPanelDelay);
  if (failShake > 0.0f) StartCoroutine(Shake(std::min(0.6f, failPanelDelay)));
  co_await eng::WaitForSeconds{failPanelDelay};
  if (run != runId_ || gameState != GameStateEnum::Failed) co_return;
  OpenPanel(UIManager::instance->restartPanel);
}

eng::Routine GameManager::Shake(float seconds) {
  eng::CameraBrain* brain = mainCamera ? mainCamera->GetGameObject().GetComponent<eng::CameraBrain>() : nullptr;
  eng::Ref<eng::VirtualCamera> live = brain ? brain->ActiveVirtualCamera() : nullptr;
  if (!live || !live->lookAt) co_return;
  const eng::Vec3 rest = live->aimOffset;
  const int run = runId_;
  for (float t = 0.0f; t < seconds && live && run == runId_; t += GetScene().GetTime().DeltaTime()) {
    const float a = failShake * (1.0f - t / seconds);
    live->aimOffset = rest + eng::Vec3(eng::random::Range(-a, a), eng::random::Range(-a, a), 0.0f);
    co_await eng::NextFrame{};
  }
  if (live) live->aimOffset = rest;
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
  if (cinema_Ready) {
    // Below both others, so the main camera takes over with a glide in.
    cinema_Ready->SetPriority(0);
    mainCamera->GetGameObject().GetComponent<eng::CameraBrain>()->defaultBlendTime = readyBlendTime;
  }
}

eng::Vec3 GameManager::GetSellPos() const {
  // A draw of exactly 0.5 takes the second point.
  return eng::random::Value() > 0.5f ? sellPos_->Position() : _sellPos->Position();
}

eng::Routine GameManager::PickMoney(eng::GameObject* pos, int count, bool scale, int price, bool sale) {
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
  if (sale) SaleDone();
}
