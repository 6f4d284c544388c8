/*
 * Looks keys up by name in a fixed table of BIOS keystrokes and maps three modifier names to shift
 * keys; names must match exactly, so case matters.
 */
#include "cli/KeyNames.h"

namespace host {
namespace {

using machine::Keystroke;

// Scan codes of the IBM enhanced keyboard (set 1) as service 00h reports them.
struct NamedKey {
  std::string_view name;
  // The scan code comes first, then the character the BIOS gives, 0 for arrows and function keys.
  Keystroke unshifted;
};

// Letters give lower case because no Shift is held; the keypad rows reuse the arrow keys' scan
// codes (KP8 and Up share 48h) and differ only in their characters.
constexpr NamedKey NamedKeys[] = {
    {"Escape", {0x01, 0x1B}},
    {"Backspace", {0x0E, 0x08}},
    {"Tab", {0x0F, 0x09}},
    {"Enter", {0x1C, 0x0D}},
    {"Space", {0x39, 0x20}},
    {"Up", {0x48, 0x00}},
    {"Left", {0x4B, 0x00}},
    {"Right", {0x4D, 0x00}},
    {"Down", {0x50, 0x00}},
    {"F1", {0x3B, 0x00}},
    {"F2", {0x3C, 0x00}},
    {"F3", {0x3D, 0x00}},
    {"F4", {0x3E, 0x00}},
    {"F5", {0x3F, 0x00}},
    {"F6", {0x40, 0x00}},
    {"F7", {0x41, 0x00}},
    {"F8", {0x42, 0x00}},
    {"F9", {0x43, 0x00}},
    {"F10", {0x44, 0x00}},
    {"F11", {0x85, 0x00}},
    {"F12", {0x86, 0x00}},
    {"1", {0x02, '1'}},
    {"2", {0x03, '2'}},
    {"3", {0x04, '3'}},
    {"4", {0x05, '4'}},
    {"5", {0x06, '5'}},
    {"6", {0x07, '6'}},
    {"7", {0x08, '7'}},
    {"8", {0x09, '8'}},
    {"9", {0x0A, '9'}},
    {"0", {0x0B, '0'}},
    {"Q", {0x10, 'q'}},
    {"W", {0x11, 'w'}},
    {"E", {0x12, 'e'}},
    {"R", {0x13, 'r'}},
    {"T", {0x14, 't'}},
    {"Y", {0x15, 'y'}},
    {"U", {0x16, 'u'}},
    {"I", {0x17, 'i'}},
    {"O", {0x18, 'o'}},
    {"P", {0x19, 'p'}},
    {"A", {0x1E, 'a'}},
    {"S", {0x1F, 's'}},
    {"D", {0x20, 'd'}},
    {"F", {0x21, 'f'}},
    {"G", {0x22, 'g'}},
    {"H", {0x23, 'h'}},
    {"J", {0x24, 'j'}},
    {"K", {0x25, 'k'}},
    {"L", {0x26, 'l'}},
    {"Z", {0x2C, 'z'}},
    {"X", {0x2D, 'x'}},
    {"C", {0x2E, 'c'}},
    {"V", {0x2F, 'v'}},
    {"B", {0x30, 'b'}},
    {"N", {0x31, 'n'}},
    {"M", {0x32, 'm'}},
    // The numeric keypad with Num Lock on gives digits with the keypad's scan codes.
    {"KP7", {0x47, '7'}},
    {"KP8", {0x48, '8'}},
    {"KP9", {0x49, '9'}},
    {"KP4", {0x4B, '4'}},
    {"KP5", {0x4C, '5'}},
    {"KP6", {0x4D, '6'}},
    {"KP1", {0x4F, '1'}},
    {"KP2", {0x50, '2'}},
    {"KP3", {0x51, '3'}},
    {"KP0", {0x52, '0'}},
};

}  // namespace

std::optional<Keystroke> KeystrokeForName(std::string_view name) {
  // A linear search over the table; the first entry with the name wins, and an unknown name gives
  // nullopt.
  for (const NamedKey& key : NamedKeys)
    if (key.name == name) return key.unshifted;
  return std::nullopt;
}

std::optional<machine::ShiftKey> ShiftKeyForName(std::string_view name) {
  // Only these three names are known; anything else, "rshift" included, gives nullopt.
  if (name == "RShift") return machine::ShiftKey::RightShift;
  if (name == "LShift") return machine::ShiftKey::LeftShift;
  if (name == "Ctrl") return machine::ShiftKey::Ctrl;
  return std::nullopt;
}

}  // namespace host
