/*
 * Holds the scene's camera components and runs their per-frame placement. Components add and
 * remove themselves in OnEnable and OnDisable, through two helpers shared by the three lists.
 * After LateUpdate the virtual cameras move first, the live one is then picked, and the brains cut
 * or blend to its state, so the real camera shows this frame's placement and not the last one's.
 */
#include "platform/camera/camera_system.h"

#include <algorithm>

#include "platform/camera/camera.h"
#include "platform/camera/camera_brain.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace eng {

namespace {
// A second add keeps the item's first place in the list.
template <class T>
void AddOnce(std::vector<Ref<T>>& list, T& item) {
  for (const Ref<T>& r : list)
    if (r.Get() == &item) return;
  list.emplace_back(&item);
}

template <class T>
void RemoveItem(std::vector<Ref<T>>& list, const T& item) {
  // Expired handles go too: a destroyed component never comes back.
  list.erase(std::remove_if(list.begin(), list.end(), [&](const Ref<T>& r) { return !r || r.Get() == &item; }),
             list.end());
}
}  // namespace

void CameraSystem::AddCamera(Camera& camera) { AddOnce(cameras_, camera); }
void CameraSystem::RemoveCamera(Camera& camera) { RemoveItem(cameras_, camera); }
void CameraSystem::AddVirtualCamera(VirtualCamera& camera) { AddOnce(virtualCameras_, camera); }
void CameraSystem::RemoveVirtualCamera(VirtualCamera& camera) { RemoveItem(virtualCameras_, camera); }
void CameraSystem::AddBrain(CameraBrain& brain) { AddOnce(brains_, brain); }
void CameraSystem::RemoveBrain(CameraBrain& brain) { RemoveItem(brains_, brain); }

Camera* CameraSystem::FirstCameraTagged(std::string_view tag) const {
  for (const Ref<Camera>& r : cameras_)
    if (Camera* c = r.Get(); c && c->IsActiveAndEnabled() && c->GetGameObject().CompareTag(tag)) return c;
  return nullptr;
}

// With priorities 10, 20, 20 and stamps 7, 5, 6 the third wins: priority is compared first, then
// the newer stamp.
VirtualCamera* CameraSystem::LiveVirtualCamera() const {
  VirtualCamera* best = nullptr;
  for (const Ref<VirtualCamera>& r : virtualCameras_) {
    VirtualCamera* v = r.Get();
    if (!v || !v->IsActiveAndEnabled()) continue;
    if (!best || OutranksCamera(*v, *best)) best = v;
  }
  return best;
}

// Virtual cameras that are not live are placed too, so their damping is up to date when they take
// over or are blended from.
void CameraSystem::AfterLateUpdate(Scene& scene) {
  const float dt = scene.GetTime().DeltaTime();
  // By index: a placement may enable or disable other cameras.
  for (size_t i = 0; i < virtualCameras_.size(); ++i)
    if (VirtualCamera* v = virtualCameras_[i].Get(); v && v->IsActiveAndEnabled()) v->UpdatePlacement(dt);
  // Null is passed on as well: Step then drops its active camera and ends the blend.
  VirtualCamera* live = LiveVirtualCamera();
  for (size_t i = 0; i < brains_.size(); ++i)
    if (CameraBrain* b = brains_[i].Get(); b && b->IsActiveAndEnabled()) b->Step(live, dt);
}

}  // namespace eng
