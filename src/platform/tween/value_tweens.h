#pragma once
// Generic tweens of a value through a getter and a setter, for anything that
// is not a transform: a UI colour, an image's fill amount, a plain counter.
//
//   tween::To<float>([&] { return fill; }, [&](const float& v) { fill = v; }, 1.0f, 0.5f);
//   tween::To(getColor, setColor, Color(1, 1, 1, 0), 0.3f).SetUpdate(true);
//
// The getter is read once, when the tween starts (after its delay); the
// setter gets the eased value every frame and exactly `end` at the end.
// T is float, Vec2, Vec3, Vec4 (Color) or Quat (turns the short way).
// Such tweens are tied to nothing unless SetTarget links them.

#include <functional>
#include <type_traits>

#include "platform/tween/tween.h"

namespace eng {

class TweenSystem;

namespace tween {

template <class T>
using Getter = std::type_identity_t<std::function<T()>>;
template <class T>
using Setter = std::type_identity_t<std::function<void(const T&)>>;

// On the given system (another scene's).
template <class T>
TweenRef To(TweenSystem& system, Getter<T> getter, Setter<T> setter, const T& end, float duration);
// On the active scene's system.
template <class T>
TweenRef To(Getter<T> getter, Setter<T> setter, const T& end, float duration);

}  // namespace tween
}  // namespace eng
