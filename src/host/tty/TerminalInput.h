#pragma once
// Keys from a terminal as the machine's keyboard takes them: the arrows and
// Escape as keystrokes, and the held Shift and Ctrl keys. Terminals report
// Shift and Ctrl alone only through the kitty keyboard protocol (its press
// and release events, asked for with "CSI > 11 u"); elsewhere R, L and C
// stand in for right Shift, left Shift and Ctrl and count as held while they
// repeat, as a key held down repeats.
#include <cstddef>
#include <string>
#include <vector>

#include "machine/Machine.h"

namespace host {

class TerminalInput {
 public:
  // A repeating key counts as held until this long after its last repeat:
  // keyboards repeat 25 to 30 times a second once the repeat has begun.
  static constexpr double RepeatGapSeconds = 0.12;

  // Bytes read from the terminal at `now` (seconds on any steady clock).
  void Feed(const char* bytes, std::size_t count, double now);
  // Releases the stand-in keys that have stopped repeating by `now`.
  void Expire(double now);
  // What happened since the last call, in order (times not set).
  std::vector<machine::InputEvent> Take();
  // Ctrl+C, when the kitty protocol reports it as a key rather than the terminal raising SIGINT.
  bool StopAsked() const { return stopAsked_; }

 private:
  // The length of the first key in pending_, 0 while it is incomplete.
  std::size_t KeyLength() const;
  void TakeKey(const std::string& key, double now);
  void TakeKittyKey(int code, int modifiers, int event);
  void Press(const char* name);
  void Hold(machine::ShiftKey key, bool held);
  void Repeat(machine::ShiftKey key, double now);

  std::string pending_;
  std::vector<machine::InputEvent> events_;
  bool stopAsked_ = false;
  // For the stand-in keys: until when each counts as held (0: not held).
  double heldUntil_[3] = {0, 0, 0};
};

}  // namespace host
