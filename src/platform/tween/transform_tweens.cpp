#include "platform/tween/transform_tweens.h"

#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/tween/tween_system.h"
#include "platform/tween/value_tweens.h"

namespace eng::tween {

namespace {

TweenSystem& SystemOf(Transform& t) { return t.GetGameObject().GetScene().GetSystem<TweenSystem>(); }

// A value of the transform through a getter and a setter, linked to it. The
// closures hold a handle, so a transform destroyed mid-frame is skipped.
template <class T, class Get, class Set>
TweenRef Of(Transform& target, Get get, Set set, const T& end, float duration) {
  Ref<Transform> ref(&target);
  TweenRef tween = To<T>(
      SystemOf(target), [ref, get]() -> T { return ref ? get(*ref) : T{}; },
      [ref, set](const T& v) {
        if (Transform* t = ref.Get()) set(*t, v);
      },
      end, duration);
  tween.SetTarget(target);
  return tween;
}

TweenRef Axis(Transform& target, int axis, bool local, float end, float duration) {
  return Of<float>(
      target, [axis, local](Transform& t) { return (local ? t.LocalPosition() : t.Position())[axis]; },
      [axis, local](Transform& t, float v) {
        Vec3 p = local ? t.LocalPosition() : t.Position();
        p[axis] = v;
        if (local)
          t.SetLocalPosition(p);
        else
          t.SetPosition(p);
      },
      end, duration);
}

}  // namespace

TweenRef Move(Transform& target, const Vec3& end, float duration) {
  return Of<Vec3>(
      target, [](Transform& t) { return t.Position(); }, [](Transform& t, const Vec3& v) { t.SetPosition(v); },
      end, duration);
}

TweenRef LocalMove(Transform& target, const Vec3& end, float duration) {
  return Of<Vec3>(
      target, [](Transform& t) { return t.LocalPosition(); },
      [](Transform& t, const Vec3& v) { t.SetLocalPosition(v); }, end, duration);
}

TweenRef MoveX(Transform& target, float end, float duration) { return Axis(target, 0, false, end, duration); }
TweenRef MoveY(Transform& target, float end, float duration) { return Axis(target, 1, false, end, duration); }
TweenRef MoveZ(Transform& target, float end, float duration) { return Axis(target, 2, false, end, duration); }
TweenRef LocalMoveX(Transform& target, float end, float duration) { return Axis(target, 0, true, end, duration); }
TweenRef LocalMoveY(Transform& target, float end, float duration) { return Axis(target, 1, true, end, duration); }
TweenRef LocalMoveZ(Transform& target, float end, float duration) { return Axis(target, 2, true, end, duration); }

TweenRef Rotate(Transform& target, const Vec3& endEuler, float duration) {
  return Rotate(target, math::Euler(endEuler), duration);
}

TweenRef Rotate(Transform& target, const Quat& end, float duration) {
  return Of<Quat>(
      target, [](Transform& t) { return t.Rotation(); }, [](Transform& t, const Quat& q) { t.SetRotation(q); },
      end, duration);
}

TweenRef LocalRotate(Transform& target, const Vec3& endEuler, float duration) {
  return LocalRotate(target, math::Euler(endEuler), duration);
}

TweenRef LocalRotate(Transform& target, const Quat& end, float duration) {
  return Of<Quat>(
      target, [](Transform& t) { return t.LocalRotation(); },
      [](Transform& t, const Quat& q) { t.SetLocalRotation(q); }, end, duration);
}

TweenRef LocalScale(Transform& target, const Vec3& end, float duration) {
  return Of<Vec3>(
      target, [](Transform& t) { return t.LocalScale(); }, [](Transform& t, const Vec3& s) { t.SetLocalScale(s); },
      end, duration);
}

TweenRef LocalScale(Transform& target, float end, float duration) { return LocalScale(target, Vec3(end), duration); }

}  // namespace eng::tween
