#include "modplayer/SongWatch.h"

#include "music/Player.h"
#include "pc/Pc.h"
#include "pc/TimerRegisters.h"

namespace modplayer {
namespace {

std::uint64_t InterruptsSeen = 0;  // 64 bits: the player's own count wraps after 49.7 days

void WatchedInterrupt() {
  ++InterruptsSeen;
  TickSeen tick;
  tick.interrupt = InterruptsSeen;
  tick.rowTick = music::Player.TickCountdown == 1;
  tick.moved = music::Player.Row >= 64;
  tick.speed = music::Player.Speed;
  tick.tickIncrement = music::Player.TickIncrement;
  music::PlayerInterrupt();
  // The handler sets SubTick to 0 on the interrupt that carries a tick.
  if (music::Player.SubTick != 0 || Observer == nullptr) return;
  tick.moved = tick.moved && tick.rowTick;
  Observer->OnTick(tick);
}

}  // namespace

SongObserver* Observer = nullptr;

void WatchPlayer() {
  pc::DisableInterrupts();
  InterruptsSeen = music::MillisecondCounter;
  pc::SetVector(pc::pic::TimerVector, WatchedInterrupt);
  pc::EnableInterrupts();
}

}  // namespace modplayer
