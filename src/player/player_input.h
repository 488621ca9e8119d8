#pragma once
// The game's controls beyond touch and mouse, named once here:
//   "Steer"  - left and right arrows, the left stick's x, the d-pad's left and right
//   "Submit" - Enter, the gamepad's A or Start: starts the run, presses the
//              shown result panel's button
// Pointer steering and the starting tap read the pointer directly.

namespace eng {
class Input;
}

namespace PlayerInput {

// -1 (full left) .. 1 (full right).
float Steer(const eng::Input& input);
bool SubmitDown(const eng::Input& input);

}  // namespace PlayerInput
