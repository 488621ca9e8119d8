// A runner that meets a fence at an angle slides along it, turned along its
// line, instead of standing still against it; no rail is laid through it.

#include "game_fixture.h"
#include "platform/core/layers.h"
#include "platform/physics/box_collider.h"

class FenceSlide : public GameFixture {
protected:
  // A long, thin wall on the Wall layer whose line runs at `angle` degrees
  // to the runner's +z start and crosses its path `ahead` metres on.
  eng::Vec3 PutWall(float angle, float ahead) {
    eng::GameObject& wall = Scene().CreateGameObject("TestFence");
    wall.SetLayer(eng::layers::FromName("Wall"));
    wall.GetTransform().SetPosition(eng::Vec3(0, 0, ahead));
    wall.GetTransform().SetRotation(eng::math::Euler(0, -angle, 0));
    auto* box = wall.AddComponent<eng::BoxCollider>();
    box->size = eng::Vec3(0.3f, 2.0f, 40.0f);
    box->center = eng::Vec3(0, 1, 0);
    return wall.GetTransform().Rotation() * eng::Vec3(0, 0, 1);  // along the wall, forward
  }
};

TEST_F(FenceSlide, ARunnerMeetingAFenceAtAnAngleAdvancesAlongIt) {
  const struct {
    const char* name;
    float angle;  // between the runner's heading and the fence
    float wallGuide;
    float advance;  // at least this share of the run, along the fence
    int frames;     // of the run after the contact, short of the level's own fences
  } cases[] = {
      {"30 degrees, turned along the fence", 30.0f, 10.0f, 0.9f, 90},
      // Sliding alone keeps what does not push into the wall: cos 30.
      {"30 degrees, pushing into it as first built", 30.0f, 0.0f, 0.8f * 0.866f, 90},
      // Nearly head-on a slide alone all but stops the run.
      {"80 degrees, turned along the fence", 80.0f, 10.0f, 0.6f, 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Boot(1);
    Player().wallGuide = c.wallGuide;
    const eng::Vec3 along = PutWall(c.angle, 4.0f);
    const eng::Vec3 normal = glm::normalize(glm::cross(along, eng::Vec3(0, 1, 0)));  // toward the runner's side
    StartRun();
    const float speed = Player().speed;
    ASSERT_GT(speed, 0.0f);
    // Until it meets the fence, then along it.
    ASSERT_TRUE(RunUntil([&] { return std::abs(Player().GetTransform().Position().x) > 0.05f; }, 120)) << "never met the fence";
    const eng::Vec3 met = Player().GetTransform().Position();
    Step(c.frames);
    const eng::Vec3 moved = Player().GetTransform().Position() - met;
    const float advance = glm::dot(moved, along);
    EXPECT_GT(advance, c.advance * speed * static_cast<float>(c.frames) / 60.0f);
    if (c.wallGuide > 0.0f) {
      EXPECT_GT(glm::dot(Player().GetTransform().Forward(), along), 0.98f) << "not turned along the fence";
    }
    // The runner, and every rail laid, on its own side of the fence.
    EXPECT_GT(glm::dot(Player().GetTransform().Position() - eng::Vec3(0, 0, 4), normal), 0.3f);
    for (const auto& rail : Player().rails)
      EXPECT_GT(glm::dot(rail->GetTransform().Position() - eng::Vec3(0, 0, 4), normal), 0.2f) << "a rail in the fence";
    EXPECT_TRUE(AllFollowersPlaying());
    TearDown();
  }
}
