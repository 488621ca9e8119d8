/*
 * Swings the hand in an endless coroutine, awaiting each tween's end before the opposite one
 * starts.
 */
#include "ui/tap_to_start.h"

#include "platform/tween/tweens.h"

void TapToStart::OnEnable() { StartCoroutine(Swing()); }

eng::Routine TapToStart::Swing() {
  for (;;) {
    co_await eng::tween::LocalMoveX(GetTransform(), -122.0f, 0.55f).WaitForCompletion();
    co_await eng::tween::LocalMoveX(GetTransform(), 138.0f, 0.55f).WaitForCompletion();
  }
}
