#pragma once
// Gives its own object a flat generated mesh, in the object's local x-y
// plane, once before the first frame: a triangle, a square, a filled circle
// (radius 2, 50 segments) or a ring (between radius 2 and 3, 50 segments).
// A `planeState` outside the four builds nothing.
//
//   { "type": "DrawP", "planeState": "Ring", "mat": [0.9, 0.3, 0.3, 1] }
//
// `mat` is the mesh's material; ours is a plain colour.

#include <array>
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/enum_names.h"
#include "platform/core/math.h"
#include "platform/core/reflect_fwd.h"

class DrawP : public eng::Component {
public:
  enum class PlaneState : std::int32_t { Triangle = 0, Square = 1, Circle = 2, Ring = 3 };

  eng::Color mat{1.0f};
  PlaneState planeState = PlaneState::Triangle;

  static void Reflect(eng::TypeBuilder<DrawP>& t);

  void Start() override;

private:
  void DrawTriangle();
  void DrawSquare();
  void DrawCircle(float radius, std::int32_t segments, eng::Vec3 centerCircle);
  void DrawRing(float radius, float innerRadius, std::int32_t segments, eng::Vec3 centerCircle);
  // Adds the mesh holder and renderer and sets the mesh.
  void SetMesh(std::vector<eng::Vec3> vertices, std::vector<int> triangles);
};

template <>
struct eng::EnumNames<DrawP::PlaneState> {
  static constexpr std::array<const char*, 4> kNames = {"Triangle", "Square", "Circle", "Ring"};
};
