#pragma once
// The subcommands of the `tracklayer` executable. Each returns the process
// exit code: 0 success, 1 a runtime failure (unreadable store...), 2 bad usage
// or bad data, 3 a simulation in which a component step threw, 4 a recording
// replayed against other level data than it was made with.

#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace app {

using Args = std::vector<std::string>;

constexpr int kExitStepErrors = 3;
constexpr int kExitOtherData = 4;

// Thrown for bad command lines; main prints the message and exits with 2.
// An exception like any other, so code that only logs failures still sees it.
struct UsageError : std::exception {
  explicit UsageError(std::string text) : message(std::move(text)) {}
  const char* what() const noexcept override { return message.c_str(); }

  std::string message;
};

int RunPrefs(const Args& args);
int RunSim(const Args& args);
int RunPlay(const Args& args);
int RunBenchRender(const Args& args);
int RunTools(const Args& args);
int RunExportModel(const Args& args);

}  // namespace app
