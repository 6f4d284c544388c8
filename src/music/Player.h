#pragma once
#include <cstdint>

namespace music {

// The player's timer interrupts counted since the main part last set it to
// 0: one a millisecond. Each access from the main flow is one whole 32-bit
// access, which the interrupt cannot split.
extern std::uint32_t MillisecondCounter;

}  // namespace music
