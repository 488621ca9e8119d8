#include "tools/route_bot.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_geometry.h"
#include "player/player_controller.h"
#include "player/bot_route.h"
#include "session/game_manager.h"
#include "session/level_manager.h"
#include "ui/ui_manager.h"

namespace {
constexpr int kWaitFrames = 20;      // a person looks before tapping
constexpr float kLookAhead = 6.0f;   // route distance ahead of the character, at least
constexpr float kLookAheadTime = 0.8f;  // seconds of running ahead: a faster runner looks further
constexpr float kMaxDragDeg = 45.0f;  // degrees of target a finger moves in one frame
constexpr float kMaxLead = 80.0f;    // keep well inside the game's 90-degree lead
}  // namespace

void RouteBot::Release(eng::Scene& scene) {
  if (!pressed_) return;
  scene.GetInput().MouseUp(0, pointer_);
  pressed_ = false;
  onButton_ = false;
}

bool RouteBot::DesiredYaw(float& yaw) {
  LevelManager* levels = LevelManager::Instance();
  if (!levels || !levels->CurrentLevel()) return false;
  const BotRoute* route = levels->CurrentLevel()->GetComponentInChildren<BotRoute>();
  const PlayerController& player = *PlayerController::Instance();
  const eng::Vec3 p = player.GetTransform().Position();
  eng::Vec2 aim;
  if (!route || !route->AimAhead(p, std::max(kLookAhead, player.speed * kLookAheadTime), routeIndex_, aim)) return false;
  const eng::Vec2 dir = aim - eng::Vec2(p.x, p.z);
  if (glm::length(dir) < 1e-4f) return false;
  yaw = std::atan2(dir.x, dir.y) * eng::kRad2Deg;
  return true;
}

void RouteBot::Steer(eng::Scene& scene) {
  PlayerController& player = *PlayerController::Instance();
  const float heading = player.Heading();
  float desired;
  if (!DesiredYaw(desired)) return;
  desired = heading + std::clamp(eng::math::DeltaAngle(heading, desired), -kMaxLead, kMaxLead);
  eng::Input& input = scene.GetInput();
  const float width = static_cast<float>(scene.ScreenWidth());
  if (!pressed_) {
    pointer_ = eng::Vec2(width * 0.5f, static_cast<float>(scene.ScreenHeight()) * 0.45f);
    input.MouseDown(0, pointer_);
    pressed_ = true;
    target_ = heading;  // a press restarts steering from the current heading
    return;
  }
  const float dx = std::clamp(desired - target_, -kMaxDragDeg, kMaxDragDeg);
  const float x = pointer_.x + dx / player.DegreesPerDragPixel();
  const float margin = width * (20.0f / 1080.0f);
  if (x < margin || x > width - margin) {
    Release(scene);  // out of screen: let go, take hold again next frame
    return;
  }
  pointer_.x = x;
  target_ += dx;
  input.MouseMove(pointer_);
}

void RouteBot::PressButton(eng::Scene& scene, const eng::Button& button) {
  const auto* rect = button.GetGameObject().GetComponent<eng::RectTransform>();
  if (!rect) return;
  pointer_ = eng::ui::ScreenRectOf(*rect).Center();
  scene.GetInput().MouseDown(0, pointer_);
  pressed_ = true;
  onButton_ = true;
}

void RouteBot::Ready(eng::Scene& scene) {
  if (pressed_) {
    Release(scene);
    return;
  }
  if (actFrame_ < 0) actFrame_ = frames_ + kWaitFrames;
  if (frames_ < actFrame_) return;
  actFrame_ = -1;  // look again before the next tap
  if (shopper_)
    if (const eng::Button* card = shopper_()) {
      PressButton(scene, *card);
      return;
    }
  // An empty part of the screen, above the upgrade panel. The game takes
  // this press as the start of steering, from the heading it has now.
  pointer_ = eng::Vec2(scene.ScreenWidth() * 0.5f, scene.ScreenHeight() * 0.62f);
  scene.GetInput().MouseDown(0, pointer_);
  pressed_ = true;
  target_ = PlayerController::Instance()->Heading();
  routeIndex_ = 0;
}

void RouteBot::Ended(eng::Scene& scene) {
  if (pressed_) {
    Release(scene);
    return;
  }
  if (!pressResults_ || !UIManager::instance) return;
  const UIManager& ui = *UIManager::instance;
  const eng::Button* button = nullptr;
  if (ui.completedPanel->GetGameObject().ActiveInHierarchy()) button = ui.nextLevelBtn.Get();
  else if (ui.restartPanel->GetGameObject().ActiveInHierarchy()) button = ui.restartBtn.Get();
  if (!button) {
    actFrame_ = -1;
    return;
  }
  if (actFrame_ < 0) actFrame_ = frames_ + kWaitFrames;  // read the panel first
  if (frames_ < actFrame_) return;
  actFrame_ = -1;
  PressButton(scene, *button);
}

void RouteBot::BeforeFrame(eng::Scene& scene) {
  ++frames_;
  GameManager* session = GameManager::Instance();
  if (!session) return;
  if (onButton_) {  // a tap is a press and, the next frame, its release
    Release(scene);
    return;
  }
  switch (session->gameState) {
    case GameStateEnum::Ready:
      Ready(scene);
      return;
    case GameStateEnum::Playing:
      Steer(scene);
      return;
    default:
      Ended(scene);
      return;
  }
}
