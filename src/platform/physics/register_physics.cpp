#include "platform/physics/register_physics.h"

#include "platform/data/registry.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/sphere_collider.h"
#include "platform/physics/terrain_collider.h"

namespace eng {

void RegisterPhysicsComponents() {
  ComponentRegistry& r = ComponentRegistry::Instance();
  if (r.Find("BoxCollider")) return;  // once
  r.Add<BoxCollider>("BoxCollider");
  r.Add<SphereCollider>("SphereCollider");
  r.Add<TerrainCollider>("TerrainCollider");
  r.Add<CharacterController>("CharacterController");
}

}  // namespace eng
