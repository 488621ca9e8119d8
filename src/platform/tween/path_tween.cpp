// Path tweens: straight segments through waypoints at constant speed.

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween_system.h"
#include "platform/tween/tweener.h"

namespace eng::tween {

namespace {

// The start point followed by the waypoints, with the distance along the
// line at each point, so a fraction of the length finds its segment by
// binary search.
struct Polyline {
  std::vector<Vec3> points;
  std::vector<float> distances;  // distances[i]: length from points[0] to points[i]

  void Measure() {
    distances.assign(points.size(), 0.0f);
    for (size_t i = 1; i < points.size(); ++i)
      distances[i] = distances[i - 1] + glm::length(points[i] - points[i - 1]);
  }

  // fraction of the whole length, clamped to [0, 1]; exactly the last point at 1.
  Vec3 At(float fraction) const {
    if (fraction >= 1.0f) return points.back();
    const float total = distances.back();
    if (total <= 0.0f) return fraction > 0.0f ? points.back() : points.front();
    const float d = std::max(fraction, 0.0f) * total;
    // First point beyond d; the segment ends there.
    const size_t end = static_cast<size_t>(std::upper_bound(distances.begin(), distances.end(), d) - distances.begin());
    if (end >= points.size()) return points.back();
    const size_t begin = end - 1;
    const float span = distances[end] - distances[begin];
    const float t = span > 0.0f ? (d - distances[begin]) / span : 1.0f;
    return points[begin] + (points[end] - points[begin]) * t;
  }
};

TweenRef MakePath(Transform& target, std::vector<Vec3> waypoints, float duration, bool local) {
  Ref<Transform> ref(&target);
  auto line = std::make_shared<Polyline>();
  line->points.reserve(waypoints.size() + 1);
  line->points.push_back(Vec3(0.0f));  // the start, read when the tween starts
  line->points.insert(line->points.end(), waypoints.begin(), waypoints.end());

  auto start = [ref, line, local] {
    if (Transform* t = ref.Get()) line->points.front() = local ? t->LocalPosition() : t->Position();
    line->Measure();
  };
  auto apply = [ref, line, local](float eased) {
    Transform* t = ref.Get();
    if (!t) return;
    const Vec3 p = line->At(eased);
    if (local)
      t->SetLocalPosition(p);
    else
      t->SetPosition(p);
  };
  auto core = std::make_shared<Tweener>(duration, std::move(start), std::move(apply));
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
