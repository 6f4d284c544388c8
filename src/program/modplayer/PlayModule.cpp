#include "modplayer/PlayModule.h"

#include <algorithm>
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

// A switch with a number, "/X12": the number, or -1 when the switch is not
// there or has no digits. Its digits are blanked in the command tail, so
// that the card's port, read from any digit in it, is not taken from them.
int SwitchNumber(std::uint16_t programPrefix, char letter) {
  std::uint8_t* prefix = pc::Segment(programPrefix);
  const int length = prefix[0x80];
  for (int i = 0; i + 1 < length; ++i) {
    if (prefix[0x81 + i] != '/' || std::toupper(prefix[0x82 + i]) != letter) continue;
    int number = -1;
    for (int at = i + 2; at < length && std::isdigit(prefix[0x81 + at]) && number < 10000; ++at) {
      number = (number < 0 ? 0 : number * 10) + (prefix[0x81 + at] - '0');
      prefix[0x81 + at] = ' ';
    }
    return number;
  }
  return -1;
}

constexpr std::uint8_t LeftScan = 0x4B, RightScan = 0x4D;

// The position a seek has asked for until the player has moved there; -1 when none waits.
int SoughtPosition = -1;

// Moves the song to `position` as a break to it would: the next row tick
// starts that position's pattern at row 0.
void SeekTo(int position) {
  if (position < 0 || position >= music::Header.SongLength) return;
  pc::DisableInterrupts();
  music::Player.OrderPosition = static_cast<std::uint16_t>(position);
  music::Player.Row = 64;
  music::Player.BreakRow = 0;
  SoughtPosition = position;
  ForgetPlayedPositions();
  pc::EnableInterrupts();
}

// The keys of a player, all that wait: Left and Right go a song position
// back or on (from one already asked for, when the player has not got there
// yet), 1 to 8 mute or unmute that channel. Returns true for Escape, which
// ends the play.
bool TakeKeys() {
  while (pc::BiosKeystrokeWaiting()) {
    const pc::Keystroke key = pc::BiosReadKeystroke();
    if (SoughtPosition >= 0 && music::Player.Row < 64) SoughtPosition = -1;
    const int position = SoughtPosition >= 0 ? SoughtPosition : LastTick.Position & 0x7F;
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
  // /Ln: end once the song has looped n more times (/L alone: at its first
  // return); /Pn: start at song position n.
  LoopsToPlay = std::max(SwitchNumber(programPrefix, 'L'), 0);
  EndAtLoop = SwitchGiven(programPrefix, 'L');
  const int startPosition = SwitchNumber(programPrefix, 'P');
  control::ParseCommandLine(programPrefix);
  pc::DosResizeBlock(programPrefix, control::KeptParagraphs);
  music::InitCard();
  music::SetPlayerDefaults();
  music::MutedChannels = 0;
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
  SoughtPosition = -1;
  if (startPosition > 0) SeekTo(startPosition);
  while (!SongOver && !TakeKeys()) pc::Halt();
  music::StopPlayer();
  music::FreeModule();
  CloseTraces();
  pc::DosTerminate(0);
}

}  // namespace modplayer
