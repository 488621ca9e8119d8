#pragma once
// The engine's roll-call: registers every engine component (colliders,
// cameras, UI, ...) once. It sits on top of the engine because it names
// every subsystem; the game calls it before registering its own types.

namespace eng {

void RegisterPlatformComponents();

}  // namespace eng
