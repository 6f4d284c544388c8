/*
 * Holds BIOS keyboard keystrokes in a fixed ring buffer, and keeps the shift keys' state in the
 * BIOS data area's shift-flags byte, where a program reading that memory sees it too. Press
 * changes a key as a held Ctrl or Shift would before queueing it. Peek and Take both read the head
 * keystroke, and only Take removes it.
 */
#include "machine/Keyboard.h"

#include "pc/BiosData.h"

namespace machine {
namespace {

constexpr std::uint8_t LeftScan = 0x4B, RightScan = 0x4D, UpScan = 0x48, DownScan = 0x50;
constexpr std::uint8_t CtrlLeftScan = 0x73, CtrlRightScan = 0x74;

// What service 00h gives for a key while Ctrl is held, if anything.
std::optional<Keystroke> WithCtrl(Keystroke key) {
  // A letter becomes control code 1 to 26 and keeps its scan code: 'c' gives 3.
  if (key.character >= 'a' && key.character <= 'z')
    return Keystroke{key.scan, static_cast<std::uint8_t>(key.character - 'a' + 1)};
  if (key.character != 0) return key;
  switch (key.scan) {
    case LeftScan: return Keystroke{CtrlLeftScan, 0};
    case RightScan: return Keystroke{CtrlRightScan, 0};
    case UpScan:
    // Up and down give nothing with Ctrl held, so Press refuses them and returns false.
    case DownScan: return std::nullopt;
    default: return key;
  }
}

}  // namespace

bool Keyboard::Press(Keystroke key) {
  if (count_ == BufferCapacity) return false;
  if (Held(ShiftKey::Ctrl)) {
    const auto controlled = WithCtrl(key);
    if (!controlled) return false;
    key = *controlled;
  }
  const bool shifted = Held(ShiftKey::LeftShift) || Held(ShiftKey::RightShift);
  // Shift is applied after Ctrl, and control codes are no longer letters, so Ctrl and Shift
  // together still give the control code.
  if (shifted && key.character >= 'a' && key.character <= 'z') key.character -= 'a' - 'A';
  // The free slot is head plus count, wrapped around the ring.
  buffer_[(head_ + count_) % BufferCapacity] = key;
  ++count_;
  return true;
}

void Keyboard::SetHeld(ShiftKey key, bool held) {
  std::uint8_t& flags = *memory_.At(pc::bios::DataSegment, pc::bios::ShiftFlags);
  const auto bit = static_cast<std::uint8_t>(1u << static_cast<int>(key));
  flags = held ? static_cast<std::uint8_t>(flags | bit) : static_cast<std::uint8_t>(flags & ~bit);
}

bool Keyboard::Held(ShiftKey key) const {
  return (*memory_.At(pc::bios::DataSegment, pc::bios::ShiftFlags) >> static_cast<int>(key)) & 1;
}

std::optional<Keystroke> Keyboard::Peek() const {
  if (count_ == 0) return std::nullopt;
  return buffer_[head_];
}

std::optional<Keystroke> Keyboard::Take() {
  if (count_ == 0) return std::nullopt;
  const Keystroke key = buffer_[head_];
  head_ = (head_ + 1) % BufferCapacity;
  --count_;
  return key;
}

}  // namespace machine
