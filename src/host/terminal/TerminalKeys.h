#pragma once
// Single keys from the terminal while a program plays: no echo, no waiting
// for Enter. Ctrl+C still raises SIGINT. Does nothing when stdin is not a terminal.
#include <termios.h>

namespace host {

class TerminalKeys {
 public:
  enum class Key { None, Space, Escape, Quit, Other };  // Quit: q or Q

  TerminalKeys();
  ~TerminalKeys();
  TerminalKeys(const TerminalKeys&) = delete;
  TerminalKeys& operator=(const TerminalKeys&) = delete;

  // The next key typed, without waiting. An escape sequence (an arrow key,
  // a function key) is one Other key, not an Escape.
  Key Poll();

 private:
  bool raw_ = false;
  termios saved_{};
};

}  // namespace host
