/*
 * Stores the named values in one variant map and drives a looping phase from frame time, counting
 * state time on every update but moving the phase only while the chosen bool is true.
 */
#include "platform/fx/animator.h"

#include <cmath>

#include "platform/core/scene.h"

namespace eng {

template <class T>
T Animator::Get(const std::string& name) const {
  const auto it = parameters_.find(name);
  if (it == parameters_.end()) return T{};
  const T* v = std::get_if<T>(&it->second);
  return v ? *v : T{};
}

void Animator::SetBool(const std::string& name, bool value) {
  // Compared before the store, so setting the same value again leaves the state time running. An
  // unset name reads as false, so a first false does not reset it either.
  if (name == playWhile && GetBool(name) != value) stateTime_ = 0.0f;
  parameters_[name] = value;
}

bool Animator::GetBool(const std::string& name) const { return Get<bool>(name); }
void Animator::SetInteger(const std::string& name, int value) { parameters_[name] = value; }
int Animator::GetInteger(const std::string& name) const { return Get<int>(name); }
void Animator::SetFloat(const std::string& name, float value) { parameters_[name] = value; }
float Animator::GetFloat(const std::string& name) const { return Get<float>(name); }

void Animator::Advance(float dt) {
  stateTime_ += dt;
  if (!Playing()) return;
  phase_ += speed * dt;
  // A phase of 0.2 with a step of -0.5 gives -0.3, whose floor is -1, so the result is 0.7.
  phase_ -= std::floor(phase_);  // also wraps a negative speed into [0, 1)
  // A tiny negative phase such as -1e-9 rounds to exactly 1.0 once 1 is added, which lies outside
  // the range.
  if (phase_ >= 1.0f) phase_ = 0.0f;
}

void Animator::Update() { Advance(GetScene().GetTime().DeltaTime()); }

}  // namespace eng
