#pragma once
// Spins its object about one of its own axes at a steady rate (goods waiting
// in a level, say) until told to stop. The turning is done by the scene's
// SpinField, at each fixed step, for the spinners the camera can see.

#include <array>

#include "platform/core/component.h"
#include "platform/core/enum_names.h"
#include "platform/core/math.h"
#include "platform/core/reflect_fwd.h"

enum class DirectionEnum : int { X = 0, Y = 1, Z = 2 };

template <>
struct eng::EnumNames<DirectionEnum> {
  static constexpr std::array<const char*, 3> kNames = {"X", "Y", "Z"};
};

class BaseRotation : public eng::Component {
public:
  DirectionEnum direction = DirectionEnum::Y;
  bool stop = false;
  float speed = 100;  // degrees per second
  eng::Vec3 vDir{0, 1, 0};

  static void Reflect(eng::TypeBuilder<BaseRotation>& t);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

private:
  friend class SpinField;
  int cell_ = -1;  // the SpinField cell it is kept in; -1 until placed
};
