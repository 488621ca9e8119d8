#include "platform/tween/value_tweens.h"

#include <memory>

#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/tween/tween_system.h"
#include "platform/tween/tweener.h"

namespace eng::tween {

namespace {

// Unclamped, so that overshooting eases overshoot; exactly b at 1.
template <class T>
T Mix(const T& a, const T& b, float t) {
  return t == 1.0f ? b : a + (b - a) * t;
}

template <>
Quat Mix(const Quat& a, const Quat& b, float t) {
  if (t == 1.0f) return b;
  return glm::normalize(glm::slerp(a, b, t));  // glm takes the short way
}

}  // namespace

template <class T>
TweenRef To(TweenSystem& system, Getter<T> getter, Setter<T> setter, const T& end, float duration) {
  auto start = std::make_shared<T>();
  auto core = std::make_shared<Tweener>(
      duration, [start, getter] { *start = getter ? getter() : T{}; },
      [start, setter, end](float eased) {
        if (setter) setter(Mix(*start, end, eased));
      });
  system.Add(core);
  return TweenRef(core);
}

template <class T>
TweenRef To(Getter<T> getter, Setter<T> setter, const T& end, float duration) {
  return To<T>(Scene::RequireActive().GetSystem<TweenSystem>(), std::move(getter), std::move(setter), end, duration);
}

// The value types offered in the header.
template TweenRef To<float>(TweenSystem&, Getter<float>, Setter<float>, const float&, float);
template TweenRef To<float>(Getter<float>, Setter<float>, const float&, float);
template TweenRef To<Vec2>(TweenSystem&, Getter<Vec2>, Setter<Vec2>, const Vec2&, float);
template TweenRef To<Vec2>(Getter<Vec2>, Setter<Vec2>, const Vec2&, float);
template TweenRef To<Vec3>(TweenSystem&, Getter<Vec3>, Setter<Vec3>, const Vec3&, float);
template TweenRef To<Vec3>(Getter<Vec3>, Setter<Vec3>, const Vec3&, float);
template TweenRef To<Vec4>(TweenSystem&, Getter<Vec4>, Setter<Vec4>, const Vec4&, float);
template TweenRef To<Vec4>(Getter<Vec4>, Setter<Vec4>, const Vec4&, float);
template TweenRef To<Quat>(TweenSystem&, Getter<Quat>, Setter<Quat>, const Quat&, float);
template TweenRef To<Quat>(Getter<Quat>, Setter<Quat>, const Quat&, float);

}  // namespace eng::tween
