/*
 * Writes queued screenshots, reading the back buffer afresh for each path.
 */
#include "platform/render/screen_capture.h"

#include <stdexcept>

#include "platform/core/log.h"
#include "platform/render/screenshot.h"

namespace eng {

void ScreenCapture::WritePending(int width, int height) {
  // Take() empties the queue before any write, so a failed path is not retried.
  for (const std::string& path : Take()) {
    try {
      WriteScreenshotPng(path, width, height);
    } catch (const std::exception& e) {
      log::Error(e.what());
    }
  }
}

}  // namespace eng
