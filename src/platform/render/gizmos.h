#pragma once
// Debug drawing for authoring: lines and solid spheres in a colour, drawn
// over the finished 3D view while gizmos are on (off by default). This is
// our stand-in for an editor's scene-view gizmos.
//
// A component that draws gizmos also derives from GizmoDrawer and files
// itself while enabled:
//   void OnEnable() override { GetScene().GetSystem<eng::Gizmos>().Add(*this); }
//   void OnDisable() override { if (auto* g = GetScene().FindSystem<eng::Gizmos>()) g->Remove(*this); }
//   void OnDrawGizmos(eng::Gizmos& g) override { g.color = ...; g.DrawLine(a, b); }
//
// Collect() asks every drawer, in filing order, for this frame's shapes; the
// colour is white again before each drawer. Data only: headless runs and
// tests collect the shapes without OpenGL.

#include <vector>

#include "platform/core/math.h"
#include "platform/core/scene_system.h"

namespace eng {

class Gizmos;

class GizmoDrawer {
public:
  virtual ~GizmoDrawer() = default;
  virtual void OnDrawGizmos(Gizmos& gizmos) = 0;
};

struct GizmoLine {
  Vec3 from{0.0f};
  Vec3 to{0.0f};
  Color color{1.0f};
};

struct GizmoSphere {
  Vec3 center{0.0f};
  float radius = 0.0f;
  Color color{1.0f};
};

class Gizmos : public SceneSystem {
public:
  explicit Gizmos(Scene& /*scene*/) {}

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }

  // The colour of the shapes drawn next.
  Color color{1.0f};
  void DrawLine(const Vec3& from, const Vec3& to) { lines_.push_back({from, to, color}); }
  void DrawSphere(const Vec3& center, float radius) { spheres_.push_back({center, radius, color}); }

  // Adding twice or removing an absent drawer does nothing.
  void Add(GizmoDrawer& drawer);
  void Remove(GizmoDrawer& drawer);

  // Replaces the shapes with this frame's, from every drawer (even while off).
  void Collect();
  const std::vector<GizmoLine>& Lines() const { return lines_; }
  const std::vector<GizmoSphere>& Spheres() const { return spheres_; }

private:
  bool enabled_ = false;
  std::vector<GizmoDrawer*> drawers_;
  std::vector<GizmoLine> lines_;
  std::vector<GizmoSphere> spheres_;
};

}  // namespace eng
