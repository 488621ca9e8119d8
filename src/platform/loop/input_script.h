#pragma once
// Scripted input for headless runs: a JSON list of timed pointer and key events.
//
//   { "events": [
//       { "t": 0.5, "type": "press",   "x": 540, "y": 300 },
//       { "t": 0.6, "type": "move",    "x": 600, "y": 300 },
//       { "t": 0.7, "type": "release" },
//       { "t": 1.0, "type": "drag", "x": 540, "y": 300, "toX": 700, "toY": 300, "duration": 0.5 },
//       { "t": 2.0, "type": "tap",   "x": 540, "y": 960 },
//       { "frame": 90, "type": "key", "key": "D" } ] }
//
// "t" is seconds of real time since the run began, "frame" a frame number
// (the first frame is 1); one of them is required. Pointer events drive the
// primary mouse button, and through it touch 0; "button" picks another
// mouse button (0 primary, 1 secondary, 2 middle). A drag presses at its
// start, moves once per frame and releases at its end (its moves are made
// as they fall due, so a long drag costs no memory); a tap presses and
// releases one frame later.
//
// Recordings of a played session use a few more, one per input change:
//   press, move and release with "finger": N are touches of that finger;
//   { "frame": 5, "type": "padpress", "pad": "A" } and "padrelease" (gamepad buttons);
//   { "frame": 5, "type": "padaxis", "axis": "LeftX", "value": -0.5 };
//   "padgone" (a gamepad was pulled), "clear" (the window lost focus: all let go);
//   { "frame": 1, "type": "screen", "width": 540, "height": 960 } (the screen's size from then on).
// Events timed by frame apply exactly as written, a press and its release in
// one frame included; a release timed by "t" waits a frame after its press.
//
// Limits: "t" and "duration" up to kMaxSeconds, "frame" and "frames" up to
// kMaxFrame, positions within ±kMaxCoordinate pixels; anything beyond is
// refused, never wrapped or narrowed.

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/input.h"

namespace eng {

struct ScriptedEvent {
  enum class Type { Press, Move, Release, Key, KeyUp, Drag, PadPress, PadRelease, PadAxis, PadGone, Clear, Screen };
  Type type = Type::Press;
  double time = -1.0;  // seconds, or -1 when timed by frame
  int frame = -1;
  Vec2 position{0.0f};
  int button = 0;
  int finger = -1;             // a touch of this finger, or -1 for the mouse
  bool atLastPointer = false;  // a release without a position: where the pointer last was
  Key key = Key::Unknown;
  PadButton pad = PadButton::A;
  PadAxis axis = PadAxis::LeftX;
  float value = 0.0f;
  int width = 0, height = 0;  // Screen
  // Drag only: where it ends, in how many moves, over how long (time-timed).
  Vec2 to{0.0f};
  int steps = 0;
  double duration = 0.0;
};

class InputScript {
public:
  static constexpr double kMaxSeconds = 1e6;
  static constexpr int kMaxFrame = 1000000000;
  static constexpr double kMaxCoordinate = 1e6;

  // Throws std::runtime_error naming the event and the problem.
  static InputScript Parse(const nlohmann::json& doc);
  static InputScript Load(const std::string& path);

  void Add(const ScriptedEvent& e);
  // Feeds every event due by this frame (frame number, real time) into input.
  void Apply(Input& input, int frame, double time);
  bool Finished() const { return next_ >= events_.size() && drags_.empty(); }
  // The screen size set by the last "screen" event applied, or 0 x 0.
  int ScreenWidth() const { return screenWidth_; }
  int ScreenHeight() const { return screenHeight_; }

private:
  // Drags are expanded into one move per 1/60 s (or per frame).
  static constexpr double kDragStep = 1.0 / 60.0;
  // A drag under way: its press has been fed; `next` is the move to come
  // (1..steps), steps + 1 its release.
  struct ActiveDrag {
    ScriptedEvent spec;
    size_t order = 0;  // index of the drag among the events, for ties
    int next = 1;
  };
  static ScriptedEvent StepOf(const ActiveDrag& d);
  static bool Before(const ScriptedEvent& a, const ScriptedEvent& b);
  void Feed(Input& input, const ScriptedEvent& e);

  std::vector<ScriptedEvent> events_;  // kept in order of addition
  size_t next_ = 0;
  // One clock for all events: in time (or frame) order, drags' moves merged
  // in. With both clocks the events run in the order written.
  bool sorted_ = false;
  std::vector<ActiveDrag> drags_;
  Vec2 lastPointer_{0.0f};
  int screenWidth_ = 0, screenHeight_ = 0;
};

}  // namespace eng
