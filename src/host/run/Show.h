#pragma once
// The program a host runs and what the host says of it, as its app gives
// them: the hosts themselves know no program by name.
#include <string>

#include "machine/Machine.h"

namespace host {

struct Show {
  void (*program)() = nullptr;     // the DOS program
  machine::MachineConfig machine;  // the PC it expects
  std::string name;                // what the host's messages begin with: "invite"
  std::string input;               // what the program reads, as a failure names it: the module's file
  std::string title;               // the window's title
  std::string withoutWindow;       // what to run instead when no window opens, lines of advice
};

}  // namespace host
