#include "gusplay/SongMachine.h"

#include "control/StartUp.h"
#include "gusplay/Outputs.h"
#include "modplayer/PlayModule.h"
#include "modplayer/SongWatch.h"

namespace app {

machine::MachineConfig SongMachine(const std::string& module, std::uint16_t cardPort, const std::string& switches) {
  // The program finds the card where it sits: the port's digit on its command line (240h: 4).
  machine::MachineConfig config;
  config.prompt = "C:\\GUSPLAY>";
  config.programName = "gusplay";
  config.cardPort = cardPort;
  std::string tail(2, ' ');
  tail[1] = static_cast<char>('0' + (cardPort - 0x200) / 0x10);
  config.dos.commandTail = tail.append(switches);
  config.dos.served.push_back({control::ModuleFileName, module});
  return config;
}

std::string PlaySwitches(const GusplayOptions& options) {
  std::string switches;
  if (!options.length && !options.loopForever)
    switches += " /L" + (options.loops > 0 ? std::to_string(options.loops) : std::string());
  if (options.startPosition > 0) switches += " /P" + std::to_string(options.startPosition);
  return switches;
}

std::optional<machine::Ticks> TimeToLoop(const std::string& module, std::uint16_t cardPort) {
  machine::Machine machine(SongMachine(module, cardPort, " /L"));
  SongStart song(machine, std::nullopt);
  StopOnSignal stop(machine);
  machine.AddListener(song);
  machine.AddListener(stop);
  machine.SetTimeLimit(LongestSongSeconds * machine::PitHz);
  const machine::RunEnded ended = machine.Run(modplayer::PlayModule);
  // It ends itself 2001 interrupts of the player's 1193 timer ticks after the return.
  constexpr machine::Ticks Tail = machine::Ticks{modplayer::LoopTailInterrupts} * music::MillisecondDivisor;
  const machine::Ticks played = song.MusicTime(machine.Now());
  if (ended.reason != machine::RunEnded::Reason::Terminated || ended.exitCode != 0 || played < Tail)
    return std::nullopt;
  return played - Tail;
}

machine::Keystroke DigitKey(int digit) {
  // The top row's scan codes: 1 is 02h up to 9 at 0Ah, 0 at 0Bh.
  return {static_cast<std::uint8_t>(digit == 0 ? 0x0B : digit + 1), static_cast<std::uint8_t>('0' + digit)};
}

void Press(machine::Machine& machine, machine::Keystroke key) {
  machine::InputEvent press;
  press.time = machine.Now();
  press.key = key;
  machine.ScheduleInput(press);
}

}  // namespace app
