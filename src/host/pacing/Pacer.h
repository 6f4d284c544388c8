#pragma once
// Keeps the emulated clock in step with the wall clock: at each retrace the
// host sleeps until the wall clock reaches the emulated time, an absolute
// deadline, and never spins (a sleep wakes within a tenth of a millisecond
// here; spinning the last half millisecond of every wait cost more than the
// window itself). A host that falls too far behind (a stalled window) starts
// counting afresh instead of racing.
#include <functional>

namespace host {

// The monotonic wall clock, in seconds, and a sleep on it: what a real-time host paces by.
double WallSeconds();
void SleepSeconds(double seconds);

class Pacer {
 public:
  using Clock = std::function<double()>;  // monotonic seconds
  using Sleep = std::function<void(double seconds)>;

  static constexpr double MaxLagSeconds = 0.1;  // seven frames

  Pacer(Clock now, Sleep sleep) : now_(std::move(now)), sleep_(std::move(sleep)), origin_(now_()) {}

  // Returns once the wall clock has reached `emulated` seconds after the start.
  void WaitFor(double emulated);
  // After a pause: `emulated` seconds are due now, and the count goes on from there.
  void Resume(double emulated) { origin_ = now_() - emulated; }
  int Resyncs() const { return resyncs_; }

 private:
  Clock now_;
  Sleep sleep_;
  double origin_;  // the wall time of emulated time 0
  int resyncs_ = 0;
};

}  // namespace host
