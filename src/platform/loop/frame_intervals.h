#pragma once
// The times between shown frames of a session, kept as a histogram of
// 0.05 ms bins up to 250 ms (longer ones in the last bin), so a run of any
// length costs a fixed 40 KB and no allocation after construction. Gives the
// median, the 95th and 99th percentiles and the share of frames over a budget
// that anyone can compare between runs.

#include <cstdint>
#include <vector>

namespace eng {

class FrameIntervals {
public:
  FrameIntervals();
  void Add(double ms);
  std::int64_t Count() const { return count_; }
  // The interval at quantile q (0..1), to the bin's upper edge; 0 with none.
  double Quantile(double q) const;
  // Of the intervals, the share longer than `ms` (to the bin).
  double ShareOver(double ms) const;

  static constexpr double kBinMs = 0.05;

private:
  std::vector<std::int64_t> bins_;
  std::int64_t count_ = 0;
};

}  // namespace eng
