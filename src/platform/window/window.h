#pragma once
// The desktop window: an SDL2 window with an OpenGL 3.3 core context
// (functions through libepoxy), vsync, fullscreen and the event pump that
// feeds eng::Input, game controllers included.
//
//   eng::Window window({.title = "My game"});   // throws WindowError
//   while (window.PollEvents(scene.GetInput())) { ...draw...; window.Swap(); }
//
// When no display can be opened the constructor throws, so the caller can
// run headless instead. SDL falls back silently to its offscreen driver when
// there is no display; that counts as "no display" unless allowOffscreen is
// set (tests render offscreen that way).

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/window/sdl_input.h"

struct SDL_Window;

namespace eng {

class Input;
class Gamepads;

class WindowError : public std::runtime_error {
public:
  explicit WindowError(const std::string& what) : std::runtime_error(what) {}
};

// SDL's video subsystem, held open while this object lives. Throws
// WindowError where no display can be opened, as Window does; opening it
// first tells a caller within milliseconds whether a window can follow, so
// that it can start other work while the window and its context open.
class Display {
public:
  explicit Display(bool allowOffscreen = false);
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;
};

struct WindowOptions {
  std::string title;  // empty: the product's name (platform/prefs/data_folder.h)
  int width = 540;   // portrait, phone-shaped
  int height = 960;
  bool resizable = true;
  bool fullscreen = false;
  bool vsync = true;          // off for benchmarks
  bool hidden = false;        // no window on screen (tests, benchmarks)
  // Multisampling: 4 smooths edges but costs about half again the frame
  // time under Mesa's software renderer; falls back to none when unsupported.
  int msaaSamples = 0;
  bool allowOffscreen = false;
};

class Window {
public:
  explicit Window(const WindowOptions& options = {});
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Pumps SDL's events: input goes to `input` (call input.BeginFrame() first),
  // window events set the flags below. Returns false once quitting was asked.
  bool PollEvents(Input& input);
  // The same, but the input events are appended to `events` for the caller
  // to apply when it chooses (before the next fixed logic frame, say).
  bool PollEvents(std::vector<InputEvent>& events);
  void Swap();
  // Hands what is drawn so far to the driver without waiting for it: a
  // software rasteriser works on it while the caller waits for the swap's time.
  void Flush();
  // Clears the window to one colour and shows it at once: a picture for the
  // moments the first frame is still being prepared. Leaves the clear colour
  // as OpenGL's default.
  void ShowPlainColour(float red, float green, float blue);

  // Window size in screen coordinates and drawable size in pixels.
  int Width() const { return width_; }
  int Height() const { return height_; }
  int DrawableWidth() const { return pixelWidth_; }
  int DrawableHeight() const { return pixelHeight_; }

  bool QuitRequested() const { return quit_; }
  void RequestQuit() { quit_ = true; }
  // True during the frame whose events changed the size.
  bool Resized() const { return resized_; }
  // Minimised, or hidden (a browser page in the background): the game pauses.
  bool Minimised() const { return minimised_; }

  void SetVsync(bool on);
  bool Vsync() const { return vsync_; }
  void SetFullscreen(bool on);
  void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
  bool Fullscreen() const { return fullscreen_; }
  void SetTitle(const std::string& title);

  int MsaaSamples() const { return msaaSamples_; }
  // SDL's video driver name ("x11", "wayland", "offscreen"...).
  std::string VideoDriver() const;
  SDL_Window* Handle() const { return window_; }

private:
  void RefreshSizes();

  Display display_;  // first in, last out: SDL's video outlives the window
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  SdlInputTranslator translator_;
  std::unique_ptr<Gamepads> gamepads_;  // opened with the window, closed with it
  int width_ = 0, height_ = 0, pixelWidth_ = 0, pixelHeight_ = 0;
  int windowedWidth_ = 0, windowedHeight_ = 0;  // restored when leaving fullscreen
  int msaaSamples_ = 0;
  bool quit_ = false;
  bool resized_ = false;
  bool minimised_ = false;
  bool vsync_ = true;
  bool fullscreen_ = false;
};

}  // namespace eng
