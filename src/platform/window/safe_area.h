#pragma once
// The safe area of the screen the game is drawn on: how far in from each
// edge the system's own things (a notch, the status bar, the home
// indicator) reach, in drawable pixels. In a browser page the page script
// measures CSS's env(safe-area-inset-*) and keeps it in
// Module.tracklayerSafeArea; a desktop window has none.

#include "platform/core/scene.h"

namespace eng {

Scene::Insets ScreenSafeAreaInsets();

}  // namespace eng
