#pragma once
// One module through gusplay: what it is (the info block, or a refusal when
// it cannot be a MOD), then played live or rendered into its WAV file, with
// the traces asked for.
#include <string>

#include "gusplay/Gain.h"
#include "gusplay/GusplayOptions.h"

namespace app {

struct SongEnd {
  int status = 0;        // gusplay's exit status for this module
  bool stopAll = false;  // q, Escape or a signal: no module after it plays
};

SongEnd PlaySong(const GusplayOptions& options, const std::string& module, Gain& gain);

}  // namespace app
