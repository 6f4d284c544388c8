#include "terminal/TerminalKeys.h"

#include <poll.h>
#include <unistd.h>

#include <cstring>

namespace host {

TerminalKeys::TerminalKeys() {
  if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &saved_) != 0) return;
  termios raw = saved_;
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  raw_ = tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0;
}

TerminalKeys::~TerminalKeys() {
  if (raw_) tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
}

TerminalKeys::Key TerminalKeys::Poll() {
  if (!raw_) return Key::None;
  if (pendingBytes_ == 0) {
    pollfd ready{STDIN_FILENO, POLLIN, 0};
    if (poll(&ready, 1, 0) <= 0) return Key::None;
    const ssize_t count = read(STDIN_FILENO, pending_, sizeof pending_);
    if (count <= 0) return Key::None;
    pendingBytes_ = static_cast<std::size_t>(count);
  }
  return Take();
}

TerminalKeys::Key TerminalKeys::Take() {
  // An escape sequence runs from ESC to its final byte (40h-7Eh after "ESC [",
  // the next byte after "ESC O"); a lone ESC is the Escape key.
  std::size_t length = 1;
  if (pending_[0] == 0x1B && pendingBytes_ > 1) {
    length = 2;
    if (pending_[1] == '[' || pending_[1] == 'O') {
      length = 3;
      if (pending_[1] == '[')
        while (length <= pendingBytes_ && (pending_[length - 1] < 0x40 || pending_[length - 1] > 0x7E)) ++length;
    }
    length = length > pendingBytes_ ? pendingBytes_ : length;
  }
  Key key = Key::Other;
  if (pending_[0] == 0x1B) {
    key = length == 1 ? Key::Escape : Key::Other;
    // The arrows as terminals send them: ESC [ D and ESC [ C, or ESC O D and ESC O C.
    if (length == 3 && pending_[2] == 'D') key = Key::Left;
    if (length == 3 && pending_[2] == 'C') key = Key::Right;
  } else if (pending_[0] == ' ') {
    key = Key::Space;
  } else if (pending_[0] > ' ' && pending_[0] < 0x7F) {
    character_ = static_cast<char>(pending_[0]);
    key = Key::Character;
  }
  pendingBytes_ -= length;
  std::memmove(pending_, pending_ + length, pendingBytes_);
  return key;
}

}  // namespace host
