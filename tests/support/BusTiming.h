#pragma once
// Test helper: what the program's bus accesses add to the clock.
#include "machine/Clock.h"

// A palette upload ends a fade's pass: the DAC index and 768 components, a bus cycle each.
inline constexpr machine::Ticks DacUploadCycles = 769;
