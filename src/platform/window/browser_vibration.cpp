/*
 * Sends vibration to the browser page through two JavaScript helpers when built with Emscripten;
 * in other builds the same functions are stubs that report nothing played. The C++ side filters
 * out empty requests before calling the page.
 */
#include "platform/window/browser_vibration.h"

#include <algorithm>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// Page helpers; EM_JS defines C functions, so they live outside any namespace.
EM_JS(int, js_vibrate, (const std::uint32_t* pattern, int count), {
  if (typeof navigator === 'undefined' || typeof navigator.vibrate !== 'function') return 0;
  const steps = Array.from(HEAPU32.subarray(pattern >> 2, (pattern >> 2) + count));
  try {
    // A single step is passed as a plain number, several as an array; navigator.vibrate takes both
    // forms.
    return navigator.vibrate(steps.length == 1 ? steps[0] : steps) ? 1 : 0;
  } catch (e) {
    return 0;
  }
});

EM_JS(int, js_gamepad_pulse, (int milliseconds, double strength), {
  if (typeof navigator === 'undefined' || typeof navigator.getGamepads !== 'function') return 0;
  let played = 0;
  for (const pad of navigator.getGamepads()) {
    // getGamepads can return null for empty slots, so the pad is tested before its members are
    // read.
    const actuator = pad && pad.connected && pad.vibrationActuator;
    if (!actuator || typeof actuator.playEffect !== 'function') continue;
    // Both motors, as SDL's rumble on the desktop.
    actuator.playEffect('dual-rumble', {duration: milliseconds, strongMagnitude: strength, weakMagnitude: strength})
        .catch(function() {});
    // Counts effects requested, not finished: playEffect returns a promise, and a later rejection
    // is swallowed.
    played++;
  }
  return played;
});
#endif

namespace eng {

#ifdef __EMSCRIPTEN__
bool BrowserVibrate(std::span<const std::uint32_t> pattern) {
  // Returns before reaching the page, where an empty pattern would cancel a running vibration.
  if (pattern.empty()) return false;
  const std::vector<std::uint32_t> kept(pattern.begin(), pattern.end());
  return js_vibrate(kept.data(), static_cast<int>(kept.size())) != 0;
}

int BrowserGamepadRumble::Play(const RumblePulse& pulse) {
  const float strength = std::clamp(pulse.strength, 0.0f, 1.0f);
  if (pulse.milliseconds == 0 || strength <= 0.0f) return 0;
  return js_gamepad_pulse(static_cast<int>(pulse.milliseconds), static_cast<double>(strength));
}
#else
bool BrowserVibrate(std::span<const std::uint32_t>) { return false; }

int BrowserGamepadRumble::Play(const RumblePulse&) { return 0; }
#endif

}  // namespace eng
