/*
 * Holds plain pointers without duplicates: adding searches the vector first, and removal
 * overwrites the entry with the last one, then shrinks.
 */
#include "platform/fx/particle_list.h"

#include <algorithm>

namespace eng {

void ParticleSystemList::Add(ParticleSystem& system) {
  if (std::find(systems_.begin(), systems_.end(), &system) == systems_.end()) systems_.push_back(&system);
}

void ParticleSystemList::Remove(ParticleSystem& system) {
  auto it = std::find(systems_.begin(), systems_.end(), &system);
  if (it == systems_.end()) return;
  *it = systems_.back();
  systems_.pop_back();
}

}  // namespace eng
