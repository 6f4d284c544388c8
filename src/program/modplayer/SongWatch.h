#pragma once
// gusplay's ear on the player: a timer handler of its own runs the player's
// and then looks at what each tick of the song was, with the speed and the
// tick rate in force when the tick began (before that row's Fxx). It writes
// the traces, keeps the status line and notes when the song comes back round.
#include <cstdint>

#include "music/Player.h"
#include "pc/TimerRegisters.h"

namespace modplayer {

struct TickRecord {
  std::uint64_t Interrupt;      // timer interrupts since StartPlayer; 1 = the first
  bool RowTick;                 // RowTick ran; else EffectTick
  bool Moved;                   // the row tick first fetched a song position
  std::uint16_t Position;       // the song position of the row last played
  std::uint16_t Speed;          // ticks per row when the tick began
  std::uint32_t TickIncrement;  // the player's tick increment when the tick began
};
// The tick played last; Interrupt 0 before the first.
extern TickRecord LastTick;

// Where the song first came back to a position it had played.
struct SongReturn {
  std::uint64_t Interrupt;  // 0 until it has
  std::uint16_t Position;
};
extern SongReturn Return;

// With EndAtLoop the song is over LoopTailInterrupts after it has come back
// round LoopsToPlay + 1 times: played to its loop, LoopsToPlay more times
// through the loop, and the way it loops heard once more for 2 s (2001
// interrupts of 1193 timer ticks).
extern bool EndAtLoop;
extern int LoopsToPlay;
extern bool SongOver;
inline constexpr std::uint32_t LoopTailInterrupts =
    (2 * pc::pit::InputHz + music::MillisecondDivisor - 1) / music::MillisecondDivisor;

// A seek: no position counts as played any more, so the song's return is looked for afresh.
void ForgetPlayedPositions();

// Puts the watching handler in front of the player's, right after StartPlayer.
// StopPlayer restores the vector the player saved, which takes it out again.
void WatchPlayer();

}  // namespace modplayer
