#pragma once
// Registers the physics components (colliders, character controller) with
// their authored fields, so that scene data can use them.

namespace eng {

void RegisterPhysicsComponents();

}  // namespace eng
