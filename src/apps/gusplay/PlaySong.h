#pragma once
// One module through gusplay: what it is (the info block, or a refusal when
// it cannot be a MOD), then played live or rendered into its WAV file, with
// the traces asked for.
#include <string>

#include "gusplay/Gain.h"
#include "gusplay/GusplayOptions.h"
#include "gusplay/LivePlay.h"

namespace app {

struct SongEnd {
  int status = 0;        // gusplay's exit status for this module
  bool stopAll = false;  // q, Escape or a signal: no module after it plays
};

// `makeLive` plays it in real time when nothing is rendered.
SongEnd PlaySong(const GusplayOptions& options, const std::string& module, Gain& gain, LivePlayMaker makeLive);

// gusplay's whole run: the options, then each module in a row. Without a
// LivePlayMaker a run that plays in real time is not made here: it returns
// PlaysElsewhere, for gusplay to hand the run to gusplay-live.
inline constexpr int PlaysElsewhere = -1;
int GusplayMain(int argc, char** argv, LivePlayMaker makeLive);

}  // namespace app
