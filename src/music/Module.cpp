/*
 * Both start at zero and are set from a module's signature.
 */
#include "music/Module.h"

namespace music {

std::uint16_t ChannelCount = 0;
std::uint16_t VolumeScale = 0;

}  // namespace music
