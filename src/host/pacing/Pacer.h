#pragma once
// Keeps the emulated clock in step with the wall clock: after each advance
// the host waits until the wall clock reaches the emulated time, sleeping to
// just before an absolute deadline and spinning the rest. A host that falls
// too far behind (a stalled window) starts counting afresh instead of racing.
#include <functional>

namespace host {

// The monotonic wall clock, in seconds, and a sleep on it: what a real-time host paces by.
double WallSeconds();
void SleepSeconds(double seconds);

class Pacer {
 public:
  using Clock = std::function<double()>;  // monotonic seconds
  using Sleep = std::function<void(double seconds)>;

  static constexpr double SpinSeconds = 0.0005;
  static constexpr double MaxLagSeconds = 0.1;  // seven frames

  Pacer(Clock now, Sleep sleep) : now_(std::move(now)), sleep_(std::move(sleep)), origin_(now_()) {}

  // Returns once the wall clock has reached `emulated` seconds after the start.
  void WaitFor(double emulated);
  int Resyncs() const { return resyncs_; }

 private:
  Clock now_;
  Sleep sleep_;
  double origin_;  // the wall time of emulated time 0
  int resyncs_ = 0;
};

}  // namespace host
