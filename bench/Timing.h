#pragma once
// What the benchmarks measure with: this process's CPU time, and the median
// of a few runs (the middle one, so that one disturbed run does not count).
#include <algorithm>
#include <ctime>
#include <vector>

inline double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

inline double MedianOf(std::vector<double> runs) {
  std::nth_element(runs.begin(), runs.begin() + static_cast<std::ptrdiff_t>(runs.size() / 2), runs.end());
  return runs[runs.size() / 2];
}
