#pragma once
// What the program sees of the PC: the instructions and services a real-mode
// program uses, as free functions bound to the platform that a host or a test
// has made current. Nothing here knows how the platform provides them.
#include <cstdint>
#include <optional>

namespace pc {

// An interrupt vector points at a handler.
using InterruptHandler = void (*)();

// What BIOS keyboard service 00h gives for one keystroke: AH scan code, AL character code.
struct Keystroke {
  std::uint8_t scan = 0;
  std::uint8_t character = 0;
  bool operator==(const Keystroke&) const = default;
};

// IN and OUT.
std::uint8_t In8(std::uint16_t port);
void Out8(std::uint16_t port, std::uint8_t value);
std::uint16_t In16(std::uint16_t port);
void Out16(std::uint16_t port, std::uint16_t value);

// The bytes from segment:0000 on.
std::uint8_t* Segment(std::uint16_t segment);

// HLT: the processor rests until the next interrupt (or any other event of
// the machine's) and then goes on with the next instruction.
void Halt();

// CLI and STI; interrupt vectors (DOS services 35h and 25h).
void DisableInterrupts();
void EnableInterrupts();
InterruptHandler GetVector(std::uint8_t number);
void SetVector(std::uint8_t number, InterruptHandler handler);
// Passes the interrupt being handled on to another handler, as a far jump to
// the old vector does; that handler ends the interrupt itself.
void ChainInterrupt(InterruptHandler handler);

// BIOS services: interrupt 10h 00h and 02h, interrupt 16h 01h and 00h.
void BiosSetVideoMode(std::uint8_t mode);
void BiosSetCursor(std::uint8_t page, std::uint8_t row, std::uint8_t column);
bool BiosKeystrokeWaiting();
Keystroke BiosReadKeystroke();

// DOS services of interrupt 21h.
std::uint16_t DosProgramPrefix();                                                             // 62h
bool DosResizeBlock(std::uint16_t segment, std::uint16_t paragraphs);                         // 4Ah
std::optional<std::uint16_t> DosAllocate(std::uint16_t paragraphs);                           // 48h
bool DosFree(std::uint16_t segment);                                                          // 49h
std::optional<std::uint16_t> DosOpenForReading(const char* name);                             // 3Dh, mode 0
std::optional<std::uint16_t> DosCreate(const char* name);                                     // 3Ch, normal attributes
std::uint16_t DosRead(std::uint16_t handle, std::uint8_t* destination, std::uint16_t count);  // 3Fh
std::optional<std::uint32_t> DosSeek(std::uint16_t handle, std::uint8_t origin, std::int32_t offset);  // 42h
// The bytes written; fewer than `count` when the disk is full.
std::uint16_t DosWrite(std::uint16_t handle, const std::uint8_t* source, std::uint16_t count);  // 40h
bool DosClose(std::uint16_t handle);                                                            // 3Eh
void DosPrintString(const char* text);                                                          // 09h, '$'-terminated
[[noreturn]] void DosTerminate(std::uint8_t exitCode);                                          // 4Ch

}  // namespace pc
