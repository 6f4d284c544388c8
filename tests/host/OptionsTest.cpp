// The command line of invite and its scripted input.
#include <gtest/gtest.h>

#include "cli/KeyScript.h"
#include "cli/Options.h"
#include "invite/InviteOptions.h"

namespace {

using app::ParseInviteOptions;

// Clears the error before each parse, so a message checked afterwards can only have come from this
// call.
std::optional<host::Options> Parse(std::vector<std::string> arguments, std::string* error) {
  error->clear();
  return ParseInviteOptions(arguments, error);
}

TEST(Options, AcceptedForms) {
  std::string error;
  // Options take their value either after '=' or as the next argument, and the words no option
  // takes, here 3 and /x, end up in the command tail.
  auto options = Parse({"--headless", "--record", "out", "--frames=1-70,300", "--seconds", "2.5", "--module",
                        "song.mod", "--card-port", "0x240", "3", "/x"},
                       &error);
  ASSERT_TRUE(options) << error;
  EXPECT_TRUE(options->headless);
  EXPECT_EQ(options->recordDirectory, "out");
  // A range includes both its ends: 1-70 holds 70 but not 71, and a lone number such as 300 is a
  // range of one.
  EXPECT_TRUE(options->frames->Contains(70));
  EXPECT_FALSE(options->frames->Contains(71));
  EXPECT_TRUE(options->frames->Contains(300));
  EXPECT_EQ(options->timeLimit, 2982955u);  // 2.5 s of 1,193,182 ticks
  EXPECT_EQ(options->moduleFile, "song.mod");
  EXPECT_EQ(options->cardPort, 0x240);
  // Each leftover word is joined on with one space before it, so the tail starts with a space.
  EXPECT_EQ(options->commandTail, " 3 /x");

  // With no arguments the fields checked here take their defaults: port 0x220, an empty tail, and
  // a window rather than headless.
  options = Parse({}, &error);
  ASSERT_TRUE(options);
  EXPECT_EQ(options->cardPort, 0x220);
  EXPECT_EQ(options->commandTail, "");
  EXPECT_FALSE(options->headless);
}

// A case passes only if parsing fails and its message contains the given fragment somewhere; the
// rest of the message may say anything.
TEST(Options, MistakesAreNamed) {
  struct Case {
    std::vector<std::string> arguments;
    const char* says;
  };
  const Case cases[] = {
      {{"--fullscren"}, "unknown option '--fullscren'"},
      {{"--record"}, "--record needs a value"},
      {{"--record", "--headless"}, "--record needs a value"},  // an option is never a value
      {{"--seconds", "0"}, "--seconds: '0'"},
      {{"--seconds", "-1"}, "--seconds: '-1'"},
      {{"--seconds", "ten"}, "--seconds: 'ten'"},
      {{"--card-port", "225"}, "--card-port: '225'"},
      {{"--card-port", "300"}, "--card-port: '300'"},
      {{"--card-port", "2g0"}, "--card-port: '2g0'"},
      {{"--record", "d", "--frames", "9-3"}, "--frames: '9-3'"},
      {{"--record", "d", "--frames", "1,,2"}, "--frames: '1,,2'"},
      {{"--frames", "1"}, "give --record DIR as well"},
      {{"--record", "d", "--frames", "0"}, "(retraces count from 1)"},
      {{"--record", "d", "--frames", "0-70"}, "(retraces count from 1)"},
      {{"--module", ""}, "--module needs a file name"},
      {{"--keys", "6:Rigth"}, "unknown key 'Rigth'"},
      {{"--keys", "Right"}, "'Right' is not TIME:KEY"},
      {{"--keys", "1:+Alt"}, "only LShift, RShift and Ctrl"},
      {{"--headless=yes"}, "unknown option '--headless=yes'"},
      {{std::string(130, 'x')}, "DOS takes at most 126"},
      {{"--scale", "17"}, "--scale: '17' is not a whole number from 1 to 16"},
      {{"--video-size", "641x480"}, "--video-size: '641x480' is not WIDTHxHEIGHT"},
      {{"--video", ""}, "--video needs a file name"},
      {{"--record="}, "--record needs a directory"},
      {{"--seconds", "99999999999"}, "the longest run the emulated clock keeps exact"},
  };
  // A new error string for each case keeps one case's message out of the next.
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Parse(c.arguments, &error)) << c.says;
    EXPECT_NE(error.find(c.says), std::string::npos) << "got: " << error;
  }
}

// Items are split at commas and at runs of spaces, and come back ordered by time, not as written:
// 0.001:KP5, last in the string, is first at 1193 ticks (0.001 x 1,193,182 = 1193.182), then 6, 7,
// 8, 9 and 12 s. A leading + makes a Hold and a - a Release of the named shift.
TEST(KeyScript, ItemsBecomeTimedEventsInOrder) {
  std::string error;
  const auto events = host::ParseKeyScript("6:Right, 8:+RShift 7:Left  9:-RShift,12:Escape 0.001:KP5", &error);
  ASSERT_TRUE(error.empty()) << error;
  ASSERT_EQ(events.size(), 6u);
  EXPECT_EQ(events[0].time, 1193u);
  EXPECT_EQ(events[0].key, (machine::Keystroke{0x4C, '5'}));
  EXPECT_EQ(events[1].time, 6u * 1193182);
  EXPECT_EQ(events[2].key, (machine::Keystroke{0x4B, 0}));
  EXPECT_EQ(events[3].kind, machine::InputEvent::Kind::Hold);
  EXPECT_EQ(events[3].shift, machine::ShiftKey::RightShift);
  EXPECT_EQ(events[4].kind, machine::InputEvent::Kind::Release);
  EXPECT_EQ(events[5].key, (machine::Keystroke{0x01, 27}));
}

TEST(KeyScript, SecondsRoundToTheNearestTick) {
  EXPECT_EQ(host::ParseSeconds("1"), 1193182u);
  EXPECT_EQ(host::ParseSeconds(".5"), 596591u);
  EXPECT_EQ(host::ParseSeconds("0.0000004"), 0u);
  EXPECT_EQ(host::ParseSeconds("0.0000005"), 1u);
  EXPECT_FALSE(host::ParseSeconds("."));
  EXPECT_FALSE(host::ParseSeconds("1e3"));
  EXPECT_FALSE(host::ParseSeconds(""));
}

}  // namespace
