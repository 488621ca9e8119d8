/*
 * Answers named axis and action queries by looking up the binding and reading the current Input
 * state. Nothing is cached between calls, so results follow the state at the moment of asking.
 */
#include "platform/core/input_map.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
template <class T, class Held>
bool Any(const std::vector<T>& inputs, Held held) {
  // An empty list gives false, so unbound kinds of input add nothing.
  return std::any_of(inputs.begin(), inputs.end(), held);
}
}  // namespace

float InputMap::Axis(const Input& input, const std::string& name) const {
  const AxisBinding& b = axes_.at(name);
  auto key = [&](Key k) { return input.GetKey(k); };
  auto button = [&](PadButton p) { return input.GetPadButton(p); };
  float digital = 0.0f;
  if (Any(b.positiveKeys, key) || Any(b.positiveButtons, button)) digital += 1.0f;
  if (Any(b.negativeKeys, key) || Any(b.negativeButtons, button)) digital -= 1.0f;
  float analog = 0.0f;
  // The cap of 0.99 keeps the divisor below from reaching zero.
  const float zone = std::clamp(b.deadZone, 0.0f, 0.99f);
  for (PadAxis a : b.axes) {
    const float v = input.GetPadAxis(a);
    if (std::abs(v) <= zone) continue;
    // With a zone of 0.25, a reading of -0.625 becomes -(0.375 / 0.75) = -0.5.
    const float scaled = std::copysign((std::abs(v) - zone) / (1.0f - zone), v);
    if (std::abs(scaled) > std::abs(analog)) analog = scaled;
  }
  // Opposing sources offset each other: a held positive key and a stick at -0.5 give 0.5.
  return std::clamp(digital + analog, -1.0f, 1.0f);
}

bool InputMap::ActionDown(const Input& input, const std::string& name) const {
  const ActionBinding& b = actions_.at(name);
  return Any(b.keys, [&](Key k) { return input.GetKeyDown(k); }) ||
         Any(b.buttons, [&](PadButton p) { return input.GetPadButtonDown(p); });
}

bool InputMap::Action(const Input& input, const std::string& name) const {
  const ActionBinding& b = actions_.at(name);
  return Any(b.keys, [&](Key k) { return input.GetKey(k); }) ||
         Any(b.buttons, [&](PadButton p) { return input.GetPadButton(p); });
}

}  // namespace eng
