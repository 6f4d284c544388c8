/*
 * Keys and stop and pause requests cross from the window's thread to the machine's under one
 * mutex; at each retrace the machine's thread checks Paused, may wait, then takes everything
 * queued through Deliver.
 */
#include "sdl/InputMailbox.h"

namespace host {

void InputMailbox::Post(const machine::InputEvent& event) {
  const std::lock_guard lock(mutex_);
  events_.push_back(event);
}

void InputMailbox::RequestStop() {
  const std::lock_guard lock(mutex_);
  stop_ = true;
  resumed_.notify_all();
}

void InputMailbox::TogglePause() {
  const std::lock_guard lock(mutex_);
  paused_ = !paused_;
  resumed_.notify_all();
}

bool InputMailbox::Paused() {
  const std::lock_guard lock(mutex_);
  return paused_ && !stop_;
}

void InputMailbox::WaitWhilePaused() {
  std::unique_lock lock(mutex_);
  resumed_.wait(lock, [this] { return !paused_ || stop_; });
}

void InputMailbox::Deliver(machine::Machine& machine) {
  const std::lock_guard lock(mutex_);
  for (machine::InputEvent event : events_) {
    // The loop works on a copy, and its posted time is overwritten, so all events delivered
    // together share one moment.
    event.time = machine.Now();
    machine.ScheduleInput(event);
  }
  events_.clear();
  if (stop_) machine.RequestStop();
}

}  // namespace host
