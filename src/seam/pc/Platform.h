#pragma once
// What provides the program's PC: the emulated machine implements this, and
// a scope binds the free functions of Pc.h to it. The program never sees it.
#include "pc/Pc.h"

namespace pc {

class Platform {
 public:
  virtual ~Platform() = default;

  virtual std::uint8_t In8(std::uint16_t port) = 0;
  virtual void Out8(std::uint16_t port, std::uint8_t value) = 0;
  virtual std::uint16_t In16(std::uint16_t port) = 0;
  virtual void Out16(std::uint16_t port, std::uint16_t value) = 0;
  virtual std::uint8_t* Segment(std::uint16_t segment) = 0;

  virtual void Halt() = 0;
  virtual void DisableInterrupts() = 0;
  virtual void EnableInterrupts() = 0;
  virtual InterruptHandler GetVector(std::uint8_t number) = 0;
  virtual void SetVector(std::uint8_t number, InterruptHandler handler) = 0;
  virtual void ChainInterrupt(InterruptHandler handler) = 0;

  virtual void BiosSetVideoMode(std::uint8_t mode) = 0;
  virtual void BiosSetCursor(std::uint8_t page, std::uint8_t row, std::uint8_t column) = 0;
  virtual bool BiosKeystrokeWaiting() = 0;
  virtual Keystroke BiosReadKeystroke() = 0;

  virtual std::uint16_t DosProgramPrefix() = 0;
  virtual bool DosResizeBlock(std::uint16_t segment, std::uint16_t paragraphs) = 0;
  virtual std::optional<std::uint16_t> DosAllocate(std::uint16_t paragraphs) = 0;
  virtual bool DosFree(std::uint16_t segment) = 0;
  virtual std::optional<std::uint16_t> DosOpenForReading(const char* name) = 0;
  virtual std::optional<std::uint16_t> DosCreate(const char* name) = 0;
  virtual std::uint16_t DosWrite(std::uint16_t handle, const std::uint8_t* source, std::uint16_t count) = 0;
  virtual std::uint16_t DosRead(std::uint16_t handle, std::uint8_t* destination, std::uint16_t count) = 0;
  virtual std::optional<std::uint32_t> DosSeek(std::uint16_t handle, std::uint8_t origin, std::int32_t offset) = 0;
  virtual bool DosClose(std::uint16_t handle) = 0;
  virtual void DosPrintString(const char* text) = 0;
  [[noreturn]] virtual void DosTerminate(std::uint8_t exitCode) = 0;
};

// Makes a platform current for the free functions for the lifetime of the scope.
class PlatformScope {
 public:
  explicit PlatformScope(Platform& platform);
  ~PlatformScope();
  PlatformScope(const PlatformScope&) = delete;
  PlatformScope& operator=(const PlatformScope&) = delete;

 private:
  Platform* previous_;
};

}  // namespace pc
