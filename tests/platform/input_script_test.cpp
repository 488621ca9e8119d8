// Scripted input drives the frame loop like a person would.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/json_text_io.h"
#include "platform/core/scene.h"
#include "platform/loop/headless_loop.h"

using namespace eng;
using nlohmann::json;

namespace {

// Records what the frame's input showed.
class InputProbe : public Component {
public:
  // One "frame:what" entry per sighting. Entries of one frame follow the order of the checks in
  // Update, not the order of the script's events.
  std::vector<std::string> seen;
  void Update() override {
    const Input& in = GetScene().GetInput();
    const int f = GetScene().GetTime().FrameCount();
    // These are separate checks rather than an else chain, because a press and a release may share
    // a frame, as in "10:down", "10:up".
    if (in.GetMouseButtonDown(0)) seen.push_back(std::to_string(f) + ":down");
    if (in.GetMouseButtonUp(0)) seen.push_back(std::to_string(f) + ":up");
    // The count is tested first, so touch 0 is read only when there is one.
    if (in.TouchCount() > 0 && in.GetTouch(0).phase == TouchPhase::Moved) seen.push_back(std::to_string(f) + ":moved");
    if (in.GetKeyDown(Key::D)) seen.push_back(std::to_string(f) + ":D");
  }
};

}  // namespace

// A tap spreads over two frames, down in 6 and up in 7, while the explicit press and release of
// frame 10 are not spread. The release of frame 5 needs no position.
TEST(InputScript, EventsArriveInTheFramesTheyAreDue) {
  Scene scene;
  auto* probe = scene.CreateGameObject("p").AddComponent<InputProbe>();
  InputScript script = InputScript::Parse(ParseJson(R"({"events": [
      {"frame": 2, "type": "press", "x": 10, "y": 20},
      {"frame": 3, "type": "move", "x": 30, "y": 20},
      {"frame": 5, "type": "release"},
      {"frame": 6, "type": "tap", "x": 1, "y": 1},
      {"frame": 9, "type": "key", "key": "D"},
      {"frame": 10, "type": "press", "x": 1, "y": 1},
      {"frame": 10, "type": "release", "x": 1, "y": 1} ]})"));
  HeadlessLoop loop(scene, 0.1f);
  // The loop gets a pointer and advances this very object, which is why Finished() can be asked of
  // it afterwards. The script is declared before the loop and so outlives it.
  loop.SetScript(&script);
  loop.Run(11);
  // A frame-timed press and release in one frame (a recorded quick tap) stay in that frame.
  EXPECT_EQ(probe->seen,
            (std::vector<std::string>{"2:down", "3:moved", "5:up", "6:down", "7:up", "9:D", "10:down", "10:up"}));
  EXPECT_TRUE(script.Finished());
}

TEST(InputScript, MouseActsAsTouchZeroAndTimedDragsMoveEveryFrame) {
  Scene scene;
  InputScript script = InputScript::Parse(ParseJson(
      R"({"events": [ {"t": 0.05, "type": "drag", "x": 100, "y": 100, "toX": 200, "toY": 100, "duration": 0.1} ]})"));
  HeadlessLoop loop(scene, 1.0f / 60.0f);
  loop.SetScript(&script);
  // Four steps of 1/60 s come to about 0.067 s, inside the drag that runs from 0.05 to 0.15 s, so
  // the pointer is down and already past its start.
  loop.Step();
  loop.Step();
  loop.Step();
  loop.Step();
  // A reference to the scene's live input: the checks after Run(10) see the later state without
  // fetching it again.
  const Input& in = scene.GetInput();
  ASSERT_EQ(in.TouchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).fingerId, 0);
  EXPECT_GT(in.MousePosition().x, 100.0f);
  // Fourteen steps make about 0.23 s, past the drag's end, so the pointer rests exactly on the
  // target with the button up.
  loop.Run(10);
  EXPECT_FLOAT_EQ(in.MousePosition().x, 200.0f);
  EXPECT_FALSE(in.GetMouseButton(0));
}

// The documents are valid JSON with one fault apiece: no time, two kinds of time, an unknown type,
// a missing y, an unknown key, an unknown field, and events that are not an array.
TEST(InputScript, RefusesMalformedEvents) {
  const char* bad[] = {
      R"({"events": [ {"type": "press", "x": 1, "y": 1} ]})",
      R"({"events": [ {"t": 1, "frame": 2, "type": "press", "x": 1, "y": 1} ]})",
      R"({"events": [ {"t": 1, "type": "hover", "x": 1, "y": 1} ]})",
      R"({"events": [ {"t": 1, "type": "press", "x": 1} ]})",
      R"({"events": [ {"t": 1, "type": "key", "key": "F13"} ]})",
      R"({"events": [ {"t": 1, "type": "press", "x": 1, "y": 1, "speed": 3} ]})",
      R"({"events": {}})",
  };
  for (const char* doc : bad) EXPECT_THROW(InputScript::Parse(ParseJson(doc)), std::runtime_error) << doc;
}

// The large frame numbers are picked for how they would wrap: 4294967301 is 2^32 + 5 and would
// pass as frame 5 in 32 bits, and 18446744073709551615 is 2^64 - 1, which turns into -1 when read
// as signed. A drag of 2147483647 frames would overflow a 32-bit int as soon as its start frame is
// added.
TEST(InputScript, OutOfRangeNumbersAreRefusedNotWrapped) {
  const struct {
    const char* event;
    const char* mustContain;
  } kCases[] = {
      {R"({"frame": 4294967301, "type": "press", "x": 1, "y": 1})", "\"frame\" must be a whole number from 1"},
      {R"({"frame": 18446744073709551615, "type": "press", "x": 1, "y": 1})", "\"frame\""},
      {R"({"frame": 0, "type": "press", "x": 1, "y": 1})", "\"frame\""},
      {R"({"frame": 1, "type": "drag", "x": 1, "y": 1, "toX": 2, "toY": 2, "frames": 2147483647})", "\"frames\""},
      {R"({"frame": 1, "type": "drag", "x": 1, "y": 1, "toX": 2, "toY": 2, "frames": 0})", "\"frames\""},
      {R"({"t": 1, "type": "drag", "x": 1, "y": 1, "toX": 2, "toY": 2, "duration": 1e300})", "\"duration\" must be at most"},
      {R"({"t": 1e300, "type": "press", "x": 1, "y": 1})", "\"t\" must be at most"},
      {R"({"t": 1, "type": "drag", "x": 1, "y": 1, "toX": 1e300, "toY": 2, "duration": 1})", "\"toX\" must be within"},
      {R"({"t": 1, "type": "move", "x": -1e7, "y": 1})", "\"x\" must be within"},
  };
  for (const auto& c : kCases) {
    // The message is checked as well as the type, so that a case refused for some other reason
    // does not pass. ADD_FAILURE lets the remaining cases run.
    try {
      InputScript::Parse(ParseJson(std::string(R"({"events": [)") + c.event + "]}"));
      ADD_FAILURE() << "accepted " << c.event;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.mustContain), std::string::npos) << c.event << ": " << e.what();
    }
  }
}

// A drag's moves are made as they fall due: the longest allowed drag parses
// at once and holds the pointer down from its first frame, and drags merge
// with the other events in time order.
TEST(InputScript, DragsAreExpandedAsTheyRun) {
  Scene scene;
  auto* probe = scene.CreateGameObject("p").AddComponent<InputProbe>();
  InputScript script = InputScript::Parse(ParseJson(R"({"events": [
      {"frame": 2, "type": "drag", "x": 0, "y": 0, "toX": 30, "toY": 0, "frames": 3},
      {"frame": 4, "type": "key", "key": "D"},
      {"frame": 10, "type": "drag", "x": 0, "y": 0, "toX": 1, "toY": 0, "frames": 1000000000} ]})"));
  HeadlessLoop loop(scene, 0.1f);
  loop.SetScript(&script);
  loop.Run(12);
  // A drag of 3 frames from frame 2 presses in 2, moves in 3, 4 and 5, and releases in 6. The key
  // falls due in the middle of it and must not wait for the drag to end.
  EXPECT_EQ(probe->seen, (std::vector<std::string>{"2:down", "3:moved", "4:moved", "4:D", "5:moved", "6:up", "10:down",
                                                   "11:moved", "12:moved"}));
  // By the same count the long drag would release in frame 1000000011, so after 12 frames the
  // script is unfinished and the button still held.
  EXPECT_FALSE(script.Finished());
  EXPECT_TRUE(scene.GetInput().GetMouseButton(0));
}
