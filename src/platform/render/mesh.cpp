#include "platform/render/mesh.h"

#include <algorithm>

namespace eng {

Vec3 FaceNormal(const Vec3& a, const Vec3& b, const Vec3& c) {
  const Vec3 n = glm::cross(b - a, c - a);
  const float len = glm::length(n);
  return len > 1e-12f ? n / len : Vec3(0.0f);
}

void MeshData::Clear() {
  vertices.clear();
  indices.clear();
}

void MeshData::AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Color& color) {
  const Vec3 n = FaceNormal(a, b, c);
  const auto base = static_cast<std::uint32_t>(vertices.size());
  vertices.push_back({a, n, color});
  vertices.push_back({b, n, color});
  vertices.push_back({c, n, color});
  AddIndices(base, base + 1, base + 2);
}

void MeshData::AddQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Color& color) {
  // Both halves share the face normal so a slightly non-planar quad still
  // reads as one facet.
  const Vec3 n = FaceNormal(a, b, c) + FaceNormal(a, c, d);
  const Vec3 unit = glm::length(n) > 1e-12f ? glm::normalize(n) : Vec3(0.0f);
  const auto base = static_cast<std::uint32_t>(vertices.size());
  vertices.push_back({a, unit, color});
  vertices.push_back({b, unit, color});
  vertices.push_back({c, unit, color});
  vertices.push_back({d, unit, color});
  AddIndices(base, base + 1, base + 2);
  AddIndices(base, base + 2, base + 3);
}

std::uint32_t MeshData::AddVertex(const Vertex& v) {
  vertices.push_back(v);
  return static_cast<std::uint32_t>(vertices.size() - 1);
}

void MeshData::AddIndices(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  indices.push_back(a);
  indices.push_back(b);
  indices.push_back(c);
}

void MeshData::Append(const MeshData& other, const Mat4& transform) {
  const auto base = static_cast<std::uint32_t>(vertices.size());
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  vertices.reserve(vertices.size() + other.vertices.size());
  for (const Vertex& v : other.vertices) {
    Vertex t = v;
    t.position = Vec3(transform * Vec4(v.position, 1.0f));
    const Vec3 n = normalMatrix * v.normal;
    t.normal = glm::length(n) > 1e-12f ? glm::normalize(n) : n;
    vertices.push_back(t);
  }
  indices.reserve(indices.size() + other.indices.size());
  for (std::uint32_t i : other.indices) indices.push_back(base + i);
  // A mirroring transform flips the winding; swap two corners to keep faces outward.
  if (glm::determinant(glm::mat3(transform)) < 0.0f)
    for (std::size_t i = indices.size() - other.indices.size(); i + 2 < indices.size(); i += 3)
      std::swap(indices[i + 1], indices[i + 2]);
}

void MeshData::Transform(const Mat4& transform) {
  MeshData copy;
  copy.Append(*this, transform);
  *this = std::move(copy);
}

void MeshData::SetColor(const Color& color) {
  for (Vertex& v : vertices) v.color = color;
}

void MeshData::MakeFlat() {
  std::vector<Vertex> flat;
  flat.reserve(indices.size());
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    Vertex a = vertices[indices[i]], b = vertices[indices[i + 1]], c = vertices[indices[i + 2]];
    const Vec3 n = FaceNormal(a.position, b.position, c.position);
    a.normal = b.normal = c.normal = n;
    flat.push_back(a);
    flat.push_back(b);
    flat.push_back(c);
  }
  vertices = std::move(flat);
  for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<std::uint32_t>(i);
}

void MeshData::RecomputeSmoothNormals() {
  std::vector<Vec3> sum(vertices.size(), Vec3(0.0f));
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const Vec3& a = vertices[indices[i]].position;
    const Vec3& b = vertices[indices[i + 1]].position;
    const Vec3& c = vertices[indices[i + 2]].position;
    // Unnormalised cross product: larger faces weigh more.
    const Vec3 n = glm::cross(b - a, c - a);
    for (int k = 0; k < 3; ++k) sum[indices[i + k]] += n;
  }
  for (std::size_t i = 0; i < vertices.size(); ++i)
    if (glm::length(sum[i]) > 1e-12f) vertices[i].normal = glm::normalize(sum[i]);
}

Bounds MeshData::ComputeBounds() const {
  if (vertices.empty()) return {};
  Bounds b{vertices[0].position, vertices[0].position};
  for (const Vertex& v : vertices) {
    b.min = glm::min(b.min, v.position);
    b.max = glm::max(b.max, v.position);
  }
  return b;
}

}  // namespace eng
