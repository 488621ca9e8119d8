/*
 * Holds one listener in a function-local static, created on first use; setting another replaces
 * it, and an empty one silences Note.
 */
#include "foundation/moments.h"

namespace Moments {

namespace {
Listener& Current() {
  static Listener listener;
  return listener;
}
}  // namespace

void SetListener(Listener listener) { Current() = std::move(listener); }

void Note(const std::string& kind, const std::string& key, const std::string& value) {
  if (const Listener& listener = Current()) listener(kind, key, value);
}

}  // namespace Moments
