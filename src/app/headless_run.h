#pragma once
// Runs the loaded game headless, with scripted input or the bot, until a
// frame limit or a state, and writes the run's report.

#include <optional>
#include <string>

#include "app/game_host.h"
#include "platform/loop/input_script.h"
#include "session/game_state.h"

namespace app {

struct HeadlessRun {
  int frames = 36000;
  float frameSeconds = 1.0f / 60.0f;
  bool bot = false;
  eng::InputScript* script = nullptr;
  std::optional<GameStateEnum> until;
  std::string reportPath = "-";
};

void RunHeadless(GameHost& host, const HeadlessRun& run);

}  // namespace app
