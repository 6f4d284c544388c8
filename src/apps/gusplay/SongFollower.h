#pragma once
// The song as gusplay follows it, tick by tick: the traces, the end of a
// song that comes back to a position it has played, and what the status
// line shows.
#include <bitset>
#include <string>

#include "gusplay/SongTrace.h"
#include "modplayer/SongWatch.h"
#include "machine/Machine.h"

namespace app {

class SongFollower final : public modplayer::SongObserver {
 public:
  // With `endAtLoop`, the run ends LoopTailSeconds after the song first
  // returns to a played position, if that comes before `limit`.
  SongFollower(machine::Machine& pc, SongTrace& trace, bool endAtLoop, machine::Ticks limit)
      : pc_(pc), trace_(trace), endAtLoop_(endAtLoop), limit_(limit) {}

  void OnTick(const modplayer::TickSeen& tick) override;
  // "position 3/12  pattern 5  row 17  speed 6  50 ticks/s  0:42.1", or a
  // waiting note before the first row.
  std::string Status() const;
  bool Looped() const { return looped_; }

 private:
  machine::Machine& pc_;
  SongTrace& trace_;
  bool endAtLoop_;
  machine::Ticks limit_;
  bool looped_ = false;
  std::bitset<128> played_;
  modplayer::TickSeen last_;
};

}  // namespace app
