#pragma once
// Asks the terminal whether it shows pixels: a kitty graphics protocol query
// (a 1 x 1 image it answers "OK" to and does not keep) and the primary
// device attributes, which every terminal answers, attribute 4 meaning
// sixels. The answer to the second ends the wait.
#include <optional>

#include "cli/Options.h"
#include "tty/TerminalSession.h"

namespace host {

// Kitty, Sixel, or nothing when the terminal shows only characters (or does
// not answer within `timeoutSeconds`). The session must read keys.
std::optional<TerminalGraphics> AskForPixels(TerminalSession& session, double timeoutSeconds = 0.3);

// What the answers in `replies` say, once the device attributes have come.
std::optional<TerminalGraphics> PixelsAnswered(const std::string& replies, bool& complete);

}  // namespace host
