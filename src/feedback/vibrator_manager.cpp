/*
 * Keeps the vibration flag, its stored copy and its listeners in step, and filters triggers before
 * they reach the installed hook. The flag, cooldown and hook are static, so the static calls need
 * no instance, but the cooldown runs down only while an instance gets Update.
 */
#include "feedback/vibrator_manager.h"

#include "feedback/stored_switch.h"
#include "platform/core/scene.h"
#include "platform/prefs/prefs.h"

namespace {
constexpr const char* kVibratorEnableKey = "VibratorEnable";
}

void VibratorManager::Awake() { SetVibratorEnable(ReadStoredSwitch(kVibratorEnableKey, 1) == 1); }

void VibratorManager::Update() {
  if (timer > 0) timer -= GetScene().GetTime().DeltaTime();
}

void VibratorManager::SetVibratorEnable(bool on) {
  vibratorEnable = on;
  eng::Prefs().SetInt(kVibratorEnableKey, on ? 1 : 0);
  for (const auto& callback : OnSwitch) callback(on);
}

void VibratorManager::BindEvent(std::function<void(bool)> actionEvent) {
  OnSwitch.push_back(std::move(actionEvent));
  // Earlier callbacks run again too, each with the current flag.
  for (const auto& callback : OnSwitch) callback(vibratorEnable);
}

void VibratorManager::Trigger(int level) {
  if (!vibratorEnable) return;
  // Checked before the cast: Failure is 6, so 7 is dropped.
  if (level < 0 || level > static_cast<int>(HapticTypes::Failure)) return;
  // A device without a vibrator simply does not vibrate.
  try {
    if (haptics_) haptics_(static_cast<HapticTypes>(level));
  } catch (...) {
  }
}

void VibratorManager::UpdateTrigger(int level) {
  if (timer > 0) return;
  Trigger(level);
  // At 0.016 s a frame the cooldown passes zero on the fourth Update. It starts even when Trigger
  // dropped the pulse.
  timer = 0.05f;
}
