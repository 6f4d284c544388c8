#pragma once
// The terminal while the show is on it: the alternate screen, the cursor
// hidden, line wrapping off, and, when keys are read from it, raw input
// (no echo, no line editing; Ctrl+C still raises SIGINT) and the kitty
// keyboard protocol's key events. All of it is undone however the process
// leaves: the destructor on every return, Ctrl+C and SIGTERM through it (the
// run stops at its next wait), a second such signal and a crash's signal
// (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) in their handlers before the
// default action. Ctrl+Z gives the shell its screen back until SIGCONT.
#include <atomic>
#include <string>

namespace host {

struct TerminalSize {
  int columns = 80, rows = 24;
  int pixelWidth = 0, pixelHeight = 0;  // 0 when the terminal does not say
};

class TerminalSession {
 public:
  // `fd` is where the show is drawn; `readKeys`: take keys from standard input.
  TerminalSession(int fd, bool readKeys);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // The terminal's size in cells (COLUMNS and LINES, or 80 x 24, when it does not say) and pixels.
  TerminalSize Size() const;
  bool ReadsKeys() const { return readKeys_; }
  // Whether the terminal changed size or came back from Ctrl+Z since the last call: everything is drawn again.
  bool TakeRedraw();
  // Writes all of `bytes` (the calling thread waits while the terminal is slow). False when the terminal is gone.
  bool Write(const std::string& bytes);
  bool Gone() const { return gone_; }
  // What the terminal typed since the last call, without waiting.
  std::string ReadKeys();
  // Leaves the terminal as it was found; the destructor does it too.
  void Restore();

 private:
  int fd_;
  bool readKeys_;
  bool active_ = false;
  std::atomic<bool> gone_{false};
};

}  // namespace host
