#pragma once
#include <cstdint>

namespace music {

// From the module's signature: its channels, and the share of the volume
// range each channel gets (64 for 4 channels, 48 for 6, 32 for 8).
extern std::uint16_t ChannelCount;
extern std::uint16_t VolumeScale;

}  // namespace music
