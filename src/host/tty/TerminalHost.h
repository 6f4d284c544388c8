#pragma once
// The show in the terminal it was started from: every retrace's picture as
// terminal cells (half blocks in mode 13h, the text screen in text mode).
// Live, the wall clock paces the machine as in a window, keys come from the
// terminal, and a thread of its own sends the terminal the newest picture
// when it can take one: only the cells that changed, the pictures it was too
// slow for skipped; the machine and the sound never wait for it. Headless
// (--headless), every retrace is drawn, in emulated time, with keys from
// --keys only: the same run gives the same bytes.
#include <functional>
#include <iosfwd>

#include "cli/Options.h"
#include "machine/Audio.h"
#include "run/Show.h"

namespace host {

// Where the card's sound goes: the sound device's queue, or, empty, nowhere.
using SoundSink = std::function<void(const machine::AudioChunk&)>;

// Runs the program on the terminal at `fd` and then prints the final text
// screen to `out`, as the other hosts do. Returns the process's exit status.
int RunInTerminal(const Options& options, const Show& show, int fd, std::ostream& out, std::ostream& err,
                  const SoundSink& sound);

}  // namespace host
