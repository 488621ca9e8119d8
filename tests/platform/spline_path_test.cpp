/*
 * Checks reads by distance on a spline against known geometry, against a path built in one go, and
 * against the same reads made without a cursor. PathOf builds the path under test and Wander
 * supplies repeatable, irregular points for it. Some tests edit a path between reads, carrying one
 * cursor across the edits, so a table or hint left over from before an edit would show up as a
 * wrong position. The last tests cover distances past the ends, too few points, equal neighbours
 * and bad indices.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <vector>

#include "expect_vec.h"
#include "platform/spline/spline_path.h"

using namespace eng;

namespace {

SplinePath PathOf(std::vector<Vec3> points) {
  SplinePath p;
  p.SetPoints(std::move(points));
  return p;
}

// A track that wanders like a laid one: uneven spacing, turns both ways, hills.
std::vector<Vec3> Wander(int count) {
  std::vector<Vec3> out;
  Vec3 p(0.0f);
  float heading = 0.0f;
  for (int i = 0; i < count; ++i) {
    out.push_back(p);
    // Each point depends only on its index, so runs repeat exactly and a smaller count gives the
    // first points of a larger one.
    heading += 0.4f * std::sin(i * 0.7f);
    // The horizontal step stays between 0.5 and 1.5, so neighbours never coincide.
    const float step = 1.0f + 0.5f * std::sin(i * 1.3f);
    p += Vec3(std::sin(heading) * step, 0.2f * std::sin(i * 0.5f), std::cos(heading) * step);
  }
  return out;
}

float DistanceToSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
  const Vec3 ab = b - a;
  // The clamp measures to the nearer end when p lies beyond the segment: with a at z = 0, b at z =
  // 10 and p at z = 12, t goes from 1.2 to 1 and the distance is 2. The ends must differ, or this
  // is 0 / 0.
  const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
  return glm::length(p - (a + t * ab));
}

}  // namespace

TEST(SplinePath, PassesThroughEveryControlPoint) {
  const std::vector<Vec3> points = Wander(12);
  const SplinePath path = PathOf(points);
  for (int i = 0; i < path.PointCount(); ++i) {
    SCOPED_TRACE(i);
    ExpectVec(path.PositionAtDistance(path.DistanceAtPoint(i)), points[static_cast<size_t>(i)]);
  }
  EXPECT_FLOAT_EQ(path.DistanceAtPoint(0), 0.0f);
  EXPECT_FLOAT_EQ(path.DistanceAtPoint(11), path.Length());
}

TEST(SplinePath, CollinearPointsGiveTheExactStraightLine) {
  struct Case {
    const char* name;
    std::vector<Vec3> points;
  } cases[] = {
      {"two points", {{1, 2, 3}, {4, 6, 3}}},
      {"uneven collinear", {{0, 0, 0}, {0, 0, 1}, {0, 0, 5}, {0, 0, 5.5f}, {0, 0, 12}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SplinePath path = PathOf(c.points);
    const Vec3 a = c.points.front(), b = c.points.back();
    // In the first case b - a is (3, 4, 0), so the length is 5, dir is (0.6, 0.8, 0) and f = 0.5
    // expects (2.5, 4, 3).
    const float length = glm::length(b - a);
    EXPECT_NEAR(path.Length(), length, 1e-4f);
    const Vec3 dir = glm::normalize(b - a);
    for (float f : {0.0f, 0.1f, 0.37f, 0.5f, 0.93f, 1.0f}) {
      const SplineSample s = path.SampleAtDistance(f * length);
      ExpectVec(s.position, a + f * length * dir, 2e-4f);
      ExpectVec(s.tangent, dir);
    }
  }
}

TEST(SplinePath, NoOvershootAtSharpTurns) {
  // Uniform Catmull-Rom swings wide, and loops where a short step meets long
  // ones at a sharp corner. Each piece of the centripetal curve must stay near
  // the chord between its two control points.
  struct Case {
    const char* name;
    std::vector<Vec3> points;
  } cases[] = {
      {"right angle", {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}, {10, 0, 20}, {20, 0, 20}}},
      {"right angle, short step", {{0, 0, 0}, {0, 0, 10}, {0, 0, 10.5f}, {10, 0, 10.5f}, {10, 0, 20}}},
      {"hairpin", {{0, 0, 0}, {0, 0, 10}, {0.5f, 0, 0}, {1, 0, -10}}},
      {"hairpin, short step", {{0, 0, 0}, {0, 0, 10}, {0.3f, 0, 10.2f}, {1, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SplinePath path = PathOf(c.points);
    float worst = 0.0f;
    for (int i = 0; i + 1 < path.PointCount(); ++i) {
      const Vec3 a = path.GetPoint(i), b = path.GetPoint(i + 1);
      // These two distances bracket one piece of the curve, so each sample is compared with its
      // own chord and not with a neighbour's.
      const float from = path.DistanceAtPoint(i), to = path.DistanceAtPoint(i + 1);
      for (int k = 0; k <= 100; ++k) {
        const Vec3 p = path.PositionAtDistance(from + (to - from) * k / 100.0f);
        // Dividing by the chord makes the limit relative: 0.3 allows 3 units beside a chord of 10
        // but only 0.15 beside one of 0.5, where a loop would otherwise pass unnoticed.
        worst = std::max(worst, DistanceToSegment(p, a, b) / glm::length(b - a));
      }
    }
    EXPECT_LT(worst, 0.3f);
  }
}

TEST(SplinePath, DistanceIsArcLength) {
  // Points on a quarter circle of radius 10: the length is the arc's, and
  // equal steps of distance are equal steps along the curve.
  std::vector<Vec3> points;
  for (int deg = 0; deg <= 90; deg += 10)
    points.push_back(10.0f * Vec3(std::sin(deg * kDeg2Rad), 0.0f, std::cos(deg * kDeg2Rad)));
  const SplinePath path = PathOf(points);
  // A quarter of 2 * pi * 10, about 15.708, which the ten points must match to within about 0.03.
  const float arc = 10.0f * kPi / 2.0f;
  EXPECT_NEAR(path.Length(), arc, arc * 2e-3f);

  const int steps = 100;
  const float step = path.Length() / steps;
  for (int k = 0; k < steps; ++k) {
    // The straight chord can stand in for the arc here: at steps of about 0.157 on a radius of 10
    // they differ by roughly one part in 100,000, far below the 2% allowed.
    const float chord = glm::length(path.PositionAtDistance((k + 1) * step) - path.PositionAtDistance(k * step));
    EXPECT_NEAR(chord, step, step * 0.02f) << "step " << k;
  }
}

TEST(SplinePath, IncrementalEditsMatchAFreshBuild) {
  // Each script edits a path while reading it between edits (so the tables are
  // rebuilt piecemeal); the result must match a path built at once.
  using Edit = std::function<void(SplinePath&)>;
  struct Case {
    const char* name;
    // Run in order after the path has been built; an empty list means the appends themselves are
    // the test.
    std::vector<Edit> edits;
  } cases[] = {
      {"append one by one", {}},
      {"delete last", {[](SplinePath& p) { p.DeletePoint(p.PointCount() - 1); }}},
      {"delete in the middle", {[](SplinePath& p) { p.DeletePoint(7); }}},
      {"delete first", {[](SplinePath& p) { p.DeletePoint(0); }}},
      {"delete from index 2 one by one",
       {[](SplinePath& p) {
         while (p.PointCount() >= 3) {
           p.DeletePoint(2);
           // Called only for the read, so that each deletion is followed by a rebuild instead of
           // all being handled together at the end.
           p.Length();
         }
       }}},
      {"truncate then grow again",
       {[](SplinePath& p) { p.DeletePointsFrom(5); },
        [](SplinePath& p) {
          // Wander starts at the origin, so the new points begin at (0, 0, 30), well away from the
          // five that were kept.
          for (const Vec3& v : Wander(8)) p.AppendPoint(v + Vec3(0, 0, 30));
        }}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SplinePath path;
    SplineCursor cursor;
    for (const Vec3& v : Wander(20)) {
      path.AppendPoint(v);
      // Reading after each append brings the tables up to date while the path is still growing,
      // and leaves the cursor with a hint from a shorter path.
      path.PositionAtDistance(path.Length() * 0.9f, &cursor);
    }
    for (const Edit& e : c.edits) {
      e(path);
      path.PositionAtDistance(path.Length() * 0.5f, &cursor);
    }

    // Built from the edited path's own points, so a mismatch can only come from what is derived
    // from them.
    const SplinePath fresh = PathOf(path.Points());
    ASSERT_NEAR(path.Length(), fresh.Length(), 1e-4f);
    for (int k = 0; k <= 50; ++k) {
      const float d = path.Length() * k / 50.0f;
      ExpectVec(path.PositionAtDistance(d, &cursor), fresh.PositionAtDistance(d));
    }
  }
}

TEST(SplinePath, CursorReadsMatchPlainReads) {
  const SplinePath path = PathOf(Wander(40));
  const float length = path.Length();
  // Forward in small steps, a jump back, a jump far ahead, beyond both ends.
  std::vector<float> distances;
  // Control points are at least 0.5 apart, so steps of 0.13 give several reads within one piece
  // before crossing into the next.
  for (float d = 0.0f; d < length * 0.5f; d += 0.13f) distances.push_back(d);
  for (float d : {1.0f, length * 0.9f, length * 0.2f, -5.0f, length + 5.0f, length}) distances.push_back(d);

  SplineCursor cursor;
  for (float d : distances) {
    const SplineSample a = path.SampleAtDistance(d, &cursor);
    const SplineSample b = path.SampleAtDistance(d);
    ExpectVec(a.position, b.position, 1e-6f);
    ExpectVec(a.tangent, b.tangent, 1e-6f);
  }
  SplineCursor wild{12345};  // a stale hint from a longer track
  ExpectVec(path.PositionAtDistance(3.0f, &wild), path.PositionAtDistance(3.0f), 1e-6f);
}

TEST(SplinePath, DistancesClampToTheEnds) {
  const std::vector<Vec3> points = Wander(6);
  const SplinePath path = PathOf(points);
  ExpectVec(path.PositionAtDistance(-3.0f), points.front());
  ExpectVec(path.PositionAtDistance(path.Length() + 3.0f), points.back());
}

TEST(SplinePath, FewerThanTwoPointsHaveNoLengthOrDirection) {
  SplinePath path;
  EXPECT_EQ(path.Length(), 0.0f);
  ExpectVec(path.PositionAtDistance(1.0f), Vec3(0.0f));
  path.AppendPoint({1, 2, 3});
  EXPECT_EQ(path.Length(), 0.0f);
  ExpectVec(path.PositionAtDistance(1.0f), {1, 2, 3});
  // Without a direction the tangent is the zero vector, so callers cannot count on unit length
  // here.
  ExpectVec(path.TangentAtDistance(1.0f), Vec3(0.0f));
}

TEST(SplinePath, CoincidentPointsStayFinite) {
  // A character that stops can leave two equal samples in a row.
  const SplinePath path = PathOf({{0, 0, 0}, {0, 0, 2}, {0, 0, 2}, {2, 0, 4}, {2, 0, 4}});
  EXPECT_TRUE(std::isfinite(path.Length()));
  for (int k = 0; k <= 40; ++k) {
    const SplineSample s = path.SampleAtDistance(path.Length() * k / 40.0f);
    ASSERT_TRUE(std::isfinite(s.position.x) && std::isfinite(s.position.z)) << k;
    // The tangent must stay a unit vector even where neighbours coincide, including the equal pair
    // at the very end, which k = 40 reaches.
    EXPECT_NEAR(glm::length(s.tangent), 1.0f, 1e-4f) << k;
  }
}

TEST(SplinePath, BadIndexNamesTheIndex) {
  SplinePath path = PathOf({{0, 0, 0}, {0, 0, 1}});
  EXPECT_THROW(path.GetPoint(2), std::out_of_range);
  EXPECT_THROW(path.DeletePoint(-1), std::out_of_range);
  // EXPECT_THROW does not hand over the exception, so the message has to be read in a catch block.
  try {
    path.DeletePoint(5);
    FAIL();
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("index 5"), std::string::npos) << e.what();
  }
}
