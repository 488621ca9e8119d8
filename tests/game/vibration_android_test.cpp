// The phone's vibration against a real JVM whose stand-in classes (player,
// activity, vibrator service, android.os.VibrationEffect) record every call.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "java_vm.h"
#include "prefs_fixture.h"

#if defined(TRACKLAYER_HAS_JNI)
#include "feedback/android_taptic.h"
#include "platform/jni/java_bridge.h"

namespace {

using Calls = std::vector<std::string>;
constexpr const char* kStandInPlayer = "tracklayer.standin.Player";

std::string Description(int apiLevel) { return "Android OS 8.0.0 / API-" + std::to_string(apiLevel) + " (OPR6.170623.013)"; }

class AndroidVibration : public ::testing::Test {
protected:
  void SetUp() override {
    JNIEnv* env = TestJavaEnv();
    if (!env) GTEST_SKIP() << TestJavaProblem();
    java_ = std::make_shared<eng::JavaBridge>(env);
    stage_ = java_->FindClass("tracklayer.standin.Stage");
    VibratorManager::SetVibratorEnable(true);
  }
  void TearDown() override {
    AndroidTaptic::Bind({});
    VibratorManager::SetHaptics({});
  }

  // A fresh AndroidTaptic on a phone of the given kind (see Stage.set).
  void Phone(int apiLevel, const std::string& phone = "phone", const std::string& player = kStandInPlayer) {
    java_->CallStaticVoidMethod(stage_, "set", "(Ljava/lang/String;)V", {phone});
    AndroidTaptic::Install({java_, player, Description(apiLevel)});
  }

  // The calls since the last look, start-up included.
  Calls Take() const {
    const eng::JavaRef text = java_->CallStaticObjectMethod(stage_, "take", "()Ljava/lang/String;");
    JNIEnv* env = java_->Env();
    const char* chars = env->GetStringUTFChars(static_cast<jstring>(text.Get()), nullptr);
    std::istringstream lines(chars);
    env->ReleaseStringUTFChars(static_cast<jstring>(text.Get()), chars);
    Calls calls;
    for (std::string line; std::getline(lines, line);) calls.push_back(line);
    return calls;
  }

  ScopedPrefs prefs_;
  std::shared_ptr<eng::JavaBridge> java_;
  eng::JavaRef stage_;
};

const std::string kStartUp = "getSystemService(vibrator)";

Calls WithStartUp(Calls calls) {
  calls.insert(calls.begin(), kStartUp);
  return calls;
}

// Each kind through the game's trigger, on the last level without vibration
// effects and on the first with them.
TEST_F(AndroidVibration, EveryKindAtApi25And26) {
  struct Case {
    HapticTypes type;
    Calls api25;
    Calls api26;
  };
  const std::string success = "createWaveform([0, 20, 20, 80], [0, 40, 0, 255], -1)";
  const std::string warning = "createWaveform([0, 80, 20, 40], [0, 255, 0, 120], -1)";
  const std::string failure = "createWaveform([0, 40, 20, 40, 20, 80, 20, 20], [0, 120, 0, 120, 0, 255, 0, 40], -1)";
  const std::vector<Case> cases = {
      {HapticTypes::Selection, {"vibrate(20)"}, {"createOneShot(20, 40)", "vibrate(createOneShot(20, 40))"}},
      {HapticTypes::LightImpact, {"vibrate(20)"}, {"createOneShot(20, 40)", "vibrate(createOneShot(20, 40))"}},
      {HapticTypes::MediumImpact, {"vibrate(40)"}, {"createOneShot(40, 120)", "vibrate(createOneShot(40, 120))"}},
      {HapticTypes::HeavyImpact, {"vibrate(80)"}, {"createOneShot(80, 255)", "vibrate(createOneShot(80, 255))"}},
      {HapticTypes::Success, {"vibrate([0, 20, 20, 80], -1)"}, {success, "vibrate(" + success + ")"}},
      {HapticTypes::Warning, {"vibrate([0, 80, 20, 40], -1)"}, {warning, "vibrate(" + warning + ")"}},
      {HapticTypes::Failure, {"vibrate([0, 40, 20, 40, 20, 80, 20, 20], -1)"}, {failure, "vibrate(" + failure + ")"}},
  };
  for (const Case& c : cases) {
    for (const int api : {25, 26}) {
      SCOPED_TRACE("kind " + std::to_string(static_cast<int>(c.type)) + " at API " + std::to_string(api));
      Phone(api);
      VibratorManager::Trigger(static_cast<int>(c.type));
      EXPECT_EQ(Take(), WithStartUp(api == 25 ? c.api25 : c.api26));
    }
  }
}

// The handles are taken once; later pulses only vibrate. A level above 99
// is read from all three characters.
TEST_F(AndroidVibration, StartsUpOnceAndKeepsTheApiLevel) {
  Phone(100);
  VibratorManager::Trigger(0);
  VibratorManager::Trigger(0);
  EXPECT_EQ(Take(), WithStartUp({"createOneShot(20, 40)", "vibrate(createOneShot(20, 40))", "createOneShot(20, 40)",
                                 "vibrate(createOneShot(20, 40))"}));
  EXPECT_EQ(AndroidTaptic::_sdkVersion, 100);
  EXPECT_TRUE(AndroidTaptic::PlayerClass && AndroidTaptic::CurrentActivity && AndroidTaptic::AndroidVibrator);
  EXPECT_TRUE(AndroidTaptic::VibrationEffectClass && AndroidTaptic::VibrationEffect);
  // The cached level wins over the description.
  AndroidTaptic::_sdkVersion = 25;
  VibratorManager::Trigger(0);
  EXPECT_EQ(Take(), Calls{"vibrate(20)"});
}

TEST_F(AndroidVibration, SwitchedOffOrUnknownKindsMakeNoCall) {
  Phone(26);
  VibratorManager::SetVibratorEnable(false);
  for (int level = 0; level <= 6; ++level) VibratorManager::Trigger(level);
  EXPECT_EQ(Take(), Calls{});
  VibratorManager::SetVibratorEnable(true);
  VibratorManager::Trigger(7);
  VibratorManager::Trigger(-1);
  EXPECT_EQ(Take(), Calls{});
  AndroidTaptic::Haptic(static_cast<HapticTypes>(7));
  EXPECT_EQ(Take(), Calls{kStartUp});
}

// The entry points the game does not use: the plain pulse, the waveform
// without strengths and cancel.
TEST_F(AndroidVibration, OtherCallsAtApi25And26) {
  struct Case {
    const char* name;
    void (*call)();
    Calls api25;
    Calls api26;
  };
  static constexpr std::int64_t kPattern[] = {0, 20, 40};
  const std::string waveform = "createWaveform([0, 20, 40], 1)";
  const std::vector<Case> cases = {
      {"Vibrate", [] { AndroidTaptic::Vibrate(); }, {"vibrate(40)"}, {"vibrate(40)"}},
      {"pattern", [] { AndroidTaptic::AndroidVibrate(kPattern, 1); }, {"vibrate([0, 20, 40], 1)"}, {waveform, "vibrate(" + waveform + ")"}},
      {"cancel", [] { AndroidTaptic::AndroidCancelVibrations(); }, {"cancel()"}, {"cancel()"}},
  };
  for (const Case& c : cases) {
    for (const int api : {25, 26}) {
      SCOPED_TRACE(std::string(c.name) + " at API " + std::to_string(api));
      Phone(api);
      c.call();
      EXPECT_EQ(Take(), WithStartUp(api == 25 ? c.api25 : c.api26));
    }
  }
}

// A phone without a vibrator service: effects may be built, nothing plays.
TEST_F(AndroidVibration, MissingServiceVibratesNothing) {
  for (const int api : {25, 26}) {
    SCOPED_TRACE("API " + std::to_string(api));
    Phone(api, "no vibrator");
    AndroidTaptic::Haptic(HapticTypes::Selection);
    AndroidTaptic::Haptic(HapticTypes::Success);
    AndroidTaptic::AndroidCancelVibrations();
    EXPECT_FALSE(AndroidTaptic::AndroidVibrator);
    const Calls expected = api == 25 ? Calls{kStartUp}
                                     : Calls{kStartUp, "createOneShot(20, 40)", "createWaveform([0, 20, 20, 80], [0, 40, 0, 255], -1)"};
    EXPECT_EQ(Take(), expected);
  }
}

// A null handle inside a pulse is logged with its stack trace and goes no
// further; other failures reach the caller, and the trigger swallows them.
TEST_F(AndroidVibration, NullHandleFailuresAreCaughtAndLogged) {
  std::string logged;
  eng::log::SetSink([&](std::string_view line, bool) { logged += std::string(line) + "\n"; });
  Phone(26, "motor null");
  EXPECT_NO_THROW(AndroidTaptic::Haptic(HapticTypes::HeavyImpact));
  eng::log::SetSink({});
  EXPECT_NE(logged.find("java.lang.NullPointerException: stand-in vibrator without a motor"), std::string::npos) << logged;
  EXPECT_NE(logged.find("at tracklayer.standin.Vibrator.vibrate"), std::string::npos) << logged;

  Phone(26, "busy");
  try {
    AndroidTaptic::Haptic(HapticTypes::HeavyImpact);
    FAIL() << "a busy vibrator's failure was swallowed";
  } catch (const eng::JavaError& e) {
    EXPECT_EQ(e.ThrowableClass(), "java.lang.IllegalStateException");
  }
  EXPECT_NO_THROW(VibratorManager::Trigger(3));
}

// Failures of the start-up and of the API level reach Haptic's caller; the
// trigger swallows them, and the next use tries again.
TEST_F(AndroidVibration, PlatformFailuresAreSwallowedByTheTrigger) {
  struct Case {
    const char* name;
    std::string phone;
    std::string player;
    std::string description;
  };
  const std::vector<Case> cases = {
      {"no activity", "no activity", kStandInPlayer, Description(26)},
      {"no player class", "phone", "tracklayer.standin.NoSuchPlayer", Description(26)},
      {"no API level", "phone", kStandInPlayer, "Android OS 8.0.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    java_->CallStaticVoidMethod(stage_, "set", "(Ljava/lang/String;)V", {c.phone});
    AndroidTaptic::Install({java_, c.player, c.description});
    EXPECT_ANY_THROW(AndroidTaptic::Haptic(HapticTypes::Selection));
    EXPECT_NO_THROW(VibratorManager::Trigger(0));
    EXPECT_EQ(AndroidTaptic::_sdkVersion, -1);
    Take();
  }
  // The activity appears later: the next pulse starts up and vibrates.
  java_->CallStaticVoidMethod(stage_, "set", "(Ljava/lang/String;)V", {std::string("no activity")});
  AndroidTaptic::Install({java_, kStandInPlayer, Description(26)});
  VibratorManager::Trigger(0);
  java_->CallStaticVoidMethod(stage_, "set", "(Ljava/lang/String;)V", {std::string("phone")});
  VibratorManager::Trigger(0);
  EXPECT_EQ(Take(), WithStartUp({"createOneShot(20, 40)", "vibrate(createOneShot(20, 40))"}));
}

TEST(AndroidSdkVersion, ReadsTheThreeCharactersAfterTheFirstDash) {
  struct Case {
    const char* description;
    int level;  // -1: no level
  };
  const Case cases[] = {
      {"Android OS 10 / API-29 (QKQ1.190910.002/V12.0.5.0.QFAMIXM)", 29},
      {"Android OS 7.1.1 / API-25 (N6F26Q/4153780)", 25},
      {"API-9  ", 9},
      {"API- 30", 30},
      {"API-100", 100},
      {"Android OS 8.0.0", -1},  // no "-"
      {"API-29", -1},            // only two characters follow
      {"API-2x9", -1},
      {"API-   ", -1},
      {"Android-OS API-29", -1},  // the first "-" decides
  };
  for (const Case& c : cases) {
    if (c.level >= 0)
      EXPECT_EQ(AndroidTaptic::ParseSdkVersion(c.description), c.level) << c.description;
    else
      EXPECT_THROW(AndroidTaptic::ParseSdkVersion(c.description), std::invalid_argument) << c.description;
  }
}

}  // namespace

#else

TEST(AndroidVibration, NeedsAJdk) { GTEST_SKIP() << TestJavaProblem(); }

#endif
