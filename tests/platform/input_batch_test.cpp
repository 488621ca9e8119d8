// The window's input split into logic frames: a frame takes the polled
// events up to one that would undo or move on from an earlier one's press,
// so a slow frame never hides a tap, a key press or where a drag began.

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <vector>

#include "platform/core/input_batch.h"

using eng::InputEvent;
using Type = InputEvent::Type;

namespace {

// Checks how a queue of input events is cut into logic frames. Small builders make the events, and
// a table checks how many EventsForOneFrame takes from the front of a queue. FeedFrames then
// repeats that cut until the queue is empty, applying each batch to an Input, so the last two
// tests can see what game code would read in each frame.
InputEvent MouseInput(Type type, int button = 0, eng::Vec2 at = {100, 100}) { return {.type = type, .id = button, .position = at}; }
// The finger goes into the same `id` field that holds the button in MouseInput; the event type
// tells which is meant.
InputEvent TouchInput(Type type, int finger, eng::Vec2 at = {100, 100}) { return {.type = type, .id = finger, .position = at}; }
InputEvent KeyInput(Type type, eng::Key key) { return {.type = type, .key = key}; }
InputEvent Pad(Type type, eng::PadButton b = eng::PadButton::A) { return {.type = type, .padButton = b}; }
InputEvent Stick(float value) { return {.type = Type::PadAxis, .padAxis = eng::PadAxis::LeftX, .value = value}; }

// Feeds the queue frame by frame as the window does; calls `check` after each frame's events.
void FeedFrames(std::vector<InputEvent> queued, eng::Input& input, const std::function<void(int frame)>& check) {
  for (int frame = 1; !queued.empty(); ++frame) {
    // Comes before the events are applied, so that presses and releases reported for the last
    // frame do not carry over into this one.
    input.BeginFrame();
    const auto taken = static_cast<std::ptrdiff_t>(eng::EventsForOneFrame(queued));
    // Taking nothing from a queue that still has events would loop forever. The assert leaves this
    // function only; the calling test goes on.
    ASSERT_GT(taken, 0);
    for (auto e = queued.begin(); e != queued.begin() + taken; ++e) eng::ApplyInputEvent(*e, input);
    // Erased after the loop above, since erasing invalidates its iterators. The queue was passed
    // by value, so the caller's events are untouched.
    queued.erase(queued.begin(), queued.begin() + taken);
    check(frame);
  }
}

}  // namespace

TEST(InputBatch, AFrameTakesEventsUpToOneThatUndoesAnEarlierPress) {
  const eng::Key right = eng::Key::Right, left = eng::Key::Left;
  // What matters is whether a later event concerns the same key, button or finger. Finger 2 moving
  // and then lifting gives 1, because the lift waits for the next frame; with finger 1 lifting
  // instead, both fit and the count is 2. Finger 0 and mouse button 0 count as one pointer, so a
  // press of one and a release of the other also split.
  const struct {
    const char* name;
    std::vector<InputEvent> queued;
    // How many events from the front belong to the first frame; the rest stay queued and are not
    // checked here.
    size_t taken;
  } cases[] = {
      {"nothing queued", {}, 0},
      {"a key pressed and released", {KeyInput(Type::KeyDown, right), KeyInput(Type::KeyUp, right)}, 1},
      {"a key released and pressed again", {KeyInput(Type::KeyUp, right), KeyInput(Type::KeyDown, right)}, 1},
      {"two keys pressed", {KeyInput(Type::KeyDown, left), KeyInput(Type::KeyDown, right)}, 2},
      {"one key pressed, another released", {KeyInput(Type::KeyDown, left), KeyInput(Type::KeyUp, right)}, 2},
      {"a click", {MouseInput(Type::MouseDown), MouseInput(Type::MouseUp)}, 1},
      {"a drag: the move waits for the frame after the press",
       {MouseInput(Type::MouseDown), MouseInput(Type::MouseMove), MouseInput(Type::MouseMove), MouseInput(Type::MouseUp)}, 1},
      {"moves before a press", {MouseInput(Type::MouseMove), MouseInput(Type::MouseMove), MouseInput(Type::MouseDown)}, 3},
      {"a move, then the release: the move is seen held", {MouseInput(Type::MouseMove), MouseInput(Type::MouseUp)}, 1},
      {"a finger moving, then lifted", {TouchInput(Type::TouchMove, 2), TouchInput(Type::TouchUp, 2)}, 1},
      {"a finger moving, another lifted", {TouchInput(Type::TouchMove, 2), TouchInput(Type::TouchUp, 1)}, 2},
      {"keys released while the mouse moves", {MouseInput(Type::MouseMove), KeyInput(Type::KeyUp, right)}, 2},
      {"the right button held while the pointer moves", {MouseInput(Type::MouseDown, 1), MouseInput(Type::MouseMove)}, 1},
      {"finger 0 down, the mouse button it drives up", {TouchInput(Type::TouchDown, 0), MouseInput(Type::MouseUp, 0)}, 1},
      {"the mouse button down, finger 0 it drives moving", {MouseInput(Type::MouseDown, 0), TouchInput(Type::TouchMove, 0)}, 1},
      {"a second finger tapped", {TouchInput(Type::TouchDown, 1), TouchInput(Type::TouchUp, 1)}, 1},
      {"one finger down while another moves", {TouchInput(Type::TouchDown, 1), TouchInput(Type::TouchMove, 2)}, 2},
      {"a gamepad button tapped", {Pad(Type::PadDown), Pad(Type::PadUp)}, 1},
      {"two gamepad buttons", {Pad(Type::PadDown), Pad(Type::PadUp, eng::PadButton::B)}, 2},
      {"the stick moving never splits", {Pad(Type::PadDown), Stick(0.5f), Stick(-0.5f), Stick(0.0f)}, 4},
      {"focus lost after a press", {KeyInput(Type::KeyDown, eng::Key::Return), {.type = Type::FocusLost}}, 1},
      {"focus lost with nothing pressed", {MouseInput(Type::MouseMove), {.type = Type::FocusLost}}, 2},
      {"a gamepad pulled after its button went down", {Pad(Type::PadDown), {.type = Type::PadRemoved}}, 1},
      {"a gamepad pulled after a key press", {KeyInput(Type::KeyDown, left), {.type = Type::PadRemoved}}, 2},
  };
  for (const auto& c : cases) EXPECT_EQ(eng::EventsForOneFrame(c.queued), c.taken) << c.name;
}

TEST(InputBatch, ATapShorterThanAFrameIsHeldForOneFrame) {
  eng::Input input;
  // Set from the callback, so that the test can tell how many frames the two events took.
  int frames = 0;
  FeedFrames({KeyInput(Type::KeyDown, eng::Key::Right), KeyInput(Type::KeyUp, eng::Key::Right)}, input, [&](int frame) {
    frames = frame;
    EXPECT_EQ(input.GetKey(eng::Key::Right), frame == 1) << "frame " << frame;
    EXPECT_EQ(input.GetKeyDown(eng::Key::Right), frame == 1) << "frame " << frame;
  });
  // In a single frame the key would have gone down and up before the callback looked, and the tap
  // would be lost.
  EXPECT_EQ(frames, 2);
}

// Four events become three frames: the press alone, both moves together, then the release.
TEST(InputBatch, ADragInsideOneFrameStartsWhereThePointerWentDown) {
  eng::Input input;
  std::vector<eng::Vec2> seen;
  FeedFrames({MouseInput(Type::MouseDown, 0, {100, 500}), MouseInput(Type::MouseMove, 0, {160, 500}),
              MouseInput(Type::MouseMove, 0, {230, 500}), MouseInput(Type::MouseUp, 0, {230, 500})},
             input, [&](int frame) {
               seen.push_back(input.MousePosition());
               EXPECT_EQ(input.GetMouseButtonDown(0), frame == 1) << "frame " << frame;
               EXPECT_EQ(input.GetMouseButton(0), frame < 3) << "frame " << frame;
               EXPECT_EQ(input.GetMouseButtonUp(0), frame == 3) << "frame " << frame;
               // The mouse alone drives this touch, which is still listed in the frame it ends.
               // The assert guards GetTouch(0) below and returns from the lambda only.
               ASSERT_EQ(input.TouchCount(), 1) << "frame " << frame;
               EXPECT_EQ(input.GetTouch(0).phase, frame == 1 ? eng::TouchPhase::Began : frame == 2 ? eng::TouchPhase::Moved
                                                                                                  : eng::TouchPhase::Ended)
                   << "frame " << frame;
             });
  // Must hold before `seen` is indexed.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], eng::Vec2(100, 500)) << "the press frame saw the pointer where the drag ended";
  // Both moves fell into frame 2, so the later one wins and x = 160 is not seen.
  EXPECT_EQ(seen[1], eng::Vec2(230, 500));
}
