#pragma once
// The card's sound as the machine hands it to its listeners: chunks of stereo
// frames, each chunk at one output rate.
#include <cstdint>
#include <vector>

namespace machine {

// Stereo frames, left then right, at one output rate of the card: a frame
// every `slotsPerFrame` voice slots of 1/617,400 s (the active voices).
struct AudioChunk {
  static constexpr std::uint32_t SlotRateHz = 617400;  // 19.7568 MHz / 32 clocks a voice slot

  std::uint32_t slotsPerFrame = 14;
  std::vector<std::int16_t> samples;

  // Frames a second, exact as a ratio: 30,870 with 20 voices, 19,293.75 with 32.
  double Rate() const { return static_cast<double>(SlotRateHz) / slotsPerFrame; }
};

}  // namespace machine
