// The real camera's lens: world to screen and back, rays through pixels,
// matrix conventions, and which camera is the main one.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/camera/camera.h"
#include "platform/core/scene.h"

using namespace eng;

namespace {

// Expected pixels are computed from these two, so they must stay equal to the size the fixture
// gives the scene.
constexpr float kW = 1080.0f;
constexpr float kH = 1920.0f;

class Projection : public ::testing::Test {
protected:
  void SetUp() override {
    scene.SetScreenSize(1080, 1920);
    GameObject& go = scene.CreateGameObject("Main Camera");
    go.SetTag("MainCamera");
    camera = go.AddComponent<Camera>();
  }
  void Place(const Vec3& position, const Vec3& euler) {
    camera->GetTransform().SetPositionAndRotation(position, math::Euler(euler));
  }
  // Half extent of the view at depth d: (across, up).
  Vec2 HalfExtent(float d) const {
    // The field of view is the full vertical angle, so half of it gives the upward extent. The
    // sideways extent follows from the aspect, 1080 / 1920 = 0.5625 of that.
    const float up = d * std::tan(camera->fieldOfView * 0.5f * kDeg2Rad);
    return {up * kW / kH, up};
  }

  Scene scene;
  Camera* camera = nullptr;
};

void ExpectNear(const Vec3& a, const Vec3& b, float eps) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST_F(Projection, ScreenLandmarksFromAnAxisAlignedCamera) {
  const Vec2 half = HalfExtent(10.0f);
  // Screen points count pixels from the bottom-left corner with y upward, and z holds the depth
  // along the view. The extent shrinks with depth: at depth 5 the right edge lies at half.x / 2.
  struct Case {
    const char* what;
    Vec3 world;
    Vec3 screen;
  } cases[] = {
      {"centre of view", {0, 0, 10}, {kW / 2, kH / 2, 10}},
      {"top-right corner", {half.x, half.y, 10}, {kW, kH, 10}},
      {"bottom-left corner", {-half.x, -half.y, 10}, {0, 0, 10}},
      {"right edge, half depth", {half.x / 2, 0, 5}, {kW, kH / 2, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectNear(camera->WorldToScreenPoint(c.world), c.screen, 1e-2f);
  }
  // A point to the right lands right of the centre, at the same height.
  const Vec3 right = camera->WorldToScreenPoint({1, 0, 10});
  EXPECT_GT(right.x, kW / 2);
  EXPECT_NEAR(right.y, kH / 2, 1e-3f);
}

TEST_F(Projection, TurnedCameraRoundTripsAndRaysHitTheProjectedPoint) {
  Place({5, 2, 3}, {20, 90, 0});  // looking along +X, tilted down
  // A point on the forward axis projects to the middle column at whatever depth, so this checks
  // the turn without working out coordinates.
  EXPECT_NEAR(camera->WorldToScreenPoint(Vec3(5, 2, 3) + camera->GetTransform().Forward() * 7.0f).x, kW / 2, 1e-2f);

  const Vec3 points[] = {{15, 0, 3}, {12, -1, 6}, {9, 4, 0}, {30, -3, -4}};
  for (const Vec3& p : points) {
    SCOPED_TRACE(math::ToString(p));
    const Vec3 s = camera->WorldToScreenPoint(p);
    EXPECT_GT(s.z, 0.0f);
    // The depth in s.z is what makes the way back unique; the pixel alone would only give a ray.
    ExpectNear(camera->ScreenToWorldPoint(s), p, 1e-3f);

    const Ray ray = camera->ScreenPointToRay(Vec2(s));
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    // The origin sits on the near plane and the ray runs through p.
    EXPECT_NEAR(glm::dot(ray.origin - camera->GetTransform().Position(), camera->GetTransform().Forward()),
                camera->nearClip, 1e-4f);
    const Vec3 toP = p - ray.origin;
    // Taking away the part of toP that lies along the unit direction leaves the perpendicular
    // offset, whose length is the distance from p to the ray.
    EXPECT_NEAR(glm::length(toP - ray.direction * glm::dot(toP, ray.direction)), 0.0f, 1e-3f);
  }
}

TEST_F(Projection, MatricesMapTheClipRangeToMinusOneToOne) {
  Place({1, 2, 3}, {0, 45, 0});
  const Mat4 vp = camera->ViewProjectionMatrix();
  const Vec3 eye(1, 2, 3);
  const Vec3 forward = camera->GetTransform().Forward();
  // Depth is measured along the camera's forward axis from the eye; the division by w turns clip
  // coordinates into normalised ones.
  auto ndcZ = [&](float depth) {
    const Vec4 c = vp * Vec4(eye + forward * depth, 1.0f);
    return c.z / c.w;
  };
  EXPECT_NEAR(ndcZ(camera->nearClip), -1.0f, 1e-4f);
  EXPECT_NEAR(ndcZ(camera->farClip), 1.0f, 1e-3f);
  // View space keeps the camera's axes: forward is +Z, right is +X.
  const Vec4 ahead = camera->ViewMatrix() * Vec4(eye + forward * 4.0f + camera->GetTransform().Right(), 1.0f);
  // Four units ahead and one to the right of the eye become (1, 0, 4), with the camera's own
  // position and yaw removed.
  ExpectNear(Vec3(ahead), {1, 0, 4}, 1e-4f);
}

TEST_F(Projection, ScreenSizeChangesTheAspect) {
  // The size changes after the camera was created, so the aspect must follow the scene's current
  // size. The centre column moves from 540 to 960.
  scene.SetScreenSize(1920, 1080);
  EXPECT_NEAR(camera->Aspect(), 1920.0f / 1080.0f, 1e-6f);
  EXPECT_NEAR(camera->WorldToScreenPoint({0, 0, 3}).x, 960.0f, 1e-3f);
}

TEST(MainCamera, IsTheFirstEnabledCameraTaggedMainCamera) {
  Scene scene;
  EXPECT_EQ(Camera::Main(scene), nullptr);
  // Created first but without the tag, so creation order alone must not make it the main camera.
  Camera* untagged = scene.CreateGameObject("ui").AddComponent<Camera>();
  GameObject& first = scene.CreateGameObject("first");
  first.SetTag("MainCamera");
  Camera* a = first.AddComponent<Camera>();
  GameObject& second = scene.CreateGameObject("second");
  second.SetTag("MainCamera");
  Camera* b = second.AddComponent<Camera>();

  EXPECT_EQ(Camera::Main(scene), a);
  EXPECT_EQ(Camera::Main(), a);  // the active scene
  a->SetEnabled(false);
  EXPECT_EQ(Camera::Main(scene), b);
  // Deactivating the object rules its camera out even though the component itself was not
  // disabled.
  second.SetActive(false);
  EXPECT_EQ(Camera::Main(scene), nullptr);
  untagged->GetGameObject().SetTag("MainCamera");
  // The tag is read at the time of the call, so a camera tagged late still qualifies.
  EXPECT_EQ(Camera::Main(scene), untagged);
}
