#include "machine/Machine.h"

#include <algorithm>
#include <string>

#include "pc/TimerRegisters.h"
#include "pc/VgaRegisters.h"

namespace machine {
namespace {

// Where interrupt 8 points at power-on: the ROM's timer handler. The machine
// runs the BIOS's own routine when a vector or a chain leads here.
void RomTimerEntry() {}

}  // namespace

Machine::Machine(MachineConfig config)
    : BiosAndDos(bios_, dos_),
      config_(config),
      clock_(config.startTime, *this),
      nextRetrace_(FirstRetraceAtOrAfter(config.startTime + 1)),
      nextRetraceStart_(RetraceStart(nextRetrace_)),
      dos_(memory_, bios_, config.dos),
      card_(clock_, config.cardPort) {
  ports_.Attach(pc::pic::CommandPort, pc::pic::MaskPort, pic_);
  ports_.Attach(pc::pit::Channel0Port, pc::pit::ControlPort, pit_);
  ports_.Attach(pc::vga::FirstPort, pc::vga::LastPort, vga_);
  ports_.Attach(pc::vga::InputStatus1, pc::vga::InputStatus1, vga_);
  card_.Attach(ports_);
  vectors_[pc::pic::TimerVector] = RomTimerEntry;

  // The screen as COMMAND.COM leaves it: the line that started the program
  // near the bottom, the cursor on the line below.
  bios_.SetVideoMode(pc::vga::TextMode);
  bios_.SetCursor(0, pc::vga::TextRows - 2, 0);
  const std::string typed = config_.prompt + config_.programName + dos_.CommandTail() + "\r\n";
  for (const char c : typed) bios_.WriteTeletype(static_cast<std::uint8_t>(c));
}

RunEnded Machine::Run(void (*program)()) {
  const pc::PlatformScope scope(*this);
  RunEnded ended;  // returning from the program ends it as INT 20h would, with code 0
  try {
    program();
  } catch (const RunEnded& thrown) {
    ended = thrown;
  }
  FlushAudio();
  // DOS closes the files a program leaves open when it ends, and so does a run that stops it.
  dos_.CloseAll();
  return ended;
}

void Machine::DosTerminate(std::uint8_t exitCode) { throw RunEnded{RunEnded::Reason::Terminated, exitCode}; }

void Machine::AddListener(MachineListener& listener) { listeners_.push_back(&listener); }

void Machine::RemoveListener(MachineListener& listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), &listener), listeners_.end());
}

const std::uint8_t* Machine::TextCells() const { return memory_.At(pc::vga::TextSegment); }

void Machine::ScheduleInput(const InputEvent& event) {
  // Kept in time order; events at one time keep the order they came in.
  const auto place = std::upper_bound(input_.begin(), input_.end(), event,
                                      [](const InputEvent& a, const InputEvent& b) { return a.time < b.time; });
  input_.insert(place, event);
}

void Machine::DeliverInput(const InputEvent& event) {
  switch (event.kind) {
    case InputEvent::Kind::Press: keyboard_.Press(event.key); break;
    case InputEvent::Kind::Hold: keyboard_.SetHeld(event.shift, true); break;
    case InputEvent::Kind::Release: keyboard_.SetHeld(event.shift, false); break;
  }
  for (MachineListener* listener : listeners_) listener->OnInput(event);
}

void Machine::BusCycle() {
  const Ticks next = clock_.Now() + 1;
  if (next < NextEvent()) {
    clock_.Set(next);
    return;
  }
  WaitUntil(next);
}

std::uint8_t Machine::In8(std::uint16_t port) {
  BusCycle();
  return ports_.In8(port);
}

std::uint16_t Machine::In16(std::uint16_t port) {
  BusCycle();
  return ports_.In16(port);
}

// An interrupt that a write to the controller lets through is taken before the next instruction.
void Machine::Out8(std::uint16_t port, std::uint8_t value) {
  BusCycle();
  ports_.Out8(port, value);
  DeliverInterrupts();
}

void Machine::Out16(std::uint16_t port, std::uint16_t value) {
  BusCycle();
  ports_.Out16(port, value);
  DeliverInterrupts();
}

void Machine::EnableInterrupts() {
  interruptsEnabled_ = true;
  DeliverInterrupts();
}

void Machine::Dispatch(pc::InterruptHandler handler) {
  if (handler == RomTimerEntry) {
    bios_.TimerTick();
    ports_.Out8(pc::pic::CommandPort, pc::pic::NonSpecificEoi);
  } else if (handler) {
    handler();
  }
}

void Machine::DeliverInterrupts() {
  while (interruptsEnabled_) {
    const int irq = pic_.Deliverable();
    if (irq < 0) return;
    pic_.Acknowledge(irq);
    // The CPU enters the handler with interrupts off; its IRET turns them on again.
    interruptsEnabled_ = false;
    struct Return {
      bool& enabled;
      ~Return() { enabled = true; }
    } iret{interruptsEnabled_};
    Dispatch(vectors_[static_cast<std::size_t>(pc::pic::VectorBase + irq)]);
  }
}

Ticks Machine::NextEvent() const {
  Ticks next = std::min(pit_.NextInterrupt(), nextRetraceStart_);
  if (!input_.empty()) next = std::min(next, input_.front().time);
  if (timeLimit_) next = std::min(next, *timeLimit_);
  return next;
}

void Machine::FlushAudio() {
  card_.RenderUpTo(clock_.Now());
  card_.TakeOutput(audio_);
  for (const AudioChunk& chunk : audio_)
    for (MachineListener* listener : listeners_)
      if (listener->WantsAudio()) listener->OnAudio(chunk);
  audio_.clear();
}

// Everything due at or before the present, in the order a PC would see it.
void Machine::RunDueEvents() {
  const Ticks now = clock_.Now();
  while (nextRetraceStart_ <= now) {
    FlushAudio();
    const RetraceFrame frame{
        nextRetrace_,
        nextRetraceStart_,
        vga_.Mode(),
        memory_.At(vga_.Mode() == VideoMode::Graphics320x200 ? pc::vga::GraphicsSegment : pc::vga::TextSegment),
        &vga_.Colours(),
        bios_.CursorRow(),
        bios_.CursorColumn()};
    for (MachineListener* listener : listeners_) listener->OnRetrace(frame);
    nextRetraceStart_ = RetraceStart(++nextRetrace_);
  }
  while (!input_.empty() && input_.front().time <= now) {
    const InputEvent event = input_.front();
    input_.pop_front();
    DeliverInput(event);
  }
  if (pit_.NextInterrupt() <= now) {
    pic_.Request(0);
    pit_.InterruptRaised();
    FlushAudio();
  }
  DeliverInterrupts();
  for (MachineListener* listener : listeners_) listener->OnClockAdvanced(clock_.Now());
}

void Machine::WaitUntil(Ticks time) {
  do {
    if (stopRequested_) throw RunEnded{RunEnded::Reason::Stopped, 0};
    const Ticks next = std::max(std::min(time, NextEvent()), clock_.Now());
    clock_.Set(next);
    if (timeLimit_ && next >= *timeLimit_) throw RunEnded{RunEnded::Reason::TimeLimit, 3};
    RunDueEvents();
  } while (clock_.Now() < time);
}

void Machine::Halt() { WaitUntil(std::max(NextEvent(), clock_.Now() + 1)); }

Keystroke Machine::WaitForKeystroke() {
  while (!keyboard_.Peek()) {
    // Nothing to read: let the clock run on to the next input or, with none
    // scheduled, to the next retrace, where a real-time host brings new input.
    Ticks next = nextRetraceStart_;
    if (!input_.empty()) next = std::min(next, std::max(input_.front().time, clock_.Now() + 1));
    WaitUntil(next);
  }
  return *keyboard_.Take();
}

}  // namespace machine
