#pragma once
// Palette fades: one step of every colour component per retrace, 64 retraces each.
#include "display/Palette.h"

namespace display {

void FadeIn(const Palette& target);
void FadeOut();

}  // namespace display
