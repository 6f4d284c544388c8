#pragma once
// A PC with nothing behind the sound card's ports but its registers: the
// program's loader and player run on it without the card's mixing, the bus's
// per-access clock or the timer's schedule, so that a module costs what the
// program's own work costs. DOS (memory, files, printing) and the BIOS are the
// emulated machine's own; each Halt is one timer interrupt; Escape is waiting
// after a given number of them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "machine/BiosAndDos.h"
#include "machine/Memory.h"
#include "machine/Vga.h"
#include "pc/Platform.h"

namespace fuzz {

class BarePc final : public machine::BiosAndDos, private machine::ClockDriver {
 public:
  // How a run on it ended: DOS's terminate, or `interruptBound` Halts with no end.
  struct Ended {
    bool terminated = false;
    std::uint8_t exitCode = 0;
  };

  // `memory` is cleared, as at power-on: one memory serves input after input
  // without the cost of mapping a fresh megabyte each time.
  BarePc(machine::Memory& memory, machine::DosConfig dos, int interruptsBeforeEscape, int interruptBound);
  Ended Run(void (*program)());

  std::uint8_t In8(std::uint16_t port) override;
  void Out8(std::uint16_t port, std::uint8_t value) override;
  std::uint16_t In16(std::uint16_t port) override;
  void Out16(std::uint16_t port, std::uint16_t value) override;
  std::uint8_t* Segment(std::uint16_t segment) override { return memory_.At(segment); }

  void Halt() override;
  void DisableInterrupts() override { interruptsEnabled_ = false; }
  void EnableInterrupts() override { interruptsEnabled_ = true; }
  pc::InterruptHandler GetVector(std::uint8_t number) override { return vectors_[number]; }
  void SetVector(std::uint8_t number, pc::InterruptHandler handler) override { vectors_[number] = handler; }
  void ChainInterrupt(pc::InterruptHandler handler) override { Dispatch(handler); }

  bool BiosKeystrokeWaiting() override { return interrupts_ >= interruptsBeforeEscape_; }
  pc::Keystroke BiosReadKeystroke() override;

  [[noreturn]] void DosTerminate(std::uint8_t exitCode) override;

 private:
  // Nothing here waits on the clock: no device polls a status that changes with time.
  void WaitUntil(machine::Ticks) override {}
  void Dispatch(pc::InterruptHandler handler);
  void WriteCardRegister(std::uint16_t value, bool word);
  std::uint16_t ReadCardRegister() const;

  // The card's registers as last written: 32 voices of 14, the globals by number.
  std::array<std::array<std::uint16_t, 16>, 32> voices_{};
  std::array<std::uint16_t, 0x50> globals_{};
  std::uint8_t voice_ = 0, register_ = 0;

  machine::Memory& memory_;
  machine::Clock clock_{0, *this};
  machine::Vga vga_{clock_};
  machine::Bios bios_{memory_, vga_};
  machine::Dos dos_;
  std::array<pc::InterruptHandler, 256> vectors_{};
  bool interruptsEnabled_ = true;
  int interrupts_ = 0;
  const int interruptsBeforeEscape_, interruptBound_;
};

}  // namespace fuzz
