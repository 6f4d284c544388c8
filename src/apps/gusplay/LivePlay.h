#pragma once
// What plays a song in real time, as PlaySong sees it: the sound device and
// the terminal's keys, which gusplay-live links (SDL) and gusplay does not.
#include <memory>

#include "gusplay/Gain.h"
#include "gusplay/Outputs.h"
#include "gusplay/TrackerView.h"
#include "machine/Machine.h"

namespace app {

class LivePlay : public machine::MachineListener {
 public:
  // How the player ended the play, if it did: the song's own end is Played.
  enum class Ending { Played, NextFile, Quit, Signal };

  // On a terminal, the tracker view in place of the status line.
  virtual void ShowIn(TrackerView& view) = 0;
  // Opens the sound device; false if none at all opens.
  virtual bool Open() = 0;
  virtual Ending HowItEnded() const = 0;
};

// Makes the real-time player for a machine; null in gusplay itself, which
// leaves playing to gusplay-live.
using LivePlayMaker = std::unique_ptr<LivePlay> (*)(machine::Machine& machine, Gain& gain, StatusLine& status);

}  // namespace app
