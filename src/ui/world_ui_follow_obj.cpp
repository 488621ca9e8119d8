/*
 * Looks up the main camera once at Start, then on each fixed step turns the anchor with it and
 * copies the anchor's pose to the label.
 */
#include "ui/world_ui_follow_obj.h"

#include "platform/camera/camera.h"
#include "platform/core/transform.h"

void WorldUIFollowObj::Start() {
  if (eng::Camera* cam = eng::Camera::Main(GetScene())) camTrans = &cam->GetTransform();
}

void WorldUIFollowObj::Show() {
  const eng::Quat facing = eng::math::LookRotation(camTrans->Forward(), eng::Vec3(0, 1, 0));
  UIPos->SetRotation(facing);
  UI->SetPosition(UIPos->Position());
  UI->SetRotation(facing);
}
