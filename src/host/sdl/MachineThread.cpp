#include "sdl/MachineThread.h"

namespace host {

void MachineThread::OnRetrace(const machine::RetraceFrame& frame) {
  if (input_.Paused()) {
    // The Pause key: the whole machine and its sound stand still until it comes again.
    audio_.Pause(true);
    input_.WaitWhilePaused();
    audio_.Pause(false);
    pacer_.Resume(static_cast<double>(frame.time) / machine::PitHz);
  }
  Pace(frame.time);
  // The frame's moment for --stats: the pacer's deadline as met.
  if (stats_) frameTimes_.push_back(WallSeconds());
  input_.Deliver(machine_);
  TakePicture(frame, picture_);
  pictures_.Post(picture_);
}

}  // namespace host
