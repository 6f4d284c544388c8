#include "music/Player.h"

namespace music {

std::uint32_t MillisecondCounter = 0;

}  // namespace music
