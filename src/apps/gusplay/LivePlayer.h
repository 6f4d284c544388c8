#pragma once
// gusplay in real time: the machine paced by the wall clock, its sound on
// the sound device, the status line kept up to date, and the keys: Space to
// pause, + and - for the gain, q, Escape or Ctrl+C to stop, n for the next
// file (the program hears an Escape and stops its player); the arrows and
// the digits go to the program.
#include <ostream>

#include "gusplay/Gain.h"
#include "gusplay/Outputs.h"
#include "gusplay/TrackerView.h"
#include "machine/Machine.h"
#include "pacing/Pacer.h"
#include "sdl/AudioOut.h"
#include "terminal/TerminalKeys.h"

namespace app {

// A key typed on the PC's keyboard now, for the program to read.
void Press(machine::Machine& machine, machine::Keystroke key);
// The key of a digit on the keyboard's top row.
machine::Keystroke DigitKey(int digit);

class LivePlayer final : public machine::MachineListener {
 public:
  // How the listener ended the play, if it did: the song's own end is Played.
  enum class Ending { Played, NextFile, Quit, Signal };

  LivePlayer(machine::Machine& machine, Gain& gain, StatusLine& status, std::ostream& err);

  // On a terminal, the tracker view in place of the status line.
  void ShowIn(TrackerView& view) { view_ = &view; }
  // Opens the sound device; false if none at all opens.
  bool Open() { return audio_.Open(); }
  bool WantsAudio() const override { return audio_.IsOpen(); }
  void OnAudio(const machine::AudioChunk& chunk) override { audio_.Push(gain_.Apply(chunk)); }
  // Paced at each retrace: the machine sleeps to it, then runs a frame's worth at once.
  void OnRetrace(const machine::RetraceFrame& frame) override;
  void OnClockAdvanced(machine::Ticks now) override;
  Ending HowItEnded() const { return ending_; }

 private:
  void Take(host::TerminalKeys::Key key);
  void StopTheProgram(Ending ending);
  void Pause();
  // The program's status line, and the gain when it is not 0 dB.
  std::string Status() const;
  // On the tracker view or the status line.
  void Show(const std::string& status);

  machine::Machine& machine_;
  Gain& gain_;
  StatusLine& status_;
  TrackerView* view_ = nullptr;
  host::AudioOut audio_;
  host::Pacer pacer_;
  host::TerminalKeys keys_;
  machine::Ticks nextLook_ = 0;
  Ending ending_ = Ending::Played;
};

}  // namespace app
