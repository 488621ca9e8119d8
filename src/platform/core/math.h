#pragma once
// Maths helpers in the engine's conventions: Y up, +Z forward, +X right,
// degrees for angles, Euler order z then x then y about fixed axes.

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Color = glm::vec4;  // r, g, b, a in 0..1

constexpr float kPi = 3.14159265358979f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

namespace math {

inline const Quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};  // w, x, y, z

Quat AngleAxis(float degrees, const Vec3& axis);
// q = qy * qx * qz: z applied first, then x, then y.
Quat Euler(const Vec3& degrees);
inline Quat Euler(float x, float y, float z) { return Euler(Vec3(x, y, z)); }
// Each angle in [0, 360).
Vec3 EulerAngles(const Quat& q);

inline Vec3 Forward(const Quat& q) { return q * Vec3(0, 0, 1); }
inline Vec3 Up(const Quat& q) { return q * Vec3(0, 1, 0); }
inline Vec3 Right(const Quat& q) { return q * Vec3(1, 0, 0); }

// Forward f, up as close to u as possible; a zero forward gives the identity.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
// Spherical interpolation, factor clamped to [0, 1], the short way.
Quat Slerp(const Quat& a, const Quat& b, float t);
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
float Angle(const Quat& a, const Quat& b);  // degrees, 0..180

inline float Clamp01(float t) { return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }
inline Color LerpColor(const Color& a, const Color& b, float t) { return a + (b - a) * Clamp01(t); }

// Shortest signed difference b - a in (-180, 180].
float DeltaAngle(float a, float b);
float MoveTowardsAngle(float current, float target, float maxDelta);
float MoveTowards(float current, float target, float maxDelta);
// Wraps any angle into [0, 360).
float Repeat360(float degrees);

// Squared length of the difference below 9.99999944e-11.
bool Approximately(const Vec3& a, const Vec3& b);
// "(x, y, z)" with one decimal each, invariant culture.
std::string ToString(const Vec3& v);
std::string ToString(const Vec2& v);

}  // namespace math
}  // namespace eng
