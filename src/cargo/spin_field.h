#pragma once
// Turns the scene's spinners (BaseRotation) at each fixed step, but only
// those the main camera can see: a long level holds thousands of goods and
// coins, and a frame must not grow with it. Spinners are kept in coarse
// ground cells (x and z) by where they stood at their first step; a cell is
// turned when it lies within kReach of the camera (or its far clip distance,
// if nearer): beyond that a gem is a few pixels and its turning is not seen.
// Without a main camera every spinner turns. A spinner left out simply holds
// its angle, out of sight.
//
// Get it with scene.GetSystem<SpinField>().

#include <cstdint>
#include <vector>

#include "platform/core/scene_system.h"

class BaseRotation;

namespace eng {
class Scene;
}

class SpinField : public eng::SceneSystem {
public:
  explicit SpinField(eng::Scene& scene) : scene_(scene) {}

  void Add(BaseRotation& spinner);
  void Remove(BaseRotation& spinner);

  void FixedStep(eng::Scene& scene, float dt) override;

private:
  static constexpr float kCellSize = 32.0f;
  static constexpr float kReach = 100.0f;

  struct Cell {
    std::int32_t x = 0, z = 0;
    std::vector<BaseRotation*> spinners;
  };

  void Place(BaseRotation& spinner);
  static void Turn(const std::vector<BaseRotation*>& spinners, float dt);

  eng::Scene& scene_;
  std::vector<BaseRotation*> unplaced_;  // added since the last step
  std::vector<Cell> cells_;              // only cells with spinners, in order of first use
};
