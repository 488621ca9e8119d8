// How steering feels to a thumb that is neither quick nor exact: every
// shipped level played at the top grades by strokes made open-loop from
// what the thumb saw at the stroke's start (their size off by -50..+80 %,
// a quarter of a second long, then held still 0.4-1.2 s), the finger lifted
// for 0.2-0.5 s between them; two such thumbs a level. The time is of no interest; the counters are the figures:
//   wallHits     fresh contacts with a fence, per level
//   headingErr   mean degrees between the runner's heading and the route's
//   camYawRate   RMS of the view's yaw rate in the 1.5 s after a lift, deg/s
//   camYawAccel  the same of its change, deg/s^2
//   camYawJerk   and of that one's change, deg/s^3
//   offCentre    mean distance of the runner from the screen's middle, in widths
//   viewOff      mean degrees between where the view looks and where the runner heads
//   finished     runs finished (of 60); earned: coins over all of them
// Arguments: routeEase in tenths per second, yawDamping in milliseconds, so
// `--benchmark_filter=SteeringFeel` puts the options side by side.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "app/game_host.h"
#include "platform/camera/camera.h"
#include "platform/core/log.h"
#include "platform/loop/headless_loop.h"
#include "platform/prefs/prefs.h"
#include "player/player_controller.h"
#include "progress/data_manager.h"
#include "player/bot_route.h"
#include "session/game_manager.h"
#include "session/level_manager.h"

namespace {

constexpr int kLevels = 30;
constexpr float kDt = 1.0f / 60.0f;

struct Feel {
  double wallHits = 0, headingErr = 0, headingFrames = 0;
  double rate2 = 0, accel2 = 0, jerk2 = 0, afterLift = 0, offCentre = 0, viewOff = 0, frames = 0;
  int finished = 0, earned = 0;
};

// One level played by the thumb; adds its figures to `feel`.
void PlayLevel(int level, unsigned thumb, float routeEase, float yawDamping, Feel& feel) {
  app::GameOptions options;
  options.inMemoryPrefs = true;
  options.level = level;
  options.seed = 7;
  app::GameHost host(options);
  eng::Scene& scene = host.GetScene();
  for (const char* key : {"SpeedGrade", "CapacityGrade", "PreRailCountGrade"}) eng::Prefs().SetInt(key, 99);
  eng::HeadlessLoop loop(scene, kDt);
  PlayerController* player = PlayerController::Instance();
  player->routeEase = routeEase;
  GameManager::Instance()->cinema_Main->yawDamping = yawDamping;

  std::mt19937 rng(1000u * thumb + static_cast<unsigned>(level));
  std::uniform_real_distribution<float> gain(0.5f, 1.8f), rest(0.2f, 0.5f), hold(0.4f, 1.2f);
  const float w = static_cast<float>(scene.ScreenWidth()), h = static_cast<float>(scene.ScreenHeight());
  int frame = 0, nextStroke = 20, strokeLeft = 0, holdLeft = 0, lastLift = -1000;
  float strokeStep = 0;
  bool down = false, started = false, onWall = false;
  eng::Vec2 pointer(w * 0.5f, h * 0.45f);
  std::size_t cursor = 0;
  float lastYaw = 0, lastRate = 0, lastAccel = 0;
  int moneyAtStart = 0;

  loop.SetBeforeFrame([&](eng::Scene& s) {
    eng::Input& in = s.GetInput();
    GameManager& session = *GameManager::Instance();
    if (session.gameState == GameStateEnum::Ready) {
      if (frame == 20) in.MouseDown(0, eng::Vec2(w * 0.5f, h * 0.62f));
      if (frame == 21) in.MouseUp(0, eng::Vec2(w * 0.5f, h * 0.62f));
      return;
    }
    if (session.gameState != GameStateEnum::Playing) {
      if (down) in.MouseUp(0, pointer);
      down = false;
      return;
    }
    if (down) {
      if (strokeLeft > holdLeft) {
        pointer.x += strokeStep;
        in.MouseMove(pointer);
      }
      if (--strokeLeft <= 0) {
        in.MouseUp(0, pointer);
        down = false;
        lastLift = frame;
        nextStroke = frame + static_cast<int>(rest(rng) * 60.0f);
      }
      return;
    }
    if (frame < nextStroke) return;
    const BotRoute* route = LevelManager::Instance()->CurrentLevel()->GetComponentInChildren<BotRoute>();
    const eng::Vec3 p = player->GetTransform().Position();
    eng::Vec2 aim;
    if (!route || !route->AimAhead(p, 8.0f, cursor, aim)) return;
    const float want = std::atan2(aim.x - p.x, aim.y - p.z) * eng::kRad2Deg;
    const float err = std::clamp(eng::math::DeltaAngle(player->GetTransform().EulerAngles().y, want), -80.0f, 80.0f);
    if (std::abs(err) < 6.0f) {
      nextStroke = frame + 10;
      return;
    }
    pointer = eng::Vec2(w * 0.5f, h * 0.45f);
    in.MouseDown(0, pointer);
    down = true;
    // A quarter-second drag, then the finger held still while the runner turns.
    holdLeft = static_cast<int>(hold(rng) * 60.0f);
    strokeLeft = 15 + holdLeft;
    // The drag that would take the steering target onto the route, misjudged.
    strokeStep = err * gain(rng) / player->DegreesPerDragPixel() / 15.0f;
  });

  for (; frame < 20000; ++frame) {
    loop.Step();
    const GameStateEnum state = GameManager::Instance()->gameState;
    if (state == GameStateEnum::Playing && !started) {
      started = true;
      moneyAtStart = DataManager::gameData().player.Money;
    }
    if (state != GameStateEnum::Playing) {
      if (started) break;
      continue;
    }
    const eng::Vec3 n = player->Character()->SideNormal();
    const bool wall = glm::dot(n, n) > 0.5f;
    if (wall && !onWall) feel.wallHits += 1;
    onWall = wall;
    // The route's direction where the runner is.
    if (const BotRoute* route = LevelManager::Instance()->CurrentLevel()->GetComponentInChildren<BotRoute>()) {
      const eng::Vec3 p = player->GetTransform().Position();
      std::size_t c = cursor;
      eng::Vec2 aim;
      if (route->AimAhead(p, 8.0f, c, aim)) {
        const float want = std::atan2(aim.x - p.x, aim.y - p.z) * eng::kRad2Deg;
        feel.headingErr += std::abs(eng::math::DeltaAngle(player->GetTransform().EulerAngles().y, want));
        feel.headingFrames += 1;
      }
    }
    const eng::Camera& camera = *eng::Camera::Main(scene);
    feel.offCentre += std::abs(camera.WorldToScreenPoint(player->GetTransform().Position()).x / w - 0.5f);
    feel.frames += 1;
    const eng::Vec3 f = camera.GetTransform().Forward();
    const float yaw = std::atan2(f.x, f.z) * eng::kRad2Deg;
    feel.viewOff += std::abs(eng::math::DeltaAngle(yaw, player->GetTransform().EulerAngles().y));
    const float rate = eng::math::DeltaAngle(lastYaw, yaw) / kDt;
    const float accel = (rate - lastRate) / kDt;
    const float jerk = (accel - lastAccel) / kDt;
    if (frame - lastLift < 90 && frame - lastLift > 2) {
      feel.rate2 += rate * rate;
      feel.accel2 += accel * accel;
      feel.jerk2 += jerk * jerk;
      feel.afterLift += 1;
    }
    lastYaw = yaw;
    lastRate = rate;
    lastAccel = accel;
  }
  // Let the run end (the sale pays on the way to the panel).
  for (int i = 0; i < 900 && GameManager::Instance()->gameState == GameStateEnum::Completed; ++i) loop.Step();
  for (int i = 0; i < 600; ++i) loop.Step();
  if (GameManager::Instance()->gameState == GameStateEnum::Finish) ++feel.finished;
  feel.earned += DataManager::gameData().player.Money - moneyAtStart;
}

void BM_SteeringFeel(benchmark::State& state) {
  const float routeEase = static_cast<float>(state.range(0)) / 10.0f;
  const float yawDamping = static_cast<float>(state.range(1)) / 1000.0f;
  Feel feel;
  for (auto _ : state) {
    feel = Feel{};
    for (int level = 1; level <= kLevels; ++level)
      for (unsigned thumb : {1u, 2u}) PlayLevel(level, thumb, routeEase, yawDamping, feel);
  }
  state.counters["wallHits"] = feel.wallHits / (2 * kLevels);
  state.counters["headingErr"] = feel.headingErr / std::max(1.0, feel.headingFrames);
  const double n = std::max(1.0, feel.afterLift);
  state.counters["camYawRate"] = std::sqrt(feel.rate2 / n);
  state.counters["camYawAccel"] = std::sqrt(feel.accel2 / n);
  state.counters["camYawJerk"] = std::sqrt(feel.jerk2 / n);
  state.counters["offCentre"] = feel.offCentre / std::max(1.0, feel.frames);
  state.counters["viewOff"] = feel.viewOff / std::max(1.0, feel.frames);
  state.counters["finished"] = feel.finished;
  state.counters["earned"] = feel.earned;
  eng::log::SetEnabled(true);
}

}  // namespace

BENCHMARK(BM_SteeringFeel)
    ->ArgNames({"ease", "yawMs"})
    ->Args({0, 0})
    ->Args({3, 0})
    ->Args({6, 0})
    ->Args({10, 0})
    ->Args({0, 250})
    ->Args({0, 400})
    ->Args({0, 700})
    ->Args({6, 250})
    ->Args({6, 400})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
