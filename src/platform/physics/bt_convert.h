#pragma once
// Conversions between the engine's glm types and Bullet's. Internal to the
// physics folder: nothing outside it sees Bullet headers.

#include <btBulletCollisionCommon.h>

#include "platform/core/math.h"

namespace eng::bt {

inline btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 FromBt(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
// glm stores w first; Bullet takes (x, y, z, w).
inline btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline btTransform Pose(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }
inline btTransform Pose(const Vec3& p) { return btTransform(btQuaternion::getIdentity(), ToBt(p)); }

}  // namespace eng::bt
