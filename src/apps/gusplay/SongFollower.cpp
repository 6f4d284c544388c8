/*
 * Follows the song tick by tick for gusplay. Each tick goes to the trace and is kept for the
 * status line. A tick that moves to a new order position marks that position in a 128-bit set.
 * With end-at-loop set, the first move onto an already marked position shortens the machine's time
 * limit. Status reads the player's records directly.
 */
#include "gusplay/SongFollower.h"

#include <algorithm>
#include <cstdio>

#include "gusplay/GusplayOptions.h"
#include "music/Module.h"
#include "music/Player.h"

namespace app {

void SongFollower::OnTick(const modplayer::TickSeen& tick) {
  trace_.OnTick(tick);
  last_ = tick;
  if (!tick.moved) return;
  // OrderPosition already points one past the position being played. Masking keeps the index in
  // 0..127 for the bitset, so an OrderPosition of 0 lands on 127.
  const unsigned position = (music::Player.OrderPosition - 1u) & 0x7F;
  if (played_[position] && endAtLoop_ && !looped_) {
    looped_ = true;
    // The tail starts from now, but the min keeps it from running past the limit the follower was
    // given.
    pc_.SetTimeLimit(std::min(limit_, pc_.Now() + LoopTailSeconds * machine::PitHz));
  }
  played_[position] = true;
}

std::string SongFollower::Status() const {
  // An interrupt count of 0 means no tick has been seen yet.
  if (last_.interrupt == 0) return "loading";
  const unsigned position = (music::Player.OrderPosition - 1u) & 0x7F;
  const double seconds = InterruptSeconds(last_.interrupt);
  char line[160];
  std::snprintf(line, sizeof line, "position %u/%u  pattern %u  row %2u  speed %2u  %3u ticks/s  %d:%04.1f", position,
                unsigned{music::Header.SongLength}, unsigned{music::Header.OrderList[position]},
                PlayedRow(), unsigned{music::Player.Speed},
                TicksPerSecondOf(music::Player.TickIncrement), static_cast<int>(seconds) / 60,
                seconds - 60 * (static_cast<int>(seconds) / 60));
  return line;
}

}  // namespace app
