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
// start, moves once per frame and releases at its end; a tap presses and
// releases one frame later.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/input.h"

namespace eng {

struct ScriptedEvent {
  enum class Type { Press, Move, Release, Key, KeyUp };
  Type type = Type::Press;
  double time = -1.0;  // seconds, or -1 when timed by frame
  int frame = -1;
  Vec2 position{0.0f};
  int button = 0;
  Key key = Key::Unknown;
};

class InputScript {
public:
  // Throws std::runtime_error naming the event and the problem.
  static InputScript Parse(const nlohmann::json& doc);
  static InputScript Load(const std::string& path);

  void Add(const ScriptedEvent& e);
  // Feeds every event due by this frame (frame number, real time) into input.
  void Apply(Input& input, int frame, double time);
  bool Finished() const { return next_ >= events_.size(); }

private:
  std::vector<ScriptedEvent> events_;  // kept in order of addition
  size_t next_ = 0;
  Vec2 lastPointer_{0.0f};
};

}  // namespace eng
