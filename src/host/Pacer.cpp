#include "host/Pacer.h"

namespace host {

void Pacer::WaitFor(double emulated) {
  const double deadline = origin_ + emulated;
  double now = now_();
  if (now - deadline > MaxLagSeconds) {
    origin_ = now - emulated;  // too far behind to catch up gracefully
    ++resyncs_;
    return;
  }
  if (deadline - now > SpinSeconds) sleep_(deadline - now - SpinSeconds);
  while (now < deadline) now = now_();
}

}  // namespace host
