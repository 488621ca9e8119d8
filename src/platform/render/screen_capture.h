#pragma once
// Screenshots asked for during a frame: components queue a file path, and
// the window's loop writes each queued path as a PNG of the finished frame
// (after drawing, before the swap, WritePending). Headless runs draw
// nothing, so there the queue is only read by tests.

#include <string>
#include <utility>
#include <vector>

#include "platform/core/scene_system.h"

namespace eng {

class ScreenCapture : public SceneSystem {
public:
  explicit ScreenCapture(Scene& /*scene*/) {}
  void Request(std::string path) { pending_.push_back(std::move(path)); }
  const std::vector<std::string>& Pending() const { return pending_; }
  // The queued paths, oldest first; the queue is empty afterwards.
  std::vector<std::string> Take() { return std::exchange(pending_, {}); }
  // Writes every queued path as a PNG of the back buffer (needs the current
  // OpenGL context, after drawing, before the swap) and empties the queue; a
  // file that cannot be written is logged as an error and the rest go on.
  void WritePending(int width, int height);

private:
  std::vector<std::string> pending_;
};

}  // namespace eng
