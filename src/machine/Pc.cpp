/*
 * Each pc:: free function forwards to whichever Machine a MachineScope has made current, so the
 * program's code never holds a machine itself. Current() dereferences the pointer as is, so every
 * call must come from inside a live scope. Port writes go through Machine::Out8 and Out16 so that
 * an interrupt a write lets through is taken at once, while port reads go straight to the port
 * bus.
 */
#include "machine/Pc.h"

#include "machine/Machine.h"

namespace pc {
namespace {

machine::Machine* current = nullptr;

machine::Machine& Current() { return *current; }

}  // namespace

// The scope saves the machine that was current and the destructor puts it back, so scopes can nest
// and unwind in order.
MachineScope::MachineScope(machine::Machine& machine) : previous_(current) { current = &machine; }
MachineScope::~MachineScope() { current = previous_; }

std::uint8_t In8(std::uint16_t port) { return Current().Ports().In8(port); }
void Out8(std::uint16_t port, std::uint8_t value) { Current().Out8(port, value); }
std::uint16_t In16(std::uint16_t port) { return Current().Ports().In16(port); }
void Out16(std::uint16_t port, std::uint16_t value) { Current().Out16(port, value); }

std::uint8_t* Segment(std::uint16_t segment) { return Current().Ram().At(segment); }

void DisableInterrupts() { Current().DisableInterrupts(); }
void EnableInterrupts() { Current().EnableInterrupts(); }
InterruptHandler GetVector(std::uint8_t number) { return Current().Vector(number); }
void SetVector(std::uint8_t number, InterruptHandler handler) { Current().SetVector(number, handler); }
// A null handler is skipped, so chaining to an empty vector does nothing.
void ChainInterrupt(InterruptHandler handler) {
  if (handler) handler();
}

void BiosSetVideoMode(std::uint8_t mode) { Current().Rom().SetVideoMode(mode); }
void BiosSetCursor(std::uint8_t page, std::uint8_t row, std::uint8_t column) {
  Current().Rom().SetCursor(page, row, column);
}
bool BiosKeystrokeWaiting() { return Current().Keys().Peek().has_value(); }
// It waits through the machine rather than reading the keyboard queue, so the clock can move until
// a keystroke arrives.
Keystroke BiosReadKeystroke() { return Current().WaitForKeystroke(); }

std::uint16_t DosProgramPrefix() { return Current().Os().ProgramPrefix(); }
bool DosResizeBlock(std::uint16_t segment, std::uint16_t paragraphs) {
  // DOS reports the largest block it could give, but only the success flag is returned.
  std::uint16_t largest;
  return Current().Os().ResizeBlock(segment, paragraphs, &largest);
}
std::optional<std::uint16_t> DosAllocate(std::uint16_t paragraphs) {
  std::uint16_t segment, largest;
  if (!Current().Os().Allocate(paragraphs, &segment, &largest)) return std::nullopt;
  return segment;
}
bool DosFree(std::uint16_t segment) { return Current().Os().Free(segment); }
std::optional<std::uint16_t> DosOpenForReading(const char* name) { return Current().Os().Open(name); }
std::uint16_t DosRead(std::uint16_t handle, std::uint8_t* destination, std::uint16_t count) {
  return Current().Os().Read(handle, destination, count);
}
std::optional<std::uint32_t> DosSeek(std::uint16_t handle, std::uint8_t origin, std::int32_t offset) {
  return Current().Os().Seek(handle, origin, offset);
}
bool DosClose(std::uint16_t handle) { return Current().Os().Close(handle); }
void DosPrintString(const char* text) { Current().Os().Print(text); }
void DosTerminate(std::uint8_t exitCode) { Current().Terminate(exitCode); }

}  // namespace pc
