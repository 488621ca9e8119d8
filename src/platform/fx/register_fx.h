#pragma once
// Registers Animator, ParticleSystem and AudioSource for scene data. Safe to call more than once.

namespace eng {

void RegisterFxComponents();

}  // namespace eng
