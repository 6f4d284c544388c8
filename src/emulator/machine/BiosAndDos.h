#pragma once
// The BIOS's video services and DOS as the program calls them, served by a
// Bios and a Dos: what the emulated machine and the bare PC the fuzzer runs
// the program on share. The rest of the PC (ports, the clock, interrupts,
// keys, terminating) is each one's own.
#include "machine/Bios.h"
#include "machine/Dos.h"
#include "pc/Platform.h"

namespace machine {

class BiosAndDos : public pc::Platform {
 public:
  // Both are the deriving PC's and may be constructed after this part of it.
  BiosAndDos(Bios& bios, Dos& dos) : biosServices_(bios), dosServices_(dos) {}

  void BiosSetVideoMode(std::uint8_t mode) override { biosServices_.SetVideoMode(mode); }
  void BiosSetCursor(std::uint8_t page, std::uint8_t row, std::uint8_t column) override {
    biosServices_.SetCursor(page, row, column);
  }
  std::uint16_t DosProgramPrefix() override { return dosServices_.ProgramPrefix(); }
  bool DosResizeBlock(std::uint16_t segment, std::uint16_t paragraphs) override;
  std::optional<std::uint16_t> DosAllocate(std::uint16_t paragraphs) override;
  bool DosFree(std::uint16_t segment) override { return dosServices_.Free(segment); }
  std::optional<std::uint16_t> DosOpenForReading(const char* name) override { return dosServices_.Open(name); }
  std::optional<std::uint16_t> DosCreate(const char* name) override { return dosServices_.Create(name); }
  std::uint16_t DosWrite(std::uint16_t handle, const std::uint8_t* source, std::uint16_t count) override {
    return dosServices_.Write(handle, source, count);
  }
  std::uint16_t DosRead(std::uint16_t handle, std::uint8_t* destination, std::uint16_t count) override {
    return dosServices_.Read(handle, destination, count);
  }
  std::optional<std::uint32_t> DosSeek(std::uint16_t handle, std::uint8_t origin, std::int32_t offset) override {
    return dosServices_.Seek(handle, origin, offset);
  }
  bool DosClose(std::uint16_t handle) override { return dosServices_.Close(handle); }
  void DosPrintString(const char* text) override { dosServices_.Print(text); }

 private:
  Bios& biosServices_;
  Dos& dosServices_;
};

}  // namespace machine
