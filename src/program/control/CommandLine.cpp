#include "control/CommandLine.h"

#include "music/Card.h"
#include "pc/Pc.h"

namespace control {
namespace {

constexpr std::uint16_t TailLength = 0x80;  // then the characters, from 81h

constexpr std::uint16_t PortForDigit[7] = {0x200, 0x210, 0x220, 0x230, 0x240, 0x250, 0x260};

}  // namespace

bool CharacterPresent[256];

void ParseCommandLine(std::uint16_t programPrefix) {
  const std::uint8_t* prefix = pc::Segment(programPrefix);
  const std::uint8_t length = prefix[TailLength];
  if (length == 0) return;
  for (int i = 0; i < length; ++i) CharacterPresent[prefix[TailLength + 1 + i]] = true;
  // Tested from 0 up: a later digit overwrites an earlier one.
  for (int digit = 0; digit <= 6; ++digit)
    if (CharacterPresent['0' + digit]) music::GusBasePort = PortForDigit[digit];
}

}  // namespace control
