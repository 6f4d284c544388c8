#pragma once
// gusplay's live view on a terminal, as trackers show a song: the playing
// pattern's rows around the playing row, one column per channel (note,
// instrument, effect), a level meter per channel from the card's voices, and
// the status line with the tempo in BPM. It fits the terminal's width (the
// effects go first, then the instruments) and rewrites only the lines that
// changed since it last drew.
#include <ostream>
#include <string>
#include <vector>

#include "machine/Gf1.h"
#include "modfile/ModuleInfo.h"

namespace app {

// Where the player is, read from the status line its DOS program keeps.
struct PlayingAt {
  bool known = false;
  int position = 0, pattern = 0, row = 0, speed = 0, ticksPerSecond = 0;
};
PlayingAt ReadStatus(const std::string& status);

// A period as a tracker names the note ("C-2", "A#3"), "???" for one off the
// scale, "---" for none.
std::string NoteName(int period);

class TrackerView {
 public:
  static constexpr int RowsAround = 4;  // rows shown above and below the playing one

  TrackerView(const host::ModuleInfo& info, std::ostream& out, int width);
  // Draws the view for the program's status line and the card's voices now.
  void Show(const std::string& status, const machine::Gf1& card);
  // The lines the view would draw, without drawing them.
  std::vector<std::string> Lines(const std::string& status, const machine::Gf1& card) const;
  // Leaves the terminal's cursor under the view.
  void End();

 private:
  std::string Cell(int pattern, int row, int channel) const;

  const host::ModuleInfo& info_;
  std::ostream& out_;
  int width_;
  int cellWidth_;  // 10: note, instrument and effect; 6: note and instrument; 3: the note
  std::vector<std::string> shown_;
};

}  // namespace app
