#pragma once
// gusplay in real time: the machine paced by the wall clock, its sound on
// the sound device, the status line kept up to date, and the keys: Space to
// pause, + and - for the gain, q, Escape or Ctrl+C to stop, n for the next
// file (the program hears an Escape and stops its player); the arrows and
// the digits go to the program.
#include <ostream>

#include "gusplay/Gain.h"
#include "gusplay/LivePlay.h"
#include "gusplay/Outputs.h"
#include "gusplay/TrackerView.h"
#include "machine/Machine.h"
#include "pacing/Pacer.h"
#include "sdl/AudioOut.h"
#include "terminal/TerminalKeys.h"

namespace app {

class LivePlayer final : public LivePlay {
 public:
  LivePlayer(machine::Machine& machine, Gain& gain, StatusLine& status, std::ostream& err);

  void ShowIn(TrackerView& view) override { view_ = &view; }
  bool Open() override { return audio_.Open(); }
  bool WantsAudio() const override { return audio_.IsOpen(); }
  void OnAudio(const machine::AudioChunk& chunk) override { audio_.Push(gain_.Apply(chunk)); }
  // Paced at each retrace: the machine sleeps to it, then runs a frame's worth at once.
  void OnRetrace(const machine::RetraceFrame& frame) override;
  void OnClockAdvanced(machine::Ticks now) override;
  Ending HowItEnded() const override { return ending_; }

 private:
  void Take(host::TerminalKeys::Key key);
  // q, Q or Escape.
  bool Quits(host::TerminalKeys::Key key) const;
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

// gusplay-live's LivePlayMaker: a LivePlayer saying its troubles on standard error.
std::unique_ptr<LivePlay> MakeLivePlayer(machine::Machine& machine, Gain& gain, StatusLine& status);

}  // namespace app
