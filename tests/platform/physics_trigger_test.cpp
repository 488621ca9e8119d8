// Trigger entries: swept moves, once per visit, on both objects, sent at the
// fixed step (or right after the fixed-step phase) before the next Update.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/sphere_collider.h"

using namespace eng;

namespace {

struct Heard {
  std::string receiver;
  const Collider* other;
  int frame;
};

// Records every trigger entry its object hears.
class Listener : public Component {
public:
  std::vector<Heard>* log = nullptr;
  void OnTriggerEnter(Collider& other) override {
    log->push_back({GetGameObject().Name(), &other, GetScene().GetTime().FrameCount()});
  }
};

class Triggers : public ::testing::Test {
protected:
  CharacterController& Character(const Vec3& at) {
    auto& go = scene_.CreateGameObject("Player");
    go.SetTag("Player");
    go.GetTransform().SetPosition(at);
    auto* cc = go.AddComponent<CharacterController>();
    cc->center = Vec3(0, 1, 0);
    go.AddComponent<Listener>()->log = &log_;
    return *cc;
  }
  // A volume across the path along +z: `depth` thick, centred on z.
  BoxCollider& Volume(const char* name, float z, float depth, bool trigger = true) {
    auto& go = scene_.CreateGameObject(name);
    go.GetTransform().SetPosition({0, 0, z});
    auto* box = go.AddComponent<BoxCollider>();
    box->size = Vec3(10, 4, depth);
    box->center = Vec3(0, 2, 0);
    box->isTrigger = trigger;
    go.AddComponent<Listener>()->log = &log_;
    return *box;
  }
  // Moves during a frame's Update, like the player does.
  void MoveInFrame(CharacterController& cc, const Vec3& d, float dt = 0.02f) {
    pendingMove_ = {&cc, d};
    scene_.Frame(dt);
  }
  void Frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) scene_.Frame(dt);
  }
  std::vector<Heard> Take() {
    auto out = log_;
    log_.clear();
    return out;
  }

  void SetUp() override {
    auto& mover = scene_.CreateGameObject("Mover");
    mover.AddComponent<MoverHook>()->owner = this;
  }

  struct Pending {
    CharacterController* cc = nullptr;
    Vec3 d{0};
  } pendingMove_;
  class MoverHook : public Component {
  public:
    Triggers* owner = nullptr;
    void Update() override {
      if (owner->pendingMove_.cc) owner->pendingMove_.cc->Move(owner->pendingMove_.d);
      owner->pendingMove_ = {};
    }
  };

  Scene scene_;
  std::vector<Heard> log_;
};

TEST_F(Triggers, AFastMoveThroughAThinVolumeEntersOnceOnBothSides) {
  CharacterController& cc = Character({0, 0, 0});
  BoxCollider& gate = Volume("Gate", 5, 1);
  // 0 → 10 in one move: neither end overlaps the 1-unit gate.
  MoveInFrame(cc, {0, 0, 10});
  EXPECT_NEAR(cc.GetTransform().Position().z, 10.0f, 1e-4f) << "a trigger blocked";
  EXPECT_TRUE(Take().empty()) << "sent during Update";
  Frames(1);
  const auto heard = Take();
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].receiver, "Player");
  EXPECT_EQ(heard[0].other, &gate);
  EXPECT_EQ(heard[1].receiver, "Gate");
  EXPECT_EQ(heard[1].other, &cc);
  Frames(5);
  EXPECT_TRUE(Take().empty());
}

TEST_F(Triggers, EntersOncePerVisit) {
  CharacterController& cc = Character({0, 0, 0});
  Volume("Zone", 5, 4);  // z from 3 to 7
  for (int i = 0; i < 10; ++i) MoveInFrame(cc, {0, 0, 0.5f});  // into it, then on inside
  Frames(1);
  EXPECT_EQ(Take().size(), 2u);
  MoveInFrame(cc, {0, 0, 10});  // out the far side
  MoveInFrame(cc, {0, 0, -10});  // and back in
  Frames(1);
  EXPECT_EQ(Take().size(), 2u);
  for (int i = 0; i < 5; ++i) MoveInFrame(cc, {0, 0, -0.1f});
  EXPECT_TRUE(Take().empty());
}

TEST_F(Triggers, SentBeforeTheNextUpdateWhateverTheFrameRate) {
  CharacterController& cc = Character({0, 0, 0});
  Volume("Gate", 5, 1);
  // At 120 frames per second every other frame has no fixed step.
  const float dt = 1.0f / 120.0f;
  for (int frame = 0; frame < 4; ++frame) {
    MoveInFrame(cc, {0, 0, 10}, dt);
    const int movedAt = scene_.GetTime().FrameCount();
    MoveInFrame(cc, {0, 0, -10}, dt);
    const auto heard = Take();
    ASSERT_EQ(heard.size(), 2u) << "frame " << frame;
    EXPECT_EQ(heard[0].frame, movedAt + 1);
    // The way back crossed it again: heard at the next frame.
    scene_.Frame(dt);
    EXPECT_EQ(Take().size(), 2u);
  }
}

TEST_F(Triggers, SwitchedOffCollidersNeitherTriggerNorBlock) {
  struct Case {
    const char* name;
    bool disableController;
    bool trigger;
  };
  const Case cases[] = {{"switched-off trigger", false, true},
                        {"switched-off controller", true, true},
                        {"switched-off wall", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CharacterController& cc = Character({0, 0, 0});
    BoxCollider& box = Volume("Box", 5, 1, c.trigger);
    (c.disableController ? static_cast<Component&>(cc) : box).SetEnabled(false);
    MoveInFrame(cc, {0, 0, 10});
    Frames(2);
    EXPECT_TRUE(Take().empty());
    EXPECT_NEAR(cc.GetTransform().Position().z, c.disableController ? 0.0f : 10.0f, 1e-4f);
    scene_.DestroyImmediate(cc.GetGameObject());
    scene_.DestroyImmediate(box.GetGameObject());
  }
}

TEST_F(Triggers, SwitchingOffBeforeTheEntryIsSentDropsIt) {
  CharacterController& cc = Character({0, 0, 0});
  BoxCollider& gate = Volume("Gate", 5, 1);
  MoveInFrame(cc, {0, 0, 10});
  gate.SetEnabled(false);
  gate.SetEnabled(true);
  Frames(2);
  EXPECT_TRUE(Take().empty());
}

// Switches the controller that enters off, the way a failure volume does.
class SwitchOff : public Component {
public:
  void OnTriggerEnter(Collider& other) override { other.SetEnabled(false); }
};

TEST_F(Triggers, ACallbackSwitchingTheControllerOffDropsItsLaterEntries) {
  CharacterController& cc = Character({0, 0, 0});
  BoxCollider& fail = Volume("Fail", 4, 1);
  fail.GetGameObject().AddComponent<SwitchOff>();
  Volume("Later", 7, 1);
  MoveInFrame(cc, {0, 0, 10});  // crosses both in one move
  Frames(1);
  const auto heard = Take();
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].receiver, "Player");
  EXPECT_EQ(heard[1].receiver, "Fail");
  EXPECT_FALSE(cc.Enabled());
  MoveInFrame(cc, {0, 0, -10});
  Frames(1);
  EXPECT_TRUE(Take().empty());
  EXPECT_NEAR(cc.GetTransform().Position().z, 10.0f, 1e-4f);
}

TEST_F(Triggers, CollidersThatNeverMoveDoNotTriggerEachOther) {
  Volume("Zone", 0, 4);
  Volume("Block", 0, 2, false);
  Frames(5);
  EXPECT_TRUE(Take().empty());
}

TEST_F(Triggers, AMovedColliderIsSweptAtTheFixedStep) {
  Volume("Block", 5, 1, false);
  // Moved itself, or carried by its parent (only the parent's transform changes).
  for (const bool byParent : {false, true}) {
    SCOPED_TRACE(byParent ? "moved by its parent" : "moved itself");
    auto& holder = scene_.CreateGameObject(byParent ? "Holder" : "Unused");
    auto& ball = scene_.CreateGameObject("Ball");
    ball.GetTransform().SetParent(&holder.GetTransform());
    ball.GetTransform().SetPosition({0, 1, 0});
    auto* sphere = ball.AddComponent<SphereCollider>();
    sphere->isTrigger = true;
    ball.AddComponent<Listener>()->log = &log_;
    Frames(1);
    // Jumps over the block between two steps.
    (byParent ? holder : ball).GetTransform().SetPosition(byParent ? Vec3(0, 0, 10) : Vec3(0, 1, 10));
    Frames(1);
    const auto heard = Take();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].receiver, "Ball");
    EXPECT_EQ(heard[1].receiver, "Block");
    EXPECT_EQ(heard[1].other, sphere);
    scene_.Destroy(holder);
    Frames(1);
    Take();
  }
}

// A collider put in its place before its first fixed step (a wall built at
// load) appears there: it crosses nothing on the way, but enters what it
// stands in.
TEST_F(Triggers, AColliderPlacedBeforeItsFirstStepOnlyEntersWhereItStands) {
  Volume("Crossed", 5, 1);
  Volume("Reached", 10, 2);
  auto& wall = scene_.CreateGameObject("Wall");
  wall.AddComponent<BoxCollider>()->size = Vec3(1.0f);
  wall.AddComponent<Listener>()->log = &log_;
  wall.GetTransform().SetPosition({0, 1, 10});
  Frames(1);
  const auto heard = Take();
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].receiver, "Wall");
  EXPECT_EQ(heard[1].receiver, "Reached");
}

TEST_F(Triggers, AControllerSwitchedOnInsideAVolumeEntersIt) {
  CharacterController& cc = Character({0, 0, 0});
  Volume("Zone", 0, 4);
  Frames(1);
  EXPECT_EQ(Take().size(), 2u);
  cc.SetEnabled(false);
  Frames(1);
  cc.SetEnabled(true);
  Frames(1);
  EXPECT_EQ(Take().size(), 2u);
}

// A visit ends when either side's test no longer finds the other: here the
// volume leaves the standing character, and coming back enters again.
TEST_F(Triggers, AVisitEndedByTheOtherSideCanStartAgain) {
  Character({0, 0, 0});
  BoxCollider& zone = Volume("Zone", 0, 4);
  Frames(1);
  EXPECT_EQ(Take().size(), 2u);
  zone.GetTransform().SetPosition({0, 0, 20});
  Frames(1);
  EXPECT_TRUE(Take().empty()) << "leaving is no entry";
  zone.GetTransform().SetPosition({0, 0, 0});
  Frames(1);
  EXPECT_EQ(Take().size(), 2u);
}

}  // namespace
