/*
 * Runs the character frame by frame and drives the train from its motion. Update reads the
 * pointer, then the keys, and only when neither steers lets the route turn the runner; after that
 * come the fall, the run step, the wall response and the train's speed, in that order, since each
 * later step reads what the earlier ones did. The steering target lastAngle is shared by drag,
 * axis and wall code, and each new hold starts it again from Heading(). Start has to run before
 * Update, which dereferences the controller found there.
 */
#include "player/player_controller.h"

#include <algorithm>
#include <cmath>

#include "feedback/audio_manager.h"
#include "feedback/vibrator_manager.h"
#include "foundation/event_center.h"
#include "foundation/level_owner.h"
#include "foundation/name_code.h"
#include "foundation/run_owner.h"
#include "platform/core/layers.h"
#include "platform/core/scene.h"
#include "platform/tween/tweens.h"
#include "player/player_input.h"
#include "progress/data_manager.h"

using eng::Vec3;

// A function is registered, not a pointer to this object, so the instance is looked up through
// Instance() whenever that function is called.
void PlayerController::Awake() {
  ServiceLocator<RunnerSpeed>::Provide([]() -> RunnerSpeed* { return Instance(); });
  SingletonManager<PlayerController>::Awake();
}

void PlayerController::Start() {
  EventCenter::Instance()->AddEventListener(NameCode::GameCompletedEvent, Action(this, &PlayerController::GameComplated));
  character = GetGameObject().GetComponent<eng::CharacterController>();
  // The followers' positions, the gap and the height difference are read from the scene as it is
  // placed at this moment. Init later puts the train back to these positions, and WantedGap
  // measures from this gap and height.
  for (const auto& follower : splineControllers) startPosList.push_back(follower->Position());
  dis = glm::distance(train->Position(), GetTransform().Position());
  startRise_ = train->Position().y - GetTransform().Position().y;
  playerEndPos = LevelOwner::Get().PlayerEndPos();
  FindRoute();
}

// The cursor goes back to zero with each new route, as progress along the old one means nothing on
// it. Without a level or a route in it, route_ stays null and EaseTowardRoute does nothing.
void PlayerController::FindRoute() {
  eng::GameObject* level = LevelOwner::Get().CurrentLevel();
  route_ = level ? level->GetComponentInChildren<BotRoute>() : nullptr;
  routeCursor_ = 0;
}

void PlayerController::OnDestroy() {
  SingletonManager<PlayerController>::OnDestroy();
  // The event center can already be gone here, so it is tested before the listener is taken off.
  if (EventCenter* center = EventCenter::Instance())
    center->RemoveEventListener(NameCode::GameCompletedEvent, Action(this, &PlayerController::GameComplated));
}

// Yaws above 270 are brought below zero, so small turns left of straight ahead stay continuous
// with turns to the right: 350 becomes -10, while 200 stays 200.
float PlayerController::Heading() const {
  const float yaw = GetTransform().EulerAngles().y;
  const float localYaw = GetTransform().LocalEulerAngles().y;
  return yaw > 270.0f ? localYaw - 360.0f : localYaw;
}

void PlayerController::Steer(float dt, const eng::Vec2& pointer) {
  offset = Vec3(pointer, 0.0f) - lastMousePos;
  // One reference pixel of horizontal drag is one degree of yaw.
  TurnToward(dt, offset.x * DegreesPerDragPixel());
  lastMousePos = Vec3(pointer, 0.0f);
}

// On a screen 2160 wide with a reference of 1080, a pixel is worth 0.5 degrees, and on one 540
// wide it is worth 2. A zero width or reference gives one degree per pixel, which also avoids a
// division by zero.
float PlayerController::DegreesPerDragPixel() const {
  const int width = GetScene().ScreenWidth();
  return dragReferenceWidth > 0.0f && width > 0 ? dragReferenceWidth / static_cast<float>(width) : 1.0f;
}

void PlayerController::SteerByAxis(float dt, GameStateEnum state, float axis) {
  if (isMouseDown || state != GameStateEnum::Playing || axis == 0.0f) {
    // Only the frame in which the axis is released stamps the time; idle frames leave it alone, or
    // the route delay would never run out.
    if (isAxisSteering) letGo_ = GetScene().GetTime().GameTime();
    isAxisSteering = false;  // letting go stops the turn, as lifting the finger does
    return;
  }
  if (!isAxisSteering) {
    lastAngle = Heading();  // taking hold starts from the heading, as a press does
    isAxisSteering = true;
  }
  // At 120 degrees per second and a frame of 1/60 s, a full axis moves the target by 2 degrees.
  TurnToward(dt, axis * keyTurnRate * dt);
}

// Slerp takes the shorter way round, so a target more than 180 degrees ahead would turn the runner
// backwards; the lead limit prevents that. With a heading of 10, a target of 95 and dx of 10, the
// sum 105 leads by 95 and is cut to 100. Each limit applies only when dx pushes toward its side,
// so a move back is never cut.
void PlayerController::TurnToward(float dt, float dx) {
  const float a = Heading();
  // The target may lead the actual heading by at most 90 degrees to either side.
  float t = lastAngle + dx;
  if (t - a >= 90.0f && dx > 0) t = a + 90.0f;
  if (t - a <= -90.0f && dx < 0) t = a - 90.0f;
  GetTransform().SetRotation(eng::math::Slerp(GetTransform().Rotation(), eng::math::Euler(0, t, 0), dt * turnSpeed));
  lastAngle = t;
}

void PlayerController::Update() {
  const eng::Input& input = GetScene().GetInput();
  const float dt = GetScene().GetTime().DeltaTime();
  const GameStateEnum state = RunOwner::Get().State();

  if (input.GetMouseButtonDown(0)) {
    // Storing the press position makes the first drag offset count from the touch, not from where
    // the last drag ended.
    lastMousePos = Vec3(input.MousePosition(), 0.0f);
    isMouseDown = true;
    lastAngle = Heading();
  }
  if (input.GetMouseButtonUp(0)) {
    isMouseDown = false;
    letGo_ = GetScene().GetTime().GameTime();
  } else if (isMouseDown && state == GameStateEnum::Playing) {
    Steer(dt, input.MousePosition());
  }
  // This follows the pointer block so that isMouseDown is current: a press in this frame already
  // overrides the keys.
  SteerByAxis(dt, state, PlayerInput::Steer(input));
  if (state == GameStateEnum::Playing && !isMouseDown && !isAxisSteering) EaseTowardRoute(dt);

  eng::CharacterController& controller = character.Deref();
  if (!controller.IsGrounded()) controller.Move(Vec3(0, -gravity * dt, 0) * dt * dropSpeed);
  if (state == GameStateEnum::Playing || state == GameStateEnum::Completed) {
    // The bump goes first, so that the train reads the run's own move.
    if (bump_ != Vec3(0.0f)) controller.Move(bump_);
    bump_ = Vec3(0.0f);
    controller.Move(GetTransform().Forward() * dt * speed);
    rollRail->RotateLocal(Vec3(-1, 0, 0), rSpeed * dt);
    // Contact is read after the run step, so a bump found here waits in bump_ until the next
    // frame.
    FollowWall(dt);
  } else {
    touchingWall_ = false;
    // A bump left over from a run that stopped is dropped, so it cannot shift the runner when the
    // next one starts.
    bump_ = Vec3(0.0f);
  }
  // The train is regulated in every state, not just while running, so its speed also follows a
  // runner that has stopped.
  RegulateTrain(dt);
}

void PlayerController::EaseTowardRoute(float dt) {
  // letGo_ starts far in the past, so a run that nobody has steered yet follows the route without
  // waiting for the delay.
  if (routeEase <= 0.0f || !route_ || GetScene().GetTime().GameTime() - letGo_ < routeEaseDelay) return;
  const Vec3 p = GetTransform().Position();
  eng::Vec2 aim;
  if (!route_->AimAhead(p, routeLookAhead, routeCursor_, aim)) return;
  const eng::Vec2 d = aim - eng::Vec2(p.x, p.z);
  if (glm::dot(d, d) < 1e-8f) return;
  // Yaw 0 faces +z, hence x comes first in atan2: an aim straight along +x gives 90 degrees.
  const float yaw = std::atan2(d.x, d.y) * eng::kRad2Deg;
  GetTransform().SetRotation(eng::math::Slerp(GetTransform().Rotation(), eng::math::Euler(0, yaw, 0), dt * routeEase));
}

void PlayerController::FollowWall(float dt) {
  eng::CharacterController& controller = character.Deref();
  const Vec3 n = controller.SideNormal();
  const float now = GetScene().GetTime().GameTime();
  if (glm::dot(n, n) > 0.5f) {
    if (!touchingWall_ && wallBump > 0.0f) {  // a fresh contact: a bump off it and a pulse
      bump_ = n * wallBump;
      if (now - lastBumpTime_ > 0.4f) VibratorManager::Trigger(static_cast<int>(HapticTypes::LightImpact));
      // The time is renewed on each fresh contact, pulse or not, so rapid repeated touches stay
      // silent until 0.4 s pass between two of them.
      lastBumpTime_ = now;
    }
    touchingWall_ = true;
    wallNormal_ = n;
    wallSeen_ = now;
  } else {
    touchingWall_ = false;
  }
  // The bump lifts the runner off the wall for a few frames; it keeps
  // turning along the wall it just met until it no longer heads into it.
  if (wallGuide <= 0.0f || now - wallSeen_ > 0.3f) return;
  const Vec3 wall = wallNormal_;
  Vec3 f = GetTransform().Forward();
  f.y = 0.0f;
  if (glm::dot(f, f) < 1e-8f || glm::dot(glm::normalize(f), wall) >= -1e-3f) return;  // along it or leaving
  f = glm::normalize(f);
  // Taking out the part that points into the wall leaves the direction along it. For a wall normal
  // of (0, 0, -1) and a forward of (0.6, 0, 0.8), the dot product is -0.8 and the result (0.6, 0,
  // 0), which is a yaw of 90.
  Vec3 along = f - wall * glm::dot(f, wall);
  if (glm::length(along) < 1e-3f) {
    // Head-on: turn the way the steering target leans, else to the right.
    along = glm::cross(Vec3(0, 1, 0), wall) * (lastAngle < Heading() ? 1.0f : -1.0f);
  }
  along = glm::normalize(along);
  const float yaw = std::atan2(along.x, along.z) * eng::kRad2Deg;
  const float alongHeading = Heading() + eng::math::DeltaAngle(GetTransform().EulerAngles().y, yaw);
  // A target that leads into the wall is held at the wall's line, so the
  // runner slides on instead of being steered back into it.
  const float intoWall = eng::math::DeltaAngle(yaw, std::atan2(-wall.x, -wall.z) * eng::kRad2Deg);
  // Equal signs mean the target lies on the wall's side of the line. With the line at 90 and the
  // wall at yaw 0, intoWall is -90: a target of 20 is raised to 90, while one of 100 already leads
  // away and is kept.
  if ((lastAngle - alongHeading) * intoWall > 0.0f) lastAngle = alongHeading;
  GetTransform().SetRotation(eng::math::Slerp(GetTransform().Rotation(), eng::math::Euler(0, yaw, 0), dt * wallGuide));
}

float PlayerController::WantedGap() const {
  const float rise = train->Position().y - GetTransform().Position().y - startRise_;
  // With dis 8 and a shortest gap of 4, a train 3 higher than at the start wants 11, and one 6
  // lower wants 4 instead of 2. The floor never exceeds dis, so a short starting gap is not
  // widened on level ground.
  return std::max(dis + gapPerRise * rise, std::min(shortestGap, dis));
}

float PlayerController::TrainGap() const {
  return glm::distance(train->Position(), GetTransform().Position()) - WantedGap();
}

void PlayerController::RegulateTrain(float dt) {
  // With gapEase 10 and a runner at 8, a train 0.5 too far back gets 13, and one 1 too close gets
  // 0 because -2 is clamped.
  float v = glm::length(character->Velocity());
  const float g = TrainGap();
  if (gapEase > 0.0f)
    v = std::clamp(v + gapEase * g, 0.0f, v + 20.0f);
  else if (g > 0.5f)
    v = eng::math::Lerp(v, v + 20.0f, dt * 30.0f);  // fallen behind
  else if (g < -0.5f)
    v = eng::math::Lerp(v, v - 20.0f, dt * 30.0f);  // too close
  for (const auto& follower : splineControllers) follower->SetSpeed(v);
}

void PlayerController::OnTriggerEnter(eng::Collider& other) {
  const eng::GameObject& go = other.GetGameObject();
  RunOwner& session = RunOwner::Get();
  if (go.CompareTag(NameCode::FinishLine)) session.Complete();
  if (go.CompareTag(NameCode::End)) session.Finish();
  if (go.CompareTag(NameCode::Failed)) session.Fail(FailureOf(go));
}

// The layer is tested before the name, so a volume on Water counts as a splash even if its name
// starts with "Gap".
RunFailure PlayerController::FailureOf(const eng::GameObject& volume) {
  // Ponds lie on the Water layer; gaps are failure volumes named for them.
  if (volume.Layer() == eng::layers::FromName("Water")) return RunFailure::Splash;
  if (volume.Name().rfind("Gap", 0) == 0) return RunFailure::Gap;
  return RunFailure::OffTrack;
}

void PlayerController::Sink(float depth, float seconds) {
  eng::Transform& self = GetTransform();
  eng::tween::MoveY(self, self.Position().y - depth, seconds).SetEase(eng::Ease::InQuad);
}

void PlayerController::GameComplated() {
  // Only x is tweened, as Update keeps running the character forward in the Completed state.
  eng::Sequence sequence = eng::tween::NewSequence();
  eng::Transform& self = GetTransform();
  if (glm::distance(self.Position(), playerEndPos->Position()) > 0.5f)
    sequence.Append(eng::tween::MoveX(self, playerEndPos->Position().x, 3.0f));
  sequence.Join(eng::tween::Rotate(self, eng::math::Euler(0, 0, 0), 3.0f));
}

void PlayerController::InitData(float value, float dropSpeedValue) {
  turnSpeed = static_cast<float>(DataManager::gameData().player.TurnSpeed);
  speed = value;
  dropSpeed = dropSpeedValue;
  // The roll's spin follows the run speed: 5 gives -300 degrees per second.
  rSpeed = value * -60.0f;
  for (const auto& follower : splineControllers) follower->SetSpeed(value);
}

// This touches only the animation and the followers; whether the runner itself advances depends on
// the run state read in Update.
void PlayerController::Move() {
  animator->SetBool(NameCode::ARun, true);
  for (const auto& follower : splineControllers) follower->Play();
}

void PlayerController::Stop() {
  animator->SetBool(NameCode::ARun, false);
  for (const auto& follower : splineControllers) follower->Pause();
}

void PlayerController::Init() {
  // The controller is off while the position is written, so the jump to the origin is a placement,
  // not a controller move.
  character->SetEnabled(false);
  GetTransform().SetPosition(Vec3(0.0f));
  character->SetEnabled(true);
  GetTransform().SetRotation(eng::math::Euler(0, 0, 0));
  playerEndPos = LevelOwner::Get().PlayerEndPos();
  FindRoute();
  for (size_t i = 0; i < splineControllers.size() && i < startPosList.size(); ++i)
    splineControllers[i]->SetPosition(startPosList[i]);
  // Deactivating a piece gives it back to its pool. The list is then emptied, or a later reset
  // would switch off pieces that have been handed out again.
  for (auto& rail : rails)
    if (rail) rail->SetActive(false);
  rails.clear();
  RunOwner::Get().CutCinemaCamera(10, 9, 0.01f);
}

void PlayerController::SetTrainPos() {
  for (size_t i = 0; i < 2 && i < splineControllers.size(); ++i) splineControllers[i]->SetPosition(trainSplinePos);
}
