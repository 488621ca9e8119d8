#pragma once
// The whole game, headless: the real main scene through app::GameHost with a
// throwaway preference store, stepped at 1/60 s unless a test asks for
// another frame time. Input is fed the way the window feeds it, between
// Input::BeginFrame and the frame, so the helpers below queue pointer events
// for the next frame and then run it.
//
// Boot() is called by each test, not by SetUp, because the level number
// must be chosen before the scene loads and some tests change the store or
// the saved record before the first frame (when the managers' Start steps
// read them).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/game_host.h"
#include "foundation/event_center.h"
#include "platform/core/scene.h"
#include "platform/loop/headless_loop.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_geometry.h"
#include "player/create_rail.h"
#include "player/player_controller.h"
#include "progress/data_manager.h"
#include "progress/upgrade_manager.h"
#include "session/game_manager.h"
#include "session/level_manager.h"
#include "foundation/moments.h"
#include "tools/route_bot.h"
#include "ui/ui_manager.h"

class GameFixture : public ::testing::Test {
protected:
  struct RaisedEvent {
    int frame;
    std::string name;
  };
  struct SeenMoment {
    int frame;
    std::string kind, value;
  };

  // Loads the main scene at `level`. `beforeFirstFrame` runs after loading
  // and before any Start step (the store and the saved record exist then).
  void Boot(int level = 1, const std::function<void()>& beforeFirstFrame = {}, float frameSeconds = 1.0f / 60.0f) {
    app::GameOptions options;
    options.inMemoryPrefs = true;
    options.level = level;
    options.seed = 7;  // the draw of templates beyond the list repeats
    options.screenWidth = screenWidth_;
    options.screenHeight = screenHeight_;
    options.templatesOnDemand = templatesOnDemand_;
    events_.clear();
    moments_.clear();
    host_ = std::make_unique<app::GameHost>(options);
    loop_ = std::make_unique<eng::HeadlessLoop>(host_->GetScene(), frameSeconds);
    loop_->SetBeforeFrame([this](eng::Scene& scene) {
      std::vector<std::function<void(eng::Input&)>> due;
      due.swap(pending_);
      for (auto& feed : due) feed(scene.GetInput());
      if (bot_) bot_->BeforeFrame(scene);
    });
    EventCenter::SetTrace([this](const std::string& name) {
      events_.push_back({host_->GetScene().GetTime().FrameCount(), name});
    });
    Moments::SetListener([this](const std::string& kind, const std::string&, const std::string& value) {
      moments_.push_back({host_->GetScene().GetTime().FrameCount(), kind, value});
    });
    if (beforeFirstFrame) beforeFirstFrame();
    Step();
  }

  void TearDown() override {
    EventCenter::SetTrace({});
    Moments::SetListener({});
    loop_.reset();
    bot_.reset();
    host_.reset();
  }

  // --- running ---------------------------------------------------------
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) loop_->Step();
  }
  // Steps until `done` holds after a frame; false when `maxFrames` ran out.
  bool RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      loop_->Step();
      if (done()) return true;
    }
    return false;
  }
  bool RunUntilState(GameStateEnum state, int maxFrames) {
    return RunUntil([this, state] { return Session().gameState == state; }, maxFrames);
  }
  // The route-following player of `tracklayer sim --bot` takes over the pointer.
  void UseBot() { bot_ = std::make_unique<RouteBot>(); }
  void DropBot() { bot_.reset(); }
  int Frame() const { return host_->GetScene().GetTime().FrameCount(); }

  // --- pointer ---------------------------------------------------------
  // Queues input for the next frame (after its BeginFrame) without running it.
  void Feed(std::function<void(eng::Input&)> feed) { pending_.push_back(std::move(feed)); }
  void Press(eng::Vec2 p) {
    pointer_ = p;
    Feed([p](eng::Input& in) { in.MouseDown(0, p); });
    Step();
  }
  void MoveTo(eng::Vec2 p) {
    pointer_ = p;
    Feed([p](eng::Input& in) { in.MouseMove(p); });
    Step();
  }
  void Release() {
    const eng::Vec2 p = pointer_;
    Feed([p](eng::Input& in) { in.MouseUp(0, p); });
    Step();
  }
  void Tap(eng::Vec2 p) {
    Press(p);
    Release();
  }
  // A press and a release over the middle of the button, through the event system.
  void Click(const eng::Button& button) { Tap(CenterOf(button)); }
  void StartRun() {
    Tap(EmptySpot());
    ASSERT_EQ(Session().gameState, GameStateEnum::Playing) << "the tap on empty screen did not start the run";
  }

  // --- screen ------------------------------------------------------------
  eng::Vec2 CenterOf(const eng::Component& element) const {
    const auto* rect = element.GetGameObject().GetComponent<eng::RectTransform>();
    EXPECT_NE(rect, nullptr) << element.GetGameObject().Name() << " has no rect transform";
    return rect ? eng::ui::ScreenRectOf(*rect).Center() : eng::Vec2(0.0f);
  }
  // Above the upgrade panel and below the HUD: nothing there takes pointer hits.
  eng::Vec2 EmptySpot() const {
    return eng::Vec2(Scene().ScreenWidth() * 0.5f, Scene().ScreenHeight() * 0.62f);
  }
  bool OverUi(eng::Vec2 p) { return Scene().GetSystem<eng::EventSystem>().IsPointerOverUI(p); }

  // --- the game's parts ----------------------------------------------------
  eng::Scene& Scene() const { return host_->GetScene(); }
  GameManager& Session() const { return *GameManager::Instance(); }
  LevelManager& Levels() const { return *LevelManager::Instance(); }
  PlayerController& Player() const { return *PlayerController::Instance(); }
  CreateRail& Rails() const { return *Player().GetGameObject().GetComponent<CreateRail>(); }
  UpgradeManager& Shop() const { return *UpgradeManager::Instance(); }
  UIManager& Ui() const { return *UIManager::instance; }
  float Gauge() const { return Ui().fillImage->FillAmount(); }
  bool Shown(const eng::Ref<eng::Transform>& panel) const { return panel->GetGameObject().ActiveInHierarchy(); }
  float TrainGap() const { return Player().TrainGap(); }
  bool AnyFollowerPlaying() const {
    for (const auto& f : Player().splineControllers)
      if (f->Playing()) return true;
    return false;
  }
  bool AllFollowersPlaying() const {
    for (const auto& f : Player().splineControllers)
      if (!f->Playing()) return false;
    return !Player().splineControllers.empty();
  }
  // Puts the character somewhere without walking: the controller is switched
  // off for the jump so that it neither collides nor triggers on the way.
  void PlaceCharacter(const eng::Vec3& p, float yaw = 0.0f) {
    eng::CharacterController& cc = *Player().Character();
    cc.SetEnabled(false);
    Player().GetTransform().SetPosition(p);
    Player().GetTransform().SetRotation(eng::math::Euler(0, yaw, 0));
    cc.SetEnabled(true);
  }
  eng::GameObject* LevelChild(const std::string& name) const {
    eng::Transform* t = Levels().CurrentLevel()->GetTransform().Find(name);
    return t ? &t->GetGameObject() : nullptr;
  }

  int CountEvents(const std::string& name) const {
    int n = 0;
    for (const auto& e : events_)
      if (e.name == name) ++n;
    return n;
  }
  // The frame of the first raise of `name`, or -1.
  int EventFrame(const std::string& name) const {
    for (const auto& e : events_)
      if (e.name == name) return e.frame;
    return -1;
  }

  // The frame of the first moment of `kind` (with `value`, when given) at
  // or after `from`, or -1.
  int MomentFrame(const std::string& kind, const std::string& value = {}, int from = 0) const {
    for (const auto& m : moments_)
      if (m.kind == kind && (value.empty() || m.value == value) && m.frame >= from) return m.frame;
    return -1;
  }

  std::vector<RaisedEvent> events_;
  std::vector<SeenMoment> moments_;
  // The screen the next Boot() opens, in pixels.
  int screenWidth_ = 1080;
  int screenHeight_ = 1920;
  // The next Boot() reads each level when first played, as the browser does.
  bool templatesOnDemand_ = false;

private:
  std::unique_ptr<app::GameHost> host_;
  std::unique_ptr<eng::HeadlessLoop> loop_;
  std::unique_ptr<RouteBot> bot_;
  std::vector<std::function<void(eng::Input&)>> pending_;
  eng::Vec2 pointer_{0.0f};
};
