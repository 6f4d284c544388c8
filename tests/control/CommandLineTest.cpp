// The digit on the command line that chooses the card's port.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "control/CommandLine.h"
#include "machine/Machine.h"
#include "music/Card.h"
#include "pc/Platform.h"

namespace {

// Each case gets a fresh machine whose program prefix carries the tail, bound only for the parse,
// and both globals the parse touches are reset first, so no case sees what an earlier one left.
std::uint16_t PortFor(const std::string& tail) {
  machine::MachineConfig config;
  config.dos.commandTail = tail;
  machine::Machine machine(config);
  const pc::PlatformScope scope(machine);
  // The default port: a tail with no accepted digit leaves 0x220, as the empty, " 7 8 9" and
  // similar cases expect.
  music::GusBasePort = 0x220;
  std::fill(std::begin(control::CharacterPresent), std::end(control::CharacterPresent), false);
  control::ParseCommandLine(pc::DosProgramPrefix());
  return music::GusBasePort;
}

TEST(ParseCommandLine, HighestDigitZeroToSixWins) {
  struct Case {
    const char* tail;
    std::uint16_t port;
  };
  // Digit d from 0 to 6 gives 0x200 + d * 0x10, and the highest wins in any order: " 2 5" gives
  // 0x250, " 6 9" gives 0x260.
  for (const Case& c : {Case{"", 0x220}, Case{" 3", 0x230}, Case{" /3", 0x230}, Case{" -3", 0x230},
                        Case{" gus3x", 0x230}, Case{" 5 2", 0x250}, Case{" 2 5", 0x250}, Case{" 7 8 9", 0x220},
                        Case{" 0", 0x200}, Case{" 6 9", 0x260}, Case{" 3 3 1", 0x230}})
    EXPECT_EQ(PortFor(c.tail), c.port) << "'" << c.tail << "'";
}

}  // namespace
