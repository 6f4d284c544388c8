#pragma once
// The one place that drives the VGA: the two video modes, the DAC, the
// retrace wait and the border colour.
#include <cstdint>

#include "display/Palette.h"

namespace display {

// The working palette that the fades step and UploadPalette sends to the DAC.
extern Palette CurrentPalette;

void SetGraphicsMode();
void SetTextMode();
void BlackPalette();
void UploadPalette();
void WriteDacPalette(const Palette& palette);
void WaitRetrace();
void WaitFrames(std::uint16_t count);
void ResetBorder();

}  // namespace display
