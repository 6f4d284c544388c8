#pragma once
// The emulated PC gusplay plays a module on: its DOS program with the card's
// port digit and switches on its command line, the module served under the
// name the program opens, and the time limit that keeps a song that never
// comes back round from playing for ever.
#include <cstdint>
#include <optional>
#include <string>

#include "gusplay/GusplayOptions.h"
#include "machine/Machine.h"

namespace app {

// The machine's set-up for `module`; `switches` such as " /L" or " /R /C" go after the port digit.
machine::MachineConfig SongMachine(const std::string& module, std::uint16_t cardPort, const std::string& switches);

// The switches that the options ask of the program: /L with the loops to
// play when it ends itself at its loop (without --seconds or --loop-forever),
// /P with the start position.
std::string PlaySwitches(const GusplayOptions& options);

// How long the song plays until it first comes back to a position it has
// played, from the player's first tick: the program played through once, as
// fast as the computer can. None when it does not within LongestSongSeconds
// (or does not load).
std::optional<machine::Ticks> TimeToLoop(const std::string& module, std::uint16_t cardPort);

// A key typed on the PC's keyboard now, for the program to read.
void Press(machine::Machine& machine, machine::Keystroke key);
// The key of a digit on the keyboard's top row.
machine::Keystroke DigitKey(int digit);

}  // namespace app
