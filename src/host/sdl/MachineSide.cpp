#include "sdl/MachineSide.h"

namespace host {

void MachineSide::OnRetrace(const machine::RetraceFrame& frame) {
  Pace(frame.time);
  // The frame's moment for --stats: the pacer's deadline as met.
  if (stats_) frameTimes_.push_back(WallSeconds());
  input_.Deliver(machine_);
  TakePicture(frame, picture_);
  pictures_.Post(picture_);
}

}  // namespace host
