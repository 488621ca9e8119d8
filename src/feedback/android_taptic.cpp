/*
 * Sends vibrations to Android's vibrator service over a Java bridge. Haptic turns a kind into a
 * one-shot or waveform overload of AndroidVibrate; these run StartUp, then use the API level and
 * the effect class to choose between a VibrationEffect and the older vibrate calls. All state is
 * static, so Bind affects every user of the class. It has to supply a bridge before the first
 * vibration, since Java() throws without one.
 */
#include "feedback/android_taptic.h"

#include <charconv>
#include <stdexcept>
#include <vector>

#include "platform/core/log.h"
#include "platform/jni/java_bridge.h"

namespace {

// android.os.VibrationEffect arrived with API level 26.
constexpr std::int32_t kLastLevelWithoutEffects = 25;

constexpr const char* kEffectClass = "android.os.VibrationEffect";

std::vector<jlong> Longs(std::span<const std::int64_t> values) { return {values.begin(), values.end()}; }
std::vector<jint> Ints(std::span<const std::int32_t> values) { return {values.begin(), values.end()}; }

}  // namespace

void AndroidTaptic::Bind(Platform platform) {
  platform_ = std::move(platform);
  // Handles belong to the platform they were fetched from: clearing this flag makes StartUp()
  // fetch them again, and the -1 below makes the level be parsed from the new description.
  started_ = false;
  _sdkVersion = -1;
  PlayerClass = {};
  CurrentActivity = {};
  AndroidVibrator = {};
  VibrationEffectClass = {};
  VibrationEffect = {};
}

void AndroidTaptic::Install(Platform platform) {
  Bind(std::move(platform));
  VibratorManager::SetHaptics([](HapticTypes type) { Haptic(type); });
}

const eng::JavaBridge& AndroidTaptic::Java() {
  if (!platform_.bridge) throw std::runtime_error("no Java bridge on this platform");
  return *platform_.bridge;
}

// Handles are gathered in locals and stored at the end, so a lookup that throws leaves the members
// and started_ as they were. A null vibrator still counts as started and is not asked for again
// until Bind().
void AndroidTaptic::StartUp() {
  if (started_) return;
  const eng::JavaBridge& java = Java();
  eng::JavaRef player = java.FindClass(platform_.playerClass);
  eng::JavaRef activity = java.GetStaticObjectField(player, "currentActivity", "Landroid/app/Activity;");
  // A device without the service gives null: every call then does nothing.
  eng::JavaRef vibrator =
      java.CallObjectMethod(activity, "getSystemService", "(Ljava/lang/String;)Ljava/lang/Object;", {std::string("vibrator")});
  PlayerClass = std::move(player);
  CurrentActivity = std::move(activity);
  AndroidVibrator = std::move(vibrator);
  started_ = true;
}

bool AndroidTaptic::HasVibrationEffectClass() {
  // A class once found is kept; a miss is not remembered, so the next call looks again.
  if (!VibrationEffectClass) VibrationEffectClass = Java().TryFindClass(kEffectClass);
  return static_cast<bool>(VibrationEffectClass);
}

// JavaNullHandle from the vibration calls is logged and dropped. StartUp() runs outside the try,
// so what it throws reaches the caller, as does the std::invalid_argument of a description without
// a level.
void AndroidTaptic::Haptic(HapticTypes type) {
  StartUp();
  try {
    switch (type) {
      // Selection has no pulse of its own and shares the light one, 20 ms at strength 40.
      case HapticTypes::Selection:
      case HapticTypes::LightImpact: AndroidVibrate(LightDuration, LightAmplitude); break;
      case HapticTypes::MediumImpact: AndroidVibrate(MediumDuration, MediumAmplitude); break;
      case HapticTypes::HeavyImpact: AndroidVibrate(HeavyDuration, HeavyAmplitude); break;
      // A repeat of -1 plays the waveform once; an index from 0 up would loop from that timing
      // until cancelled. Success has no delay, buzzes 20 ms at 40, rests 20 ms and buzzes 80 ms at
      // 255.
      case HapticTypes::Success: AndroidVibrate(_successPattern, _successPatternAmplitude, -1); break;
      case HapticTypes::Warning: AndroidVibrate(_warningPattern, _warningPatternAmplitude, -1); break;
      case HapticTypes::Failure: AndroidVibrate(_failurePattern, _failurePatternAmplitude, -1); break;
    }
  } catch (const eng::JavaNullHandle& e) {
    eng::log::Info(e.what());
    eng::log::Info(e.StackTrace());
  }
}

// Also the fallback of the overload with a strength. Without a vibrator it does nothing.
void AndroidTaptic::AndroidVibrate(std::int64_t milliseconds) {
  StartUp();
  if (AndroidVibrator) Java().CallVoidMethod(AndroidVibrator, "vibrate", "(J)V", {jlong{milliseconds}});
}

bool AndroidTaptic::PlayEffect() {
  if (!VibrationEffect || !AndroidVibrator) return false;
  Java().CallVoidMethod(AndroidVibrator, "vibrate", "(Landroid/os/VibrationEffect;)V", {VibrationEffect});
  return true;
}

void AndroidTaptic::AndroidVibrate(std::int64_t milliseconds, std::int32_t amplitude) {
  StartUp();
  // The level is tested first, so on 25 and lower the effect class is not even looked up.
  if (AndroidSDKVersion() <= kLastLevelWithoutEffects || !HasVibrationEffectClass()) {
    AndroidVibrate(milliseconds);
    return;
  }
  VibrationEffect = Java().CallStaticObjectMethod(VibrationEffectClass, "createOneShot", "(JI)Landroid/os/VibrationEffect;",
                                                  {jlong{milliseconds}, jint{amplitude}});
  // PlayEffect() returns false if no effect was built; the pulse is then played by duration alone.
  if (!PlayEffect()) AndroidVibrate(milliseconds);
}

void AndroidTaptic::AndroidVibrate(std::span<const std::int64_t> pattern, std::int32_t repeat) {
  StartUp();
  if (AndroidSDKVersion() <= kLastLevelWithoutEffects) {
    VibratePattern(pattern, repeat);
    return;
  }
  // Unlike the one-shot, a waveform does not fall back here: without the class nothing is played.
  if (!HasVibrationEffectClass()) return;
  VibrationEffect = Java().CallStaticObjectMethod(VibrationEffectClass, "createWaveform", "([JI)Landroid/os/VibrationEffect;",
                                                  {Longs(pattern), jint{repeat}});
  PlayEffect();
}

void AndroidTaptic::AndroidVibrate(std::span<const std::int64_t> pattern, std::span<const std::int32_t> amplitudes,
                                   std::int32_t repeat) {
  StartUp();
  if (AndroidSDKVersion() <= kLastLevelWithoutEffects) {
    VibratePattern(pattern, repeat);  // the strengths are dropped
    return;
  }
  if (!HasVibrationEffectClass()) return;
  // The signature reads long array, int array, int: timings, strengths, repeat. Android requires
  // both arrays to have the same length, so a pattern and its strengths must be changed together.
  VibrationEffect = Java().CallStaticObjectMethod(VibrationEffectClass, "createWaveform", "([J[II)Landroid/os/VibrationEffect;",
                                                  {Longs(pattern), Ints(amplitudes), jint{repeat}});
  PlayEffect();
}

void AndroidTaptic::VibratePattern(std::span<const std::int64_t> pattern, std::int32_t repeat) {
  if (AndroidVibrator) Java().CallVoidMethod(AndroidVibrator, "vibrate", "([JI)V", {Longs(pattern), jint{repeat}});
}

// Needed to end a pattern that was started with a repeat index of 0 or more.
void AndroidTaptic::AndroidCancelVibrations() {
  StartUp();
  if (AndroidVibrator) Java().CallVoidMethod(AndroidVibrator, "cancel", "()V");
}

std::int32_t AndroidTaptic::AndroidSDKVersion() {
  if (_sdkVersion != -1) return _sdkVersion;
  _sdkVersion = ParseSdkVersion(platform_.operatingSystem);
  return _sdkVersion;
}

std::int32_t AndroidTaptic::ParseSdkVersion(std::string_view description) {
  const auto fail = [&](const char* why) {
    return std::invalid_argument("no API level in the system description \"" + std::string(description) + "\": " + why);
  };
  const std::size_t dash = description.find('-');
  if (dash == std::string_view::npos) throw fail("it has no \"-\"");
  // substr() would quietly return a shorter piece, so the length is checked first. The dash lies
  // inside the text, so the subtraction cannot wrap.
  if (description.size() - dash - 1 < 3) throw fail("fewer than three characters follow the \"-\"");
  // For "API-29 (" this takes "29 ", trimmed below to "29"; a piece such as "29)" is refused.
  std::string_view digits = description.substr(dash + 1, 3);
  while (!digits.empty() && digits.front() == ' ') digits.remove_prefix(1);
  while (!digits.empty() && digits.back() == ' ') digits.remove_suffix(1);
  std::int32_t level = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
  // from_chars stops at the first character that is no digit without reporting an error, so the
  // end must be compared as well. Three characters are too few to overflow the number.
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) throw fail("not a number");
  return level;
}
