#pragma once
// Text from outside (an option's value, a file name) made safe to print on a
// terminal: control characters become \xNN, so that none acts on the terminal.
#include <string>

namespace host {

std::string Printable(const std::string& text);

}  // namespace host
