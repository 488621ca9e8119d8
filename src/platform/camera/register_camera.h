#pragma once
// Registers Camera, VirtualCamera and CameraBrain for scene data. Safe to call more than once.

namespace eng {

void RegisterCameraComponents();

}  // namespace eng
