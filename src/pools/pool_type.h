#pragma once
// Where a pool's copies live: under the pool manager (Obj), under the
// world-space canvas (UI) or under the screen overlay canvas (ScreenUI).

#include <array>

#include "platform/core/enum_names.h"

enum class PoolType { Obj = 0, UI = 1, ScreenUI = 2 };

template <>
struct eng::EnumNames<PoolType> {
  static constexpr std::array<const char*, 3> kNames = {"Obj", "UI", "ScreenUI"};
};
