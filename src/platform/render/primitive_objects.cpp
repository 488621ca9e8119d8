/*
 * Builds a ready-made sphere whose collider radius of 0.5 matches the unit-diameter mesh, so hits
 * land on the drawn surface.
 */
#include "platform/render/primitive_objects.h"

#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh_renderer.h"

namespace eng {

GameObject& CreatePrimitiveSphere(Scene& scene, Transform* parent) {
  GameObject& go = scene.CreateGameObject("Sphere", parent);
  go.AddComponent<MeshRenderer>()->SetMesh("sphere");
  go.AddComponent<SphereCollider>()->radius = 0.5f;
  return go;
}

}  // namespace eng
