#include "platform/render/quality_governor.h"

#include <algorithm>
#include <array>

namespace eng {

namespace {

// Each step drops what costs the software rasteriser most for the least
// change in the picture: samples first, then the soft shadow edge, the
// shadow map's size, then pixels.
constexpr std::array kLadder{
    RenderQuality{4, true, 1024, 1.0f},   //
    RenderQuality{2, true, 1024, 1.0f},   //
    RenderQuality{0, true, 1024, 1.0f},   //
    RenderQuality{0, false, 1024, 1.0f},  //
    RenderQuality{0, false, 512, 1.0f},   //
    RenderQuality{0, false, 512, 0.85f},  //
    RenderQuality{0, false, 512, 0.75f},  //
    RenderQuality{0, false, 512, 0.67f},  // the floor: text is never scaled, edges stay readable
};

constexpr int kFloor = static_cast<int>(kLadder.size()) - 1;

}  // namespace

std::optional<QualityMode> QualityModeNamed(std::string_view name) {
  if (name == "auto") return QualityMode::Auto;
  if (name == "high") return QualityMode::High;
  if (name == "low") return QualityMode::Low;
  return std::nullopt;
}

const char* QualityModeName(QualityMode mode) {
  switch (mode) {
    case QualityMode::High: return "high";
    case QualityMode::Low: return "low";
    default: return "auto";
  }
}

std::span<const RenderQuality> QualityLadder() { return kLadder; }

int StartingQualityStep(int usableCpus, RendererKind kind, long long pixels) {
  if (kind == RendererKind::Gpu) return 0;
  // Per 540 x 960 window on Mesa's rasteriser: four or more processors hold
  // the top or nearly; two, with the X server on the same processors, hold
  // the floor with a few late frames and are late at full size now and then
  // (measured paired), so they start there. More pixels need proportionally
  // more processors.
  const double windows = std::max(1.0, static_cast<double>(pixels) / (540.0 * 960.0));
  const double cpus = static_cast<double>(std::max(1, usableCpus)) / windows;
  if (cpus >= 6.0) return 0;
  if (cpus >= 4.0) return 1;
  if (cpus >= 3.0) return 3;
  return kFloor;
}

QualityGovernor::QualityGovernor(QualityMode mode, int startStep, const QualityGovernorOptions& options)
    : mode_(mode), options_(options), step_(std::clamp(startStep, 0, kFloor)), roomNeeded_(options.roomWindows) {
  if (mode_ == QualityMode::High) step_ = 0;
  if (mode_ == QualityMode::Low) step_ = kFloor;
  window_.reserve(static_cast<std::size_t>(options_.windowFrames));
  sorted_.reserve(static_cast<std::size_t>(options_.windowFrames));
  changes_.reserve(64);
  settle_ = options_.settleFrames;
}

void QualityGovernor::SetMode(QualityMode mode) {
  if (mode == mode_) return;
  mode_ = mode;
  if (mode == QualityMode::High) Move(0, 0.0);
  if (mode == QualityMode::Low) Move(kFloor, 0.0);
  onTrial_ = false;
  roomNeeded_ = options_.roomWindows;
}

double QualityGovernor::WindowAt(std::size_t tenths) {
  sorted_.assign(window_.begin(), window_.end());
  const std::size_t at = std::min(sorted_.size() - 1, sorted_.size() * tenths / 10);
  std::nth_element(sorted_.begin(), sorted_.begin() + static_cast<std::ptrdiff_t>(at), sorted_.end());
  return sorted_[at];
}

void QualityGovernor::Move(int to, double p90) {
  to = std::clamp(to, 0, kFloor);
  window_.clear();
  roomStreak_ = 0;
  onTrial_ = to < step_;
  settle_ = onTrial_ ? options_.trialSettle : options_.settleFrames;
  if (to == step_) return;
  if (changes_.size() < changes_.capacity()) changes_.push_back(Change{frame_, step_, to, p90});
  step_ = to;
}

bool QualityGovernor::AddFrame(double workMs) {
  ++frame_;
  if (mode_ != QualityMode::Auto) return false;
  if (settle_ > 0) {
    --settle_;
    return false;
  }
  window_.push_back(workMs);
  const int before = step_;
  if (onTrial_ && static_cast<int>(window_.size()) == options_.trialFrames) {
    onTrial_ = false;
    const double median = WindowAt(5);
    if (median > options_.budgetMs * options_.lateShare) {
      roomNeeded_ = std::min(options_.maxRoomWindows, roomNeeded_ * 2);
      lastUpFrame_ = -1;
      Move(step_ + 1, median);
      return true;
    }
  }
  if (static_cast<int>(window_.size()) < options_.windowFrames) return false;
  const double p90 = WindowAt(9);
  window_.clear();
  if (p90 > options_.budgetMs * options_.lateShare) {
    // A step up that does not fit is taken back at once: wait twice as long before the next try.
    if (lastUpFrame_ >= 0 && frame_ - lastUpFrame_ <= 2 * options_.windowFrames + options_.settleFrames)
      roomNeeded_ = std::min(options_.maxRoomWindows, roomNeeded_ * 2);
    lastUpFrame_ = -1;
    // Far over: two steps at once, so a slow machine is not late for seconds.
    Move(step_ + (p90 > options_.budgetMs * 1.5 ? 2 : 1), p90);
  } else if (p90 < options_.budgetMs * options_.roomShare && step_ > 0) {
    if (++roomStreak_ >= roomNeeded_) {
      Move(step_ - 1, p90);
      lastUpFrame_ = frame_;
    }
  } else {
    roomStreak_ = 0;
  }
  return step_ != before;
}

}  // namespace eng
