#include "sdl/MachineThread.h"

namespace host {

void MachineThread::OnRetrace(const machine::RetraceFrame& frame) {
  Pace(frame.time);
  // The frame's moment for --stats: the pacer's deadline as met.
  if (stats_) frameTimes_.push_back(WallSeconds());
  input_.Deliver(machine_);
  TakePicture(frame, picture_);
  pictures_.Post(picture_);
}

}  // namespace host
