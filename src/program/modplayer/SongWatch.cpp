#include "modplayer/SongWatch.h"

#include "modplayer/Status.h"
#include "modplayer/Traces.h"
#include "music/Rows.h"
#include "pc/Pc.h"
#include "pc/TimerRegisters.h"

namespace modplayer {

TickRecord LastTick;
SongReturn Return;
bool EndAtLoop = false;
int LoopsToPlay = 0;
bool SongOver = false;

namespace {

std::uint64_t InterruptsSeen = 0;  // 64 bits: the player's own count wraps after 49.7 days
bool PositionPlayed[128];
int ReturnsHeard = 0;
std::uint64_t LatestReturn = 0;  // the interrupt of the latest return

// A position played a second time is the song come back round; each time
// round is then looked for afresh.
void NoteThePosition(const TickRecord& tick) {
  const std::uint16_t position = tick.Position & 0x7F;
  if (PositionPlayed[position]) {
    if (Return.Interrupt == 0) Return = {tick.Interrupt, position};
    ++ReturnsHeard;
    LatestReturn = tick.Interrupt;
    for (bool& played : PositionPlayed) played = false;
  }
  PositionPlayed[position] = true;
}

void WatchedInterrupt() {
  ++InterruptsSeen;
  TickRecord tick{};
  tick.Interrupt = InterruptsSeen;
  tick.RowTick = music::Player.TickCountdown == 1;
  tick.Moved = tick.RowTick && music::Player.Row >= 64;
  // The row about to play lies at the position the player moves to first, or
  // at the one it is in: looked at now, before a Bxx in that row sets the next.
  tick.Position = static_cast<std::uint16_t>(tick.Moved ? music::NextOrderPosition() : music::Player.OrderPosition - 1);
  tick.Speed = music::Player.Speed;
  tick.TickIncrement = music::Player.TickIncrement;
  music::PlayerInterrupt();
  if (EndAtLoop && ReturnsHeard > LoopsToPlay && InterruptsSeen - LatestReturn >= LoopTailInterrupts) SongOver = true;
  // The handler sets SubTick to 0 on the interrupt that carries a tick.
  if (music::Player.SubTick != 0) return;
  if (!tick.RowTick) tick.Position = LastTick.Position;
  if (tick.Moved) NoteThePosition(tick);
  LastTick = tick;
  // The main flow waits in HLT and the BIOS, never inside DOS, so the
  // handler may call DOS's write without re-entering it.
  WriteTraces(tick);
  ShowTickStatus(tick);
}

}  // namespace

void ForgetPlayedPositions() {
  Return = {};
  ReturnsHeard = 0;
  for (bool& played : PositionPlayed) played = false;
}

void WatchPlayer() {
  LastTick = {};
  SongOver = false;
  ForgetPlayedPositions();
  pc::DisableInterrupts();
  InterruptsSeen = music::MillisecondCounter;
  pc::SetVector(pc::pic::TimerVector, WatchedInterrupt);
  pc::EnableInterrupts();
}

}  // namespace modplayer
