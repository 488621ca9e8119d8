// Reading an input script: its JSON document, checked event by event, into
// the list of events that playing it (input_script.cpp) feeds.
#include "platform/loop/input_script.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/json_text_io.h"

namespace eng {

namespace {

// The index counts from 0 within "events". Being noreturn, a failed check ends the parse there, so
// code after a call to Bad can rely on the condition it tested.
[[noreturn]] void Bad(size_t index, const std::string& problem) {
  throw std::runtime_error("input script: event " + std::to_string(index) + ": " + problem);
}

// The key is looked up only after contains, since reading a missing key from a const JSON object
// is undefined. Refusing NaN here matters to callers: a test such as v > limit is false for NaN
// and would let it through.
double Num(const nlohmann::json& e, const char* key, size_t index) {
  if (!e.contains(key) || !e[key].is_number()) Bad(index, std::string("needs the number \"") + key + "\"");
  const double v = e[key].get<double>();
  if (!std::isfinite(v)) Bad(index, std::string("\"") + key + "\" must be finite");
  return v;
}

// A whole number from 1 to InputScript::kMaxFrame, read without narrowing.
int Count(const nlohmann::json& e, const char* key, size_t index, const std::string& problem) {
  // A number written as 2.0 is stored as floating point and so is refused, even though its value
  // is whole.
  if (!e.contains(key) || !e[key].is_number_integer()) Bad(index, problem);
  const nlohmann::json& v = e[key];
  // Unsigned first: a value beyond long long would wrap when read as one.
  const bool fits = v.is_number_unsigned() ? v.get<unsigned long long>() <= InputScript::kMaxFrame
                                           : v.get<long long>() <= InputScript::kMaxFrame;
  // Negative numbers pass the upper limit above and are caught here. What remains is at most
  // 1000000000, which fits an int, so the cast below loses nothing.
  if (!fits || v.get<long long>() < 1) Bad(index, problem);
  return static_cast<int>(v.get<long long>());
}

// Checks only the upper limit; the sign is left to the caller, because "t" may be 0 while
// "duration" may not.
double Seconds(const nlohmann::json& e, const char* key, size_t index) {
  const double v = Num(e, key, index);
  if (v > InputScript::kMaxSeconds)
    Bad(index, std::string("\"") + key + "\" must be at most " + std::to_string(int(InputScript::kMaxSeconds)) + " s");
  return v;
}

}  // namespace

// Checks and converts one event at a time, and the first bad one throws, so a caller gets a
// complete script or none. An empty "events" array is accepted and gives a script that is finished
// from the start.
InputScript InputScript::Parse(const nlohmann::json& doc) {
  if (!doc.is_object() || !doc.contains("events") || !doc["events"].is_array())
    throw std::runtime_error("input script: expected an object with an array \"events\"");
  InputScript script;
  bool anyTime = false, anyFrame = false;
  size_t index = 0;
  for (const auto& e : doc["events"]) {
    if (!e.is_object()) Bad(index, "expected an object");
    for (auto it = e.begin(); it != e.end(); ++it) {
      static const char* kKeys[] = {"t", "frame", "type", "x", "y", "toX", "toY", "duration", "frames", "button", "key",
                                     "finger", "pad", "axis", "value", "width", "height"};
      // Without this check, a misspelt optional key would be dropped silently: "buton": 1 would
      // press button 0. The list is common to all event types, so a listed key that a type doesn't
      // use is accepted and ignored.
      if (std::none_of(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return it.key() == k; }))
        Bad(index, "unknown key \"" + it.key() + "\"");
    }
    // Holds what the event types have in common (clock, button, finger); each branch below copies
    // it. The clock not given stays at -1, and playback tells the two apart by frame >= 0.
    ScriptedEvent base;
    const bool byTime = e.contains("t");
    // Equal means both keys are present or both are missing, and either case is refused.
    if (byTime == e.contains("frame")) Bad(index, "needs exactly one of \"t\" (seconds) and \"frame\"");
    if (byTime) {
      base.time = Seconds(e, "t", index);
      if (base.time < 0) Bad(index, "\"t\" must not be negative");
      anyTime = true;
    } else {
      base.frame = Count(e, "frame", index, "\"frame\" must be a whole number from 1 to " + std::to_string(kMaxFrame));
      anyFrame = true;
    }
    if (e.contains("button")) {
      if (!e["button"].is_number_integer() || e["button"].get<int>() < 0 || e["button"].get<int>() > 2)
        Bad(index, "\"button\" must be 0, 1 or 2");
      base.button = e["button"].get<int>();
    }
    if (e.contains("finger")) {
      // Compared as 64 bits, so 4294967296 is refused as too large instead of wrapping to 0.
      if (!e["finger"].is_number_integer() || e["finger"].get<std::int64_t>() < 0 || e["finger"].get<std::int64_t>() > 9)
        Bad(index, "\"finger\" must be a whole number from 0 to 9");
      base.finger = e["finger"].get<int>();
    }
    if (!e.contains("type") || !e["type"].is_string()) Bad(index, "needs a \"type\"");
    const std::string type = e["type"].get<std::string>();
    auto coordinate = [&](const char* k) {
      const double v = Num(e, k, index);
      // The limit is tested on the double, before narrowing. Near 1000000 a float still resolves
      // steps of 1/16 pixel.
      if (std::fabs(v) > kMaxCoordinate)
        Bad(index, std::string("\"") + k + "\" must be within ±" + std::to_string(int(kMaxCoordinate)) + " pixels");
      return float(v);
    };
    auto pos = [&](const char* kx, const char* ky) { return Vec2(coordinate(kx), coordinate(ky)); };
    if (type == "press" || type == "move") {
      ScriptedEvent x = base;
      x.type = type == "press" ? ScriptedEvent::Type::Press : ScriptedEvent::Type::Move;
      x.position = pos("x", "y");
      script.Add(x);
    } else if (type == "release") {
      ScriptedEvent x = base;
      x.type = ScriptedEvent::Type::Release;
      // "x" alone decides: if it is present, "y" is required too; if not, Feed uses the last
      // pointer position at the moment of release.
      x.atLastPointer = !e.contains("x");
      if (!x.atLastPointer) x.position = pos("x", "y");
      script.Add(x);
    } else if (type == "tap") {
      ScriptedEvent down = base;
      down.type = ScriptedEvent::Type::Press;
      down.position = pos("x", "y");
      ScriptedEvent up = base;
      // Frame-timed events apply exactly as written, so the release has to be put one frame later
      // here: a tap at frame 90 releases at 91. A tap timed by "t" keeps one time for both, and
      // Apply holds the release back until its next call.
      if (!byTime) up.frame += 1;
      up.type = ScriptedEvent::Type::Release;
      up.position = down.position;
      script.Add(down);
      script.Add(up);
    } else if (type == "drag") {
      ScriptedEvent drag = base;
      drag.type = ScriptedEvent::Type::Drag;
      drag.position = pos("x", "y");
      drag.to = pos("toX", "toY");
      if (byTime) {
        drag.duration = Seconds(e, "duration", index);
        if (drag.duration <= 0) Bad(index, "\"duration\" must be positive");
        // Rounded up so that no move covers more than one drag step: 0.04 s is 2.4 steps and
        // becomes 3 moves. StepOf divides by steps, so it must be at least 1; the limit on seconds
        // keeps it near 60 million, well within an int.
        drag.steps = std::max(1, static_cast<int>(std::ceil(drag.duration / kDragStep)));
      } else {
        // With both at their limit, the release falls on frame 2000000001, which still fits an
        // int.
        drag.steps = Count(e, "frames", index, "a frame-timed drag needs \"frames\" (a whole number from 1 to " +
                                                   std::to_string(kMaxFrame) + ")");
      }
      script.Add(drag);
    } else if (type == "key" || type == "keyup") {
      if (!e.contains("key") || !e["key"].is_string()) Bad(index, "needs a \"key\" name");
      ScriptedEvent x = base;
      x.type = type == "key" ? ScriptedEvent::Type::Key : ScriptedEvent::Type::KeyUp;
      x.key = KeyFromName(e["key"].get<std::string>());
      if (x.key == Key::Unknown) Bad(index, "unknown key \"" + e["key"].get<std::string>() + "\"");
      script.Add(x);
    } else if (type == "padpress" || type == "padrelease") {
      if (!e.contains("pad") || !e["pad"].is_string()) Bad(index, "needs a gamepad button name \"pad\"");
      ScriptedEvent x = base;
      x.type = type == "padpress" ? ScriptedEvent::Type::PadPress : ScriptedEvent::Type::PadRelease;
      x.pad = PadButtonFromName(e["pad"].get<std::string>());
      // Count serves as the "no such name" result here, as it does for the axis below, so it must
      // not get into a script as a real button.
      if (x.pad == PadButton::Count) Bad(index, "unknown gamepad button \"" + e["pad"].get<std::string>() + "\"");
      script.Add(x);
    } else if (type == "padaxis") {
      if (!e.contains("axis") || !e["axis"].is_string()) Bad(index, "needs a gamepad axis name \"axis\"");
      ScriptedEvent x = base;
      x.type = ScriptedEvent::Type::PadAxis;
      x.axis = PadAxisFromName(e["axis"].get<std::string>());
      if (x.axis == PadAxis::Count) Bad(index, "unknown gamepad axis \"" + e["axis"].get<std::string>() + "\"");
      x.value = float(Num(e, "value", index));
      if (x.value < -1.0f || x.value > 1.0f) Bad(index, "\"value\" must lie in -1..1");
      script.Add(x);
    } else if (type == "padgone" || type == "clear") {
      ScriptedEvent x = base;
      x.type = type == "padgone" ? ScriptedEvent::Type::PadGone : ScriptedEvent::Type::Clear;
      script.Add(x);
    } else if (type == "screen") {
      ScriptedEvent x = base;
      x.type = ScriptedEvent::Type::Screen;
      for (const char* k : {"width", "height"})
        if (!e.contains(k) || !e[k].is_number_integer() || e[k].get<std::int64_t>() < 1 || e[k].get<std::int64_t>() > 16384)
          Bad(index, std::string("\"") + k + "\" must be a whole number from 1 to 16384");
      x.width = e["width"].get<int>();
      x.height = e["height"].get<int>();
      script.Add(x);
    } else {
      Bad(index, "unknown type \"" + type +
                     "\" (press, move, release, tap, drag, key, keyup, padpress, padrelease, padaxis, padgone, clear, screen)");
    }
    ++index;
  }
  // One clock for all events: keep them in time (or frame) order.
  script.sorted_ = anyTime != anyFrame;
  // The sort has to be stable: a tap timed by "t" has its press and release at the same time, and
  // swapping them would release before pressing. Drags later take their tie-breaking order from
  // these sorted positions.
  if (script.sorted_) std::stable_sort(script.events_.begin(), script.events_.end(), Before);
  return script;
}

InputScript InputScript::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path + ": cannot open input script");
  std::stringstream text;
  text << in.rdbuf();
  // JSON syntax errors need their own handler because the library's exceptions don't derive from
  // std::runtime_error. Both handlers put the path in front, which Parse doesn't know.
  try {
    return Parse(ParseJson(text.str()));
  } catch (const nlohmann::json::parse_error& e) {
    throw std::runtime_error(path + ": not valid JSON: " + e.what());
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(path + ": " + e.what());
  }
}

}  // namespace eng
