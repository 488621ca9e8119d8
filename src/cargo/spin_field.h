#pragma once
// Turns the scene's spinners (BaseRotation) at each fixed step, but only
// those the main camera can see: a long level holds thousands of goods and
// coins, and a frame must not grow with it. Spinners are kept in coarse
// ground cells (x and z) by where they stood at their first step; a cell is
// turned when it lies within kReach of the camera (or its far clip distance,
// if nearer): beyond that a gem is a few pixels and its turning is not seen.
// Only the cells around the camera are looked up, so a step costs the same
// on a long level as on a short one.
// Without a main camera every spinner turns. A spinner left out simply holds
// its angle, out of sight.
//
// Get it with scene.GetSystem<SpinField>().

#include <cstdint>
#include <unordered_map>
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

  using Spinners = std::vector<BaseRotation*>;

  // A cell's x and z packed into one key.
  static std::int64_t CellKey(std::int32_t x, std::int32_t z);
  static std::int32_t CellOf(float coordinate);
  void Place(BaseRotation& spinner);
  static void Turn(const Spinners& spinners, float dt);

  eng::Scene& scene_;
  Spinners unplaced_;                                // added since the last step
  std::vector<Spinners> cells_;                      // only cells with spinners, in order of first use
  std::unordered_map<std::int64_t, int> cellIndex_;  // cell key -> index in cells_
  // The cells in use lie within these bounds: the look-ups around the camera stay inside them.
  std::int32_t minX_ = 0, maxX_ = -1, minZ_ = 0, maxZ_ = -1;
};
