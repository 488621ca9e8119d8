/*
 * Builds tweens of a plain value from a getter and a setter. To makes the tween, registers it with
 * a TweenSystem and returns a handle to it. The system then drives it: the start value is captured
 * once in OnStart, and Apply mixes it towards the end value by the eased position.
 */
#include "platform/tween/value_tweens.h"

#include <memory>

#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/tween/tween_system.h"
#include "platform/core/block_pool.h"
#include "platform/tween/value_mix.h"

namespace eng::tween {

namespace {

// The value read through the getter when the tween starts, shown through the
// setter every frame; the tween itself comes from the block pool.
template <class T>
class ValueTweener : public TweenCore {
public:
  // A zero, negative or NaN duration is stored as 0. Apply then takes its end branch at position
  // 0, so it never divides by zero.
  ValueTweener(Getter<T> getter, Setter<T> setter, const T& end, float duration)
      : TweenCore(kDefaultTweenEase),
        getter_(std::move(getter)),
        setter_(std::move(setter)),
        end_(end),
        duration_(duration > 0.0f ? duration : 0.0) {}

  double LoopDuration() const override { return duration_; }
  // Dropping the closures frees whatever they captured even if a handle still keeps the tween
  // object; Apply tolerates the missing setter.
  void Release() override {
    TweenCore::Release();
    getter_ = nullptr;
    setter_ = nullptr;
  }

protected:
  // Read here and not in the constructor, so changes made to the value during a delay are picked
  // up.
  void OnStart() override { start_ = getter_ ? getter_() : T{}; }
  void Apply(double position, bool /*quiet*/) override {
    if (!setter_) return;
    // The end is exactly 1 so that the end value lands exactly.
    const float eased = position >= duration_ ? 1.0f : EaseValue(ease_, static_cast<float>(position / duration_));
    // From 2 to 10, eased 0.25 gives 2 + 8 * 0.25 = 4, and an overshooting 1.1 gives 10.8.
    setter_(MixValues(start_, end_, eased));
  }

private:
  Getter<T> getter_;
  Setter<T> setter_;
  T start_{};
  T end_;
  double duration_;
};

}  // namespace

// Defined in this source file, so other files can link just the types instantiated at the bottom;
// a new T needs a line there for both overloads.
template <class T>
TweenRef To(TweenSystem& system, Getter<T> getter, Setter<T> setter, const T& end, float duration) {
  auto core = std::allocate_shared<ValueTweener<T>>(BlockPoolAllocator<ValueTweener<T>>(), std::move(getter),
                                                    std::move(setter), end, duration);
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
