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
//
// The bodies are compiled once, in game/game_fixture.cpp, not in every test.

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

  GameFixture();
  ~GameFixture() override;

  // Loads the main scene at `level`. `beforeFirstFrame` runs after loading
  // and before any Start step (the store and the saved record exist then).
  void Boot(int level = 1, const std::function<void()>& beforeFirstFrame = {}, float frameSeconds = 1.0f / 60.0f);
  void TearDown() override;

  // --- running ---------------------------------------------------------
  void Step(int frames = 1);
  // Steps until `done` holds after a frame; false when `maxFrames` ran out.
  bool RunUntil(const std::function<bool()>& done, int maxFrames);
  bool RunUntilState(GameStateEnum state, int maxFrames);
  // The route-following player of `tracklayer sim --bot` takes over the pointer.
  void UseBot();
  void DropBot();
  int Frame() const;

  // --- pointer ---------------------------------------------------------
  // Queues input for the next frame (after its BeginFrame) without running it.
  void Feed(std::function<void(eng::Input&)> feed);
  void Press(eng::Vec2 p);
  void MoveTo(eng::Vec2 p);
  void Release();
  void Tap(eng::Vec2 p);
  // A press and a release over the middle of the button, through the event system.
  void Click(const eng::Button& button);
  void StartRun();

  // --- screen ------------------------------------------------------------
  eng::Vec2 CenterOf(const eng::Component& element) const;
  // Above the upgrade panel and below the HUD: nothing there takes pointer hits.
  eng::Vec2 EmptySpot() const;
  bool OverUi(eng::Vec2 p);

  // --- the game's parts ----------------------------------------------------
  eng::Scene& Scene() const;
  GameManager& Session() const { return *GameManager::Instance(); }
  LevelManager& Levels() const { return *LevelManager::Instance(); }
  PlayerController& Player() const { return *PlayerController::Instance(); }
  CreateRail& Rails() const;
  UpgradeManager& Shop() const { return *UpgradeManager::Instance(); }
  UIManager& Ui() const { return *UIManager::instance; }
  float Gauge() const;
  bool Shown(const eng::Ref<eng::Transform>& panel) const;
  float TrainGap() const { return Player().TrainGap(); }
  bool AnyFollowerPlaying() const;
  bool AllFollowersPlaying() const;
  // Puts the character somewhere without walking: the controller is switched
  // off for the jump so that it neither collides nor triggers on the way.
  void PlaceCharacter(const eng::Vec3& p, float yaw = 0.0f);
  eng::GameObject* LevelChild(const std::string& name) const;

  int CountEvents(const std::string& name) const;
  // The frame of the first raise of `name`, or -1.
  int EventFrame(const std::string& name) const;

  // The frame of the first moment of `kind` (with `value`, when given) at
  // or after `from`, or -1.
  int MomentFrame(const std::string& kind, const std::string& value = {}, int from = 0) const;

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
