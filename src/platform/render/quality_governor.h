#pragma once
// Render quality that holds the frame budget: a ladder of settings from the
// best picture (four samples per pixel, soft shadows) down to a floor that
// still reads well on a phone-sized screen (hard shadows on a smaller map and
// the 3D view drawn at two thirds of the pixels and scaled up; the HUD is
// always drawn at full size). The governor is fed each shown frame's work
// time (drawing up to the swap, without the wait for the next frame) and
// steps down when frames run late, back up when there is room.
//
// Hysteresis: it judges whole windows of frames by their 90th percentile;
// it steps down at once when a window is late but up only after several
// windows with plenty of room, and a step up that is taken back at once
// (the better step does not fit) doubles the wait before the next try.
// The frames just after a change are not judged: a new target or shader
// variant pays its set-up once. A step up is judged sooner, on a few frames,
// so one that does not fit costs a handful of late frames, not a window.
//
// Pure logic: no clock, no OpenGL. Auto governs; High and Low hold the top
// or the floor.

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/render/render_host.h"

namespace eng {

struct RenderQuality {
  int msaaSamples = 4;
  bool softShadows = true;
  int shadowMapSize = 1024;
  float renderScale = 1.0f;  // of the window's width and height, for the 3D view
  bool operator==(const RenderQuality&) const = default;
};

enum class QualityMode { Auto, High, Low };
// "auto", "high", "low" (the names play, bench-render and the store use).
std::optional<QualityMode> QualityModeNamed(std::string_view name);
const char* QualityModeName(QualityMode mode);

// Best first; the last is the floor.
std::span<const RenderQuality> QualityLadder();

// The step a session starts on before anything is measured: the top on a
// GPU; on a software rasteriser what the usable processors are known to
// hold for `pixels` (width x height) of window.
int StartingQualityStep(int usableCpus, RendererKind kind, long long pixels);

struct QualityGovernorOptions {
  double budgetMs = 1000.0 / 60.0;
  int windowFrames = 30;         // frames judged together
  double lateShare = 0.92;       // a window whose p90 work exceeds this share of the budget is late
  double roomShare = 0.62;       // ... and one under this share has room for a better step
  int roomWindows = 4;           // windows with room before a step up
  int maxRoomWindows = 64;       // the longest wait the back-off grows to
  int settleFrames = 12;         // frames after a change that are not judged
  // A step up is on trial: its first trialFrames frames past trialSettle are
  // judged by their median, and a late one is taken back at once rather
  // than after a whole window of late frames.
  int trialSettle = 3;
  int trialFrames = 8;
};

class QualityGovernor {
public:
  struct Change {
    int frame = 0;     // frames fed before it
    int from = 0, to = 0;
    double p90Ms = 0.0;  // the window that decided it
  };

  QualityGovernor(QualityMode mode, int startStep, const QualityGovernorOptions& options = {});

  // One shown frame's work in milliseconds. True when the step changed.
  bool AddFrame(double workMs);
  // A new choice from the settings: High and Low jump there, Auto governs from where it is.
  void SetMode(QualityMode mode);

  QualityMode Mode() const { return mode_; }
  int Step() const { return step_; }
  const RenderQuality& Quality() const { return QualityLadder()[static_cast<std::size_t>(step_)]; }
  const std::vector<Change>& Changes() const { return changes_; }

private:
  void Move(int to, double p90);
  // The window's work at `tenths` of the way up its sorted frames (5: the
  // median, 9: the 90th percentile).
  double WindowAt(std::size_t tenths);

  QualityMode mode_;
  QualityGovernorOptions options_;
  int step_;
  int frame_ = 0;
  int settle_ = 0;
  int roomStreak_ = 0;
  int roomNeeded_;
  int lastUpFrame_ = -1;  // when the last step up was taken
  bool onTrial_ = false;  // the step was just taken up and is judged on its first frames
  std::vector<double> window_;
  std::vector<double> sorted_;
  std::vector<Change> changes_;
};

}  // namespace eng
