/*
 * Builds tweens that drive one property of a transform. The public functions choose a getter and a
 * setter and end up in Of, which creates a TransformTweener, adds it to the tween system and links
 * it to the target. The TweenCore timeline then calls OnStart once to read the start value, and
 * Apply to write a mix of start and end. Euler and single-number overloads convert their end value
 * and call the matching overload.
 */
#include "platform/tween/transform_tweens.h"

#include <functional>
#include <memory>

#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/core/block_pool.h"
#include "platform/tween/tween_system.h"
#include "platform/tween/value_mix.h"
#include "platform/tween/value_tweens.h"

namespace eng::tween {

namespace {

// Uses the scene the transform belongs to, which need not be the active one that NewSequence()
// picks.
TweenSystem& SystemOf(Transform& t) { return t.GetGameObject().GetScene().GetSystem<TweenSystem>(); }

// A value of the transform, read when the tween starts and shown every
// frame, through a getter and a setter small enough to sit in their
// std::function without a heap block; the tween itself comes from the block
// pool. It holds a handle, so a transform destroyed mid-frame is skipped.
template <class T>
class TransformTweener : public TweenCore {
public:
  using Get = std::function<T(Transform&)>;
  using Set = std::function<void(Transform&, const T&)>;
  // A zero or negative duration is stored as 0, and such a tween shows its end value on the first
  // Apply.
  TransformTweener(Transform& target, Get get, Set set, const T& end, float duration)
      : TweenCore(kDefaultTweenEase),
        target_(&target),
        get_(std::move(get)),
        set_(std::move(set)),
        end_(end),
        duration_(duration > 0.0f ? duration : 0.0) {}

  double LoopDuration() const override { return duration_; }

protected:
  void OnStart() override {
    if (Transform* t = target_.Get()) start_ = get_(*t);
  }
  // With a duration of 2, position 0.5 gives the ease 0.25. A zero duration takes the first branch
  // even at position 0, so nothing is divided by zero.
  void Apply(double position, bool /*quiet*/) override {
    Transform* t = target_.Get();
    if (!t) return;
    // The end is exactly 1 so that the end value lands exactly.
    const float eased = position >= duration_ ? 1.0f : EaseValue(ease_, static_cast<float>(position / duration_));
    set_(*t, MixValues(start_, end_, eased));
  }

private:
  Ref<Transform> target_;
  Get get_;
  Set set_;
  // Read once and kept across loops, so each loop leaves from the same value although the previous
  // one moved the transform.
  T start_{};
  T end_;
  double duration_;
};

// T is named by the caller because it cannot be deduced from the lambdas alone; it must match what
// the getter returns and the setter takes.
template <class T, class Get, class Set>
TweenRef Of(Transform& target, Get get, Set set, const T& end, float duration) {
  // allocate_shared puts the tweener and its reference count into a single block from the pool.
  auto core = std::allocate_shared<TransformTweener<T>>(BlockPoolAllocator<TransformTweener<T>>(), target,
                                                        std::move(get), std::move(set), end, duration);
  SystemOf(target).Add(core);
  TweenRef tween(core);
  // This link is what TargetAlive tests to end the tween; the handle inside the tweener only
  // guards single reads and writes.
  tween.SetTarget(target);
  return tween;
}

// The setter reads the whole vector afresh before changing one coordinate. At (1, 5, 9), writing 2
// on axis 0 gives (2, 5, 9); if something else has raised y to 6 by then, the result is (2, 6, 9).
// This lets MoveX and MoveY run together on one target.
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

// Writes all three coordinates at each step, so it overrides whatever another mover did to any of
// them. Use the single-axis tweens to share a position.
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

// Indices 0, 1 and 2 select x, y and z; the flag selects local instead of world position.
TweenRef MoveX(Transform& target, float end, float duration) { return Axis(target, 0, false, end, duration); }
TweenRef MoveY(Transform& target, float end, float duration) { return Axis(target, 1, false, end, duration); }
TweenRef MoveZ(Transform& target, float end, float duration) { return Axis(target, 2, false, end, duration); }
TweenRef LocalMoveX(Transform& target, float end, float duration) { return Axis(target, 0, true, end, duration); }
TweenRef LocalMoveY(Transform& target, float end, float duration) { return Axis(target, 1, true, end, duration); }
TweenRef LocalMoveZ(Transform& target, float end, float duration) { return Axis(target, 2, true, end, duration); }

// Only the final orientation survives the conversion, not the number of turns: from 0, an end of
// 270 degrees about one axis turns 90 the other way, and 360 does not turn at all.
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

// All three axes get the same end but keep their own starts: a scale of (1, 2, 4) tweened to 2
// ends at (2, 2, 2).
TweenRef LocalScale(Transform& target, float end, float duration) { return LocalScale(target, Vec3(end), duration); }

}  // namespace eng::tween
