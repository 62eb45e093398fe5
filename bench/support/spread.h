#pragma once
// The spread of repeated timings: least, median (the mean of the two middle values of an
// even count) and greatest. Each takes a non-empty list.

#include <algorithm>
#include <vector>

namespace benchsupport {

inline double Min(const std::vector<double>& values) {
  return *std::min_element(values.begin(), values.end());
}

inline double Max(const std::vector<double>& values) {
  return *std::max_element(values.begin(), values.end());
}

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t half = values.size() / 2;
  return values.size() % 2 != 0 ? values[half] : (values[half - 1] + values[half]) / 2;
}

}  // namespace benchsupport
