#include "tools/draw_p.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"

namespace {
// 2 pi as a 32-bit float, divided and accumulated in single precision, so
// the rim points are the ones the shape was designed with.
constexpr float kTwoPi = 6.2831855f;

// Single-precision result of a double-precision cosine and sine.
float Cos(float a) { return static_cast<float>(std::cos(static_cast<double>(a))); }
float Sin(float a) { return static_cast<float>(std::sin(static_cast<double>(a))); }
}  // namespace

void DrawP::Start() {
  switch (planeState) {
    case PlaneState::Triangle: DrawTriangle(); break;
    case PlaneState::Square: DrawSquare(); break;
    case PlaneState::Circle: DrawCircle(2.0f, 50, eng::Vec3(0.0f)); break;
    case PlaneState::Ring: DrawRing(2.0f, 3.0f, 50, eng::Vec3(0.0f)); break;
  }
}

void DrawP::SetMesh(std::vector<eng::Vec3> vertices, std::vector<int> triangles) {
  eng::GameObject& go = GetGameObject();
  auto* filter = go.AddComponent<eng::MeshFilter>();
  go.AddComponent<eng::MeshRenderer>()->material.color = mat;
  filter->Clear();
  filter->SetVertices(std::move(vertices));
  filter->SetTriangles(std::move(triangles));
}

void DrawP::DrawTriangle() { SetMesh({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {0, 1, 2}); }

void DrawP::DrawSquare() { SetMesh({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, {0, 1, 2, 0, 2, 3}); }

void DrawP::DrawCircle(float radius, std::int32_t segments, eng::Vec3 centerCircle) {
  std::vector<eng::Vec3> vertices;
  std::vector<int> triangles;
  if (segments > 0) {
    const float step = kTwoPi / static_cast<float>(segments);
    vertices.push_back(centerCircle);
    float angle = 0.0f;
    for (int i = 1; i <= segments; ++i) {
      vertices.emplace_back(centerCircle.x + radius * Cos(angle), centerCircle.y + radius * Sin(angle), 0.0f);
      angle += step;
    }
    // A fan round the centre; the last triangle closes from the last rim point to the first.
    for (int k = 0; k <= segments - 2; ++k) triangles.insert(triangles.end(), {0, k + 2, k + 1});
    triangles.insert(triangles.end(), {0, 1, segments});
  }
  SetMesh(std::move(vertices), std::move(triangles));
}

void DrawP::DrawRing(float radius, float innerRadius, std::int32_t segments, eng::Vec3 centerCircle) {
  std::vector<eng::Vec3> vertices;
  std::vector<int> triangles;
  if (segments > 0) {
    const float step = kTwoPi / static_cast<float>(segments);
    float angle = 0.0f;
    // Even vertices on the innerRadius circle, odd ones on the radius circle,
    // whichever is larger.
    for (int k = 0; k < segments; ++k) {
      vertices.emplace_back(centerCircle.x + innerRadius * Cos(angle), centerCircle.y + innerRadius * Sin(angle), 0.0f);
      vertices.emplace_back(centerCircle.x + radius * Cos(angle), centerCircle.y + radius * Sin(angle), 0.0f);
      angle += step;
    }
    const int count = 2 * segments;
    for (int k = 0; k < segments; ++k)
      triangles.insert(triangles.end(), {2 * k, (2 * k + 1) % count, (2 * k + 3) % count, 2 * k, (2 * k + 3) % count,
                                         (2 * k + 2) % count});
  }
  SetMesh(std::move(vertices), std::move(triangles));
}
