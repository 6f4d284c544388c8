#include "machine/Machine.h"

#include <algorithm>
#include <string>

#include "machine/Pc.h"

namespace machine {

Machine::Machine(MachineConfig config)
    : config_(config), dos_(memory_, bios_, config.dos), card_(now_, config.cardPort) {
  ports_.Attach(InterruptController::CommandPort, InterruptController::MaskPort, pic_);
  ports_.Attach(Pit::Channel0Port, Pit::ControlPort, pit_);
  ports_.Attach(Vga::AttributePort, 0x3CF, vga_);
  ports_.Attach(Vga::InputStatus1Port, Vga::InputStatus1Port, vga_);
  card_.Attach(ports_);
  vectors_[InterruptController::VectorBase] = BiosTimerInterrupt;

  // The screen as COMMAND.COM leaves it: the line that started the program
  // near the bottom, the cursor on the line below.
  bios_.SetVideoMode(0x03);
  bios_.SetCursor(0, TextRows - 2, 0);
  const std::string typed = "C:\\KYMATIC>invite" + dos_.CommandTail() + "\r\n";
  for (const char c : typed) bios_.WriteTeletype(static_cast<std::uint8_t>(c));
}

RunEnded Machine::Run(void (*program)()) {
  const pc::MachineScope scope(*this);
  try {
    program();
    return {};  // returning from the program ends it as INT 20h would, with code 0
  } catch (const RunEnded& ended) {
    return ended;
  }
}

void Machine::Terminate(std::uint8_t exitCode) {
  throw RunEnded{RunEnded::Reason::Terminated, exitCode};
}

void Machine::ScheduleInput(const InputEvent& event) {
  // Kept in time order; events at one time keep the order they came in.
  const auto place = std::upper_bound(input_.begin(), input_.end(), event,
                                      [](const InputEvent& a, const InputEvent& b) { return a.time < b.time; });
  input_.insert(place, event);
}

void Machine::DeliverInput(const InputEvent& event) {
  switch (event.kind) {
    case InputEvent::Kind::Press:
      keyboard_.Press(event.key);
      break;
    case InputEvent::Kind::Hold:
      keyboard_.SetHeld(event.shift, true);
      break;
    case InputEvent::Kind::Release:
      keyboard_.SetHeld(event.shift, false);
      break;
  }
}

void Machine::Out8(std::uint16_t port, std::uint8_t value) {
  ports_.Out8(port, value);
  DeliverInterrupts();
}

void Machine::Out16(std::uint16_t port, std::uint16_t value) {
  ports_.Out16(port, value);
  DeliverInterrupts();
}

void Machine::EnableInterrupts() {
  interruptsEnabled_ = true;
  DeliverInterrupts();
}

void Machine::DeliverInterrupts() {
  while (interruptsEnabled_) {
    const int irq = pic_.Deliverable();
    if (irq < 0) return;
    pic_.Acknowledge(irq);
    // The CPU enters the handler with interrupts off; its IRET turns them on again.
    interruptsEnabled_ = false;
    ++interruptDepth_;
    struct Return {
      Machine& machine;
      ~Return() {
        --machine.interruptDepth_;
        machine.interruptsEnabled_ = true;
      }
    } iret{*this};
    if (const InterruptHandler handler = vectors_[InterruptController::VectorBase + irq]) handler();
  }
}

void Machine::WaitUntil(Ticks time) {
  // A handler runs at the instant of its interrupt: a wait inside one does not move the clock.
  if (interruptDepth_ > 0) return;
  do {
    if (stopRequested_) throw RunEnded{RunEnded::Reason::Stopped, 0};
    Ticks next = std::max(time, now_);
    next = std::min(next, std::max(pit_.NextInterrupt(), now_));
    next = std::min(next, RetraceStart(nextRetrace_));
    if (!input_.empty()) next = std::min(next, std::max(input_.front().time, now_));
    if (timeLimit_) next = std::min(next, *timeLimit_);
    now_ = next;
    if (timeLimit_ && now_ >= *timeLimit_) throw RunEnded{RunEnded::Reason::TimeLimit, 3};

    if (now_ == RetraceStart(nextRetrace_)) {
      if (observer_) observer_->OnRetrace(nextRetrace_);
      ++nextRetrace_;
    }
    while (!input_.empty() && input_.front().time <= now_) {
      DeliverInput(input_.front());
      input_.pop_front();
    }
    if (pit_.NextInterrupt() <= now_) {
      pic_.Request(0);
      pit_.InterruptRaised();
    }
    DeliverInterrupts();
    if (observer_) observer_->OnClockAdvanced();
  } while (now_ < time);
}

Keystroke Machine::WaitForKeystroke() {
  while (!keyboard_.Peek()) {
    // Nothing to read: let the clock run on to the next input or, with none
    // scheduled, to the next retrace, where a real-time host brings new input.
    Ticks next = RetraceStart(nextRetrace_);
    if (!input_.empty()) next = std::min(next, std::max(input_.front().time, now_ + 1));
    WaitUntil(next);
  }
  return *keyboard_.Take();
}

}  // namespace machine
