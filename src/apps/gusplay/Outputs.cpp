/*
 * Helpers shared by gusplay's outputs. They read the program's status line off the emulated text
 * screen, stop on a signal, keep a terminal line rewritten in place, mark the song's first tick,
 * and write the sound to a WAV file with progress shown. The listeners act at most once per
 * LookInterval of emulated time. Rendering counts its time from what SongStart records.
 */
#include "gusplay/Outputs.h"

#include <cstdio>

#include "terminal/StopSignal.h"
#include "terminal/TextScreen.h"

namespace app {

std::string ProgramLine(const machine::Machine& machine) {
  const host::TextScreen screen = host::TextScreen::Of(machine);
  std::string line;
  for (std::size_t column = 0; column < 80; ++column)
    line += static_cast<char>(screen.cells[(screen.cursorRow * 80u + column) * 2]);
  // The explicit length 2 puts the NUL into the set with the blank; a row that is all blanks and
  // NULs gives an empty string.
  const std::size_t first = line.find_first_not_of(" \0", 0, 2);
  const std::size_t last = line.find_last_not_of(" \0", std::string::npos, 2);
  return first == std::string::npos ? std::string() : line.substr(first, last - first + 1);
}

void StopOnSignal::OnClockAdvanced(machine::Ticks now) {
  if (now < nextLook_) return;
  nextLook_ = now + LookInterval;
  if (host::StopSignalled()) machine_.RequestStop();
}

void StatusLine::Show(const std::string& text) {
  if (!terminal_) return;
  // The carriage return goes back to the line's start, and ESC [K erases whatever a longer
  // previous text left to the right.
  out_ << '\r' << text << "\x1b[K" << std::flush;
  shown_ = true;
}

void StatusLine::End() {
  if (shown_) out_ << '\n' << std::flush;
  shown_ = false;
}

void SongStart::OnClockAdvanced(machine::Ticks now) {
  // The first clock advance after the program moves the timer off the BIOS rate is taken as the
  // song's start; --seconds is counted from it.
  if (started_ || machine_.Timer().Period() == pc::pit::BiosPeriod) return;
  started_ = now;
  if (length_) machine_.SetTimeLimit(now + *length_);
}

Rendering::Rendering(machine::Machine& machine, const SongStart& start, const std::string& path, machine::Ticks fade,
                     Gain& gain, StatusLine& progress)
    : machine_(machine),
      start_(start),
      file_(path, host::WavWriter::MaxDataBytes, host::Resampler::Grade::Listening),
      gain_(gain),
      progress_(progress) {
  // Converts the fade from PIT ticks to output samples: the default of 2 × PitHz ticks gives 2 ×
  // OutputRate samples.
  file_.FadeOutOver(static_cast<std::size_t>(machine::MulDiv(fade, host::Resampler::OutputRate, machine::PitHz)));
}

void Rendering::OnClockAdvanced(machine::Ticks now) {
  if (now < nextLook_) return;
  nextLook_ = now + LookInterval;
  const auto wall = std::chrono::steady_clock::now();
  // Progress is redrawn at most every 250 ms of wall time, however fast the render runs.
  if (wall < nextShow_) return;
  nextShow_ = wall + std::chrono::milliseconds(250);
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f s", static_cast<double>(start_.MusicTime(now)) / machine::PitHz);
  progress_.Show(std::string("rendering: ") + seconds + "  " + ProgramLine(machine_));
}

}  // namespace app
