#include "BarePc.h"

#include <cstring>
#include <utility>

#include "pc/Gf1Registers.h"
#include "pc/TimerRegisters.h"

namespace fuzz {
namespace {

using namespace pc::gf1;

// Where interrupt 8 points at power-on: the BIOS's tick counter.
void RomTimerEntry() {}

constexpr std::uint16_t Card(std::uint16_t offset) { return static_cast<std::uint16_t>(DefaultBasePort + offset); }

}  // namespace

BarePc::BarePc(machine::Memory& memory, machine::DosConfig dos, int interruptsBeforeEscape, int interruptBound)
    : BiosAndDos(bios_, dos_),
      memory_((std::memset(memory.At(0), 0, machine::Memory::Size), memory)),
      dos_(memory_, bios_, std::move(dos)),
      interruptsBeforeEscape_(interruptsBeforeEscape),
      interruptBound_(interruptBound) {
  vectors_[pc::pic::TimerVector] = RomTimerEntry;
}

BarePc::Ended BarePc::Run(void (*program)()) {
  const pc::PlatformScope scope(*this);
  Ended ended;  // returning from the program ends it with code 0
  try {
    program();
  } catch (const Ended& thrown) {
    ended = thrown;
  }
  dos_.CloseAll();
  return ended;
}

void BarePc::DosTerminate(std::uint8_t exitCode) { throw Ended{true, exitCode}; }

pc::Keystroke BarePc::BiosReadKeystroke() {
  // Only Escape is ever typed, and the program reads it only when told it waits.
  if (!BiosKeystrokeWaiting()) __builtin_trap();
  return {0x01, 0x1B};
}

// One timer interrupt, taken as the CPU takes it: with interrupts off until
// the handler returns. A program that never ends is a hang.
void BarePc::Halt() {
  if (++interrupts_ > interruptBound_) __builtin_trap();
  if (!interruptsEnabled_) return;
  interruptsEnabled_ = false;
  Dispatch(vectors_[pc::pic::TimerVector]);
  interruptsEnabled_ = true;
}

void BarePc::Dispatch(pc::InterruptHandler handler) {
  if (handler == RomTimerEntry) {
    bios_.TimerTick();
  } else if (handler) {
    handler();
  }
}

std::uint8_t BarePc::In8(std::uint16_t port) {
  if (port == Card(Data8)) return static_cast<std::uint8_t>(ReadCardRegister() >> 8);
  if (port == Card(IrqStatus)) return 0;
  return 0xFF;  // nothing else answers
}

std::uint16_t BarePc::In16(std::uint16_t port) { return port == Card(Data16) ? ReadCardRegister() : 0xFFFF; }

void BarePc::Out8(std::uint16_t port, std::uint8_t value) {
  if (port == Card(VoiceSelect)) {
    voice_ = value & (VoiceCount - 1);
  } else if (port == Card(RegisterSelect)) {
    register_ = value;
  } else if (port == Card(Data8)) {
    WriteCardRegister(static_cast<std::uint16_t>(value << 8), false);
  } else if (port == Card(DramData)) {
    // The card's memory is 1 MiB: an address past it would wrap over the first samples.
    if (globals_[DramAddressHigh] > 0x0F) __builtin_trap();
  }
}

void BarePc::Out16(std::uint16_t port, std::uint16_t value) {
  if (port == Card(Data16)) WriteCardRegister(value, true);
}

// A byte register keeps its byte in the high half, as the card's 16-bit read gives it.
void BarePc::WriteCardRegister(std::uint16_t value, bool word) {
  if (register_ < voices_[0].size()) {
    voices_[voice_][register_] = value;
  } else if (register_ < globals_.size()) {
    globals_[register_] = register_ == DramAddressHigh && !word ? static_cast<std::uint16_t>(value >> 8) : value;
  }
}

std::uint16_t BarePc::ReadCardRegister() const {
  const std::size_t number = register_ & ~ReadOffset & 0xFF;
  if (register_ >= ReadOffset && number < voices_[0].size()) return voices_[voice_][number];
  return number < globals_.size() ? globals_[number] : 0;
}

}  // namespace fuzz
