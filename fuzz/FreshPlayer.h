#pragma once
// The player's records as a freshly loaded program finds them: a fuzz input
// must not see what the one before it left.
#include <cstring>

#include "music/Player.h"

namespace fuzz {

inline void ClearPlayerRecords() {
  std::memset(music::Channels, 0, sizeof music::Channels);
  std::memset(&music::Player, 0, sizeof music::Player);
  music::MillisecondCounter = 0;
}

}  // namespace fuzz
