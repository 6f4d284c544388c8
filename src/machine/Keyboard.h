#pragma once
// The BIOS keyboard: the type-ahead buffer that service 00h and 01h of
// interrupt 16h read, and the shift-flags byte at 0040:0017.
#include <cstdint>
#include <optional>
#include <string_view>

#include "machine/Memory.h"

namespace machine {

// What service 00h gives for one keystroke: AH scan code, AL character code.
struct Keystroke {
  std::uint8_t scan = 0;
  std::uint8_t character = 0;
  bool operator==(const Keystroke&) const = default;
};

// Keys whose held state the BIOS keeps in the shift-flags byte (its bit number).
enum class ShiftKey : std::uint8_t { RightShift = 0, LeftShift = 1, Ctrl = 2 };

// A key of a US keyboard by name (Left, Escape, F1, A, 7, KP7, ...): what the
// BIOS gives for it with no Shift held and Num Lock on.
std::optional<Keystroke> KeystrokeForName(std::string_view name);
std::optional<ShiftKey> ShiftKeyForName(std::string_view name);

class Keyboard {
 public:
  // The BIOS buffer has 16 word slots and keeps one free to tell full from empty.
  static constexpr int BufferCapacity = 15;
  static constexpr std::uint16_t BiosDataSegment = 0x40;
  static constexpr std::uint16_t ShiftFlagsOffset = 0x17;

  explicit Keyboard(Memory& memory) : memory_(memory) {}

  // A key went down: the BIOS stores its keystroke (a letter as a capital
  // while a Shift key is held), or beeps and drops it when the buffer is
  // full. Returns whether it was stored.
  bool Press(Keystroke key);
  void SetHeld(ShiftKey key, bool held);
  bool Held(ShiftKey key) const;

  std::optional<Keystroke> Peek() const;
  std::optional<Keystroke> Take();
  int Waiting() const { return count_; }

 private:
  Memory& memory_;
  Keystroke buffer_[BufferCapacity];
  int head_ = 0;
  int count_ = 0;
};

}  // namespace machine
