#include "ui/fail_cause.h"

#include "feedback/audio_manager.h"
#include "foundation/name_code.h"
#include "platform/physics/character_controller.h"
#include "player/player_controller.h"

bool FailCause::RailsRanOut() {
  const PlayerController* player = PlayerController::Instance();
  const eng::CharacterController* character = player ? player->Character() : nullptr;
  return character && character->Enabled();
}

void FailCause::OnEnable() {
  const bool rails = RailsRanOut();
  if (title) title->SetText(rails ? railsTitle : fallTitle);
  if (hint) hint->SetText(rails ? railsHint : fallHint);
  if (railsIcon) railsIcon->SetActive(rails);
  if (!rails) AudioManager::PlayMoment(NameCode::SoundSmash);  // the fall itself
  AudioManager::PlayMoment(NameCode::SoundFail);
}
