/*
 * Builds gusplay's live tracker view. ReadStatus parses the status line back into numbers. Cell
 * decodes the module's four-byte pattern cells into text, at a width chosen from the terminal's
 * columns. Lines puts together the rows around the playing row, the meters and the status. Show
 * prints them the first time and afterwards moves the cursor up to rewrite only the lines that
 * changed. The view holds a reference to the ModuleInfo, so that object must outlive it.
 */
#include "gusplay/TrackerView.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace app {
namespace {

constexpr int RowNumberWidth = 4;  // ">12 "
// The most cells a meter can fill, before it is capped to the column's width.
constexpr int MeterWidth = 8;

// ProTracker's periods at finetune 0, C-1 to B-3.
constexpr int Periods[36] = {856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453, 428, 404, 381, 360, 339, 320,
                             302, 285, 269, 254, 240, 226, 214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113};
constexpr const char* Names[12] = {"C-", "C#", "D-", "D#", "E-", "F-", "F#", "G-", "G#", "A-", "A#", "B-"};

// The card's volume is logarithmic, 16 steps of about 6 dB in its top four
// bits: a meter of 8 cells shows the top 48 dB of a voice that is playing.
int MeterCells(const machine::Gf1::Voice& voice) {
  // A stopped voice shows an empty meter, whatever its volume.
  if (voice.control & pc::gf1::Stopped) return 0;
  // Values of volume >> 8 from 8 to 15 fill 1 to 8 cells. For example, 12 fills 5 cells.
  return std::clamp((voice.volume >> 8) - 7, 0, MeterWidth);
}

}  // namespace

PlayingAt ReadStatus(const std::string& status) {
  PlayingAt at;
  unsigned position = 0, length = 0, pattern = 0, row = 0, speed = 0, rate = 0;
  // Spaces in the format match any run of spaces, so Status's double spaces parse, and the time
  // after "ticks/s" is ignored. Unless all six fields are read, the result stays unknown.
  if (std::sscanf(status.c_str(), "position %u/%u pattern %u row %u speed %u %u ticks/s", &position, &length, &pattern,
                  &row, &speed, &rate) == 6) {
    at = {true,
          static_cast<int>(position),
          static_cast<int>(pattern),
          static_cast<int>(row),
          static_cast<int>(speed),
          static_cast<int>(rate)};
  }
  return at;
}

std::string NoteName(int period) {
  if (period == 0) return "---";
  // The nearest period is chosen by absolute difference. On a tie min_element keeps the first one,
  // which is the longer period and the lower note.
  const int* nearest = std::min_element(std::begin(Periods), std::end(Periods),
                                        [period](int a, int b) { return std::abs(a - period) < std::abs(b - period); });
  if (std::abs(*nearest - period) * 16 > *nearest) return "???";  // more than a semitone's half off the scale
  const auto index = static_cast<int>(nearest - Periods);
  // Each 12 entries make an octave, numbered from 1. So index 12 (period 428) is "C-2".
  return Names[index % 12] + std::to_string(index / 12 + 1);
}

TrackerView::TrackerView(const host::ModuleInfo& info, std::ostream& out, int width)
    : info_(info), out_(out), width_(width) {
  cellWidth_ = 3;
  // The widest cell that fits is tried first, with 3 as the fallback. At 80 columns, 4 channels
  // fit at 10 (4 + 44 = 48). For 8 channels, 10 needs 92 columns, so they fit at 6 (60).
  for (const int cell : {10, 6})
    if (RowNumberWidth + info.channels * (cell + 1) <= width) {
      cellWidth_ = cell;
      break;
    }
}

std::string TrackerView::Cell(int pattern, int row, int channel) const {
  // Each pattern is 64 rows of `channels` four-byte cells. For pattern 2, row 5, channel 1 of 4,
  // the offset is ((128 + 5) x 4 + 1) x 4 = 2132.
  const std::size_t at = ((static_cast<std::size_t>(pattern) * 64 + static_cast<std::size_t>(row)) *
                              static_cast<std::size_t>(info_.channels) +
                          static_cast<std::size_t>(channel)) *
                         4;
  // A cell past the module's pattern data shows as blank, at the column's width.
  if (at + 4 > info_.patternData.size()) return std::string(static_cast<std::size_t>(cellWidth_), ' ');
  const std::uint8_t* cell = &info_.patternData[at];
  // The instrument takes its high nibble from byte 0 and its low nibble from the top of byte 2.
  // The 12-bit period is byte 0's low nibble above byte 1.
  const int instrument = (cell[0] & 0xF0) | cell[2] >> 4;
  const int period = (cell[0] & 0x0F) << 8 | cell[1];
  const int effect = cell[2] & 0x0F, parameter = cell[3];
  char text[16];
  if (cellWidth_ == 10) {
    if (effect == 0 && parameter == 0)
      std::snprintf(text, sizeof text, "%s %02d ...", NoteName(period).c_str(), instrument);
    else
      std::snprintf(text, sizeof text, "%s %02d %X%02X", NoteName(period).c_str(), instrument, effect, parameter);
  } else if (cellWidth_ == 6) {
    std::snprintf(text, sizeof text, "%s %02d", NoteName(period).c_str(), instrument);
  } else {
    std::snprintf(text, sizeof text, "%s", NoteName(period).c_str());
  }
  std::string shown = text;
  // Characters 4 and 5 are the instrument digits after "C-2 ". At width 3 there is no instrument
  // to blank.
  if (instrument == 0 && cellWidth_ >= 6) shown.replace(4, 2, "..");
  return shown;
}

std::vector<std::string> TrackerView::Lines(const std::string& status, const machine::Gf1& card) const {
  const PlayingAt at = ReadStatus(status);
  std::vector<std::string> lines;
  for (int offset = -RowsAround; offset <= RowsAround; ++offset) {
    // Rows outside 0..63, or a status that did not parse, become empty lines. This keeps the line
    // count at 2 x RowsAround + 3 on every call, which Show's redraw depends on.
    const int row = at.row + offset;
    std::string line;
    if (at.known && row >= 0 && row < 64) {
      char number[8];
      std::snprintf(number, sizeof number, "%c%02d ", offset == 0 ? '>' : ' ', row);
      line = number;
      for (int channel = 0; channel < info_.channels; ++channel)
        line += Cell(at.pattern, row, channel) + (channel + 1 < info_.channels ? "|" : "");
    }
    lines.push_back(line);
  }
  // The meters, one under each channel's column.
  std::string meters(RowNumberWidth, ' ');
  for (int channel = 0; channel < info_.channels; ++channel) {
    // The cap keeps a meter of up to 8 cells inside a column 6 or 3 wide.
    const int cells = std::min(MeterCells(card.VoiceState(channel)), cellWidth_);
    meters += std::string(static_cast<std::size_t>(cells), '#') +
              std::string(static_cast<std::size_t>(cellWidth_ - cells), ' ') +
              (channel + 1 < info_.channels ? " " : "");
  }
  lines.push_back(meters);
  std::string said = status;
  // BPM is ticks/s x 5 / 2, so 50 ticks/s shows 125 BPM.
  if (at.known) said += "  (" + std::to_string(at.ticksPerSecond * 5 / 2) + " BPM)";
  lines.push_back(said);
  for (std::string& line : lines)
    if (static_cast<int>(line.size()) > width_) line.resize(static_cast<std::size_t>(std::max(width_, 0)));
  return lines;
}

void TrackerView::Show(const std::string& status, const machine::Gf1& card) {
  const std::vector<std::string> lines = Lines(status, card);
  std::ostringstream text;
  if (shown_.empty()) {
    for (const std::string& line : lines) text << line << '\n';
  } else {
    // Back to the view's first line, then down it, rewriting the lines that changed.
    text << "\x1b[" << shown_.size() << 'A';
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // The carriage return goes to column 0. Erasing to the end of the line clears what is left
      // of a longer old line. Unchanged lines are only stepped over.
      if (lines[i] != shown_[i]) text << '\r' << lines[i] << "\x1b[K";
      text << '\n';
    }
  }
  shown_ = lines;
  out_ << text.str() << std::flush;
}

// With nothing remembered, the next Show prints every line anew, below the old view.
void TrackerView::End() { shown_.clear(); }

}  // namespace app
