/*
 * Maps between world space and screen pixels for a perspective lens and finds the scene's main
 * camera. World points go to pixels through the view and projection matrices, while the way back
 * is worked out directly from the field of view and aspect, so a change to one direction has to be
 * matched in the other. Enabling and disabling keep the camera in the scene's camera list, which
 * the main camera lookup searches.
 */
#include "platform/camera/camera.h"

#include <cmath>

#include "platform/camera/camera_system.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace eng {

Camera* Camera::Main(Scene& scene) {
  const CameraSystem* system = scene.FindSystem<CameraSystem>();
  return system ? system->FirstCameraTagged(kMainTag) : nullptr;
}

Camera* Camera::Main() {
  Scene* scene = Scene::Active();
  return scene ? Main(*scene) : nullptr;
}

void Camera::OnEnable() { GetScene().GetSystem<CameraSystem>().AddCamera(*this); }

void Camera::OnDisable() {
  if (CameraSystem* system = GetScene().FindSystem<CameraSystem>()) system->RemoveCamera(*this);
}

float Camera::Aspect() const {
  const Scene& scene = GetScene();
  return static_cast<float>(scene.ScreenWidth()) / static_cast<float>(scene.ScreenHeight());
}

Mat4 Camera::ViewMatrix() const {
  const Transform& t = GetTransform();
  // The conjugate inverts a rotation only at unit length, hence the normalize.
  const Mat4 inverseRotation = glm::mat4_cast(glm::conjugate(glm::normalize(t.Rotation())));
  return inverseRotation * glm::translate(Mat4(1.0f), -t.Position());
}

Mat4 Camera::ProjectionMatrix() const {
  return glm::perspectiveLH_NO(fieldOfView * kDeg2Rad, Aspect(), nearClip, farClip);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  const Vec4 view = ViewMatrix() * Vec4(world, 1.0f);
  const Vec4 clip = ProjectionMatrix() * view;
  // A point in the camera's plane has no projection; keep it finite.
  float w = clip.w;
  // The sign is kept so that points just behind the plane still come out mirrored.
  if (std::fabs(w) < 1e-7f) w = w < 0.0f ? -1e-7f : 1e-7f;
  const float ndcX = clip.x / w;
  const float ndcY = clip.y / w;
  const Scene& scene = GetScene();
  return {(ndcX * 0.5f + 0.5f) * static_cast<float>(scene.ScreenWidth()),
          (ndcY * 0.5f + 0.5f) * static_cast<float>(scene.ScreenHeight()), view.z};
}

// With a 60 degree field of view and depth 10, half the height is tan(30 degrees) * 10 = 5.77, so
// a pixel on the top edge (ndcY = 1) lands 5.77 above the axis.
Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
  const Scene& scene = GetScene();
  const float ndcX = screen.x / static_cast<float>(scene.ScreenWidth()) * 2.0f - 1.0f;
  const float ndcY = screen.y / static_cast<float>(scene.ScreenHeight()) * 2.0f - 1.0f;
  // At depth z the view spans z * tan(fov / 2) up and that times the aspect across.
  const float halfHeight = std::tan(fieldOfView * 0.5f * kDeg2Rad) * screen.z;
  const Vec3 local(ndcX * halfHeight * Aspect(), ndcY * halfHeight, screen.z);
  const Transform& t = GetTransform();
  return t.Position() + t.Rotation() * local;
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
  Ray ray;
  ray.origin = ScreenToWorldPoint(Vec3(screen, nearClip));
  // Through the point at depth 1, so a zero near plane still gives a direction.
  ray.direction = glm::normalize(ScreenToWorldPoint(Vec3(screen, 1.0f)) - GetTransform().Position());
  return ray;
}

}  // namespace eng
