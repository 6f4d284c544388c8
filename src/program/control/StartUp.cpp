#include "control/StartUp.h"

#include <cstring>

#include "control/CommandLine.h"
#include "control/MainPart.h"
#include "display/Title.h"
#include "display/VgaAccess.h"
#include "music/Card.h"
#include "music/Module.h"
#include "music/Player.h"
#include "pc/Pc.h"
#include "pc/VgaRegisters.h"

namespace control {

void ShowEndScreen() {
  std::memcpy(pc::Segment(pc::vga::TextSegment), EndScreen, EndScreenSize);
  pc::BiosSetCursor(0, EndScreenCursorRow, 0);
}

std::uint8_t ReportLoadFailure() {
  // At the cursor DOS left, below the command line; the video mode stays.
  const bool memory = music::LoadStatus == music::NotEnoughMemory;
  pc::DosPrintString(memory ? NotEnoughMemoryMessage : FileNotFoundMessage);
  return memory ? NotEnoughMemoryExit : FileNotFoundExit;
}

void RunInvitation() {
  const std::uint16_t programPrefix = pc::DosProgramPrefix();
  ParseCommandLine(programPrefix);
  // Everything past the kept block goes back to DOS for the module. The
  // result is not examined: a failure shows later as a lack of memory.
  pc::DosResizeBlock(programPrefix, KeptParagraphs);
  music::InitCard();
  music::SetPlayerDefaults();
  if (!music::LoadModule(ModuleFileName)) {
    const std::uint8_t exitCode = ReportLoadFailure();
    ShowEndScreen();
    pc::DosTerminate(exitCode);
  }
  music::StartPlayer();

  display::ShowTitle();
  MainPart();

  music::StopPlayer();  // the music stops only after the last fade
  music::FreeModule();
  // Twice in a row, as this program always has: the second set finds mode 3
  // already there and only clears the screen again. Kept, so that the run's
  // BIOS calls and timing stay the program's own.
  display::SetTextMode();
  display::SetTextMode();
  ShowEndScreen();
  pc::DosTerminate(0);
}

}  // namespace control
