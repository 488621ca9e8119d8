/*
 * Keeps a run-time mesh's positions and index list consistent with each other, and lists enabled
 * filters per scene for the drawer to walk. Both setters run the same index check before storing
 * anything, and each edit raises the revision the drawer compares. Since triangles are checked
 * against the stored vertices, a first fill must set the vertices before the triangles.
 */
#include "platform/render/mesh_filter.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/core/scene.h"

namespace eng {

namespace {

// Why `triangles` cannot index `vertexCount` vertices, or "" when it can.
std::string TriangleProblem(const std::vector<int>& triangles, std::size_t vertexCount) {
  if (triangles.size() % 3 != 0)
    return "triangle index count " + std::to_string(triangles.size()) + " is not a multiple of 3";
  for (std::size_t i = 0; i < triangles.size(); ++i)
    if (triangles[i] < 0 || static_cast<std::size_t>(triangles[i]) >= vertexCount)
      return "triangle index " + std::to_string(i) + " is " + std::to_string(triangles[i]) + ", out of range for " +
             std::to_string(vertexCount) + " vertices";
  return {};
}

}  // namespace

void MeshFilter::Clear() {
  vertices_.clear();
  triangles_.clear();
  // With no triangles left, the next SetVertices accepts a list of any length.
  ++revision_;
}

void MeshFilter::SetVertices(std::vector<Vec3> vertices) {
  // Checks the stored triangles against the new count: if one names index 3, a list of 3 vertices
  // throws and the old mesh stays, while 4 or more pass.
  if (const std::string problem = TriangleProblem(triangles_, vertices.size()); !problem.empty())
    throw std::invalid_argument("MeshFilter on " + GetGameObject().Name() + ": " + problem);
  vertices_ = std::move(vertices);
  ++revision_;
}

void MeshFilter::SetTriangles(std::vector<int> triangles) {
  if (const std::string problem = TriangleProblem(triangles, vertices_.size()); !problem.empty())
    throw std::invalid_argument("MeshFilter on " + GetGameObject().Name() + ": " + problem);
  triangles_ = std::move(triangles);
  ++revision_;
}

MeshData MeshFilter::ToMeshData() const {
  MeshData data;
  // Authored data is checked only as far as the loader goes: skip what does not fit.
  if (!TriangleProblem(triangles_, vertices_.size()).empty()) return data;
  for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3)
    data.AddTriangle(vertices_[static_cast<std::size_t>(triangles_[i])],
                     vertices_[static_cast<std::size_t>(triangles_[i + 1])],
                     vertices_[static_cast<std::size_t>(triangles_[i + 2])], Color(1.0f));
  return data;
}

void MeshFilter::OnEnable() { GetScene().GetSystem<MeshFilterList>().Add(*this); }

void MeshFilter::OnDisable() {
  // The lookup may give null, in which case there is no list to leave.
  if (MeshFilterList* list = GetScene().FindSystem<MeshFilterList>()) list->Remove(*this);
}

void MeshFilterList::Add(MeshFilter& filter) {
  // A filter listed twice would be drawn twice, since the drawer submits once per list element.
  if (std::find(filters_.begin(), filters_.end(), &filter) == filters_.end()) filters_.push_back(&filter);
}

void MeshFilterList::Remove(MeshFilter& filter) { std::erase(filters_, &filter); }

}  // namespace eng
