// The bytes as korvo2.mod on a fresh PC: the loader, then, if it loads, the
// player for about 2000 interrupts (song logic and both card stages on the
// emulated card), then StopPlayer and FreeModule: gusplay's program with an
// Escape typed after two seconds.
#include <cstddef>
#include <cstdint>

#include "FreshPlayer.h"
#include "control/StartUp.h"
#include "machine/Machine.h"
#include "modplayer/PlayModule.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::ClearPlayerRecords();

  machine::MachineConfig config;
  config.dos.served.push_back({control::ModuleFileName, "", data, size});
  machine::Machine machine(config);
  machine::InputEvent escape;
  escape.time = 2 * machine::PitHz;
  escape.key = {0x01, 0x1B};
  machine.ScheduleInput(escape);
  // A bound, past the longest upload (1 MiB of card memory at five bus
  // cycles a byte) and the Escape: a time limit here would be a hang.
  machine.SetTimeLimit(30 * machine::PitHz);
  const machine::RunEnded ended = machine.Run(modplayer::PlayModule);
  if (ended.reason == machine::RunEnded::Reason::TimeLimit) __builtin_trap();
  return 0;
}
