#pragma once
// Shared by the fuzz targets: the engine log goes quiet (a refusal per input
// would flood the terminal), and text helpers.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/log.h"

namespace fuzz {

inline void QuietLog() {
  static const bool quiet = [] {
    eng::log::SetSink([](std::string_view, bool) {});
    return true;
  }();
  (void)quiet;
}

inline std::string Text(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzz
