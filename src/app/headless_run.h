#pragma once
// Runs the loaded game headless, with scripted input or the bot, until a
// frame limit or a state, and writes the run's report. With `levels` the bot
// plays that many runs one after another (taking Next level or Try again),
// `frames` bounds each of them, and the report lists one record per run; a
// career also buys upgrade cards before each run.

#include <optional>
#include <string>

#include "app/game_host.h"
#include "platform/loop/input_script.h"
#include "foundation/game_state.h"

namespace app {

struct HeadlessRun {
  int frames = 36000;
  float frameSeconds = 1.0f / 60.0f;
  bool bot = false;
  eng::InputScript* script = nullptr;
  std::optional<GameStateEnum> until;
  std::string reportPath = "-";
  int levels = 0;       // runs to play in a row; 0: one run, no result buttons
  bool career = false;  // shop between levels (with levels)
  bool realTime = false;  // a frame no sooner than its time on the wall clock: for sound that is heard
  bool stopOnQuitSignal = false;  // end the run, report written, on a signal caught by CatchQuitSignals
};

void RunHeadless(GameHost& host, const HeadlessRun& run);

}  // namespace app
