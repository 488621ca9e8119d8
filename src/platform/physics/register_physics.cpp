/*
 * Binds names to the authored fields of four physics components and enters those components in the
 * shared registry.
 */
#include "platform/physics/register_physics.h"

#include "platform/core/registry.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/sphere_collider.h"
#include "platform/physics/terrain_collider.h"

namespace eng {

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
  t.Field("isTrigger", &Collider::isTrigger).Field("size", &BoxCollider::size).Field("center", &BoxCollider::center);
}

void CharacterController::Reflect(TypeBuilder<CharacterController>& t) {
  // Unlike the other three, this list has no isTrigger, so the flag is not exposed by name for
  // controllers.
  t.Field("radius", &CharacterController::radius)
      .Field("height", &CharacterController::height)
      .Field("center", &CharacterController::center)
      .Field("stepOffset", &CharacterController::stepOffset)
      .Field("slopeLimit", &CharacterController::slopeLimit)
      .Field("skinWidth", &CharacterController::skinWidth);
}

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) {
  t.Field("isTrigger", &Collider::isTrigger).Field("radius", &SphereCollider::radius).Field("center", &SphereCollider::center);
}

void TerrainCollider::Reflect(TypeBuilder<TerrainCollider>& t) {
  // These point at the data itself, not at SetGrid or SetMesh: a write through them leaves
  // version_ and so Key() unchanged, and needs Refresh() to rebuild an existing shape.
  t.Field("isTrigger", &Collider::isTrigger).Field("grid", &TerrainCollider::grid).Field("mesh", &TerrainCollider::mesh);
}

void RegisterPhysicsComponents() {
  ComponentRegistry& r = ComponentRegistry::Instance();
  // BoxCollider, added first below, stands for all four: registering it anywhere else beforehand
  // would skip the other three.
  if (r.Find("BoxCollider")) return;  // once
  r.Add<BoxCollider>("BoxCollider");
  r.Add<SphereCollider>("SphereCollider");
  r.Add<TerrainCollider>("TerrainCollider");
  r.Add<CharacterController>("CharacterController");
}

}  // namespace eng
