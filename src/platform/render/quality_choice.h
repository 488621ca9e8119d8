#pragma once
// The player's render quality choice as a scene service: the settings panel
// sets it, the loop that draws the frames reads it each frame (no store
// lookup in the frame).

#include "platform/core/scene_system.h"
#include "platform/render/quality_governor.h"

namespace eng {

class QualityChoice : public SceneSystem {
public:
  explicit QualityChoice(Scene&) {}
  QualityMode mode = QualityMode::Auto;
};

}  // namespace eng
