/*
 * Opens SDL's video, a window and its OpenGL context, and closes them in reverse order. The
 * constructor tries the wanted multisampling first and then none, checks the OpenGL version on the
 * desktop, and reports failure by throwing WindowError. Whatever changes the size goes through
 * RefreshSizes, which also hands the new sizes to the input translator, so that pointer positions
 * match the drawable.
 */
#include "platform/window/window.h"

#include <SDL.h>

#include "platform/prefs/data_folder.h"
#include "platform/render/gl.h"
#include "platform/window/gamepads.h"

namespace eng {
namespace {
std::string SdlError(const std::string& what) {
  const char* e = SDL_GetError();
  return what + ": " + (e && *e ? e : "unknown SDL error");
}

void SetContextAttributes(int samples) {
  // Clears what an earlier attempt asked for. SDL reads these attributes when it creates the
  // window and the context, so they must be set before both.
  SDL_GL_ResetAttributes();
  // OpenGL 3.3 core on the desktop, OpenGL ES 3.0 (WebGL 2) in the browser.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kGlEs ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kGlEs ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
}
}  // namespace

Display::Display(bool allowOffscreen) {
  // Each physical event is fed once: the Input class itself lets the mouse
  // act as finger 0 and finger 0 as the mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw WindowError(SdlError("cannot open a display"));
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (!allowOffscreen && (driver == "offscreen" || driver == "dummy")) {
    // A constructor that throws gets no destructor call, so the subsystem opened above is closed
    // by hand.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw WindowError("cannot open a display: no display is available (SDL fell back to its '" + driver +
                      "' driver)");
  }
}

Display::~Display() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

Window::Window(const WindowOptions& options) : display_(options.allowOffscreen) {
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

  // Multisampling is optional: retry without it before giving up.
  for (int samples : {options.msaaSamples, 0}) {
    // A negative request goes straight to the attempt without multisampling.
    if (samples < 0) continue;
    SetContextAttributes(samples);
    const std::string& title = options.title.empty() ? ProductName() : options.title;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options.width, options.height, flags);
    if (window_) context_ = SDL_GL_CreateContext(window_);
    if (context_) {
      msaaSamples_ = samples;
      break;
    }
    // The window goes too, not just the context: its pixel format was chosen with the sample
    // count, so the next attempt needs a new one.
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    // A request for 0 makes the list {0, 0}; stop here rather than repeat the same failed attempt.
    if (samples == 0) break;
  }
  if (!context_) throw WindowError(SdlError(kGlEs ? "cannot create a WebGL 2 canvas" : "cannot create an OpenGL 3.3 core window"));
  SDL_GL_MakeCurrent(window_, context_);
#ifndef __EMSCRIPTEN__
  // Needs the context made current above. The version comes as ten times the major plus the minor
  // number: 31 is reported as 3.1.
  if (epoxy_gl_version() < 33) {
    const int version = epoxy_gl_version();
    // ~Window does not run when its constructor throws, so context and window are released here;
    // display_ is a finished member and closes itself.
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    throw WindowError("OpenGL 3.3 is needed, the driver offers " + std::to_string(version / 10) + "." +
                      std::to_string(version % 10));
  }
#endif
  fullscreen_ = options.fullscreen;
  windowedWidth_ = options.width;
  windowedHeight_ = options.height;
  SetVsync(options.vsync);
  RefreshSizes();
  gamepads_ = std::make_unique<Gamepads>();
}

Window::~Window() {
  // Controllers close first, while SDL is still up, then the context before the window it belongs
  // to. display_ ends after this body and shuts the video subsystem down last.
  gamepads_.reset();
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
}

void Window::RefreshSizes() {
  SDL_GetWindowSize(window_, &width_, &height_);
  SDL_GL_GetDrawableSize(window_, &pixelWidth_, &pixelHeight_);
  translator_.SetSizes(width_, height_, pixelWidth_, pixelHeight_);
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

void Window::Flush() { glFlush(); }

void Window::ShowPlainColour(float red, float green, float blue) {
  glClearColor(red, green, blue, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  Swap();
}

void Window::SetVsync(bool on) {
  // Some drivers refuse a swap interval; the flag still says what was asked.
  SDL_GL_SetSwapInterval(on ? 1 : 0);
  vsync_ = on;
}

void Window::SetFullscreen(bool on) {
  // Also protects the saved size: a second call with true would otherwise store the fullscreen
  // size as the windowed one.
  if (on == fullscreen_) return;
  // Must be read before the switch, while the window still has its windowed size.
  if (on) SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
  // On failure the flag keeps describing the mode the window is really in.
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return;
  fullscreen_ = on;
  // Without a window manager (Xvfb) nothing restores the old size: do it here.
  if (!on && windowedWidth_ > 0) SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
  RefreshSizes();
  // Resized() reports this until the next PollEvents clears it.
  resized_ = true;
}

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

std::string Window::VideoDriver() const {
  const char* d = SDL_GetCurrentVideoDriver();
  return d ? d : "";
}

}  // namespace eng
