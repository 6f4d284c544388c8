#include "sdl/InputMailbox.h"

namespace host {

void InputMailbox::Post(const machine::InputEvent& event) {
  const std::lock_guard lock(mutex_);
  events_.push_back(event);
}

void InputMailbox::RequestStop() {
  const std::lock_guard lock(mutex_);
  stop_ = true;
}

void InputMailbox::Deliver(machine::Machine& machine) {
  const std::lock_guard lock(mutex_);
  for (machine::InputEvent event : events_) {
    event.time = machine.Now();
    machine.ScheduleInput(event);
  }
  events_.clear();
  if (stop_) machine.RequestStop();
}

}  // namespace host
