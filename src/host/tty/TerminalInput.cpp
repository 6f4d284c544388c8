#include "tty/TerminalInput.h"

#include <cstdlib>

#include "cli/KeyNames.h"

namespace host {
namespace {

// The kitty protocol's codes for the modifier keys alone, and its event types.
constexpr int KittyLeftShift = 57441, KittyLeftControl = 57442, KittyRightShift = 57447, KittyRightControl = 57448;
constexpr int KittyPress = 1, KittyRepeat = 2, KittyRelease = 3;
constexpr int KittyCtrlBit = 4;  // in the modifiers, less one
constexpr int EscapeCode = 27;

bool IsFinalByte(char c) { return c >= 0x40 && c <= 0x7E; }

// "12:3;5:1" -> the numbers of a CSI sequence's fields and sub-fields: field f, part p.
int Field(const std::string& parameters, int field, int part, int absent) {
  std::size_t at = 0;
  for (int f = 0; f < field; ++f) {
    at = parameters.find(';', at);
    if (at == std::string::npos) return absent;
    ++at;
  }
  for (int p = 0; p < part; ++p) {
    const std::size_t colon = parameters.find(':', at);
    if (colon == std::string::npos || colon > parameters.find(';', at)) return absent;
    at = colon + 1;
  }
  if (at >= parameters.size() || parameters[at] < '0' || parameters[at] > '9') return absent;
  return static_cast<int>(std::strtol(parameters.c_str() + at, nullptr, 10));
}

}  // namespace

void TerminalInput::Feed(const char* bytes, std::size_t count, double now) {
  pending_.append(bytes, count);
  while (!pending_.empty()) {
    std::size_t length = KeyLength();
    // An ESC that a read ends with is the Escape key: a terminal sends a sequence in one piece.
    if (length == 0 && pending_ == "\x1b") length = 1;
    if (length == 0) {
      if (pending_.size() > 64) pending_.clear();  // no sequence is this long: noise
      return;
    }
    TakeKey(pending_.substr(0, length), now);
    pending_.erase(0, length);
  }
}

std::size_t TerminalInput::KeyLength() const {
  if (pending_[0] != '\x1b' || pending_.size() == 1) return pending_[0] == '\x1b' ? 0 : 1;
  if (pending_[1] == 'O') return pending_.size() >= 3 ? 3 : 0;  // SS3 and one byte
  if (pending_[1] != '[') return 1;                             // a lone ESC, then another key
  for (std::size_t at = 2; at < pending_.size(); ++at)
    if (IsFinalByte(pending_[at])) return at + 1;
  return 0;
}

void TerminalInput::TakeKey(const std::string& key, double now) {
  if (key == "\x1b") return Press("Escape");
  if (key.size() == 1) {
    switch (key[0]) {
      case 'r':
      case 'R': return Repeat(machine::ShiftKey::RightShift, now);
      case 'l':
      case 'L': return Repeat(machine::ShiftKey::LeftShift, now);
      case 'c':
      case 'C': return Repeat(machine::ShiftKey::Ctrl, now);
      default: return;
    }
  }
  if (key.size() < 3) return;
  const char final = key.back();
  const std::string parameters = key[1] == '[' ? key.substr(2, key.size() - 3) : std::string();
  if (final == 'u') {
    return TakeKittyKey(Field(parameters, 0, 0, 0), Field(parameters, 1, 0, 1) - 1,
                        Field(parameters, 1, 1, KittyPress));
  }
  // The arrows: CSI A to D, SS3 A to D, or with the kitty protocol CSI 1;mods:event A to D.
  if (Field(parameters, 1, 1, KittyPress) == KittyRelease) return;
  switch (final) {
    case 'A': return Press("Up");
    case 'B': return Press("Down");
    case 'C': return Press("Right");
    case 'D': return Press("Left");
    default: return;
  }
}

void TerminalInput::TakeKittyKey(int code, int modifiers, int event) {
  switch (code) {
    case KittyLeftShift: return Hold(machine::ShiftKey::LeftShift, event != KittyRelease);
    case KittyRightShift: return Hold(machine::ShiftKey::RightShift, event != KittyRelease);
    case KittyLeftControl:
    case KittyRightControl: return Hold(machine::ShiftKey::Ctrl, event != KittyRelease);
    default: break;
  }
  if (event != KittyPress && event != KittyRepeat) return;
  if (code == EscapeCode) Press("Escape");
  if ((code == 'c' || code == 'C') && (modifiers & KittyCtrlBit)) stopAsked_ = true;
}

void TerminalInput::Press(const char* name) {
  machine::InputEvent event;
  event.kind = machine::InputEvent::Kind::Press;
  event.key = *KeystrokeForName(name);
  events_.push_back(event);
}

void TerminalInput::Hold(machine::ShiftKey key, bool held) {
  machine::InputEvent event;
  event.kind = held ? machine::InputEvent::Kind::Hold : machine::InputEvent::Kind::Release;
  event.shift = key;
  events_.push_back(event);
}

void TerminalInput::Repeat(machine::ShiftKey key, double now) {
  double& until = heldUntil_[static_cast<int>(key)];
  if (until == 0) Hold(key, true);
  until = now + RepeatGapSeconds;
}

void TerminalInput::Expire(double now) {
  for (int key = 0; key < 3; ++key) {
    if (heldUntil_[key] == 0 || heldUntil_[key] > now) continue;
    heldUntil_[key] = 0;
    Hold(static_cast<machine::ShiftKey>(key), false);
  }
}

std::vector<machine::InputEvent> TerminalInput::Take() {
  std::vector<machine::InputEvent> taken;
  taken.swap(events_);
  return taken;
}

}  // namespace host
