#include "terminal/TerminalKeys.h"

#include <poll.h>
#include <unistd.h>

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
  pollfd ready{STDIN_FILENO, POLLIN, 0};
  if (poll(&ready, 1, 0) <= 0) return Key::None;
  // A key's whole sequence arrives in one read.
  unsigned char bytes[16];
  const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
  if (count <= 0) return Key::None;
  if (bytes[0] == ' ') return Key::Space;
  if (bytes[0] == 'q' || bytes[0] == 'Q') return Key::Quit;
  if (bytes[0] >= '0' && bytes[0] <= '9') {
    digit_ = bytes[0] - '0';
    return Key::Digit;
  }
  // The arrows as terminals send them: ESC [ D and ESC [ C, or ESC O D and ESC O C.
  if (count == 3 && bytes[0] == 0x1B && (bytes[1] == '[' || bytes[1] == 'O')) {
    if (bytes[2] == 'D') return Key::Left;
    if (bytes[2] == 'C') return Key::Right;
  }
  if (bytes[0] == 0x1B) return count == 1 ? Key::Escape : Key::Other;
  return Key::Other;
}

}  // namespace host
