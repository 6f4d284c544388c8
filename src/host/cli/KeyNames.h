#pragma once
// The keys of a US keyboard by the names key scripts, the page and the window
// use for them, as the BIOS reports them.
#include <optional>
#include <string_view>

#include "machine/Keyboard.h"

namespace host {

// A key by name (Left, Escape, F1, A, 7, KP7, ...): what the BIOS gives for
// it with no Shift held and Num Lock on.
std::optional<machine::Keystroke> KeystrokeForName(std::string_view name);
// RShift, LShift, Ctrl.
std::optional<machine::ShiftKey> ShiftKeyForName(std::string_view name);

}  // namespace host
