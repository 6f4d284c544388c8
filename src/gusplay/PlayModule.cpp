/*
 * Plays a module until Escape. It shrinks the program's block, prepares the card and player, and
 * loads the module. A failed load ends the program with the reported code. It then plays, stops,
 * frees the module and exits with 0.
 */
#include "gusplay/PlayModule.h"

#include "control/StartUp.h"
#include "gusplay/SongWatch.h"
#include "music/Card.h"
#include "music/Module.h"
#include "music/Player.h"
#include "pc/Pc.h"

namespace gusplay {
namespace {

constexpr std::uint8_t EscapeScan = 0x01;

}  // namespace

void PlayModule() {
  // The same memory as the invitation leaves for the module.
  pc::DosResizeBlock(pc::DosProgramPrefix(), control::KeptParagraphs);
  music::InitCard();
  music::SetPlayerDefaults();
  if (!music::LoadModule(control::ModuleFileName)) pc::DosTerminate(control::ReportLoadFailure());
  music::StartPlayer();
  WatchPlayer();
  // The read waits for a keystroke, and keys other than Escape are discarded.
  while (pc::BiosReadKeystroke().scan != EscapeScan) {
  }
  music::StopPlayer();
  music::FreeModule();
  pc::DosTerminate(0);
}

}  // namespace gusplay
