#pragma once
// PC keyboard input from SDL key events: keystrokes for the BIOS buffer, and
// the held Shift and Ctrl keys kept by the host itself (events pushed into
// SDL do not reach SDL's own modifier state).
#include <SDL_scancode.h>

#include <optional>

#include "machine/Machine.h"

namespace host {

// The BIOS keystroke of a key going down (Num Lock on), or none for keys a PC keyboard would not give one for.
std::optional<machine::Keystroke> KeystrokeForScancode(SDL_Scancode scancode);

class HeldKeys {
 public:
  // A Shift or Ctrl key going down or up: the event to hand the machine when
  // the flag it drives changes. Either Ctrl key drives the one Ctrl flag.
  std::optional<machine::InputEvent> Change(SDL_Scancode scancode, bool down, machine::Ticks time);

 private:
  bool leftShift_ = false, rightShift_ = false, leftCtrl_ = false, rightCtrl_ = false;
};

}  // namespace host
