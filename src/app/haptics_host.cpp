#include "app/haptics_host.h"

#include <memory>

#include "feedback/vibrator_manager.h"

#if defined(__ANDROID__)
#include <SDL.h>
#include <SDL_system.h>

#include <string>

#include "feedback/android_taptic.h"
#include "platform/jni/java_bridge.h"
#elif defined(__EMSCRIPTEN__)
#include "feedback/web_haptics.h"
#include "platform/window/browser_vibration.h"
#else
#include "feedback/gamepad_haptics.h"
#include "platform/window/gamepad_rumble.h"
#endif

namespace app {

#if defined(__ANDROID__)
namespace {
// The phone build's activity (a subclass of SDL's org.libsdl.app.SDLActivity)
// publishes itself in its static "currentActivity" in onCreate.
constexpr const char* kPlayerActivity = "com.tracklayer.game.TracklayerActivity";
}  // namespace

HapticsHost::HapticsHost() {
  // SDL's main thread is a Java thread, so its JNIEnv finds the app's classes.
  auto java = std::make_shared<eng::JavaBridge>(static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv()));
  // Blanks after the level keep three characters after the "-" for any level.
  AndroidTaptic::Install({java, kPlayerActivity, "Android OS API-" + std::to_string(SDL_GetAndroidSDKVersion()) + "   "});
}

HapticsHost::~HapticsHost() {
  VibratorManager::SetHaptics({});
  AndroidTaptic::Bind({});
}
#elif defined(__EMSCRIPTEN__)
// The page's vibrator (phones) and its gamepads' actuators.
HapticsHost::HapticsHost() { InstallWebHaptics(eng::BrowserVibrate, std::make_shared<eng::BrowserGamepadRumble>()); }

HapticsHost::~HapticsHost() { VibratorManager::SetHaptics({}); }
#else
HapticsHost::HapticsHost() { InstallGamepadHaptics(std::make_shared<eng::GamepadRumble>()); }

HapticsHost::~HapticsHost() { VibratorManager::SetHaptics({}); }
#endif

}  // namespace app
