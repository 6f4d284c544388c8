#pragma once
// The BIOS keyboard: the type-ahead buffer that service 00h and 01h of
// interrupt 16h read, and the shift-flags byte at 0040:0017.
#include <cstdint>
#include <optional>

#include "machine/Memory.h"
#include "pc/Pc.h"

namespace machine {

using pc::Keystroke;

// Keys whose held state the BIOS keeps in the shift-flags byte (its bit number).
enum class ShiftKey : std::uint8_t { RightShift = 0, LeftShift = 1, Ctrl = 2 };

class Keyboard {
 public:
  // The BIOS buffer has 16 word slots and keeps one free to tell full from empty.
  static constexpr int BufferCapacity = 15;

  explicit Keyboard(Memory& memory) : memory_(memory) {}

  // A key went down: the BIOS stores the keystroke service 00h gives for it
  // with the held Shift and Ctrl keys (a capital letter under Shift; under
  // Ctrl a control code, 7300h and 7400h for Left and Right, and nothing for
  // Up and Down, whose Ctrl codes only the enhanced service 10h reports), or
  // beeps and drops it when the buffer is full. Returns whether it was stored.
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
