#pragma once
// The score of a module as a musician writes it: instruments, phrases of one
// channel in tracker notation, patterns made of phrases, and the song's order.
// The text format is described at the top of korvo2.score.
#include <array>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace compose {

inline constexpr int Channels = 4;
inline constexpr int Rows = 64;

struct Cell {
  int period = 0;      // 0: no note
  int instrument = 0;  // 0: none
  int effect = 0, parameter = 0;
};

struct InstrumentLine {
  int number = 0;
  std::string name, sound;
  int volume = 64;
};

struct Score {
  std::string title;
  std::vector<InstrumentLine> instruments;                             // in number order, 1 up
  std::vector<std::array<std::array<Cell, Channels>, Rows>> patterns;  // in order of definition
  std::vector<int> order;                                              // pattern numbers
  int restart = 0;
};

struct ScoreError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Reads a score; throws ScoreError naming the line of the first mistake.
Score ParseScore(const std::string& text);

// The row-0 period of a note name such as "C-2" or "F#3" (C-1 to B-3), or 0.
int PeriodOfNote(const std::string& name);

}  // namespace compose
