#pragma once
// The subcommands of the `tracklayer` executable. Each returns the process
// exit code: 0 success, 1 a runtime failure (unreadable store...), 2 bad usage
// or bad data, 3 a simulation in which a component step threw, 4 a recording
// replayed against other level data than it was made with.

#include <string>
#include <vector>

namespace app {

using Args = std::vector<std::string>;

constexpr int kExitStepErrors = 3;
constexpr int kExitOtherData = 4;

// Thrown for bad command lines; main prints the message and exits with 2.
struct UsageError {
  std::string message;
};

int RunPrefs(const Args& args);
int RunSim(const Args& args);
int RunPlay(const Args& args);
int RunBenchRender(const Args& args);
int RunTools(const Args& args);
int RunExportModel(const Args& args);

}  // namespace app
