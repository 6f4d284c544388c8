/*
 * Paces emulated time against a monotonic clock by sleeping until absolute deadlines measured from
 * origin_.
 */
#include "pacing/Pacer.h"

#include <chrono>
#include <thread>

namespace host {

double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void SleepSeconds(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

void Pacer::WaitFor(double emulated) {
  const double deadline = origin_ + emulated;
  double now = now_();
  // For example, with origin 10, emulated 2 and now 12.15, the host is 0.15 s late, so origin
  // becomes 10.15 and later deadlines count from now.
  if (now - deadline > MaxLagSeconds) {
    origin_ = now - emulated;  // too far behind to catch up gracefully
    ++resyncs_;
    return;
  }
  if (deadline > now) sleep_(deadline - now);
}

}  // namespace host
