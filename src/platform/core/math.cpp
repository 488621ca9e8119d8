#include "platform/core/math.h"

#include <cmath>
#include <cstdio>

namespace eng::math {

Quat AngleAxis(float degrees, const Vec3& axis) {
  return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis));
}

Quat Euler(const Vec3& d) {
  const Quat qx = AngleAxis(d.x, Vec3(1, 0, 0));
  const Quat qy = AngleAxis(d.y, Vec3(0, 1, 0));
  const Quat qz = AngleAxis(d.z, Vec3(0, 0, 1));
  return qy * qx * qz;
}

float Repeat360(float degrees) {
  float r = std::fmod(degrees, 360.0f);
  if (r < 0.0f) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

Vec3 EulerAngles(const Quat& qIn) {
  // R = Ry * Rx * Rz; with m[row][col]: m12 = -sin x, m02 = sin y cos x,
  // m22 = cos y cos x, m10 = cos x sin z, m11 = cos x cos z.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
  auto at = [&](int row, int col) { return m[col][row]; };  // glm is column-major
  const float sx = -at(1, 2);
  float x, y, z;
  if (std::fabs(sx) < 0.9999995f) {
    x = std::asin(sx);
    y = std::atan2(at(0, 2), at(2, 2));
    z = std::atan2(at(1, 0), at(1, 1));
  } else {
    x = sx > 0 ? kPi * 0.5f : -kPi * 0.5f;
    y = std::atan2(-at(2, 0), at(0, 0));
    z = 0.0f;
  }
  return {Repeat360(x * kRad2Deg), Repeat360(y * kRad2Deg), Repeat360(z * kRad2Deg)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  if (glm::dot(forward, forward) < 1e-12f) return kIdentity;
  const Vec3 f = glm::normalize(forward);
  Vec3 r = glm::cross(up, f);
  if (glm::dot(r, r) < 1e-12f) {
    // Up parallel to forward: pick any perpendicular right.
    r = glm::cross(std::fabs(f.y) < 0.999f ? Vec3(0, 1, 0) : Vec3(1, 0, 0), f);
  }
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns
  return glm::normalize(glm::quat_cast(m));
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
  t = Clamp01(t);
  Quat bb = b;
  if (glm::dot(a, b) < 0.0f) bb = -b;
  return glm::normalize(glm::slerp(a, bb, t));
}

float Angle(const Quat& a, const Quat& b) {
  const float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
  return d > 1.0f - 1e-7f ? 0.0f : 2.0f * std::acos(std::fmin(d, 1.0f)) * kRad2Deg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  return Slerp(from, to, std::fmin(1.0f, maxDegrees / angle));
}

float DeltaAngle(float a, float b) {
  float d = std::fmod(b - a, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
  const float delta = DeltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) return target;
  return MoveTowards(current, current + delta, maxDelta);
}

bool Approximately(const Vec3& a, const Vec3& b) {
  const Vec3 d = a - b;
  return glm::dot(d, d) < 9.99999944e-11f;
}

static std::string OneDecimal(float v) {
  // Halves round away from zero, as the engine's text form does (1.25 -> 1.3).
  const double rounded = std::round(static_cast<double>(v) * 10.0) / 10.0;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.1f", rounded);
  std::string s = buf;
  if (s == "-0.0") s = "0.0";
  return s;
}

// "(x, y, ...)". Appended piece by piece: GCC 12 at -O2 warns falsely
// (-Wrestrict) on "(" + std::string once inlined.
static std::string Tuple(std::initializer_list<float> values) {
  std::string s = "(";
  for (const float v : values) {
    if (s.size() > 1) s += ", ";
    s += OneDecimal(v);
  }
  s += ')';
  return s;
}

std::string ToString(const Vec3& v) { return Tuple({v.x, v.y, v.z}); }

std::string ToString(const Vec2& v) { return Tuple({v.x, v.y}); }

}  // namespace eng::math
