/*
 * Polls the prefs store each frame and touches the notice only on a change.
 */
#include "ui/save_notice.h"

#include "platform/prefs/prefs.h"

void SaveNotice::Update() {
  if (!notice) return;
  const bool unsaved = eng::HasPrefs() && eng::Prefs().HasUnsaved();
  if (notice->ActiveSelf() != unsaved) notice->SetActive(unsaved);
}
