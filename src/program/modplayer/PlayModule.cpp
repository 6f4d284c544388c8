#include "modplayer/PlayModule.h"

#include <cctype>
#include <cstdint>

#include "control/CommandLine.h"
#include "control/StartUp.h"
#include "modplayer/SongWatch.h"
#include "modplayer/Status.h"
#include "modplayer/Traces.h"
#include "music/Card.h"
#include "music/Module.h"
#include "music/Player.h"
#include "pc/Pc.h"

namespace modplayer {
namespace {

constexpr std::uint8_t EscapeScan = 0x01;
constexpr const char* CannotCreateMessage = "    Cannot create a trace file!$";

// A switch "/X" in the command tail, in either case.
bool SwitchGiven(std::uint16_t programPrefix, char letter) {
  const std::uint8_t* prefix = pc::Segment(programPrefix);
  const int length = prefix[0x80];
  for (int i = 0; i + 1 < length; ++i)
    if (prefix[0x81 + i] == '/' && std::toupper(prefix[0x82 + i]) == letter) return true;
  return false;
}

constexpr std::uint8_t LeftScan = 0x4B, RightScan = 0x4D;

// Moves the song to `position` as a break to it would: the next row tick
// starts that position's pattern at row 0.
void SeekTo(int position) {
  if (position < 0 || position >= music::Header.SongLength) return;
  pc::DisableInterrupts();
  music::Player.OrderPosition = static_cast<std::uint16_t>(position);
  music::Player.Row = 64;
  music::Player.BreakRow = 0;
  ForgetPlayedPositions();
  pc::EnableInterrupts();
}

// The keys of a player, all that wait: Left and Right go a song position
// back or on, 1 to 8 mute or unmute that channel. Returns true for Escape,
// which ends the play.
bool TakeKeys() {
  while (pc::BiosKeystrokeWaiting()) {
    const pc::Keystroke key = pc::BiosReadKeystroke();
    const int position = LastTick.Position & 0x7F;
    if (key.scan == EscapeScan) return true;
    if (key.scan == LeftScan) SeekTo(position - 1);
    if (key.scan == RightScan) SeekTo(position + 1);
    if (key.character >= '1' && key.character < '1' + music::ChannelCount)
      music::MutedChannels = static_cast<std::uint8_t>(music::MutedChannels ^ 1 << (key.character - '1'));
  }
  return false;
}

}  // namespace

void PlayModule() {
  // The card's port from a digit on the command line, as the invitation reads
  // it; then the same memory as the invitation leaves for the module.
  const std::uint16_t programPrefix = pc::DosProgramPrefix();
  control::ParseCommandLine(programPrefix);
  EndAtLoop = SwitchGiven(programPrefix, 'L');
  pc::DosResizeBlock(programPrefix, control::KeptParagraphs);
  music::InitCard();
  music::SetPlayerDefaults();
  ShowStatus("loading");
  if (!music::LoadModule(control::ModuleFileName)) pc::DosTerminate(control::ReportLoadFailure());
  // The outputs are made once the module is read, so that no trace empties it.
  if (!OpenTraces(SwitchGiven(programPrefix, 'R'), SwitchGiven(programPrefix, 'C'))) {
    CloseTraces();
    music::FreeModule();
    pc::DosPrintString(CannotCreateMessage);
    pc::DosTerminate(CannotCreateExit);
  }
  music::StartPlayer();
  WatchPlayer();
  while (!SongOver && !TakeKeys()) pc::Halt();
  music::StopPlayer();
  music::FreeModule();
  CloseTraces();
  pc::DosTerminate(0);
}

}  // namespace modplayer
