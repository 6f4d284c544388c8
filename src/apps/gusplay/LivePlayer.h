#pragma once
// gusplay in real time: the machine paced by the wall clock, its sound on
// the sound device, the status line kept up to date, Space to pause, Escape
// or Ctrl+C to stop (the program hears an Escape and stops its player).
#include <ostream>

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
  LivePlayer(machine::Machine& machine, StatusLine& status, std::ostream& err);

  // On a terminal, the tracker view in place of the status line.
  void ShowIn(TrackerView& view) { view_ = &view; }
  // Opens the sound device; false if none at all opens.
  bool Open() { return audio_.Open(); }
  bool WantsAudio() const override { return audio_.IsOpen(); }
  void OnAudio(const machine::AudioChunk& chunk) override { audio_.Push(chunk); }
  // Paced at each retrace: the machine sleeps to it, then runs a frame's worth at once.
  void OnRetrace(const machine::RetraceFrame& frame) override;
  void OnClockAdvanced(machine::Ticks now) override;

 private:
  void StopTheProgram();
  void Pause();

  machine::Machine& machine_;
  StatusLine& status_;
  TrackerView* view_ = nullptr;
  host::AudioOut audio_;
  host::Pacer pacer_;
  host::TerminalKeys keys_;
  machine::Ticks nextLook_ = 0;
  bool stopping_ = false;
};

}  // namespace app
