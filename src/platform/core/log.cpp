/*
 * Sends each line to the sink if one is set, otherwise to standard error; the switch silences Info
 * but not Error.
 */
#include "platform/core/log.h"

#include <cstdio>

namespace eng::log {

namespace {
bool gEnabled = true;
Sink gSink;

void Write(std::string_view line, bool error) {
  if (gSink) {
    gSink(line, error);
    return;
  }
  // A string_view need not be null-terminated, so its length goes in as the precision.
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}
}  // namespace

void Info(std::string_view line) {
  if (gEnabled) Write(line, false);
}
void Error(std::string_view line) { Write(line, true); }
void SetEnabled(bool enabled) { gEnabled = enabled; }
bool Enabled() { return gEnabled; }
void SetSink(Sink sink) { gSink = std::move(sink); }

}  // namespace eng::log
