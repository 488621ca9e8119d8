#include "platform/data/registry.h"

namespace eng {

void RegisterPlatformComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  // One call per engine subsystem, each registering its component types.
}

}  // namespace eng
