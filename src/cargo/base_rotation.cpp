/*
 * Turns the authored direction into an axis vector at start, and lists the spinner in the scene's
 * SpinField from enable to disable.
 */
#include "cargo/base_rotation.h"

#include "cargo/spin_field.h"
#include "platform/core/scene.h"

void BaseRotation::Start() {
  // Read once: changing `direction` after Start leaves vDir as it is.
  switch (direction) {
    case DirectionEnum::X: vDir = eng::Vec3(-1, 0, 0); break;  // the negative x axis
    case DirectionEnum::Y: vDir = eng::Vec3(0, 1, 0); break;
    case DirectionEnum::Z: vDir = eng::Vec3(0, 0, 1); break;
  }
}

void BaseRotation::OnEnable() { GetScene().GetSystem<SpinField>().Add(*this); }

void BaseRotation::OnDisable() { GetScene().GetSystem<SpinField>().Remove(*this); }
