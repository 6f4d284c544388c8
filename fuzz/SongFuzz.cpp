// The bytes as korvo2.mod, through gusplay's program on a bare PC: the same
// loader, card upload, row and tick work and card writes as the machine's
// run, for the same 2000 timer interrupts before Escape, but nothing behind
// the card's ports except its registers. It finds what the program does
// wrong with a module (reads and writes out of bounds, undefined arithmetic,
// a play that never ends, DOS misuse) at the program's own speed.
//
// Each of the 31 sample lengths is cut to its low 7 bits (at most 254 bytes)
// before the program reads the file: the upload pokes the card byte by byte,
// five port writes a byte, and a mutated header declares hundreds of KiB that
// the file never holds. Long samples, their loops past 32 KiB, the longest
// sample and a full card's memory are left to the machine's run
// (fuzz_module), as is the card's mixing of what it was told.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "BarePc.h"
#include "FreshPlayer.h"
#include "control/StartUp.h"
#include "modplayer/PlayModule.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::ClearPlayerRecords();
  std::vector<std::uint8_t> module(data, data + size);
  constexpr std::size_t FirstLength = 20 + 22, SampleHeaderBytes = 30;
  for (std::size_t at = FirstLength; at < std::min<std::size_t>(size, FirstLength + 31 * SampleHeaderBytes);
       at += SampleHeaderBytes) {
    module[at] = 0;
    if (at + 1 < size) module[at + 1] &= 0x7F;
  }
  machine::DosConfig dos;
  dos.served.push_back({control::ModuleFileName, "", module.data(), module.size()});
  constexpr int InterruptsBeforeEscape = 2000;  // two seconds of the player's millisecond timer
  static machine::Memory memory;
  fuzz::BarePc pc(memory, dos, InterruptsBeforeEscape, InterruptsBeforeEscape + 1);
  pc.Run(modplayer::PlayModule);
  return 0;
}
