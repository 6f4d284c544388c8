#pragma once
// One handler per effect: a row-tick handler that RowTick runs right after a
// cell is read, and an effect-tick handler for each further tick of the row,
// chosen through four tables of 16 by command and by the 0xE sub-command.
#include <cstdint>

#include "music/Player.h"

namespace music {

// Half a sine wave: entry i = 255 sin(i pi / 32), rounded.
extern const std::uint8_t VibratoTable[32];

void RunRowEffect(ChannelState& channel);
void RunTickEffect(ChannelState& channel);

// The note of a period in the channel's own finetune row: the note whose
// period there is the smallest not below it; note 0 for periods past the row.
std::uint8_t NoteInRow(std::uint16_t finetune, std::uint16_t period);

}  // namespace music
