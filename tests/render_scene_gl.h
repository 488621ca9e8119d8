#pragma once
// Shared by the scene drawing tests: an OpenGL context from a hidden window
// (SDL's offscreen driver without a display), skipped where none can be had,
// and pixel helpers in the UI's coordinates (pixels from the bottom-left).

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/render/bitmap.h"
#include "platform/window/window.h"

class SceneGlTest : public ::testing::Test {
protected:
  void SetUp() override {
    try {
      window_ = std::make_unique<eng::Window>(eng::WindowOptions{
          .width = 64, .height = 64, .vsync = false, .hidden = true, .allowOffscreen = true});
    } catch (const eng::WindowError& e) {
      GTEST_SKIP() << "no OpenGL context: " << e.what();
    }
  }

  // The pixel at (x, y) from the bottom-left of a picture read top row first.
  static eng::Color PixelAt(const eng::Bitmap& img, float x, float y) {
    const int px = std::clamp(static_cast<int>(x), 0, img.width - 1);
    const int py = std::clamp(img.height - 1 - static_cast<int>(y), 0, img.height - 1);
    const std::uint8_t* p = img.At(px, py);
    return eng::Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f);
  }
  static bool Near(const eng::Color& a, const eng::Color& b, float tolerance = 0.06f) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance;
  }
  // Where pictures go when TRACKLAYER_SCENE_PNG_DIR names a folder; "" otherwise.
  static std::string PicturePath(const char* name) {
    const char* dir = std::getenv("TRACKLAYER_SCENE_PNG_DIR");
    return dir && *dir ? std::string(dir) + "/" + name : std::string();
  }

  std::unique_ptr<eng::Window> window_;
};
