#pragma once
// Input from the thread that runs the window to the thread that runs the
// machine: kept until the machine's next retrace and stamped with its time
// then, as a key read between two frames is.
#include <condition_variable>
#include <mutex>
#include <vector>

#include "machine/Machine.h"

namespace host {

class InputMailbox {
 public:
  // The window's side: a key (its time is set on delivery), or the close button.
  void Post(const machine::InputEvent& event);
  void RequestStop();
  // The Pause key: the whole machine stands still until it comes again.
  void TogglePause();

  // The machine's side, at a retrace: whether the Pause key holds it, and
  // the wait until it comes again (or the close button does).
  bool Paused();
  void WaitWhilePaused();

  // The machine's side: what came since the last call, scheduled at the machine's present time.
  void Deliver(machine::Machine& machine);

 private:
  std::mutex mutex_;
  std::vector<machine::InputEvent> events_;
  std::condition_variable resumed_;
  bool stop_ = false;
  bool paused_ = false;
};

}  // namespace host
