#include "platform/loop/frame_intervals.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
constexpr std::size_t kBins = 5000;  // 250 ms
}

FrameIntervals::FrameIntervals() : bins_(kBins, 0) {}

void FrameIntervals::Add(double ms) {
  // Bin i holds (i, i + 1] x 0.05 ms: an interval of exactly a bin edge is
  // in the bin below it, so one of exactly the budget counts as on time.
  const double bin = std::ceil(std::max(0.0, ms) / kBinMs - 1e-9) - 1.0;
  bins_[static_cast<std::size_t>(std::clamp(bin, 0.0, static_cast<double>(kBins - 1)))] += 1;
  ++count_;
}

double FrameIntervals::Quantile(double q) const {
  if (count_ == 0) return 0.0;
  // The smallest interval with at least q of all at or under it.
  const auto rank = static_cast<std::int64_t>(std::ceil(std::clamp(q, 0.0, 1.0) * static_cast<double>(count_)));
  std::int64_t seen = 0;
  for (std::size_t i = 0; i < kBins; ++i) {
    seen += bins_[i];
    if (seen >= std::max<std::int64_t>(rank, 1)) return static_cast<double>(i + 1) * kBinMs;
  }
  return static_cast<double>(kBins) * kBinMs;
}

double FrameIntervals::ShareOver(double ms) const {
  if (count_ == 0) return 0.0;
  // The bins from the one whose lower edge is `ms` (to the bin) up.
  const auto first = static_cast<std::size_t>(std::max(0.0, std::ceil(ms / kBinMs - 1e-9)));
  std::int64_t over = 0;
  for (std::size_t i = std::min(first, kBins); i < kBins; ++i) over += bins_[i];
  return static_cast<double>(over) / static_cast<double>(count_);
}

}  // namespace eng
