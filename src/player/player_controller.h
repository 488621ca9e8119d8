#pragma once
// The character: steered by horizontal drags, run forward by its character
// controller while the run is on, dropped when not grounded; it drives the
// train, whose followers' common speed keeps the gap to the character that
// it had at the start, and it reacts to the volumes that end a run.

#include <array>
#include <cstddef>
#include <vector>

#include "foundation/game_state.h"
#include "foundation/run_failure.h"
#include "foundation/singleton_manager.h"
#include "platform/fx/animator.h"
#include "platform/physics/character_controller.h"
#include "platform/spline/spline_follower.h"
#include "progress/runner_speed.h"
#include "player/bot_route.h"

enum class PlayerMoveEnum : int { Move = 0, Stop = 1 };

template <>
struct eng::EnumNames<PlayerMoveEnum> {
  static constexpr std::array<const char*, 2> kNames = {"Move", "Stop"};
};

class PlayerController : public SingletonManager<PlayerController>, public RunnerSpeed {
public:
  eng::Ref<eng::Transform> rollRail;  // the rail roll carried by the character
  float rSpeed = -300;                 // its spin, degrees per second
  PlayerMoveEnum moveEnum = PlayerMoveEnum::Move;
  // The train: element 0 the locomotive, then the carriages.
  std::vector<eng::Ref<eng::SplineFollower>> splineControllers;
  float trainSplinePos = 0;
  float carriageLength = 0;
  float gravity = 0.5f;
  float speed = 0;      // forward speed, world units per second
  float turnSpeed = 0;  // rate factor of the turn toward the steering target
  eng::Ref<eng::Animator> animator;
  std::vector<eng::Ref<eng::GameObject>> rails;  // laid since the last reset
  int railMaxCount = 0;
  eng::Ref<eng::Transform> train;  // the point of the train whose gap is regulated
  float dis = 0;                   // the gap at the first frame
  // Metres added to the gap for each metre the train stands above the runner
  // (taken off while it stands below, down to shortestGap). Seen from behind
  // and above, a locomotive on a crest covers the runner down the slope at
  // the flat gap, and one in a dip falls far behind on screen; 0 keeps the
  // gap fixed at dis.
  float gapPerRise = 1;
  float shortestGap = 4;
  // With this rate (per second) the train's speed is the runner's plus the
  // gap's error times it, never below a standstill, so the train eases back
  // when too close, at any speed. 0 steps +-20 x min(1, 30 dt) outside a
  // +-0.5 band, which cannot slow a train whose runner does 10 or less.
  float gapEase = 10;
  // Degrees per second the steering target moves while a steering key or
  // the stick is held fully over: a steady drag of that many pixels a second.
  float keyTurnRate = 120;
  // Drags are measured in the pixels of a screen this wide (the layout's
  // 1080-wide canvas): the same share of the screen's width turns the same
  // on any screen and pixel density. 0 takes the screen's own pixels.
  float dragReferenceWidth = 1080;
  // Meeting a wall (a fence) the runner turns along it at this rate factor
  // per second and slides on, steering target included; 0 leaves it pushing
  // into the wall as it first did, sliding only by what the controller gives.
  float wallGuide = 10;
  float wallBump = 0.12f;  // metres it is pushed off a wall it newly meets
  // After the finger lifts (and routeEaseDelay seconds on), the runner turns
  // toward the level's route routeLookAhead metres ahead at this rate factor
  // per second, until the next touch; 0 keeps the heading the drag left.
  float routeEase = 0.6f;
  float routeEaseDelay = 0.3f;
  float routeLookAhead = 6;

  static void Reflect(eng::TypeBuilder<PlayerController>& t);

  // Also provides RunnerSpeed to the shop.
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnDestroy() override;

  // Applies the current speed grade.
  void InitData(float value, float dropSpeed) override;
  // Run animation on, every follower plays.
  void Move();
  // Run animation off, every follower pauses.
  void Stop();
  // Character at the origin facing +z, train back at its start, rails returned.
  void Init();
  void SetTrainPos();
  // The gap the train holds now, and how far it is from it (+ behind).
  float WantedGap() const;
  float TrainGap() const;
  // The failed runner drops `depth` below where it is over `seconds` (its
  // controller is off by then): the fall a player sees before the panel.
  void Sink(float depth, float seconds);

  // Degrees of steering target per pixel of horizontal drag on this screen.
  float DegreesPerDragPixel() const;
  // The steering heading in (-90, 270] from the yaw.
  float Heading() const;
  eng::CharacterController* Character() const { return character.Get(); }
  // The cause a failure volume stands for.
  static RunFailure FailureOf(const eng::GameObject& volume);

private:
  void GameComplated();
  void Steer(float dt, const eng::Vec2& pointer);
  // Keys and gamepad (-1..1) while no pointer is held.
  void SteerByAxis(float dt, GameStateEnum state, float axis);
  // Moves the target by dx degrees within the lead limit and turns toward it.
  void TurnToward(float dt, float dx);
  void RegulateTrain(float dt);
  // After the run step: turn along a wall met, a bump and a pulse on contact.
  void FollowWall(float dt);
  void FindRoute();
  // With no finger or key steering: the turn toward the route.
  void EaseTowardRoute(float dt);

  eng::Ref<eng::CharacterController> character;
  eng::Ref<eng::Transform> playerEndPos;
  std::vector<float> startPosList;
  float dropSpeed = 0;
  float startRise_ = 0;  // the train's height over the runner when dis was measured
  eng::Vec3 lastMousePos{0.0f};
  eng::Vec3 offset{0.0f};
  float lastAngle = 0;
  bool isMouseDown = false;
  bool isAxisSteering = false;  // a key or the stick holds the steering
  bool touchingWall_ = false;
  float lastBumpTime_ = -1e9f;
  eng::Vec3 wallNormal_{0.0f};  // the wall met last, and when
  float wallSeen_ = -1e9f;
  eng::Vec3 bump_{0.0f};  // off the wall just met, made before the next run step
  eng::Ref<BotRoute> route_;  // the current level's, if it has one
  std::size_t routeCursor_ = 0;
  float letGo_ = -1e9f;  // when the steering was last let go
};
