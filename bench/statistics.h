// The figures the benchmarks print: medians, quantiles and the worst of a set of samples, and
// a ratio both as the ratio of the medians and as the median of each round's own ratio.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace bench {

// The sample at fraction `q` (0 the least, 1 the worst) of the sorted samples; -1 when there
// are none.
inline double Quantile(std::vector<double> values, double q) {
  if (values.empty()) return -1;
  std::sort(values.begin(), values.end());
  const auto at = static_cast<std::size_t>(std::ceil(q * static_cast<double>(values.size() - 1)));
  return values[std::min(at, values.size() - 1)];
}

inline double Median(const std::vector<double>& values) { return Quantile(values, 0.5); }
inline double Worst(const std::vector<double>& values) { return Quantile(values, 1.0); }

struct Ratios {
  double ofMedians = 0, medianOfRounds = 0;
  bool Meet(double target) const { return ofMedians <= target && medianOfRounds <= target; }
};

// `measured` and `floor` hold one sample per round, in the same order.
inline Ratios Compare(const std::vector<double>& measured, const std::vector<double>& floor) {
  std::vector<double> byRound;
  for (std::size_t round = 0; round < measured.size() && round < floor.size(); ++round) {
    byRound.push_back(measured[round] / floor[round]);
  }
  return {Median(measured) / Median(floor), Median(byRound)};
}

}  // namespace bench
