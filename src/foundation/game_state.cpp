#include "foundation/game_state.h"

#include <cstddef>

const char* GameStateName(GameStateEnum state) {
  // A negative state becomes a huge index, so one comparison covers both ends.
  const auto i = static_cast<size_t>(state);
  const auto& names = eng::EnumNames<GameStateEnum>::kNames;
  return i < names.size() ? names[i] : "Unknown";
}
