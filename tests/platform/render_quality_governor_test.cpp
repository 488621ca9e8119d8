// The render quality governor fed synthetic frame times: machines whose
// steps cost known amounts, and the choice it settles on.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/loop/frame_intervals.h"
#include "platform/render/quality_governor.h"
#include "platform/render/render_host.h"

using namespace eng;

namespace {

constexpr double kBudget = 1000.0 / 60.0;
const int kFloor = static_cast<int>(QualityLadder().size()) - 1;

// A machine: what one frame costs at each step of the ladder.
using Costs = std::array<double, 8>;

struct Outcome {
  int finalStep = 0;
  int changes = 0;
  int lateFrames = 0;  // frames drawn at a step that does not fit the budget
};

Outcome Play(QualityGovernor& g, const Costs& cost, int frames) {
  Outcome run;
  for (int i = 0; i < frames; ++i) {
    const double ms = cost[static_cast<std::size_t>(g.Step())];
    if (ms > kBudget) ++run.lateFrames;
    g.AddFrame(ms);
  }
  run.finalStep = g.Step();
  run.changes = static_cast<int>(g.Changes().size());
  return run;
}

}  // namespace

TEST(QualityGovernor, SettlesOnTheBestStepThatFitsAndStaysThere) {
  struct Case {
    const char* machine;
    int start;
    Costs cost;
    int settles;
  };
  const Case kCases[] = {
      {"fast: everything fits with room", 4, {8, 7, 6, 5, 5, 4, 4, 3}, 0},
      {"two slow steps on top, far over", 0, {30, 24, 20, 15, 13, 11, 9, 8}, 3},
      {"only the floor fits", 0, {60, 50, 40, 35, 30, 25, 20, 16}, kFloor},
      {"nothing fits: the floor, no lower", 3, {90, 80, 70, 60, 50, 45, 40, 35}, kFloor},
      {"the top fits without room: held", 0, {14, 12, 10, 9, 8, 7, 6, 5}, 0},
  };
  for (const Case& c : kCases) {
    QualityGovernor g(QualityMode::Auto, c.start);
    const Outcome run = Play(g, c.cost, 60 * 60);
    EXPECT_EQ(run.finalStep, c.settles) << c.machine;
    // Once settled nothing moves: every change came in the first seconds.
    for (const auto& change : g.Changes()) EXPECT_LT(change.frame, 60 * 20) << c.machine;
  }
}

TEST(QualityGovernor, StepsDownAtOnceButUpOnlyAfterSeveralRoomyWindows) {
  QualityGovernorOptions o;
  QualityGovernor g(QualityMode::Auto, 3, o);
  const int judged = o.settleFrames + o.windowFrames;
  for (int i = 0; i < judged - 1; ++i) EXPECT_FALSE(g.AddFrame(30.0));
  EXPECT_TRUE(g.AddFrame(30.0));  // the first full window decides
  EXPECT_EQ(g.Step(), 5) << "far over the budget: two steps";
  // Roomy frames: up one step only after roomWindows windows past the settling.
  int frames = 0;
  while (g.Step() == 5 && frames < 10000) {
    g.AddFrame(4.0);
    ++frames;
  }
  EXPECT_EQ(g.Step(), 4);
  EXPECT_EQ(frames, o.settleFrames + o.roomWindows * o.windowFrames);
  // Just late: one step down.
  for (int i = 0; i < judged; ++i) g.AddFrame(kBudget * o.lateShare + 0.5);
  EXPECT_EQ(g.Step(), 5);
}

TEST(QualityGovernor, FramesJustAfterAChangeAreNotJudged) {
  QualityGovernorOptions o;
  QualityGovernor g(QualityMode::Auto, 0, o);
  for (int i = 0; i < o.settleFrames + o.windowFrames; ++i) g.AddFrame(20.0);
  ASSERT_EQ(g.Step(), 1);
  // The new step's first frames pay set-up (a new target, a shader variant).
  for (int i = 0; i < o.settleFrames; ++i) g.AddFrame(200.0);
  for (int i = 0; i < o.windowFrames; ++i) g.AddFrame(12.0);
  EXPECT_EQ(g.Step(), 1);
  EXPECT_EQ(g.Changes().size(), 1u);
}

TEST(QualityGovernor, AStepUpThatDoesNotFitIsTriedLessAndLessOften) {
  // Step 3 has room, step 2 is late: a governor without back-off would spend
  // a fifth of the time late.
  const Costs cost{40, 30, 19, 9, 8, 7, 6, 5};
  QualityGovernor g(QualityMode::Auto, 3);
  const int frames = 60 * 60 * 5;
  const Outcome run = Play(g, cost, frames);
  EXPECT_EQ(run.finalStep, 3);
  EXPECT_LT(run.lateFrames, frames / 20) << "over 5% of frames late";
  EXPECT_LT(run.changes, 40);
  // The waits between tries grow.
  std::vector<int> ups;
  for (const auto& c : g.Changes())
    if (c.to < c.from) ups.push_back(c.frame);
  ASSERT_GE(ups.size(), 4u);
  EXPECT_GT(ups[3] - ups[2], ups[1] - ups[0]);
  // Each try is taken back after its first few frames, not a whole window.
  const QualityGovernorOptions o;
  const auto& changes = g.Changes();
  for (std::size_t i = 0; i + 1 < changes.size(); ++i)
    if (changes[i].to < changes[i].from) {
      EXPECT_EQ(changes[i + 1].frame - changes[i].frame, o.trialSettle + o.trialFrames) << "try at " << changes[i].frame;
    }
}

TEST(QualityGovernor, AStepUpOnTrialIsJudgedByTheMedianOfItsFirstFrames) {
  // Each case: the frames after a step up from step 4 (the step below costs 4 ms).
  struct Case {
    const char* what;
    std::vector<double> after;  // past the trial's settling frames
    int step;                   // where it stands after them
  };
  const QualityGovernorOptions o;
  const double late = kBudget * o.lateShare + 1.0;
  const Case kCases[] = {
      {"all late: back down", std::vector<double>(static_cast<std::size_t>(o.trialFrames), late), 4},
      {"a few spikes, most fit: kept", {late, 10, 10, 90, 10, 10, late, 10}, 3},
      {"fits: kept", std::vector<double>(static_cast<std::size_t>(o.trialFrames), 10), 3},
  };
  for (const Case& c : kCases) {
    QualityGovernor g(QualityMode::Auto, 4, o);
    int guard = 0;
    while (g.Step() == 4 && ++guard < 10000) g.AddFrame(4.0);
    ASSERT_EQ(g.Step(), 3) << c.what;
    for (int i = 0; i < o.trialSettle; ++i) g.AddFrame(200.0);  // set-up of the new step: not judged
    for (double ms : c.after) g.AddFrame(ms);
    EXPECT_EQ(g.Step(), c.step) << c.what;
  }
}

TEST(QualityGovernor, HighAndLowHoldTheirStepWhateverTheFramesCost) {
  QualityGovernor high(QualityMode::High, 5), low(QualityMode::Low, 0);
  EXPECT_EQ(high.Step(), 0);
  EXPECT_EQ(low.Step(), kFloor);
  Play(high, {90, 90, 90, 90, 90, 90, 90, 90}, 600);
  Play(low, {1, 1, 1, 1, 1, 1, 1, 1}, 600);
  EXPECT_EQ(high.Step(), 0);
  EXPECT_EQ(low.Step(), kFloor);
  EXPECT_TRUE(high.Changes().empty());
  // Back to Auto: governs from where it is.
  low.SetMode(QualityMode::Auto);
  EXPECT_EQ(low.Step(), kFloor);
  Play(low, {5, 5, 5, 5, 5, 5, 5, 5}, 60 * 60);
  EXPECT_EQ(low.Step(), 0);
  low.SetMode(QualityMode::Low);
  EXPECT_EQ(low.Step(), kFloor);
}

TEST(QualityGovernor, TheLadderGoesFromTheBestPictureToAReadableFloor) {
  const auto ladder = QualityLadder();
  EXPECT_EQ(ladder.front(), (RenderQuality{4, true, 1024, 1.0f}));
  EXPECT_GE(ladder.back().renderScale, 0.6f);
  EXPECT_GE(ladder.back().shadowMapSize, 512);
  // Each step gives up something and takes nothing back.
  for (std::size_t i = 1; i < ladder.size(); ++i) {
    const RenderQuality &a = ladder[i - 1], &b = ladder[i];
    EXPECT_LE(b.msaaSamples, a.msaaSamples) << i;
    EXPECT_LE(b.softShadows, a.softShadows) << i;
    EXPECT_LE(b.shadowMapSize, a.shadowMapSize) << i;
    EXPECT_LE(b.renderScale, a.renderScale) << i;
    EXPECT_FALSE(a == b) << i;
  }
}

TEST(QualityGovernor, StartsFromTheUsableProcessorsAndTheRenderer) {
  struct Case {
    int cpus;
    RendererKind kind;
    long long pixels;
    int step;
  };
  const long long small = 540 * 960, phone = 1080 * 1920;
  const Case kCases[] = {
      {1, RendererKind::Gpu, phone, 0},
      {12, RendererKind::Software, small, 0},
      {4, RendererKind::Software, small, 1},
      {3, RendererKind::Software, small, 3},
      {2, RendererKind::Software, small, kFloor},
      {1, RendererKind::Software, small, kFloor},
      {12, RendererKind::Software, phone, 3},
      {2, RendererKind::Software, phone, kFloor},
      {8, RendererKind::Software, phone, kFloor},
      {0, RendererKind::Software, small, kFloor},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(StartingQualityStep(c.cpus, c.kind, c.pixels), c.step) << c.cpus << " cpus, " << c.pixels << " px";
}

TEST(QualityGovernor, ModeNames) {
  for (QualityMode m : {QualityMode::Auto, QualityMode::High, QualityMode::Low})
    EXPECT_EQ(QualityModeNamed(QualityModeName(m)), m);
  for (const char* bad : {"", "Auto", "medium", "low "}) EXPECT_FALSE(QualityModeNamed(bad)) << bad;
}

TEST(RenderHost, ReadsTheCpuQuotaOfCgroupsAndTheRendererKind) {
  struct Quota {
    const char* cpuMax;
    std::optional<int> cpus;
  };
  for (const Quota& q : {Quota{"max 100000\n", std::nullopt}, Quota{"200000 100000\n", 2}, Quota{"150000 100000", 2},
                         Quota{"50000 100000", 1}, Quota{"0 100000", std::nullopt}, Quota{"", std::nullopt},
                         Quota{"garbage", std::nullopt}, Quota{"100000 x", std::nullopt}})
    EXPECT_EQ(CpusFromCpuMax(q.cpuMax), q.cpus) << '"' << q.cpuMax << '"';
  EXPECT_EQ(CpusFromCfsQuota("-1\n", "100000\n"), std::nullopt);
  EXPECT_EQ(CpusFromCfsQuota("300000\n", "100000\n"), 3);
  EXPECT_EQ(CpusFromCfsQuota("", "100000"), std::nullopt);

  EXPECT_EQ(CgroupV2Path("0::/user.slice/session-2.scope\n"), "/user.slice/session-2.scope");
  EXPECT_EQ(CgroupV2Path("12:cpu,cpuacct:/docker/abc\n0::/\n"), "/");
  EXPECT_EQ(CgroupV2Path("12:cpu,cpuacct:/docker/abc\n"), std::nullopt);
  EXPECT_EQ(CgroupV1CpuPath("4:memory:/m\n3:cpuacct,cpu:/docker/abc\n0::/\n"), "/docker/abc");
  EXPECT_EQ(CgroupV1CpuPath("1:cpu:/\n"), "/");
  EXPECT_EQ(CgroupV1CpuPath("2:cpuacct:/a\n3:cpuset:/b\n0::/c\n"), std::nullopt);

  EXPECT_GE(UsableCpuCount(), 1);
  struct Kind {
    const char* name;
    RendererKind kind;
  };
  for (const Kind& k : {Kind{"llvmpipe (LLVM 15.0.6, 256 bits)", RendererKind::Software},
                        Kind{"softpipe", RendererKind::Software},
                        Kind{"Google SwiftShader", RendererKind::Software},
                        Kind{"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)))", RendererKind::Software},
                        Kind{"Mali-G78", RendererKind::Gpu}, Kind{"AMD Radeon RX 6600 (radeonsi)", RendererKind::Gpu},
                        Kind{"", RendererKind::Gpu}})
    EXPECT_EQ(KindOfRenderer(k.name), k.kind) << k.name;
}

TEST(FrameIntervals, PercentilesAndTheShareOverBudget) {
  FrameIntervals none;
  EXPECT_EQ(none.Quantile(0.5), 0.0);
  EXPECT_EQ(none.ShareOver(16.7), 0.0);

  FrameIntervals f;
  for (int i = 0; i < 90; ++i) f.Add(16.0);
  for (int i = 0; i < 8; ++i) f.Add(20.0);
  f.Add(33.0);
  f.Add(1000.0);  // a stall past the histogram: in the last bin
  EXPECT_EQ(f.Count(), 100);
  EXPECT_NEAR(f.Quantile(0.5), 16.0, FrameIntervals::kBinMs + 1e-9);
  EXPECT_NEAR(f.Quantile(0.95), 20.0, FrameIntervals::kBinMs + 1e-9);
  EXPECT_NEAR(f.Quantile(0.99), 33.0, FrameIntervals::kBinMs + 1e-9);
  EXPECT_GE(f.Quantile(1.0), 249.0);
  EXPECT_DOUBLE_EQ(f.ShareOver(16.7), 0.10);
  EXPECT_DOUBLE_EQ(f.ShareOver(16.0), 0.10) << "a frame of exactly the budget is on time";
  EXPECT_DOUBLE_EQ(f.ShareOver(15.9), 1.0);
  f.Add(-3.0);  // a clock that stepped back counts as no time
  EXPECT_EQ(f.Quantile(0.0), FrameIntervals::kBinMs);
}
