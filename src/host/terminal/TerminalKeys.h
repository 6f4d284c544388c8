#pragma once
// Single keys from the terminal while a program plays: no echo, no waiting
// for Enter. Ctrl+C still raises SIGINT. Does nothing when stdin is not a terminal.
#include <termios.h>

#include <cstddef>

namespace host {

class TerminalKeys {
 public:
  // Left and Right: the arrows; Character: a printable key (LastCharacter says which).
  enum class Key { None, Space, Escape, Left, Right, Character, Other };

  TerminalKeys();
  ~TerminalKeys();
  TerminalKeys(const TerminalKeys&) = delete;
  TerminalKeys& operator=(const TerminalKeys&) = delete;

  // The next key typed, without waiting; keys typed together come one a
  // call. An escape sequence (an arrow key, a function key) is one Other
  // key, not an Escape.
  Key Poll();
  char LastCharacter() const { return character_; }

 private:
  // Takes the first key from what has been read.
  Key Take();

  bool raw_ = false;
  char character_ = 0;
  unsigned char pending_[64];
  std::size_t pendingBytes_ = 0;
  termios saved_{};
};

}  // namespace host
