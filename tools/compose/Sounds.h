#pragma once
// The instruments' samples, synthesised: drums from noise and swept sine
// bursts with decaying envelopes, and band-limited single-cycle waves for
// the bass, the chords and the lead, each with an attack or a pluck and then
// a sustain loop of whole cycles, so that the loop's ends meet in value and
// slope. 8-bit signed; a sample plays at its own pitch on C-2 (8363 Hz).
#include <cstdint>
#include <string>
#include <vector>

namespace compose {

struct Sample {
  std::vector<std::int8_t> data;              // an even number of bytes
  std::size_t loopStart = 0, loopLength = 0;  // bytes, even; length 0: no loop
};

// kick, snare, hat, bass, pad or lead; throws std::invalid_argument for others.
Sample Synthesise(const std::string& sound);

}  // namespace compose
