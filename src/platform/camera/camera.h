#pragma once
// The real camera: a perspective lens at its object's placement. It looks
// along its own +Z with +Y up and +X right (left-handed, like the world).
// The main camera is the first enabled camera on an object tagged
// "MainCamera", in the order cameras were enabled.
//
// Screen points are in pixels from the bottom-left corner of the scene's
// screen (Scene::ScreenWidth x ScreenHeight); their z is the depth along the
// camera's forward axis, in world units.

#include "platform/core/ray.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {

template <class T>
class TypeBuilder;

class Camera : public Component {
public:
  static constexpr const char* kMainTag = "MainCamera";

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  Color clearColor{0.19f, 0.30f, 0.47f, 1.0f};

  static void Reflect(TypeBuilder<Camera>& t);

  // The first enabled camera tagged "MainCamera", or null.
  static Camera* Main(Scene& scene);
  // Main camera of the active scene; null without one.
  static Camera* Main();

  // Width over height of the scene's screen.
  float Aspect() const;

  // World to camera space (no scale: the camera's object scale is ignored).
  Mat4 ViewMatrix() const;
  // Camera space to clip space, depth mapped to [-1, 1] (OpenGL convention).
  Mat4 ProjectionMatrix() const;
  Mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

  // Pixels from the bottom-left, z = depth along the view. Points behind the
  // camera get no special treatment (their x and y come out mirrored).
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  // The inverse: screen.z is the depth along the view of the wanted point.
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  // From the near plane through the given pixel, direction of unit length.
  Ray ScreenPointToRay(const Vec2& screen) const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace eng
