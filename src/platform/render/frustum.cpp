/*
 * Derives six inward-facing planes from the rows of a matrix and rejects a shape that lies wholly
 * behind one of them. A shape outside near a corner can pass every plane, so true means possibly
 * visible.
 */
#include "platform/render/frustum.h"

namespace eng {

Frustum Frustum::FromViewProjection(const Mat4& m) {
  // GLM indexes column first, so this gathers a row.
  const Vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const Vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const Vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const Vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
  Frustum f;
  f.planes[0] = r3 + r0;
  f.planes[1] = r3 - r0;
  f.planes[2] = r3 + r1;
  f.planes[3] = r3 - r1;
  f.planes[4] = r3 + r2;
  f.planes[5] = r3 - r2;
  // Unit normals make the plane results true distances, which SphereVisible compares with a
  // radius.
  for (Vec4& p : f.planes) p /= glm::length(Vec3(p));
  return f;
}

bool Frustum::SphereVisible(const Vec3& c, float r) const {
  for (const Vec4& p : planes)
    if (glm::dot(Vec3(p), c) + p.w < -r) return false;
  return true;
}

bool Frustum::BoxVisible(const Vec3& min, const Vec3& max) const {
  for (const Vec4& p : planes) {
    const Vec3 far(p.x >= 0.0f ? max.x : min.x, p.y >= 0.0f ? max.y : min.y, p.z >= 0.0f ? max.z : min.z);
    if (glm::dot(Vec3(p), far) + p.w < 0.0f) return false;
  }
  return true;
}

}  // namespace eng
