#pragma once
// The main part's palette, carried in the program.
#include "display/Palette.h"

namespace display {

// The main part's colours: one brightness ramp from a very dark blue at entry
// 0 through blue-greys to white from entry 148 on. Red always equals green.
extern const Palette MainPalette;

}  // namespace display
