#pragma once
// The state of the current run. The session (GameManager) owns it and is its
// one writer; everything below the session reads it through RunOwner.

#include <array>

#include "platform/core/enum_names.h"

enum class GameStateEnum : int { Ready = 0, Playing = 1, Failed = 2, Completed = 3, Finish = 4 };

template <>
struct eng::EnumNames<GameStateEnum> {
  static constexpr std::array<const char*, 5> kNames = {"Ready", "Playing", "Failed", "Completed", "Finish"};
};

// "Ready", "Playing", ...
const char* GameStateName(GameStateEnum state);
