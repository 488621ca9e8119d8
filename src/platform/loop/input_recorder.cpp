/*
 * Turns a scene's input changes into JSON entries that an input script can replay. The constructor
 * hooks an observer into the scene's input, so each change it reports reaches Note, which appends
 * an entry to one array or overwrites the last one; NoteScreen adds screen sizes to the same
 * array. Events hands that array out by reference, so its contents go on changing while the
 * recorder listens. The scene must outlive the recorder, whose destructor still reaches into it.
 */
#include "platform/loop/input_recorder.h"

#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/scene.h"

namespace eng {

namespace {

using Type = InputEvent::Type;

bool IsPointer(Type t) {
  return t == Type::MouseDown || t == Type::MouseUp || t == Type::MouseMove || t == Type::TouchDown ||
         t == Type::TouchMove || t == Type::TouchUp;
}

// Mouse and touch share the same words; the "finger" entry added in Note is what tells them apart
// on replay.
const char* ScriptType(Type t) {
  switch (t) {
    case Type::MouseDown:
    case Type::TouchDown: return "press";
    case Type::MouseMove:
    case Type::TouchMove: return "move";
    case Type::MouseUp:
    case Type::TouchUp: return "release";
    case Type::KeyDown: return "key";
    case Type::KeyUp: return "keyup";
    case Type::PadDown: return "padpress";
    case Type::PadUp: return "padrelease";
    case Type::PadAxis: return "padaxis";
    case Type::PadRemoved: return "padgone";
    case Type::FocusLost: return "clear";
  }
  return "clear";
}

}  // namespace

InputRecorder::InputRecorder(Scene& scene)
    : scene_(scene), events_(std::make_unique<nlohmann::json>(nlohmann::json::array())) {
  scene_.GetInput().SetObserver([this](const InputEvent& e) { Note(e); });
}

// The observer holds this, so leaving it hooked would let a later change call into a destroyed
// recorder.
InputRecorder::~InputRecorder() { scene_.GetInput().SetObserver({}); }

const nlohmann::json& InputRecorder::Events() const { return *events_; }

void InputRecorder::NoteScreen(int width, int height) {
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  events_->push_back(
      {{"frame", scene_.GetTime().FrameCount() + 1}, {"type", "screen"}, {"width", width}, {"height", height}});
}

void InputRecorder::Note(const InputEvent& e) {
  // With FrameCount at 4, the change is stamped 5, the frame it is fed for.
  const int frame = scene_.GetTime().FrameCount() + 1;
  nlohmann::json j = {{"frame", frame}, {"type", ScriptType(e.type)}};
  if (IsPointer(e.type)) {
    j["x"] = e.position.x;
    j["y"] = e.position.y;
    // Button 0 is left out of the entry because the script reader assumes it when "button" is
    // missing.
    const bool touch = e.type == Type::TouchDown || e.type == Type::TouchMove || e.type == Type::TouchUp;
    if (touch) j["finger"] = e.id;
    else if (e.type != Type::MouseMove && e.id != 0) j["button"] = e.id;
  }
  if (e.type == Type::KeyDown || e.type == Type::KeyUp) j["key"] = std::string(KeyName(e.key));
  if (e.type == Type::PadDown || e.type == Type::PadUp) j["pad"] = std::string(PadButtonName(e.padButton));
  if (e.type == Type::PadAxis) {
    j["axis"] = std::string(PadAxisName(e.padAxis));
    j["value"] = e.value;
  }
  // Only the last of a run of moves (of one finger) or of one axis within a
  // frame matters: the state keeps the position and the summed movement, so
  // one event stands for the run and the file stays small.
  if (!events_->empty()) {
    nlohmann::json& last = events_->back();
    // Only the array's last entry is compared, so a press between two moves keeps both. A mouse
    // move has no "finger" and reads as -1, which keeps it apart from a move of finger 0.
    const bool sameRun = last["frame"] == frame && last["type"] == j["type"] &&
                         (j["type"] == "move" ? last.value("finger", -1) == j.value("finger", -1)
                                              : j["type"] == "padaxis" && last["axis"] == j["axis"]);
    if (sameRun) {
      last = std::move(j);
      return;
    }
  }
  events_->push_back(std::move(j));
}

}  // namespace eng
