#pragma once
// The emulated PC: one clock, the devices on the port bus, memory, the CPU's
// interrupt flag and vector table, the BIOS and DOS. It implements the
// program's view of the PC. The program runs on the caller's thread; the
// clock moves only with the program's bus accesses and inside its waits, and
// while it moves the machine delivers the timer interrupts, retraces and
// input that fall due, in time order, and tells its listeners what happened.
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "machine/Audio.h"
#include "machine/Bios.h"
#include "machine/BiosAndDos.h"
#include "machine/Clock.h"
#include "machine/Dos.h"
#include "machine/Gf1.h"
#include "machine/Interrupts.h"
#include "machine/Keyboard.h"
#include "machine/Memory.h"
#include "machine/Pit.h"
#include "machine/PortBus.h"
#include "machine/Vga.h"
#include "pc/Gf1Registers.h"
#include "pc/Platform.h"

namespace machine {

struct MachineConfig {
  DosConfig dos;
  std::uint16_t cardPort = pc::gf1::DefaultBasePort;  // where the sound card's jumpers put it
  // The line COMMAND.COM left above the program: its prompt and the name
  // typed after it (the command tail follows).
  std::string prompt = "C:\\>";
  std::string programName = "PROGRAM";
  // The clock's reading at power-on; tests of long runs start it late.
  Ticks startTime = 0;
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

// The picture as it stood when a retrace began.
struct RetraceFrame {
  std::uint64_t retrace = 0;  // counted from 0 at power-on
  Ticks time = 0;
  VideoMode mode = VideoMode::Text80x25;
  // 320 x 200 colour numbers in mode 13h; 80 x 25 cells of character and attribute in mode 3.
  const std::uint8_t* screen = nullptr;
  const Dac* dac = nullptr;
  // Where the VGA's hardware cursor stands (the BIOS keeps it where its cursor is).
  std::uint8_t cursorRow = 0, cursorColumn = 0;
};

// What a host hears from the machine while its clock moves. Any number listen at once.
class MachineListener {
 public:
  virtual ~MachineListener() = default;
  // Whether this listener takes the card's sound; with none that does, it is dropped as it is made.
  virtual bool WantsAudio() const { return false; }
  virtual void OnRetrace(const RetraceFrame& /*frame*/) {}
  // The card's output since the last chunk, up to the clock's present.
  virtual void OnAudio(const AudioChunk& /*chunk*/) {}
  virtual void OnInput(const InputEvent& /*event*/) {}
  // The clock has moved past an event; a real-time host paces itself and collects input here.
  virtual void OnClockAdvanced(Ticks /*now*/) {}
};

class Machine final : public BiosAndDos, private ClockDriver {
 public:
  explicit Machine(MachineConfig config = {});
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // Runs the program to its end, with this machine current for the free
  // functions of pc::.
  RunEnded Run(void (*program)());

  Ticks Now() const { return clock_.Now(); }
  // Lets the clock run on to `time`, delivering what falls due on the way.
  void WaitUntil(Ticks time) override;
  Keystroke WaitForKeystroke();
  // Hands the listeners that want it the card's output up to the present.
  void FlushAudio();
  void AddListener(MachineListener& listener);
  void RemoveListener(MachineListener& listener);
  void SetTimeLimit(Ticks limit) { timeLimit_ = limit; }
  void RequestStop() { stopRequested_ = true; }
  // Input falls due at its time (at the next bus access or wait if that time has passed).
  void ScheduleInput(const InputEvent& event);

  // The text screen and the BIOS cursor, as a host prints them after the run.
  const std::uint8_t* TextCells() const;
  const Dac& Colours() const { return vga_.Colours(); }
  VideoMode Mode() const { return vga_.Mode(); }
  // The retrace the clock will deliver next.
  std::uint64_t NextRetrace() const { return nextRetrace_; }
  std::uint8_t CursorRow() const { return bios_.CursorRow(); }
  std::uint8_t CursorColumn() const { return bios_.CursorColumn(); }
  // What went wrong with a host file the program wrote through DOS, if anything.
  const std::string& HostFileProblem() const { return dos_.HostFileProblem(); }

  // The program's PC.
  std::uint8_t In8(std::uint16_t port) override;
  void Out8(std::uint16_t port, std::uint8_t value) override;
  std::uint16_t In16(std::uint16_t port) override;
  void Out16(std::uint16_t port, std::uint16_t value) override;
  std::uint8_t* Segment(std::uint16_t segment) override { return memory_.At(segment); }
  void Halt() override;
  void DisableInterrupts() override { interruptsEnabled_ = false; }
  void EnableInterrupts() override;
  pc::InterruptHandler GetVector(std::uint8_t number) override { return vectors_[number]; }
  void SetVector(std::uint8_t number, pc::InterruptHandler handler) override { vectors_[number] = handler; }
  void ChainInterrupt(pc::InterruptHandler handler) override { Dispatch(handler); }
  bool BiosKeystrokeWaiting() override { return keyboard_.Peek().has_value(); }
  Keystroke BiosReadKeystroke() override { return WaitForKeystroke(); }
  [[noreturn]] void DosTerminate(std::uint8_t exitCode) override;

  bool InterruptsEnabled() const { return interruptsEnabled_; }

  // The devices, for tests that look inside them.
  PortBus& Ports() { return ports_; }
  Memory& Ram() { return memory_; }
  Vga& Video() { return vga_; }
  class Bios& Bios() {
    return bios_;
  }
  class Dos& Dos() {
    return dos_;
  }
  Keyboard& Keys() { return keyboard_; }
  InterruptController& Pic() { return pic_; }
  Pit& Timer() { return pit_; }
  const Pit& Timer() const { return pit_; }
  Gf1& Card() { return card_; }

 private:
  // One bus cycle of an IN or OUT: the clock moves one tick.
  void BusCycle();
  Ticks NextEvent() const;
  void RunDueEvents();
  void DeliverInput(const InputEvent& event);
  void DeliverInterrupts();
  void Dispatch(pc::InterruptHandler handler);

  MachineConfig config_;
  Clock clock_;
  std::uint64_t nextRetrace_;
  Ticks nextRetraceStart_;  // RetraceStart(nextRetrace_), asked on every bus cycle
  std::optional<Ticks> timeLimit_;
  bool stopRequested_ = false;
  std::vector<MachineListener*> listeners_;
  std::deque<InputEvent> input_;
  std::vector<AudioChunk> audio_;

  bool interruptsEnabled_ = true;
  std::array<pc::InterruptHandler, 256> vectors_{};

  Memory memory_;
  PortBus ports_;
  InterruptController pic_;
  Pit pit_{clock_};
  Vga vga_{clock_};
  Keyboard keyboard_{memory_};
  machine::Bios bios_{memory_, vga_};
  machine::Dos dos_;
  Gf1 card_;
};

}  // namespace machine
