// Laying track while the train runs: append one control point, then move a
// train of four followers on and read where each one is. The incremental
// spline (SplinePath) against a naive one that rebuilds every segment and
// its arc lengths on each append, at a short and a long track.
//
// Each run starts from a pre-filled track of the given size and grows it by
// at most kRound points before cutting it back (outside the timing), so the
// size stays what the label says.

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

#include "platform/core/scene.h"
#include "platform/spline/spline_follower.h"
#include "platform/spline/spline_path.h"
#include "platform/spline/track_spline.h"

using namespace eng;

namespace {

constexpr int kRound = 64;
constexpr int kFollowers = 4;
constexpr float kSpacing = 1.0f;  // rail spacing; the train keeps pace with the laying

// A laid track: about kSpacing apart, turning gently both ways over hills.
std::vector<Vec3> LaidTrack(int count) {
  std::vector<Vec3> out;
  out.reserve(static_cast<size_t>(count));
  Vec3 p(0.0f);
  float heading = 0.0f;
  for (int i = 0; i < count; ++i) {
    out.push_back(p);
    heading += 0.05f * std::sin(i * 0.01f);
    p += kSpacing * Vec3(std::sin(heading), 0.02f * std::sin(i * 0.1f), std::cos(heading));
  }
  return out;
}

struct Follower {
  float distance = 0.0f;
  SplineCursor cursor;
};

// Appends touch only the last segments; each follower keeps its cursor.
class IncrementalTrack {
public:
  void Fill(const std::vector<Vec3>& points, int count) {
    path_.SetPoints(std::vector<Vec3>(points.begin(), points.begin() + count));
    path_.Length();
  }
  void Append(const Vec3& p) { path_.AppendPoint(p); }
  void TrimTo(int count) { path_.DeletePointsFrom(count); }
  float Length() const { return path_.Length(); }
  SplineSample Sample(Follower& f) const { return path_.SampleAtDistance(f.distance, &f.cursor); }

private:
  SplinePath path_;
};

// Rebuilds every segment and the whole arc-length table on each append, and
// searches from scratch on each read.
class NaiveTrack {
public:
  void Fill(const std::vector<Vec3>& points, int count) {
    points_.assign(points.begin(), points.begin() + count);
    Rebuild();
  }
  void Append(const Vec3& p) {
    points_.push_back(p);
    Rebuild();
  }
  void TrimTo(int count) {
    points_.resize(static_cast<size_t>(count));
    Rebuild();
  }
  float Length() const { return path_.Length(); }
  SplineSample Sample(Follower& f) const { return path_.SampleAtDistance(f.distance); }

private:
  void Rebuild() {
    path_.SetPoints(points_);
    path_.Length();  // the path is lazy: build it now, as a naive spline would
  }
  std::vector<Vec3> points_;
  SplinePath path_;
};

template <class Track>
void AppendAndFollow(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const std::vector<Vec3> points = LaidTrack(size + kRound);
  Track track;
  std::array<Follower, kFollowers> train;
  track.Fill(points, size);
  auto reset = [&] {
    track.TrimTo(size);
    // Locomotive a few rails behind the end of the track, carriages behind it.
    for (int i = 0; i < kFollowers; ++i) train[static_cast<size_t>(i)] = Follower{track.Length() - 3.0f - 1.5f * i, {}};
  };
  reset();
  int appended = 0;
  for (auto _ : state) {
    if (appended == kRound) {
      state.PauseTiming();
      reset();
      appended = 0;
      state.ResumeTiming();
    }
    track.Append(points[static_cast<size_t>(size + appended++)]);
    const float length = track.Length();
    for (Follower& f : train) {
      f.distance = std::fmin(f.distance + kSpacing, length);
      benchmark::DoNotOptimize(track.Sample(f));
    }
  }
  state.SetItemsProcessed(state.iterations());
}

// The same work through the components and a scene frame: a rail appended,
// then one frame in which four playing followers move and place their objects.
void ComponentsAppendAndFrame(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const std::vector<Vec3> points = LaidTrack(size + kRound);
  Scene scene;
  auto* spline = scene.CreateGameObject("Track").AddComponent<TrackSpline>();
  std::vector<SplineFollower*> train;
  for (int i = 0; i < kFollowers; ++i) {
    auto* f = scene.CreateGameObject("Car").AddComponent<SplineFollower>();
    f->SetSpline(spline);
    f->SetSpeed(kSpacing / 0.02f);
    f->Play();
    train.push_back(f);
  }
  spline->SetPoints(std::vector<Vec3>(points.begin(), points.begin() + size));
  auto reset = [&] {
    spline->DeletePointsFrom(size);
    for (int i = 0; i < kFollowers; ++i) train[static_cast<size_t>(i)]->SetPosition(spline->Length() - 3.0f - 1.5f * i);
  };
  reset();
  int appended = 0;
  for (auto _ : state) {
    if (appended == kRound) {
      state.PauseTiming();
      reset();
      appended = 0;
      state.ResumeTiming();
    }
    spline->AppendPoint(points[static_cast<size_t>(size + appended++)]);
    scene.Frame(0.02f);
  }
  state.SetItemsProcessed(state.iterations());
}

// The level reset on a long track: deleting point 2 until two are left,
// against cutting the tail in one call.
void ResetByDeletingPoint2(benchmark::State& state) {
  const std::vector<Vec3> points = LaidTrack(static_cast<int>(state.range(0)));
  SplinePath path;
  for (auto _ : state) {
    state.PauseTiming();
    path.SetPoints(points);
    path.Length();
    state.ResumeTiming();
    while (path.PointCount() >= 3) path.DeletePoint(2);
    benchmark::DoNotOptimize(path.Length());
  }
}

void ResetByDeletingFrom2(benchmark::State& state) {
  const std::vector<Vec3> points = LaidTrack(static_cast<int>(state.range(0)));
  SplinePath path;
  for (auto _ : state) {
    state.PauseTiming();
    path.SetPoints(points);
    path.Length();
    state.ResumeTiming();
    path.DeletePointsFrom(2);
    benchmark::DoNotOptimize(path.Length());
  }
}

}  // namespace

BENCHMARK(AppendAndFollow<IncrementalTrack>)->Name("AppendAndFollow/Incremental")->Arg(100)->Arg(20000);
BENCHMARK(AppendAndFollow<NaiveTrack>)->Name("AppendAndFollow/Naive")->Arg(100)->Arg(20000);
BENCHMARK(ComponentsAppendAndFrame)->Arg(100)->Arg(20000);
// Fixed iteration counts: refilling the track (untimed) costs far more than cutting it.
BENCHMARK(ResetByDeletingPoint2)->Arg(20000)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(ResetByDeletingFrom2)->Arg(20000)->Iterations(200)->Unit(benchmark::kMicrosecond);
