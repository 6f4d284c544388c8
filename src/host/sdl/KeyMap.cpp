/*
 * Turns SDL scancodes into key names and from them into BIOS keystrokes, and tracks the four Shift
 * and Ctrl keys so that the machine hears only real changes of the flags they drive. The window
 * tries HeldKeys::Change first and asks for a keystroke only when that gives nothing and the key
 * went down.
 */
#include "sdl/KeyMap.h"

#include <string>

#include "cli/KeyNames.h"

namespace host {

std::optional<machine::Keystroke> KeystrokeForScancode(SDL_Scancode scancode) {
  std::string name;
  // SDL numbers A to Z in a row, so SDL_SCANCODE_C, two past A, gives "C".
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    name = std::string(1, static_cast<char>('A' + (scancode - SDL_SCANCODE_A)));
  } else if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
    name = std::string(1, static_cast<char>('1' + (scancode - SDL_SCANCODE_1)));
  } else if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9) {
    name = "KP";
    name += static_cast<char>('1' + (scancode - SDL_SCANCODE_KP_1));
  } else if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
    name = "F";
    name.append(std::to_string(1 + (scancode - SDL_SCANCODE_F1)));
  } else {
    switch (scancode) {
      // SDL places 0 after 9, not before 1, in both the main and the keypad rows, so each 0 needs
      // a case of its own.
      case SDL_SCANCODE_0: name = "0"; break;
      case SDL_SCANCODE_KP_0: name = "KP0"; break;
      case SDL_SCANCODE_LEFT: name = "Left"; break;
      case SDL_SCANCODE_RIGHT: name = "Right"; break;
      case SDL_SCANCODE_UP: name = "Up"; break;
      case SDL_SCANCODE_DOWN: name = "Down"; break;
      case SDL_SCANCODE_ESCAPE: name = "Escape"; break;
      // Both Enter keys give the same name and so the same keystroke.
      case SDL_SCANCODE_RETURN:
      case SDL_SCANCODE_KP_ENTER: name = "Enter"; break;
      case SDL_SCANCODE_SPACE: name = "Space"; break;
      case SDL_SCANCODE_TAB: name = "Tab"; break;
      case SDL_SCANCODE_BACKSPACE: name = "Backspace"; break;
      default: return std::nullopt;
    }
  }
  return host::KeystrokeForName(name);
}

std::optional<machine::InputEvent> HeldKeys::Change(SDL_Scancode scancode, bool down, machine::Ticks time) {
  machine::InputEvent event;
  event.time = time;
  event.kind = down ? machine::InputEvent::Kind::Hold : machine::InputEvent::Kind::Release;
  // Ctrl is judged as a whole: the state before this key is kept so that one Ctrl going down while
  // the other is held gives no event.
  const bool ctrlBefore = leftCtrl_ || rightCtrl_;
  switch (scancode) {
    case SDL_SCANCODE_LSHIFT:
      if (leftShift_ == down) return std::nullopt;  // the key repeats while held
      leftShift_ = down;
      event.shift = machine::ShiftKey::LeftShift;
      return event;
    case SDL_SCANCODE_RSHIFT:
      if (rightShift_ == down) return std::nullopt;
      rightShift_ = down;
      event.shift = machine::ShiftKey::RightShift;
      return event;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
      (scancode == SDL_SCANCODE_LCTRL ? leftCtrl_ : rightCtrl_) = down;
      if ((leftCtrl_ || rightCtrl_) == ctrlBefore) return std::nullopt;
      event.shift = machine::ShiftKey::Ctrl;
      return event;
    default: return std::nullopt;
  }
}

}  // namespace host
