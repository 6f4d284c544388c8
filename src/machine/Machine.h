#pragma once
// The emulated PC: one clock, the devices on the port bus, memory, the CPU's
// interrupt flag and vector table, the BIOS and DOS. The program runs on the
// caller's thread; the clock moves only inside the program's waits, and while
// it moves the machine delivers the timer interrupts, retraces and input that
// fall due, in time order.
#include <array>
#include <cstdint>
#include <deque>
#include <optional>

#include "machine/Bios.h"
#include "machine/Clock.h"
#include "machine/Dos.h"
#include "machine/Gf1.h"
#include "machine/Interrupts.h"
#include "machine/Keyboard.h"
#include "machine/Memory.h"
#include "machine/Pit.h"
#include "machine/PortBus.h"
#include "machine/Timeline.h"
#include "machine/Vga.h"

namespace machine {

struct MachineConfig {
  DosConfig dos;
  std::uint16_t cardPort = 0x220;  // where the sound card's jumpers put it
};

// How a run ended; also thrown from a wait to unwind the program.
struct RunEnded {
  enum class Reason { Terminated, TimeLimit, Stopped };
  Reason reason = Reason::Terminated;
  std::uint8_t exitCode = 0;
};

// A key going down (a keystroke for the BIOS) or a Shift or Ctrl key going down or up.
struct InputEvent {
  enum class Kind : std::uint8_t { Press, Hold, Release };
  Ticks time = 0;
  Kind kind = Kind::Press;
  Keystroke key{};
  ShiftKey shift = ShiftKey::RightShift;
};

// What a host hears from the machine while its clock moves.
class MachineObserver {
 public:
  virtual ~MachineObserver() = default;
  // Retrace n (counted from 0 at power-on) has just begun.
  virtual void OnRetrace(std::uint64_t /*retrace*/) {}
  // The clock has moved; a real-time host paces itself and collects input here.
  virtual void OnClockAdvanced() {}
};

class Machine final : public Timeline {
 public:
  explicit Machine(MachineConfig config = {});
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // Runs the program to its end, with this machine current for the free
  // functions of pc::.
  RunEnded Run(void (*program)());

  // The clock.
  Ticks Now() const override { return now_; }
  void WaitUntil(Ticks time) override;
  Keystroke WaitForKeystroke();
  void SetObserver(MachineObserver* observer) { observer_ = observer; }
  void SetTimeLimit(Ticks limit) { timeLimit_ = limit; }
  void RequestStop() { stopRequested_ = true; }
  // Input falls due at its time (at the next wait if that time has passed).
  void ScheduleInput(const InputEvent& event);

  // The CPU. Port writes go through here: an interrupt that a write to the
  // controller lets through is taken before the next instruction.
  void Out8(std::uint16_t port, std::uint8_t value);
  void Out16(std::uint16_t port, std::uint16_t value);
  void DisableInterrupts() { interruptsEnabled_ = false; }
  void EnableInterrupts();
  bool InterruptsEnabled() const { return interruptsEnabled_; }
  InterruptHandler Vector(std::uint8_t number) const { return vectors_[number]; }
  void SetVector(std::uint8_t number, InterruptHandler handler) { vectors_[number] = handler; }
  [[noreturn]] void Terminate(std::uint8_t exitCode);

  PortBus& Ports() { return ports_; }
  Memory& Ram() { return memory_; }
  const Memory& Ram() const { return memory_; }
  Vga& Video() { return vga_; }
  const Vga& Video() const { return vga_; }
  Bios& Rom() { return bios_; }
  Dos& Os() { return dos_; }
  Keyboard& Keys() { return keyboard_; }
  InterruptController& Pic() { return pic_; }
  Pit& Timer() { return pit_; }
  Gf1& Card() { return card_; }
  const MachineConfig& Config() const { return config_; }

 private:
  void DeliverInput(const InputEvent& event);
  void DeliverInterrupts();

  MachineConfig config_;
  Ticks now_ = 0;
  std::uint64_t nextRetrace_ = 1;  // retrace 0 coincides with power-on
  std::optional<Ticks> timeLimit_;
  bool stopRequested_ = false;
  MachineObserver* observer_ = nullptr;
  std::deque<InputEvent> input_;

  bool interruptsEnabled_ = true;
  int interruptDepth_ = 0;
  std::array<InterruptHandler, 256> vectors_{};

  Memory memory_;
  PortBus ports_;
  InterruptController pic_;
  Pit pit_{now_};
  Vga vga_{*this};
  Keyboard keyboard_{memory_};
  Bios bios_{memory_, vga_};
  Dos dos_;
  Gf1 card_;
};

}  // namespace machine
