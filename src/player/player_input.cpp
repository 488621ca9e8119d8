/*
 * Binds keys, pad buttons and the stick to two named controls in one shared map, which the query
 * functions read by those names.
 */
#include "player/player_input.h"

#include "platform/core/input_map.h"

namespace {

const eng::InputMap& Map() {
  // The map is built on the first call and reused afterwards; the names bound here must match the
  // strings queried below.
  static const eng::InputMap map = [] {
    eng::InputMap m;
    m.BindAxis("Steer", {.negativeKeys = {eng::Key::Left},
                         .positiveKeys = {eng::Key::Right},
                         .negativeButtons = {eng::PadButton::DPadLeft},
                         .positiveButtons = {eng::PadButton::DPadRight},
                         .axes = {eng::PadAxis::LeftX},
                         .deadZone = 0.25f});
    m.BindAction("Submit", {.keys = {eng::Key::Return}, .buttons = {eng::PadButton::A, eng::PadButton::Start}});
    return m;
  }();
  return map;
}

}  // namespace

namespace PlayerInput {

float Steer(const eng::Input& input) { return Map().Axis(input, "Steer"); }
bool SubmitDown(const eng::Input& input) { return Map().ActionDown(input, "Submit"); }

}  // namespace PlayerInput
