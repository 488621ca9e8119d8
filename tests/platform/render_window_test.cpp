/*
 * Builds SDL events by hand, runs them through SdlInputTranslator and checks the engine events
 * that come out, then checks the error a Window gives when it cannot open a display. Each input
 * test makes its own translator and calls SetSizes before the first Translate, since positions are
 * scaled to the drawable size. The translator remembers which fingers are down, so the order of
 * touch events within a test matters.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/window/sdl_input.h"
#include "platform/window/window.h"

using namespace eng;

namespace {
SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}
// x and y are fractions of the window from 0 to 1, as SDL reports touches, while MouseButton takes
// whole window points.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = finger;
  e.tfinger.touchId = touch;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}
SDL_Event KeyEvent(Uint32 type, SDL_Keycode code, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = code;
  e.key.repeat = repeat;
  return e;
}
}  // namespace

TEST(RenderWindowInput, PositionsArePixelsFromTheBottomLeft) {
  SdlInputTranslator t;
  t.SetSizes(540, 960, 1080, 1920);  // a high-density screen: two pixels per point
  const struct {
    SDL_Event event;
    InputEvent::Type type;
    int id;
    // Mouse points are doubled to pixels and y is flipped from 1919, the top row: y 20 becomes 40,
    // then 1919 - 40 = 1879. Touch fractions span the last pixel index instead: 0.5 * 1079 = 539.5
    // and (1 - 0.25) * 1919 = 1439.25.
    Vec2 position;
  } cases[] = {
      {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 0), InputEvent::Type::MouseDown, 0, {0, 1919}},
      {MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 10, 20), InputEvent::Type::MouseUp, 1, {20, 1879}},
      {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 270, 480), InputEvent::Type::MouseDown, 2, {540, 959}},
      {Finger(SDL_FINGERDOWN, 77, 0.0f, 0.0f), InputEvent::Type::TouchDown, 0, {0, 1919}},
      {Finger(SDL_FINGERMOTION, 77, 1.0f, 1.0f), InputEvent::Type::TouchMove, 0, {1079, 0}},
      {Finger(SDL_FINGERUP, 77, 0.5f, 0.25f), InputEvent::Type::TouchUp, 0, {539.5f, 1439.25f}},
  };
  for (const auto& c : cases) {
    const auto e = t.Translate(c.event);
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->type, c.type);
    EXPECT_EQ(e->id, c.id);
    EXPECT_NEAR(e->position.x, c.position.x, 1e-3f);
    EXPECT_NEAR(e->position.y, c.position.y, 1e-3f);
  }
}

TEST(RenderWindowInput, FingersGetSmallReusedNumbers) {
  SdlInputTranslator t;
  t.SetSizes(100, 100, 100, 100);
  EXPECT_EQ(t.Translate(Finger(SDL_FINGERDOWN, 5001, 0.1f, 0.1f))->id, 0);
  EXPECT_EQ(t.Translate(Finger(SDL_FINGERDOWN, 42, 0.2f, 0.2f))->id, 1);
  EXPECT_EQ(t.Translate(Finger(SDL_FINGERMOTION, 42, 0.3f, 0.2f))->id, 1);
  // The up event still carries the finger's number, which is free only for the next finger that
  // goes down.
  EXPECT_EQ(t.Translate(Finger(SDL_FINGERUP, 5001, 0.1f, 0.1f))->id, 0);
  EXPECT_EQ(t.Translate(Finger(SDL_FINGERDOWN, 9, 0.1f, 0.1f))->id, 0);  // freed number reused
  EXPECT_FALSE(t.Translate(Finger(SDL_FINGERMOTION, 12345, 0.1f, 0.1f)).has_value());  // never went down
}

TEST(RenderWindowInput, EachPhysicalEventIsFedOnce) {
  SdlInputTranslator t;
  t.SetSizes(100, 100, 100, 100);
  // Events SDL would synthesise from the other device are dropped.
  EXPECT_FALSE(t.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5, SDL_TOUCH_MOUSEID)).has_value());
  EXPECT_FALSE(t.Translate(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)).has_value());
  // Keys: repeats and keys the game does not know give nothing.
  EXPECT_EQ(t.Translate(KeyEvent(SDL_KEYDOWN, SDLK_F11))->key, Key::F11);
  EXPECT_EQ(t.Translate(KeyEvent(SDL_KEYUP, SDLK_d))->type, InputEvent::Type::KeyUp);
  EXPECT_EQ(t.Translate(KeyEvent(SDL_KEYDOWN, SDLK_d))->key, Key::D);
  EXPECT_EQ(t.Translate(KeyEvent(SDL_KEYDOWN, SDLK_SPACE))->key, Key::Space);
  EXPECT_FALSE(t.Translate(KeyEvent(SDL_KEYDOWN, SDLK_d, 1)).has_value());
  EXPECT_FALSE(t.Translate(KeyEvent(SDL_KEYDOWN, SDLK_F5)).has_value());
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  EXPECT_EQ(t.Translate(focus)->type, InputEvent::Type::FocusLost);
}

TEST(RenderWindow, NoDisplayIsAClearError) {
  // The dummy driver stands for a machine without a display.
  const char* old = std::getenv("SDL_VIDEODRIVER");
  // Copied before setenv, which may invalidate the pointer getenv returned.
  const std::string saved = old ? old : "";
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  try {
    Window w(WindowOptions{.hidden = true});
    ADD_FAILURE() << "expected WindowError";
  } catch (const WindowError& e) {
    EXPECT_NE(std::string(e.what()).find("cannot open a display"), std::string::npos) << e.what();
  }
  // The environment belongs to the whole process, so later tests need the driver back as it was,
  // including not set at all.
  if (old)
    setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_VIDEODRIVER");
}
