#pragma once
// Short haptic pulses when coins are earned: an on/off flag kept in the
// preference store, a trigger by level, and a cooldown for throttled
// triggering. A trigger reaches the haptics hook: the phone's vibrator
// (AndroidTaptic), the desktop's gamepads, or nothing in headless runs.

#include <functional>
#include <vector>

#include "foundation/base_func_manager.h"

enum class HapticTypes : int { Selection = 0, LightImpact, MediumImpact, HeavyImpact, Success, Warning, Failure };

class VibratorManager : public BaseFuncManager {
public:
  static inline std::vector<std::function<void(bool)>> OnSwitch;
  static inline float timer = 0;

  // Reads "VibratorEnable" (default on) and writes it back through the flag.
  void Awake() override;
  void Update() override;

  static void Trigger(int level);
  // Triggers at most once per 0.05 s.
  static void UpdateTrigger(int level);
  static bool VibratorEnable() { return vibratorEnable; }
  static void SetVibratorEnable(bool on);
  static void Switch() { SetVibratorEnable(!vibratorEnable); }
  static void BindEvent(std::function<void(bool)> actionEvent);

  // Where pulses go; a platform with a vibrator installs one.
  using Haptics = std::function<void(HapticTypes)>;
  static void SetHaptics(Haptics haptics) { haptics_ = std::move(haptics); }

private:
  static inline bool vibratorEnable = false;
  static inline Haptics haptics_;
};
