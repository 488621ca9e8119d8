/*
 * Builds coloured meshes for simple solids, as whole shapes or as pieces appended to a mesh the
 * caller owns. Winding decides which way a face looks, so it is settled by a test against an inner
 * point, by a fixed corner order, or by a swap when the transform mirrors. Nothing is kept between
 * calls, so equal inputs give equal meshes.
 */
#include "platform/render/primitives.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/model_matrix.h"

namespace eng {

using model::Scale;
using model::Translate;

// The casts to unsigned make negative inputs and overflowing products wrap in a defined way. Only
// the low 16 bits form the result, so it takes 65536 evenly spaced values, 0 and 1 included; three
// zeros give 0.
float Hash01(int a, int b, int c) {
  std::uint32_t h = static_cast<std::uint32_t>(a) * 73856093u ^ static_cast<std::uint32_t>(b) * 19349663u ^
                    static_cast<std::uint32_t>(c) * 83492791u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return static_cast<float>(h & 0xFFFFu) / 65535.0f;
}

void AddTriangleOutward(MeshData& m, Vec3 a, Vec3 b, Vec3 c, const Vec3& inside, const Color& color) {
  // The cross product is the normal for the given order; a negative dot product with the direction
  // from `inside` to the centroid means it points inward, and swapping two corners reverses it.
  if (glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - inside) < 0.0f) std::swap(b, c);
  m.AddTriangle(a, b, c, color);
}

void AddQuadOutward(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, const Vec3& inside, const Color& color) {
  // Swapping b and d walks the same outline backwards; swapping b and c would cross its sides. The
  // normal comes from a, b and c alone, so the four corners should be coplanar.
  if (glm::dot(glm::cross(b - a, c - a), (a + b + c + d) / 4.0f - inside) < 0.0f) std::swap(b, d);
  m.AddQuad(a, b, c, d, color);
}

namespace {
void AddUnitBoxFaces(MeshData& mesh, const Mat4& transform, const Color& color, bool withBottom) {
  // A mirroring transform, such as a scale of -1 on one axis, reverses winding, so the corners are
  // then listed as a, d, c, b.
  const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
  for (int axis = 0; axis < 3; ++axis) {
    for (int sign = -1; sign <= 1; sign += 2) {
      if (!withBottom && axis == 1 && sign < 0) continue;
      Vec3 n(0.0f), u(0.0f), v(0.0f);
      n[axis] = 0.5f * static_cast<float>(sign);
      // Taking the next two axes in cyclic order puts cross(u, v) along the positive axis: for the
      // top face u is +Z, v is +X and their cross product is +Y.
      u[(axis + 1) % 3] = 0.5f;
      v[(axis + 2) % 3] = 0.5f;
      if (sign < 0) std::swap(u, v);  // keeps cross(u, v) along n
      auto P = [&](const Vec3& p) { return Vec3(transform * Vec4(p, 1.0f)); };
      const Vec3 a = P(n - u - v), b = P(n + u - v), c = P(n + u + v), d = P(n - u + v);
      if (mirrored)
        mesh.AddQuad(a, d, c, b, color);
      else
        mesh.AddQuad(a, b, c, d, color);
    }
  }
}
}  // namespace

void AddBox(MeshData& mesh, const Vec3& center, const Vec3& size, const Color& color, bool withBottom) {
  AddUnitBoxFaces(mesh, Translate(center) * Scale(size), color, withBottom);
}

void AddBox(MeshData& mesh, const Mat4& transform, const Color& color) {
  AddUnitBoxFaces(mesh, transform, color, true);
}

MeshData BuildBox(const Vec3& size, const Color& color) {
  MeshData m;
  AddBox(m, Vec3(0.0f), size, color);
  return m;
}

MeshData BuildIcosphere(float radius, int subdivisions, const Color& color, bool flat) {
  const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
  std::vector<Vec3> pts = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                           {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
  for (Vec3& p : pts) p = glm::normalize(p);
  std::vector<std::array<std::uint32_t, 3>> faces = {
      {0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
      {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
      {3, 8, 9},  {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
  for (int s = 0; s < subdivisions; ++s) {
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> mid;
    // Neighbouring faces share an edge, so its midpoint is cached under the ordered index pair and
    // made once. The first subdivision thus adds 30 points to the 12, not 60.
    auto Mid = [&](std::uint32_t a, std::uint32_t b) {
      const auto key = std::minmax(a, b);
      auto it = mid.find(key);
      if (it != mid.end()) return it->second;
      pts.push_back(glm::normalize(pts[a] + pts[b]));
      const auto idx = static_cast<std::uint32_t>(pts.size() - 1);
      mid.emplace(key, idx);
      return idx;
    };
    std::vector<std::array<std::uint32_t, 3>> next;
    next.reserve(faces.size() * 4);
    for (const auto& f : faces) {
      const std::uint32_t ab = Mid(f[0], f[1]), bc = Mid(f[1], f[2]), ca = Mid(f[2], f[0]);
      next.push_back({f[0], ab, ca});
      next.push_back({f[1], bc, ab});
      next.push_back({f[2], ca, bc});
      next.push_back({ab, bc, ca});
    }
    faces = std::move(next);
  }
  MeshData m;
  for (const Vec3& p : pts) m.AddVertex({p * radius, p, color});
  for (auto f : faces) {
    const Vec3 a = pts[f[0]], b = pts[f[1]], c = pts[f[2]];
    if (glm::dot(glm::cross(b - a, c - a), a + b + c) < 0.0f) std::swap(f[1], f[2]);
    m.AddIndices(f[0], f[1], f[2]);
  }
  if (flat) m.MakeFlat();
  return m;
}

MeshData BuildCylinder(float radius, float height, int segments, const Color& color, bool flat) {
  MeshData m;
  const float h = height * 0.5f;
  auto Ring = [&](int k, float y) {
    // The modulo makes the last angle exactly the first, so the ring closes without a rounding
    // gap.
    const float a = 2.0f * kPi * static_cast<float>(k % segments) / static_cast<float>(segments);
    return Vec3(radius * std::cos(a), y, radius * std::sin(a));
  };
  if (flat) {
    for (int k = 0; k < segments; ++k)
      AddQuadOutward(m, Ring(k, -h), Ring(k + 1, -h), Ring(k + 1, h), Ring(k, h), Vec3(0.0f), color);
  } else {
    for (int k = 0; k <= segments; ++k) {
      const Vec3 b = Ring(k, -h);
      const Vec3 n = glm::normalize(Vec3(b.x, 0, b.z));
      m.AddVertex({b, n, color});
      m.AddVertex({Ring(k, h), n, color});
    }
    for (int k = 0; k < segments; ++k) {
      // Column k holds its bottom vertex at 2k and its top at 2k + 1; for k = 1 the triangles are
      // 2, 3, 5 and 2, 5, 4.
      const auto i = static_cast<std::uint32_t>(2 * k);
      // bottom k, top k, top k+1 faces outward (see mesh.h on winding).
      m.AddIndices(i, i + 1, i + 3);
      m.AddIndices(i, i + 3, i + 2);
    }
  }
  for (int k = 0; k < segments; ++k) {
    AddTriangleOutward(m, Vec3(0, h, 0), Ring(k, h), Ring(k + 1, h), Vec3(0.0f), color);
    AddTriangleOutward(m, Vec3(0, -h, 0), Ring(k, -h), Ring(k + 1, -h), Vec3(0.0f), color);
  }
  return m;
}

MeshData BuildPrismRoof(const Vec3& size, const Color& color) {
  MeshData m;
  const float x = size.x * 0.5f, y = size.y, z = size.z * 0.5f;
  // Lies within the prism for a positive size.y, which the outward test needs to turn all four
  // faces the right way.
  const Vec3 inside(0, y * 0.3f, 0);
  const Vec3 fl(-x, 0, -z), fr(x, 0, -z), bl(-x, 0, z), br(x, 0, z), rl(-x, y, 0), rr(x, y, 0);
  AddQuadOutward(m, fl, fr, rr, rl, inside, color);
  AddQuadOutward(m, bl, br, rr, rl, inside, Shade(color, 0.96f));
  AddTriangleOutward(m, fl, bl, rl, inside, color);
  AddTriangleOutward(m, fr, br, rr, inside, color);
  return m;
}

MeshData BuildPlane(const Color& color) {
  MeshData m;
  m.AddQuad(Vec3(-0.5f, 0.0f, -0.5f), Vec3(-0.5f, 0.0f, 0.5f), Vec3(0.5f, 0.0f, 0.5f), Vec3(0.5f, 0.0f, -0.5f), color);
  return m;
}

}  // namespace eng
