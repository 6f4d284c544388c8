#include "display/Title.h"

#include <algorithm>
#include <cstring>

#include "display/Fades.h"
#include "display/VgaAccess.h"
#include "pc/Pc.h"
#include "pc/VgaRegisters.h"

namespace display {

void ShowTitle() {
  Palette titlePalette;
  std::copy_n(TitlePicture + TitlePixelBytes, titlePalette.size(), titlePalette.begin());

  BlackPalette();
  SetGraphicsMode();
  BlackPalette();  // the mode set loaded the BIOS colours
  std::memcpy(pc::Segment(pc::vga::GraphicsSegment), TitlePicture, TitlePixelBytes);
  FadeIn(titlePalette);
  // Straight to the DAC, past the CurrentPalette: the exact colours, whatever the fade left.
  WriteDacPalette(titlePalette);
  WaitFrames(TitleHoldFrames);
  FadeOut();
}

}  // namespace display
