#pragma once
// The phone side of vibration: turns a haptic kind into calls on Android's
// system vibrator service through the Java bridge. From API level 26 on it
// builds android.os.VibrationEffect objects (one-shots and waveforms with a
// strength per step); on 25 and lower it falls back to the duration-only
// calls, dropping the strengths.
//
// Everything is class-level. The handles are taken at first use (the
// player class, its "currentActivity", the activity's "vibrator" service)
// and kept; a start-up that fails is tried again at the next use. Bind()
// names the platform: a phone build passes its activity class and the
// device's description, the tests pass stand-ins.
//
// The constants and patterns need no JDK; the calls are built only where
// jni.h is found.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "feedback/vibrator_manager.h"
#include "platform/jni/java_ref.h"

namespace eng {
class JavaBridge;
}

class AndroidTaptic {
public:
  static constexpr std::int64_t LightDuration = 20;
  static constexpr std::int64_t MediumDuration = 40;
  static constexpr std::int64_t HeavyDuration = 80;
  static constexpr std::int32_t LightAmplitude = 40;
  static constexpr std::int32_t MediumAmplitude = 120;
  static constexpr std::int32_t HeavyAmplitude = 255;

  // Waveforms: the first timing is the delay before the first pulse; one
  // strength per timing, 0 for the gaps.
  static constexpr std::array<std::int64_t, 4> _successPattern = {0, LightDuration, LightDuration, HeavyDuration};
  static constexpr std::array<std::int32_t, 4> _successPatternAmplitude = {0, LightAmplitude, 0, HeavyAmplitude};
  static constexpr std::array<std::int64_t, 4> _warningPattern = {0, HeavyDuration, LightDuration, MediumDuration};
  static constexpr std::array<std::int32_t, 4> _warningPatternAmplitude = {0, HeavyAmplitude, 0, MediumAmplitude};
  static constexpr std::array<std::int64_t, 8> _failurePattern = {
      0, MediumDuration, LightDuration, MediumDuration, LightDuration, HeavyDuration, LightDuration, LightDuration};
  static constexpr std::array<std::int32_t, 8> _failurePatternAmplitude = {
      0, MediumAmplitude, 0, MediumAmplitude, 0, HeavyAmplitude, 0, LightAmplitude};

  // Cached API level; -1 until read.
  static inline std::int32_t _sdkVersion = -1;

  static inline eng::JavaRef PlayerClass;
  static inline eng::JavaRef CurrentActivity;
  static inline eng::JavaRef AndroidVibrator;
  static inline eng::JavaRef VibrationEffectClass;
  static inline eng::JavaRef VibrationEffect;  // the last effect built

  struct Platform {
    std::shared_ptr<const eng::JavaBridge> bridge;
    std::string playerClass;      // "com.example.GameActivity"; has a static "currentActivity"
    std::string operatingSystem;  // "Android OS 10 / API-29 (...)": the API level follows the first "-"
  };
  // Drops every handle and the cached API level; start-up runs at the next use.
  static void Bind(Platform platform);
  // Bind() and send VibratorManager's pulses here.
  static void Install(Platform platform);

  static void Haptic(HapticTypes type);
  static void AndroidVibrate(std::int64_t milliseconds);
  static void AndroidVibrate(std::int64_t milliseconds, std::int32_t amplitude);
  static void AndroidVibrate(std::span<const std::int64_t> pattern, std::int32_t repeat);
  static void AndroidVibrate(std::span<const std::int64_t> pattern, std::span<const std::int32_t> amplitudes, std::int32_t repeat);
  static void AndroidCancelVibrations();
  static void Vibrate() { AndroidVibrate(MediumDuration); }
  // Throws std::invalid_argument when the description holds no level; the
  // cache then stays at -1.
  static std::int32_t AndroidSDKVersion();
  // The three characters after the first "-", blanks around the number allowed.
  static std::int32_t ParseSdkVersion(std::string_view description);

private:
  static void StartUp();
  static bool HasVibrationEffectClass();
  // Plays VibrationEffect; false when it or the vibrator is missing.
  static bool PlayEffect();
  // The duration-only waveform of API level 25 and lower.
  static void VibratePattern(std::span<const std::int64_t> pattern, std::int32_t repeat);
  static const eng::JavaBridge& Java();

  static inline Platform platform_;
  static inline bool started_ = false;
};
