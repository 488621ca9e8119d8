// Path tweens: straight segments through waypoints at constant speed.

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween_system.h"
#include "platform/core/block_pool.h"

namespace eng::tween {

namespace {

// Constant speed along the start point followed by the waypoints: the
// distance along the line at each point is measured when the tween starts,
// so a fraction of the length finds its segment by binary search. The
// waypoints are the caller's list, moved in; the distances and the tween
// itself come from the block pool.
class PathTweener : public TweenCore {
public:
  PathTweener(Transform& target, std::vector<Vec3> waypoints, float duration, bool local)
      : TweenCore(kDefaultTweenEase),
        target_(&target),
        waypoints_(std::move(waypoints)),
        duration_(duration > 0.0f ? duration : 0.0),
        local_(local) {}

  double LoopDuration() const override { return duration_; }

protected:
  void OnStart() override {
    if (Transform* t = target_.Get()) start_ = local_ ? t->LocalPosition() : t->Position();
    // distances_[i]: the length from the start to point i (0 the start, i > 0 waypoint i - 1).
    distances_.assign(waypoints_.size() + 1, 0.0f);
    for (std::size_t i = 1; i < distances_.size(); ++i)
      distances_[i] = distances_[i - 1] + glm::length(Point(i) - Point(i - 1));
  }
  void Apply(double position, bool /*quiet*/) override {
    Transform* t = target_.Get();
    if (!t) return;
    const float eased = position >= duration_ ? 1.0f : EaseValue(ease_, static_cast<float>(position / duration_));
    const Vec3 p = At(eased);
    if (local_)
      t->SetLocalPosition(p);
    else
      t->SetPosition(p);
  }

private:
  Vec3 Point(std::size_t i) const { return i == 0 ? start_ : waypoints_[i - 1]; }
  std::size_t Count() const { return waypoints_.size() + 1; }

  // fraction of the whole length, clamped to [0, 1]; exactly the last point at 1.
  Vec3 At(float fraction) const {
    if (fraction >= 1.0f || distances_.size() != Count()) return Point(Count() - 1);
    const float total = distances_.back();
    if (total <= 0.0f) return fraction > 0.0f ? Point(Count() - 1) : Point(0);
    const float d = std::max(fraction, 0.0f) * total;
    // First point beyond d; the segment ends there.
    const auto end = static_cast<std::size_t>(std::upper_bound(distances_.begin(), distances_.end(), d) - distances_.begin());
    if (end >= Count()) return Point(Count() - 1);
    const std::size_t begin = end - 1;
    const float span = distances_[end] - distances_[begin];
    const float u = span > 0.0f ? (d - distances_[begin]) / span : 1.0f;
    return Point(begin) + (Point(end) - Point(begin)) * u;
  }

  Ref<Transform> target_;
  std::vector<Vec3> waypoints_;
  std::vector<float, BlockPoolAllocator<float>> distances_;
  Vec3 start_{0.0f};
  double duration_;
  bool local_;
};

TweenRef MakePath(Transform& target, std::vector<Vec3> waypoints, float duration, bool local) {
  auto core = std::allocate_shared<PathTweener>(BlockPoolAllocator<PathTweener>(), target, std::move(waypoints),
                                                duration, local);
  target.GetGameObject().GetScene().GetSystem<TweenSystem>().Add(core);
  TweenRef tween(core);
  tween.SetTarget(target);
  return tween;
}

}  // namespace

TweenRef Path(Transform& target, std::vector<Vec3> waypoints, float duration) {
  return MakePath(target, std::move(waypoints), duration, false);
}

TweenRef LocalPath(Transform& target, std::vector<Vec3> waypoints, float duration) {
  return MakePath(target, std::move(waypoints), duration, true);
}

}  // namespace eng::tween
