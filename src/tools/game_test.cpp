/*
 * Acts on the frame the key goes down, so holding it wipes the preferences once.
 */
#include "tools/game_test.h"

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/prefs/prefs.h"

void GameTest::Update() {
  if (!GetScene().GetInput().GetKeyDown(eng::Key::D)) return;
  eng::log::Info("DeleteAll:------------------------------------");
  eng::Prefs().DeleteAll();
}
