/*
 * Places things from the 3D world on the UI and measures 2D angles. WorldPosToUgui projects a
 * point through the main camera and rescales pixels to the UI root's size; ConvertToRectTransform
 * uses it to find where an object sits once moved under that root. CalculaAngle is plain
 * arithmetic and needs no scene.
 */
#include "ui/transform_tools.h"

#include <cmath>
#include <numbers>

#include "foundation/name_code.h"
#include "platform/camera/camera.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_geometry.h"
#include "ui/ui_manager.h"

using eng::Vec2;
using eng::Vec3;

Vec2 TransformTools::WorldPosToUgui(const Vec3& worldPos) {
  eng::Scene& scene = eng::Scene::RequireActive();
  eng::Camera* camera = eng::Camera::Main(scene);
  if (!camera) throw eng::NullReference("TransformTools: no main camera");
  if (!UIManager::instance) throw eng::NullReference("TransformTools: no UI manager");
  const Vec3 s = camera->WorldToScreenPoint(worldPos);
  const float w = static_cast<float>(scene.ScreenWidth());
  const float h = static_cast<float>(scene.ScreenHeight());
  eng::RectTransform* root = UIManager::instance->GetGameObject().GetComponent<eng::RectTransform>();
  if (!root) throw eng::NullReference("TransformTools: the UI root has no rect transform");
  const Vec2 size = root->Size();
  // Measured from the screen's centre, then scaled: with a screen 1000 pixels wide and a root 500
  // wide, s.x = 750 gives 250 / 1000 * 500 = 125.
  return Vec2((s.x - w * 0.5f) / w * size.x, (s.y - h * 0.5f) / h * size.y);
}

void TransformTools::ConvertToRectTransform(eng::Transform& selfTransform, const Vec3& scale, const Vec3& rotation) {
  eng::log::Info("scale:" + eng::math::ToString(scale));
  eng::log::Info("rotation:" + eng::math::ToString(rotation));
  // Must precede the reparenting: it reads the original position, and throws with the object still
  // unchanged if the camera or UI manager is missing.
  const Vec2 p = WorldPosToUgui(selfTransform.Position());
  selfTransform.SetParent(&UIManager::instance->GetTransform(), true);
  selfTransform.GetGameObject().SetLayer(NameCode::LayerUI);
  selfTransform.SetLocalScale(eng::math::Approximately(scale, Vec3(0.0f)) ? Vec3(100.0f) : scale);
  selfTransform.SetRotation(eng::math::Euler(eng::math::Approximately(rotation, Vec3(0.0f)) ? Vec3(33, 142, -19) : rotation));
  eng::ui::GetOrAddRect(selfTransform.GetGameObject()).SetAnchoredPosition3D(Vec3(p.x, p.y, 0.0f));
}

double TransformTools::CalculaAngle(float x, float y) {
  constexpr double kPi = std::numbers::pi;
  double a = std::atan2(static_cast<double>(y), static_cast<double>(x));
  // Lifts negative angles by a full turn: (0, -1) gives -90, then 270, and 180 after the
  // subtraction.
  if (-kPi < a && a < 0) a += 2 * kPi;
  return a * 180.0 / kPi - 90.0;
}
