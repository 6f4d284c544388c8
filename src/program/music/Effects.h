#pragma once
// One handler per effect: a row-tick handler that RowTick runs right after a
// cell is read, and an effect-tick handler for each further tick of the row,
// chosen through four tables of 16 by command and by the 0xE sub-command.
#include <cstdint>

#include "music/Player.h"

namespace music {

// Command Exy: sub-command x with parameter y.
inline constexpr std::uint8_t ExtendedCommand = 0xE;

// Half a sine wave: entry i = 255 sin(i pi / 32), rounded.
extern const std::uint8_t VibratoTable[32];

void RunRowEffect(ChannelState& channel);
void RunTickEffect(ChannelState& channel);

}  // namespace music
