#pragma once
// The song logic of a tick: RowTick on the first tick of a row (positions,
// patterns, cells, instruments, notes and the first-tick half of each
// effect), EffectTick on the others. Both work on the channel records only;
// the card stages bring the result to the card.
#include <array>
#include <cstdint>

namespace music {

inline constexpr int FinetuneRows = 16;  // 0 to 7, then 8 to 15 for -8 to -1
inline constexpr int Notes = 36;         // C-1 to B-3
// The ProTracker periods, by finetune row and note; each row falls from note 0.
extern const std::uint16_t PeriodTable[FinetuneRows][Notes];
// For a period 0 to 856, the note whose row-0 period is the smallest not below it.
inline constexpr int NoteTableSize = 857;
extern const std::array<std::uint8_t, NoteTableSize> NoteTable;

// The note a period stands for in row 0: NoteTable, and note 0 for periods past its end.
std::uint8_t NoteOfPeriod(std::uint16_t period);
// What a pattern period plays with an instrument of finetune `finetune`.
std::uint16_t PlayablePeriod(std::uint16_t period, std::uint16_t finetune);

// The song position the next move to a new position fetches: OrderPosition,
// or past the song's end its restart position.
std::uint16_t NextOrderPosition();

void RowTick();
void EffectTick();

}  // namespace music
