#pragma once
// The program's command line: the DOS command tail in its program prefix.
#include <cstdint>

namespace control {

// One flag per byte value: which characters the command line holds. All
// clear when the program starts.
extern bool CharacterPresent[256];

// Reads the command tail in the program prefix: a digit 0 to 6 anywhere
// chooses GusBasePort 200h to 260h, the highest digit present winning.
void ParseCommandLine(std::uint16_t programPrefix);

}  // namespace control
