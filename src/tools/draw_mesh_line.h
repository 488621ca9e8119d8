#pragma once
// Draws a 3D polyline with the mouse on the surfaces of one layer: while the
// left button is held, each new point under the pointer is joined to the
// previous one by a square tube of four generated quads, with a sphere at
// the joint; the right button closes the line back to its first point (from
// three points on) and starts a new one; Escape erases everything drawn.
// Every piece is a child of a root object named "Lines".
//
// As the original tool does, pieces are added every frame the button is
// held, even when the pointer stands still, and a hit on any other layer
// (the joint spheres are on the default layer) skips the whole frame.
//
//   { "type": "DrawMeshLine", "LineWidth": 0.5, "Layer": 8, "mat": [1, 0.5, 0.1, 1] }
//
// `mat` is the tube's material; ours is a plain colour.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/reflect_fwd.h"

class DrawMeshLine : public eng::Component {
public:
  float LineWidth = 0.5f;  // half the tube's width and height
  int Layer = 8;           // the only layer points may be picked on
  eng::Color mat{1.0f};

  static void Reflect(eng::TypeBuilder<DrawMeshLine>& t);

  void Start() override;
  void Update() override;

  // The points of the line being drawn, and the holder of every piece.
  const std::vector<eng::Vec3>& Points() const { return LinePointContainer; }
  eng::GameObject* Lines() const { return LineObj.Get(); }

private:
  void AddJointSphere(const eng::Vec3& p);
  void DrawSegment(const eng::Vec3& a, const eng::Vec3& b);
  void AddQuad(const std::string& name, const eng::Vec3& v0, const eng::Vec3& v1, const eng::Vec3& v2,
               const eng::Vec3& v3);

  std::vector<eng::Vec3> LinePointContainer;
  eng::Ref<eng::GameObject> LineObj;
  eng::Vec3 last{0.0f};
};
