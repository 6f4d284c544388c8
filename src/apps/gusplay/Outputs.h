#pragma once
// Where gusplay's sound goes: a WAV file rendered as fast as the CPU allows,
// or the sound device in real time. Both keep the program's status line on
// the terminal.
#include <chrono>
#include <optional>
#include <ostream>
#include <string>

#include "capture/SoundFile.h"
#include "gusplay/Gain.h"
#include "machine/Machine.h"

namespace app {

// How often a run looks at the terminal and the signals: every 20 emulated milliseconds.
inline constexpr machine::Ticks LookInterval = machine::PitHz / 50;

// The line the program keeps on its screen, under the BIOS cursor, without
// its leading and trailing blanks: its status while it plays, its message
// after a failed load.
std::string ProgramLine(const machine::Machine& machine);

// Ctrl+C or SIGTERM stops the machine at once: the run ends as Stopped.
class StopOnSignal final : public machine::MachineListener {
 public:
  explicit StopOnSignal(machine::Machine& machine) : machine_(machine) {}
  void OnClockAdvanced(machine::Ticks now) override;

 private:
  machine::Machine& machine_;
  machine::Ticks nextLook_ = 0;
};

// One line on a terminal, rewritten in place.
class StatusLine {
 public:
  StatusLine(std::ostream& out, bool terminal) : out_(out), terminal_(terminal) {}
  void Show(const std::string& text);
  // Leaves the line standing and moves below it.
  void End();

 private:
  std::ostream& out_;
  bool terminal_;
  bool shown_ = false;
};

// The player's first tick: the moment it sets the timer to its own rate,
// once the module is loaded. Music is counted from there: `length`, when
// given, ends the run that long after it.
class SongStart final : public machine::MachineListener {
 public:
  SongStart(machine::Machine& machine, std::optional<machine::Ticks> length) : machine_(machine), length_(length) {}
  void OnClockAdvanced(machine::Ticks now) override;
  bool Started() const { return started_.has_value(); }
  // Emulated time since the first tick.
  machine::Ticks MusicTime(machine::Ticks now) const { return started_ && now > *started_ ? now - *started_ : 0; }

 private:
  machine::Machine& machine_;
  std::optional<machine::Ticks> length_;
  std::optional<machine::Ticks> started_;
};

// The song into a WAV file from the player's first tick on (the load is not
// in it), its end faded out.
class Rendering final : public machine::MachineListener {
 public:
  Rendering(machine::Machine& machine, const SongStart& start, const std::string& path, machine::Ticks fade, Gain& gain,
            StatusLine& progress);

  const std::string& Problem() const { return file_.Problem(); }
  bool WantsAudio() const override { return true; }
  void OnAudio(const machine::AudioChunk& chunk) override {
    if (start_.Started()) file_.OnAudio(gain_.Apply(chunk));
  }
  void OnClockAdvanced(machine::Ticks now) override;
  std::string Finish() { return file_.Finish(); }
  // Leaves no file: the module did not play.
  void Abandon() { file_.Abandon(); }

 private:
  machine::Machine& machine_;
  const SongStart& start_;
  host::SoundFile file_;
  Gain& gain_;
  StatusLine& progress_;
  machine::Ticks nextLook_ = 0;
  std::chrono::steady_clock::time_point nextShow_ = std::chrono::steady_clock::now();
};

}  // namespace app
