#pragma once
// The render quality of a played window: the starting step chosen from the
// usable processors and the OpenGL renderer, the governor that holds the
// frame budget from then on, the 3D view drawn into its target (multisampled,
// scaled) and the HUD at full size over it, and the shown frames' intervals
// for the run's report.
//
// Each shown frame: BeginFrame, Draw, the swap, AfterSwap.

#include <chrono>
#include <optional>

#include "app/option_parser.h"
#include "app/run_report.h"
#include "platform/core/scene.h"
#include "platform/loop/frame_intervals.h"
#include "platform/render/quality_governor.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/view_target.h"

namespace app {

struct PlayQualityOptions {
  std::optional<eng::QualityMode> mode;  // --quality; else the player's stored choice
  std::optional<int> msaa;               // --msaa: these samples at every step
  bool hardShadows = false;              // --hard-shadows: at every step
};

// --quality, --msaa and --hard-shadows of `command`; an unknown quality name is a usage error.
PlayQualityOptions ParsePlayQuality(OptionParser& opts);
// The same name read by bench-render: nullopt when --quality is not given.
std::optional<eng::QualityMode> ParseQualityMode(OptionParser& opts);

class PlayQuality {
public:
  // Before the window opens and before other threads start: a software
  // rasteriser sizes its thread pool to the usable processors.
  static void BeforeWindow();

  // Needs the window's OpenGL context.
  PlayQuality(eng::Scene& scene, const PlayQualityOptions& options, int width, int height);

  void BeginFrame();
  // The frame's picture into the window. The first frame goes straight into
  // the window at full size: multisampling's drawing code is built on the
  // second, which the first picture does not wait for.
  void Draw(eng::SceneRenderer& renderer, int width, int height, bool first);
  // waitedSeconds: the pacing wait before the swap, which is not the frame's work.
  // On a software rasteriser Draw finishes the drawing, so the work measured
  // is all the drawing's, the rasteriser's threads included.
  void AfterSwap(double waitedSeconds);

  // Into the run's report: "quality" (the settings at the start and now, and
  // each step taken) and "frames_shown" (the intervals between swaps).
  void AddTo(RunReport& report) const;
  eng::RenderQuality Current() const;

private:
  using Clock = std::chrono::steady_clock;
  eng::Scene& scene_;
  PlayQualityOptions options_;
  eng::QualityGovernor governor_;
  eng::RenderQuality startQuality_;
  int usableCpus_;
  bool software_;
  bool finishFrames_;  // the frame's drawing finished before the pacing wait (software rasteriser)
  eng::ViewTarget view_;
  eng::FrameIntervals intervals_;
  Clock::time_point frameStart_{};
  std::optional<Clock::time_point> lastSwap_;
  int appliedShadowMap_ = 0;
  eng::QualityMode seenChoice_ = eng::QualityMode::Auto;  // the panel's choice last applied
};

}  // namespace app
