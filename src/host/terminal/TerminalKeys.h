#pragma once
// Single keys from the terminal while a program plays: no echo, no waiting
// for Enter. Ctrl+C still raises SIGINT. Does nothing when stdin is not a terminal.
#include <termios.h>

namespace host {

class TerminalKeys {
 public:
  // Quit: q or Q; Left and Right: the arrows; Digit: 0 to 9 (LastDigit says which).
  enum class Key { None, Space, Escape, Quit, Left, Right, Digit, Other };

  TerminalKeys();
  ~TerminalKeys();
  TerminalKeys(const TerminalKeys&) = delete;
  TerminalKeys& operator=(const TerminalKeys&) = delete;

  // The next key typed, without waiting. An escape sequence (an arrow key,
  // a function key) is one Other key, not an Escape.
  Key Poll();
  int LastDigit() const { return digit_; }

 private:
  bool raw_ = false;
  int digit_ = 0;
  termios saved_{};
};

}  // namespace host
