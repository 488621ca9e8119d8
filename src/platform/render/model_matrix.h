#pragma once
// Single transforms for building model matrices of mesh parts, in degrees.

#include "platform/core/math.h"

namespace eng::model {

inline Mat4 Translate(const Vec3& t) { return glm::translate(Mat4(1.0f), t); }
inline Mat4 Scale(const Vec3& s) { return glm::scale(Mat4(1.0f), s); }
inline Mat4 RotateX(float degrees) { return glm::rotate(Mat4(1.0f), degrees * kDeg2Rad, Vec3(1, 0, 0)); }
inline Mat4 RotateY(float degrees) { return glm::rotate(Mat4(1.0f), degrees * kDeg2Rad, Vec3(0, 1, 0)); }
inline Mat4 RotateZ(float degrees) { return glm::rotate(Mat4(1.0f), degrees * kDeg2Rad, Vec3(0, 0, 1)); }

}  // namespace eng::model
