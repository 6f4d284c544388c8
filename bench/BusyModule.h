#pragma once
// A busy module for measuring players: every channel plays a note every
// other row with an effect on it (arpeggio, slides, vibrato, volume slides),
// looped and one-shot samples, 8 patterns of 64 rows. "M.K." for 4 channels,
// "6CHN" and "8CHN" for 6 and 8.
#include <cstdint>
#include <vector>

std::vector<std::uint8_t> BusyModule(int channels);
