#pragma once
// Named controls over the raw input, so that a game asks for "Steer" or
// "Submit" and decides in one place which keys and gamepad parts serve them:
//
//   InputMap map;
//   map.BindAxis("Steer", {.negativeKeys = {Key::Left}, .positiveKeys = {Key::Right},
//                          .axes = {PadAxis::LeftX}});
//   map.BindAction("Submit", {.keys = {Key::Return}, .buttons = {PadButton::A}});
//   const float steer = map.Axis(input, "Steer");     // -1..1
//   if (map.ActionDown(input, "Submit")) ...          // went down this frame
//
// Pointer and touch input stay with Input itself: they carry positions.

#include <map>
#include <string>
#include <vector>

#include "platform/core/input.h"

namespace eng {

// An axis is the held digital inputs (positive minus negative, so both sides
// cancel) plus the strongest analog axis beyond its dead zone, clamped to -1..1.
// The analog part is rescaled so that it starts from 0 at the dead zone's edge.
struct AxisBinding {
  std::vector<Key> negativeKeys, positiveKeys;
  std::vector<PadButton> negativeButtons, positiveButtons;
  std::vector<PadAxis> axes;
  float deadZone = 0.25f;  // fraction of the stick's travel ignored around the centre
};

struct ActionBinding {
  std::vector<Key> keys;
  std::vector<PadButton> buttons;
};

class InputMap {
public:
  void BindAxis(const std::string& name, AxisBinding binding) { axes_[name] = std::move(binding); }
  void BindAction(const std::string& name, ActionBinding binding) { actions_[name] = std::move(binding); }

  // Throw std::out_of_range for a name never bound: a misspelt control is a bug.
  float Axis(const Input& input, const std::string& name) const;
  // Any of the action's inputs went down this frame.
  bool ActionDown(const Input& input, const std::string& name) const;
  // Any of the action's inputs is held.
  bool Action(const Input& input, const std::string& name) const;

private:
  std::map<std::string, AxisBinding> axes_;
  std::map<std::string, ActionBinding> actions_;
};

}  // namespace eng
