#pragma once
// Ready-made objects for code that needs a plain shape in the scene.
//
// CreatePrimitiveSphere: a new root object named "Sphere" (default layer)
// with a MeshRenderer of the library's "sphere" (unit diameter, white) and
// a SphereCollider of radius 0.5, so it both shows and stops rays.

#include "platform/core/scene.h"

namespace eng {

GameObject& CreatePrimitiveSphere(Scene& scene, Transform* parent = nullptr);

}  // namespace eng
