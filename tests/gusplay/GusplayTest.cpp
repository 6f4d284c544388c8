// gusplay: its command line, and the row and channel traces on a tiny song.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "gusplay/GusplayOptions.h"
#include "gusplay/SongTrace.h"
#include "modplayer/SongWatch.h"
#include "music/Player.h"
#include "support/MusicMachine.h"

namespace {

TEST(GusplayOptions, AcceptedForms) {
  std::string error;
  auto options = app::ParseGusplayOptions(
      {"-o", "x.wav", "--seconds=2.5", "--card-port", "240", "--trace", "r.tsv", "--trace-channels", "c.tsv", "a.mod"},
      &error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->moduleFile, "a.mod");
  EXPECT_EQ(options->wavFile, "x.wav");
  EXPECT_EQ(options->length, 2982955u);
  EXPECT_EQ(options->cardPort, 0x240);
  EXPECT_EQ(options->rowTrace, "r.tsv");
  EXPECT_EQ(options->channelTrace, "c.tsv");
  options = app::ParseGusplayOptions({"song.mod"}, &error);
  ASSERT_TRUE(options);
  EXPECT_FALSE(options->length);  // the song's own end
  EXPECT_TRUE(options->wavFile.empty());
  EXPECT_TRUE(app::ParseGusplayOptions({"--help"}, &error)->help);
}

TEST(GusplayOptions, MistakesAreNamed) {
  const struct {
    std::vector<std::string> arguments;
    const char* message;
  } cases[] = {
      {{}, "which module?"},
      {{"a.mod", "b.mod"}, "one module at a time, not 2"},
      {{"-o"}, "-o needs a value"},
      {{"-o", "", "a.mod"}, "-o needs a file name"},
      {{"--seconds", "0", "a.mod"}, "--seconds: '0' is not"},
      {{"--seconds", "21601", "a.mod"}, "up to 21600"},
      {{"--card-port", "270", "a.mod"}, "--card-port: '270'"},
      {{"--loud", "a.mod"}, "unknown option '--loud'"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(app::ParseGusplayOptions(c.arguments, &error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST(SongTrace, TimesAndTickRates) {
  EXPECT_EQ(app::TraceMilliseconds(1), "1.000");  // 0.999847 ms
  EXPECT_EQ(app::TraceMilliseconds(21), "20.997");
  EXPECT_EQ(app::TraceMilliseconds(1000), "999.847");
  EXPECT_EQ(app::TraceMilliseconds(1193182), "1193000.000");
  for (std::uint16_t r = 1; r < 256; ++r) EXPECT_EQ(app::TicksPerSecondOf(music::TickIncrementFor(r)), r);
}

struct TraceRecorder final : modplayer::SongObserver {
  void OnTick(const modplayer::TickSeen& tick) override {
    if (tick.rowTick) rows.push_back(app::RowTraceLine(tick));
    channels += app::ChannelTraceLines(tick);
  }
  std::vector<std::string> rows;
  std::string channels;
};

TEST(SongTrace, RowsCarryTheSpeedAndRateInForceBeforeTheirFxx) {
  ModuleBuilder module;
  module.samples = {{500, 0, 48, 0, 500}};
  module.songLength = 2;
  module.order = {0, 3};
  module.Cell(0, 0, 0, 1, 428, 0xF, 0x03);  // speed 3
  module.Cell(0, 0, 1, 0, 0, 0xF, 0x96);    // 150 BPM: 60 ticks a second
  module.Cell(0, 1, 0, 0, 0, 0xD, 0x10);    // on to row 10 of the next position
  module.Cell(3, 10, 2, 1, 214, 0, 0);
  MusicMachine pc(module);
  ASSERT_TRUE(pc.Load());
  music::StartPlayer();
  modplayer::WatchPlayer();
  TraceRecorder trace;
  modplayer::Observer = &trace;
  pc.Interrupts(200);
  modplayer::Observer = nullptr;

  ASSERT_GE(trace.rows.size(), 3u);
  EXPECT_EQ(trace.rows[0], "21\t20.997\t0\t0\t0\t6\t50\n");  // the 21st interrupt carries the first tick at 50 a second
  EXPECT_EQ(trace.rows[1].substr(trace.rows[1].find('\t', trace.rows[1].find('\t') + 1)), "\t0\t0\t1\t3\t60\n");
  EXPECT_EQ(trace.rows[2].substr(trace.rows[2].find('\t', trace.rows[2].find('\t') + 1)), "\t1\t3\t10\t3\t60\n");

  // After every tick, one line per channel: the first a row tick that starts channel 0's note.
  std::istringstream lines(trace.channels);
  std::string line;
  std::vector<std::string> first;
  for (int i = 0; i < 8 && std::getline(lines, line); ++i) first.push_back(line);
  ASSERT_EQ(first.size(), 8u);
  EXPECT_EQ(first[0], "21\tR\t0\t428\t" + std::to_string(music::FrequencyTable[428]) + "\t48\t2\t0");
  EXPECT_EQ(first[3], "21\tR\t3\t0\t0\t0\t0\t0");
  EXPECT_EQ(first[4].substr(first[4].find('\t')), "\tE\t0\t428\t" + std::to_string(music::FrequencyTable[428]) + "\t48\t0\t0");
}

}  // namespace
