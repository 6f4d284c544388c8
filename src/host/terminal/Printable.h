#pragma once
// Text from outside (an option's value, a file name) made safe to print on a
// terminal: only printable UTF-8 stands as itself; every byte of a control
// character (C0, DEL, C1) or of a sequence that is not valid UTF-8 becomes
// \xNN, so that none acts on the terminal.
#include <string>

namespace host {

std::string Printable(const std::string& text);

}  // namespace host
