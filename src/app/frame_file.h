#pragma once
// `play --frame-file FILE`: after each displayed frame the game writes the
// logic frame it has reached and how much live input it has fed, as one JSON
// object: {"frame": 120, "presses": 1, "moves": 4, "releases": 1}. Something
// driving the window from outside (the window tests) polls it and acts at
// given logic frames, after the game has taken its last input, instead of
// after wall-clock waits that a slow build outruns. The file is replaced
// whole each time, so a reader never sees half of it.

#include <string>

#include "app/live_input.h"

namespace app {

class FrameFile {
public:
  // Throws std::runtime_error when the file cannot be written.
  explicit FrameFile(std::string path);
  void Write(int frame, const LiveInput::Tally& fed);

private:
  std::string path_, partial_;
};

}  // namespace app
