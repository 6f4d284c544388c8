/*
 * Decides from a terminal's replies whether it draws pixels. AskForPixels sends both queries at
 * once, then every 10 ms adds the newly read input to the reply text and hands it to
 * PixelsAnswered, until the device attributes have arrived or the time is up.
 */
#include "tty/GraphicsQuery.h"

#include <string>

#include "pacing/Pacer.h"

namespace host {

std::optional<TerminalGraphics> PixelsAnswered(const std::string& replies, bool& complete) {
  // Primary device attributes: CSI ? Pp ; Pp ... c
  const std::size_t attributes = replies.find("\x1b[?");
  const std::size_t end = attributes == std::string::npos ? std::string::npos : replies.find('c', attributes);
  complete = end != std::string::npos;
  if (replies.find("\x1b_Gi=31;OK") != std::string::npos) return TerminalGraphics::Kitty;
  if (!complete) return std::nullopt;
  // Semicolons around the list let ";4;" match the first and the last attribute too: "\x1b[?62;4c"
  // gives ";62;4;".
  const std::string list = ';' + replies.substr(attributes + 3, end - attributes - 3) + ';';
  if (list.find(";4;") != std::string::npos) return TerminalGraphics::Sixel;
  return std::nullopt;
}

std::optional<TerminalGraphics> AskForPixels(TerminalSession& session, double timeoutSeconds) {
  if (!session.ReadsKeys()) return std::nullopt;
  session.Write("\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[c");
  const double deadline = WallSeconds() + timeoutSeconds;
  std::string replies;
  while (WallSeconds() < deadline) {
    replies += session.ReadKeys();
    bool complete = false;
    const std::optional<TerminalGraphics> answer = PixelsAnswered(replies, complete);
    // A kitty OK counts only once the attributes have ended the wait, because completeness is
    // checked here and not in the kitty test.
    if (complete) return answer;
    SleepSeconds(0.01);
  }
  return std::nullopt;
}

}  // namespace host
