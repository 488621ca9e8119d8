#pragma once
// A stand-in for an animation state machine: named parameters that game code
// sets and the renderer reads, plus one looping clock for a cyclic motion.
//
// Parameters are bool, int or float under one name space; setting a name
// creates it, a name set with another type takes the new type, and reading
// an unset name (or one of another type) gives false / 0.
//
// The clock: while the bool named `playWhile` (default "Run") is true,
// Phase() advances at `speed` cycles per second of game time and wraps in
// [0, 1); when it turns false the phase holds. StateTime() is the game time
// since that bool last changed, so the renderer can ease between idle and run.

#include <string>
#include <unordered_map>
#include <variant>

#include "platform/core/component.h"

namespace eng {

template <class T>
class TypeBuilder;

class Animator : public Component {
public:
  std::string playWhile = "Run";
  float speed = 1.0f;  // cycles per second

  static void Reflect(TypeBuilder<Animator>& t);

  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  bool HasParameter(const std::string& name) const { return parameters_.count(name) != 0; }

  float Phase() const { return phase_; }
  float StateTime() const { return stateTime_; }
  bool Playing() const { return GetBool(playWhile); }

  // Advances the clock; Update calls it with the frame's game time.
  void Advance(float dt);
  void Update() override;

private:
  using Value = std::variant<bool, int, float>;
  template <class T>
  T Get(const std::string& name) const;

  std::unordered_map<std::string, Value> parameters_;
  float phase_ = 0.0f;
  float stateTime_ = 0.0f;
};

}  // namespace eng
