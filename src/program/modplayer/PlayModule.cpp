#include "modplayer/PlayModule.h"

#include "control/CommandLine.h"
#include "control/StartUp.h"
#include "modplayer/SongWatch.h"
#include "music/Card.h"
#include "music/Module.h"
#include "music/Player.h"
#include "pc/Pc.h"

namespace modplayer {
namespace {

constexpr std::uint8_t EscapeScan = 0x01;

}  // namespace

void PlayModule() {
  // The card's port from a digit on the command line, as the invitation reads
  // it; then the same memory as the invitation leaves for the module.
  const std::uint16_t programPrefix = pc::DosProgramPrefix();
  control::ParseCommandLine(programPrefix);
  pc::DosResizeBlock(programPrefix, control::KeptParagraphs);
  music::InitCard();
  music::SetPlayerDefaults();
  if (!music::LoadModule(control::ModuleFileName)) pc::DosTerminate(control::ReportLoadFailure());
  music::StartPlayer();
  WatchPlayer();
  while (pc::BiosReadKeystroke().scan != EscapeScan) {
  }
  music::StopPlayer();
  music::FreeModule();
  pc::DosTerminate(0);
}

}  // namespace modplayer
