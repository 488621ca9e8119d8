/*
 * While enabled, listens for the game-completed event and then calls Play on each listed particle
 * system, passing over null references.
 */
#include "cargo/station.h"

#include "foundation/event_center.h"
#include "foundation/name_code.h"

void Station::OnEnable() {
  EventCenter::Instance()->AddEventListener(NameCode::GameCompletedEvent, Action(this, &Station::PlayParticle));
}

void Station::OnDisable() {
  if (EventCenter* center = EventCenter::Instance())
    center->RemoveEventListener(NameCode::GameCompletedEvent, Action(this, &Station::PlayParticle));
}

void Station::PlayParticle() {
  for (auto& p : particles)
    if (p) p->Play();
}
