#pragma once
// A busy module for measuring players: every channel plays a note every
// other row with an effect on it (arpeggio, slides, vibrato, volume slides),
// looped and one-shot samples, 8 patterns of 64 rows. "M.K." for 4 channels,
// "6CHN" and "8CHN" for 6 and 8. A variant above 0 is another song of the
// same kind: its order list turned round by `variant`, every pattern opening
// with its own speed (F03 to F07), its samples a little softer.
#include <cstdint>
#include <vector>

std::vector<std::uint8_t> BusyModule(int channels, int variant = 0);
