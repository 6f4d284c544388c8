/*
 * Routes the free pc:: functions to the current Platform, so callers reach ports, memory,
 * interrupts, the BIOS and DOS without holding a platform reference. PlatformScope installs a
 * platform when it is built and restores the one it replaced when it is destroyed. Scopes
 * therefore nest and must end in the reverse of the order they were made. Any forwarded call is
 * valid only while some scope is alive, because Current dereferences the stored pointer.
 */
#include "pc/Platform.h"

namespace pc {
namespace {

// This is the innermost live scope's platform. It is null before the first scope and after the
// outermost one ends.
Platform* current = nullptr;

Platform& Current() { return *current; }

}  // namespace

// Saves the previous pointer before replacing it, so the destructor can put it back.
PlatformScope::PlatformScope(Platform& platform) : previous_(current) { current = &platform; }
// Restores rather than clears, so an enclosing scope's platform takes effect again.
PlatformScope::~PlatformScope() { current = previous_; }

// Each forwarder looks up the platform at call time, so a nested scope redirects every call made
// while it lives.
std::uint8_t In8(std::uint16_t port) { return Current().In8(port); }
void Out8(std::uint16_t port, std::uint8_t value) { Current().Out8(port, value); }
std::uint16_t In16(std::uint16_t port) { return Current().In16(port); }
void Out16(std::uint16_t port, std::uint16_t value) { Current().Out16(port, value); }
std::uint8_t* Segment(std::uint16_t segment) { return Current().Segment(segment); }

void Halt() { Current().Halt(); }
void DisableInterrupts() { Current().DisableInterrupts(); }
void EnableInterrupts() { Current().EnableInterrupts(); }
InterruptHandler GetVector(std::uint8_t number) { return Current().GetVector(number); }
void SetVector(std::uint8_t number, InterruptHandler handler) { Current().SetVector(number, handler); }
void ChainInterrupt(InterruptHandler handler) { Current().ChainInterrupt(handler); }

void BiosSetVideoMode(std::uint8_t mode) { Current().BiosSetVideoMode(mode); }
void BiosSetCursor(std::uint8_t page, std::uint8_t row, std::uint8_t column) {
  Current().BiosSetCursor(page, row, column);
}
bool BiosKeystrokeWaiting() { return Current().BiosKeystrokeWaiting(); }
Keystroke BiosReadKeystroke() { return Current().BiosReadKeystroke(); }

std::uint16_t DosProgramPrefix() { return Current().DosProgramPrefix(); }
bool DosResizeBlock(std::uint16_t segment, std::uint16_t paragraphs) {
  return Current().DosResizeBlock(segment, paragraphs);
}
// An empty result means no block was given; otherwise it holds the new block's segment.
std::optional<std::uint16_t> DosAllocate(std::uint16_t paragraphs) { return Current().DosAllocate(paragraphs); }
bool DosFree(std::uint16_t segment) { return Current().DosFree(segment); }
// Like DosCreate, this returns a handle on success and an empty result otherwise.
std::optional<std::uint16_t> DosOpenForReading(const char* name) { return Current().DosOpenForReading(name); }
std::optional<std::uint16_t> DosCreate(const char* name) { return Current().DosCreate(name); }
std::uint16_t DosWrite(std::uint16_t handle, const std::uint8_t* source, std::uint16_t count) {
  return Current().DosWrite(handle, source, count);
}
std::uint16_t DosRead(std::uint16_t handle, std::uint8_t* destination, std::uint16_t count) {
  return Current().DosRead(handle, destination, count);
}
// Origin and offset pass through unchanged; an empty result means the seek failed, otherwise it
// holds the new position.
std::optional<std::uint32_t> DosSeek(std::uint16_t handle, std::uint8_t origin, std::int32_t offset) {
  return Current().DosSeek(handle, origin, offset);
}
bool DosClose(std::uint16_t handle) { return Current().DosClose(handle); }
void DosPrintString(const char* text) { Current().DosPrintString(text); }
void DosTerminate(std::uint8_t exitCode) {
  Current().DosTerminate(exitCode);
  __builtin_unreachable();  // the platform's DosTerminate does not return either
}

}  // namespace pc
