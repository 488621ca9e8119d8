#include "platform/render/mesh.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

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

namespace {

// A position by its exact bits: only identical corners are shared.
struct PositionKey {
  std::uint32_t x, y, z;
  bool operator==(const PositionKey&) const = default;
};
struct PositionHash {
  std::size_t operator()(const PositionKey& k) const {
    return (static_cast<std::size_t>(k.x) * 73856093u) ^ (static_cast<std::size_t>(k.y) * 19349663u) ^
           (static_cast<std::size_t>(k.z) * 83492791u);
  }
};
PositionKey KeyOf(const Vec3& p) {
  PositionKey k{};
  std::memcpy(&k.x, &p.x, 4);
  std::memcpy(&k.y, &p.y, 4);
  std::memcpy(&k.z, &p.z, 4);
  return k;
}

}  // namespace

MeshData WeldForFlatDrawing(const MeshData& in) {
  constexpr std::uint32_t kNone = 0xFFFFFFFFu;
  MeshData out;
  out.indices.resize(in.indices.size());
  out.vertices.reserve(in.vertices.size() / 2);
  // Vertices at one position form a list: head in the map, links in `next`.
  // A claimed vertex is some triangle's last one: its attributes are fixed.
  std::vector<std::uint32_t> next;
  std::vector<bool> claimed;
  std::unordered_map<PositionKey, std::uint32_t, PositionHash> head;
  head.reserve(in.vertices.size());
  auto add = [&](const Vertex& v, bool claim) {
    const auto i = static_cast<std::uint32_t>(out.vertices.size());
    out.vertices.push_back(v);
    auto [it, fresh] = head.try_emplace(KeyOf(v.position), i);
    next.push_back(fresh ? kNone : it->second);
    if (!fresh) it->second = i;
    claimed.push_back(claim);
    return i;
  };
  auto anyAt = [&](const Vertex& v) {
    auto it = head.find(KeyOf(v.position));
    return it != head.end() ? it->second : add(v, false);
  };
  for (std::size_t t = 0; t + 2 < in.indices.size(); t += 3) {
    const Vertex* corner[3] = {&in.vertices[in.indices[t]], &in.vertices[in.indices[t + 1]],
                               &in.vertices[in.indices[t + 2]]};
    const Vertex& face = *corner[2];
    auto matches = [&](const Vertex& v) { return v.normal == face.normal && v.color == face.color; };
    int last = -1;
    std::uint32_t provoking = kNone;
    // A vertex that already carries the face's attributes, else a free one
    // to claim, trying the original last corner first.
    for (int pass = 0; pass < 2 && last < 0; ++pass)
      for (int r : {2, 0, 1}) {
        auto it = head.find(KeyOf(corner[r]->position));
        for (std::uint32_t v = it == head.end() ? kNone : it->second; v != kNone; v = next[v]) {
          const bool ok = pass == 0 ? claimed[v] && matches(out.vertices[v]) : !claimed[v];
          if (!ok) continue;
          if (pass == 1) {
            out.vertices[v].normal = face.normal;
            out.vertices[v].color = face.color;
            claimed[v] = true;
          }
          provoking = v;
          last = r;
          break;
        }
        if (last >= 0) break;
      }
    if (last < 0) {
      last = 2;
      provoking = add(Vertex{corner[2]->position, face.normal, face.color}, true);
    }
    // Rotating the corners keeps the winding.
    out.indices[t] = anyAt(*corner[(last + 1) % 3]);
    out.indices[t + 1] = anyAt(*corner[(last + 2) % 3]);
    out.indices[t + 2] = provoking;
  }
  return out;
}

Closure ClosureOf(const MeshData& mesh) {
  if (mesh.indices.size() < 3) return Closure::Open;
  std::unordered_map<PositionKey, std::uint32_t, PositionHash> ids;
  ids.reserve(mesh.vertices.size());
  std::vector<std::uint32_t> corner(mesh.vertices.size());
  float lowest = mesh.vertices.empty() ? 0.0f : mesh.vertices[0].position.y;
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
    corner[i] = ids.try_emplace(KeyOf(mesh.vertices[i].position), static_cast<std::uint32_t>(ids.size())).first->second;
    lowest = std::min(lowest, mesh.vertices[i].position.y);
  }
  // Per undirected edge: +1 for each pass low to high, -1 for each the other
  // way, and how many triangles use it. The volume is taken from the lowest
  // level, so holes underneath can only add to it: it stays positive for a
  // mesh whose faces look outward.
  struct Edge {
    int balance = 0, uses = 0;
  };
  std::unordered_map<std::uint64_t, Edge> edges;
  edges.reserve(mesh.indices.size());
  auto keyOf = [](std::uint32_t a, std::uint32_t b) {
    return (static_cast<std::uint64_t>(std::min(a, b)) << 32) | std::max(a, b);
  };
  auto degenerate = [](const std::uint32_t c[3]) { return c[0] == c[1] || c[1] == c[2] || c[0] == c[2]; };
  double volume = 0.0;
  const Vec3 base(0.0f, lowest, 0.0f);
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const std::uint32_t c[3] = {corner[mesh.indices[t]], corner[mesh.indices[t + 1]], corner[mesh.indices[t + 2]]};
    if (degenerate(c)) continue;  // no area, no edges
    const Vec3 p = mesh.vertices[mesh.indices[t]].position - base;
    volume += glm::dot(p, glm::cross(mesh.vertices[mesh.indices[t + 1]].position - base - p,
                                     mesh.vertices[mesh.indices[t + 2]].position - base - p));
    for (int k = 0; k < 3; ++k) {
      Edge& e = edges[keyOf(c[k], c[(k + 1) % 3])];
      e.balance += c[k] < c[(k + 1) % 3] ? 1 : -1;
      ++e.uses;
    }
  }
  if (edges.empty() || volume <= 0.0) return Closure::Open;
  // Each unmet edge must be level, met once too often one way, and a
  // triangle going that way must rise from it (a wall standing on a floor
  // shares the floor's edge, so the edge may have more users).
  std::unordered_map<std::uint64_t, bool> rises;
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const std::uint32_t c[3] = {corner[mesh.indices[t]], corner[mesh.indices[t + 1]], corner[mesh.indices[t + 2]]};
    if (degenerate(c)) continue;
    for (int k = 0; k < 3; ++k) {
      const std::uint64_t key = keyOf(c[k], c[(k + 1) % 3]);
      const Edge& e = edges[key];
      if (e.balance == 0) continue;
      const float y0 = mesh.vertices[mesh.indices[t + static_cast<std::size_t>(k)]].position.y;
      const float y1 = mesh.vertices[mesh.indices[t + static_cast<std::size_t>((k + 1) % 3)]].position.y;
      const float y2 = mesh.vertices[mesh.indices[t + static_cast<std::size_t>((k + 2) % 3)]].position.y;
      if (std::abs(e.balance) != 1 || y0 != y1) return Closure::Open;
      const bool along = (c[k] < c[(k + 1) % 3]) == (e.balance > 0);
      if (along && y2 > y0)
        rises[key] = true;
      else
        rises.try_emplace(key, false);
    }
  }
  for (const auto& [edge, up] : rises)
    if (!up) return Closure::Open;
  return rises.empty() ? Closure::Closed : Closure::OpenBelow;
}

}  // namespace eng
