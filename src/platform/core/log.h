#pragma once
// The engine log: information lines to standard error (or a sink set by
// tests), with a global switch that the saved-data manager turns off.

#include <functional>
#include <string>
#include <string_view>

namespace eng::log {

void Info(std::string_view line);
// Errors are shown even while information logging is switched off.
void Error(std::string_view line);
void SetEnabled(bool enabled);
bool Enabled();
// Replaces the output; an empty function restores standard error.
using Sink = std::function<void(std::string_view line, bool error)>;
void SetSink(Sink sink);

}  // namespace eng::log
