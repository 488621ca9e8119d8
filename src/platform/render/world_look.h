#pragma once
// The colours of a world's light and air. A game sets its own at start-up;
// every FrameSettings made afterwards starts from it (see renderer.h).
// Colours are display values (rendering does no gamma conversion).

#include "platform/core/math.h"

namespace eng {

struct WorldLook {
  Vec3 sunLight{1.0f};                  // directional light
  Vec3 skyAmbient{0.45f};               // fill from above
  Vec3 groundAmbient{0.3f};             // fill from below
  Vec3 horizon{0.7f, 0.75f, 0.8f};      // clear colour, fog and the sky's bottom
  Vec3 zenith{0.45f, 0.6f, 0.8f};       // the sky straight up
};

const WorldLook& DefaultLook();
void SetDefaultLook(const WorldLook& look);

}  // namespace eng
