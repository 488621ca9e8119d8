/*
 * Fills the restart panel from the failure cause kept by the run owner. OnEnable maps the cause to
 * a title and hint, shows or hides the rails picture and plays the fail tune.
 */
#include "ui/fail_cause.h"

#include "feedback/audio_manager.h"
#include "foundation/name_code.h"
#include "foundation/run_owner.h"
#include "platform/core/game_object.h"

bool FailCause::RailsRanOut() {
  const RunOwner* session = RunOwner::Find();
  return session && session->FailureCause() == RunFailure::OutOfRails;
}

void FailCause::OnEnable() {
  const RunOwner* session = RunOwner::Find();
  // Without a session the cause falls back to OffTrack, which keeps the fall texts set below.
  const RunFailure cause = session ? session->FailureCause() : RunFailure::OffTrack;
  const std::string* texts[2] = {&fallTitle, &fallHint};
  // Each case redirects both pointers, so title and hint stay a pair.
  switch (cause) {
    case RunFailure::OutOfRails: texts[0] = &railsTitle, texts[1] = &railsHint; break;
    case RunFailure::Splash: texts[0] = &splashTitle, texts[1] = &splashHint; break;
    case RunFailure::Gap: texts[0] = &gapTitle, texts[1] = &gapHint; break;
    case RunFailure::OffTrack: break;
  }
  if (title) title->SetText(*texts[0]);
  if (hint) hint->SetText(*texts[1]);
  if (railsIcon) railsIcon->SetActive(cause == RunFailure::OutOfRails);
  // The thud of a fall sounds as it happens (the session); this is the tune.
  AudioManager::PlayMoment(NameCode::SoundFail);
}
