// Keys as terminals send them, to the machine's keystrokes and held keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tty/TerminalInput.h"

namespace {

using Kind = machine::InputEvent::Kind;
using machine::ShiftKey;

// Each event as text: "press 4B00" (scan, character), "hold 1", "release 1" (the shift key's bit).
std::vector<std::string> Events(host::TerminalInput& input) {
  // Each call turns what Take hands back into text; the tests expect a key's events only once, so
  // Take leaves nothing behind for the next call.
  std::vector<std::string> said;
  for (const machine::InputEvent& event : input.Take()) {
    char text[32];
    if (event.kind == Kind::Press)
      std::snprintf(text, sizeof text, "press %02X%02X", event.key.scan, event.key.character);
    else
      std::snprintf(text, sizeof text, "%s %d", event.kind == Kind::Hold ? "hold" : "release",
                    static_cast<int>(event.shift));
    said.emplace_back(text);
  }
  return said;
}

struct Case {
  const char* what;
  // Each string is one Feed, so a case can cut an escape sequence between two reads.
  std::vector<std::string> reads;  // what each read() gave
  std::vector<std::string> events;
};

TEST(TerminalInput, KeysAsTerminalsSendThem) {
  // In the kitty cases a key's repeat presses it again while its release presses nothing, and
  // plain letters or keys with no counterpart give no events.
  const Case cases[] = {
      {"arrows, CSI and SS3", {"\x1b[D\x1b[C\x1bOA\x1bOB"}, {"press 4B00", "press 4D00", "press 4800", "press 5000"}},
      {"a lone ESC is Escape", {"\x1b"}, {"press 011B"}},
      {"a sequence split over two reads", {"\x1b[", "C"}, {"press 4D00"}},
      {"kitty: Escape, and an arrow's repeat and release",
       {"\x1b[27u\x1b[1;1:2D\x1b[1;1:3D"},
       {"press 011B", "press 4B00"}},
      {"kitty: Shift and Ctrl pressed and released",
       {"\x1b[57447;2u\x1b[57441;2u\x1b[57442;5u", "\x1b[57447;1:3u\x1b[57441;1:3u\x1b[57448;1:3u"},
       {"hold 0", "hold 1", "hold 2", "release 0", "release 1", "release 2"}},
      {"as kitty 0.26 sent them for Shift, Ctrl, Left and Escape pressed and released",
       {"\x1b[57441;2u\x1b[57447;2u\x1b[57441;2:3u\x1b[57447;2:3u\x1b[57442u\x1b[57442;5:3u\x1b[D\x1b[1;1:3D"
        "\x1b[27u\x1b[27;1:3u"},
       {"hold 1", "hold 0", "release 1", "release 0", "hold 2", "release 2", "press 4B00", "press 011B"}},
      {"other keys are nobody's", {"x\x1b[15~\x1b[97u\x1b[97;1:3u"}, {}},
  };
  for (const Case& c : cases) {
    // A new input for each case, so no partial sequence carries over from the case before.
    host::TerminalInput input;
    std::vector<std::string> events;
    for (const std::string& read : c.reads) {
      // The time is 0 throughout, since none of these cases depends on when keys arrive.
      input.Feed(read.data(), read.size(), 0);
      for (const std::string& event : Events(input)) events.push_back(event);
    }
    EXPECT_EQ(events, c.events) << c.what;
    EXPECT_FALSE(input.StopAsked()) << c.what;
  }
}

// The last repeat here comes at about 10.48 s; at 10.5 s it is still within RepeatGapSeconds of
// that, and only an Expire a full gap after 10.5 s reports the release.
TEST(TerminalInput, StandInKeysCountAsHeldWhileTheyRepeat) {
  host::TerminalInput input;
  input.Feed("r", 1, 10.0);
  EXPECT_EQ(Events(input), std::vector<std::string>{"hold 0"});
  // Repeats every 40 ms keep it held; the gap after the last one lets it go.
  for (double t = 10.04; t < 10.5; t += 0.04) {
    input.Expire(t);
    input.Feed("r", 1, t);
  }
  input.Expire(10.5);
  EXPECT_TRUE(Events(input).empty());
  input.Expire(10.5 + host::TerminalInput::RepeatGapSeconds);
  EXPECT_EQ(Events(input), std::vector<std::string>{"release 0"});
}

TEST(TerminalInput, CtrlCAsAKittyKeyAsksToStop) {
  host::TerminalInput input;
  // The request to stop shows in StopAsked at once, with no call to Take.
  input.Feed("\x1b[99;5u", 8, 0);
  EXPECT_TRUE(input.StopAsked());
}

}  // namespace
