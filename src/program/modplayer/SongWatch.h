#pragma once
// gusplay's ear on the player: a timer handler of its own runs the player's
// and then tells an observer what each tick of the song was, with the speed
// and the tick rate in force when the tick began (before that row's Fxx).
#include <cstdint>

namespace modplayer {

struct TickSeen {
  std::uint64_t interrupt = 0;      // timer interrupts since StartPlayer; 1 = the first
  bool rowTick = false;             // RowTick ran; else EffectTick
  bool moved = false;               // the row tick first fetched a song position
  std::uint16_t speed = 0;          // ticks per row when the tick began
  std::uint32_t tickIncrement = 0;  // the player's tick increment when the tick began
};

class SongObserver {
 public:
  virtual ~SongObserver() = default;
  // After the song logic of a tick, before the card stages bring it to the card.
  virtual void OnTick(const TickSeen& tick) = 0;
};

// Who hears of the ticks; none if null.
extern SongObserver* Observer;

// Puts the watching handler in front of the player's, right after StartPlayer.
// StopPlayer restores the vector the player saved, which takes it out again.
void WatchPlayer();

}  // namespace modplayer
