#pragma once
// The engine log's lines while a test's capture lives: all of them, and the
// error lines apart.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/log.h"

struct LogCapture {
  std::vector<std::string> lines;
  std::vector<std::string> errors;
  LogCapture() {
    eng::log::SetSink([this](std::string_view line, bool error) {
      lines.emplace_back(line);
      if (error) errors.emplace_back(line);
    });
  }
  ~LogCapture() { eng::log::SetSink({}); }
};
