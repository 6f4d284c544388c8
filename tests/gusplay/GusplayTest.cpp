// gusplay: its command line, and the row and channel traces on a tiny song.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gusplay/GusplayOptions.h"
#include "gusplay/TrackerView.h"
#include "modfile/ModuleInfo.h"
#include "modplayer/SongWatch.h"
#include "modplayer/Traces.h"
#include "music/Player.h"
#include "support/ModuleBuilder.h"
#include "support/MusicMachine.h"

namespace {

TEST(GusplayOptions, AcceptedForms) {
  std::string error;
  auto options = app::ParseGusplayOptions(
      {"-o", "x.wav", "--seconds=2.5", "--card-port", "240", "--trace", "r.tsv", "--trace-channels", "c.tsv", "a.mod"},
      &error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->moduleFiles, std::vector<std::string>{"a.mod"});
  EXPECT_EQ(options->wavFile, "x.wav");
  // Lengths are counted at 1,193,182 a second, so 2.5 seconds is 2.5 × 1,193,182 = 2,982,955.
  EXPECT_EQ(options->length, 2982955u);
  // The card port is read as hexadecimal: "240" becomes 0x240, not 240.
  EXPECT_EQ(options->cardPort, 0x240);
  EXPECT_EQ(options->rowTrace, "r.tsv");
  EXPECT_EQ(options->channelTrace, "c.tsv");
  // The same `options` is reused; without --seconds the length stays unset, and no -o leaves the
  // WAV name empty.
  options = app::ParseGusplayOptions({"song.mod"}, &error);
  ASSERT_TRUE(options);
  EXPECT_FALSE(options->length);  // the song's own end
  EXPECT_TRUE(options->wavFile.empty());
  EXPECT_TRUE(app::ParseGusplayOptions({"--help"}, &error)->help);
  EXPECT_EQ(app::ParseGusplayOptions({"--output=y.wav", "-"}, &error)->wavFile, "y.wav");  // "-" is a file name
  // "-6" after --gain is taken as the option's value, not as an option of its own; two modules are
  // accepted here because nothing ties the output to one file.
  options = app::ParseGusplayOptions({"--gain", "-6", "--loop", "3", "--start", "5", "a.mod", "b.mod"}, &error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->gain, -6);
  EXPECT_EQ(options->loops, 3);
  EXPECT_EQ(options->startPosition, 5);
  EXPECT_EQ(options->moduleFiles.size(), 2u);
  // A leading plus is accepted, and +20 is the top of the range named in the messages below.
  EXPECT_EQ(app::ParseGusplayOptions({"--gain=+20", "a.mod"}, &error)->gain, 20);
}

// -o with a folder: each module into its own WAV there, named for the module.
TEST(GusplayOptions, RendersIntoAFolder) {
  const std::string folder = ::testing::TempDir() + "gusplay-folder";
  std::filesystem::create_directories(folder);
  std::string error;
  const auto options = app::ParseGusplayOptions({"-o", folder, "songs/intro.mod", "mod.theme", "end.MOD"}, &error);
  ASSERT_TRUE(options) << error;
  // In a folder, the directory part of the module's path is dropped and a ".mod" ending, of any
  // case, is replaced by ".wav"; a leading "mod." is not an ending, so "mod.theme" only gains
  // ".wav".
  EXPECT_EQ(app::WavFileFor(*options, "songs/intro.mod"), folder + "/intro.wav");
  EXPECT_EQ(app::WavFileFor(*options, "mod.theme"), folder + "/mod.theme.wav");
  EXPECT_EQ(app::WavFileFor(*options, "end.MOD"), folder + "/end.wav");
  // When -o names a file rather than a folder, that name is used as given.
  EXPECT_EQ(app::WavFileFor(*app::ParseGusplayOptions({"-o", "x.wav", "a.mod"}, &error), "a.mod"), "x.wav");
  // Two modules that would both become x.wav in the folder are refused, and the message names the
  // name they share.
  EXPECT_FALSE(app::ParseGusplayOptions({"-o", folder, "a/x.mod", "b/x.mod"}, &error));
  EXPECT_NE(error.find("x.wav"), std::string::npos) << error;
}

// Each case must fail to parse, and its message need only contain the fragment given, so a case
// can check just the start of a longer message.
TEST(GusplayOptions, MistakesAreNamed) {
  const struct {
    std::vector<std::string> arguments;
    const char* message;
  } cases[] = {
      {{}, "which module?"},
      {{"--trace", "r.tsv", "a.mod", "b.mod"}, "--trace takes one module, not 2"},
      {{"-o", "-", "a.mod", "b.mod"}, "-o - takes one module"},
      {{"-o", "not-a-folder.wav", "a.mod", "b.mod"}, "not-a-folder.wav is not a folder"},
      {{"--loop-forever", "-o", "x.wav", "a.mod"}, "give --seconds too"},
      {{"--loop", "100", "a.mod"}, "--loop: '100'"},
      {{"--start", "128", "a.mod"}, "--start: '128'"},
      {{"--gain", "21", "a.mod"}, "--gain: '21' is not a whole number of decibels from -40 to +20"},
      {{"--gain", "-41", "a.mod"}, "--gain: '-41'"},
      {{"--gain", "3dB", "a.mod"}, "--gain: '3dB'"},
      {{"--gain", "", "a.mod"}, "--gain: ''"},
      {{"-o"}, "-o needs a value"},
      {{"-o", "", "a.mod"}, "-o needs a file name"},
      {{"--seconds", "0", "a.mod"}, "--seconds: '0' is not"},
      {{"--seconds", "21601", "a.mod"}, "up to 21600"},
      {{"--card-port", "270", "a.mod"}, "--card-port: '270'"},
      {{"--loud", "a.mod"}, "unknown option '--loud'"},
      {{"--mute", "2,9", "a.mod"}, "--mute: '9' is not a channel from 1 to 8"},
      {{"--mute", "2,,4", "a.mod"}, "--mute: '' is not a channel"},
  };
  // A fresh error string per case keeps a message from one case out of the next.
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(app::ParseGusplayOptions(c.arguments, &error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

// FormatMilliseconds writes into a caller's buffer; 32 bytes hold the widest value tested here.
std::string Milliseconds(std::uint64_t interrupt) {
  char text[32];
  modplayer::FormatMilliseconds(interrupt, text, sizeof text);
  return text;
}

TEST(SongTrace, TimesAndTickRates) {
  EXPECT_EQ(Milliseconds(1), "1.000");  // 0.999847 ms
  EXPECT_EQ(Milliseconds(21), "20.997");
  EXPECT_EQ(Milliseconds(1000), "999.847");
  EXPECT_EQ(Milliseconds(1193182), "1193000.000");
  // TicksPerSecondOf must undo TickIncrementFor for every rate from 1 to 255, with no rate lost to
  // rounding.
  for (std::uint16_t r = 1; r < 256; ++r) EXPECT_EQ(modplayer::TicksPerSecondOf(music::TickIncrementFor(r)), r);
}

// A file that cannot be opened gives no lines, which the size checks in the tests then catch.
std::vector<std::string> LinesOf(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

// The program plays `module` for `interrupts` with both traces written through DOS.
struct TracedSong {
  // The folder is named for the running test, so each test has its own trace files; the cases of
  // one test share a folder and each run writes the files again.
  TracedSong(const ModuleBuilder& module, int interrupts) {
    folder =
        std::filesystem::path(::testing::TempDir()) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(folder);
    MusicMachine rig(module, {{"rows.trc", (folder / "rows.tsv").string(), nullptr, 0, true},
                              {"CHANNELS.TRC", (folder / "channels.tsv").string(), nullptr, 0, true}});
    // The order matters: load the song, open both traces, start the player and hook the watch on
    // it, run, then close the traces so their lines are written before the files are read back.
    EXPECT_TRUE(rig.Load());
    EXPECT_TRUE(modplayer::OpenTraces(true, true));
    music::StartPlayer();
    modplayer::WatchPlayer();
    rig.Interrupts(interrupts);
    modplayer::CloseTraces();
    // An empty HostFileProblem means every DOS file operation reached its host file.
    EXPECT_EQ(rig.machine->HostFileProblem(), "");
    rows = LinesOf(folder / "rows.tsv");
    channels = LinesOf(folder / "channels.tsv");
  }
  // A row line from its position on: "position\tpattern\trow\tspeed\tticks_per_second".
  static std::string AfterTime(const std::string& line) {
    // The first two tab-separated fields are skipped: "21\t20.997\t0\t0\t0\t6\t50" becomes
    // "0\t0\t0\t6\t50". On a channel line the fields skipped are the interrupt and the tick, so
    // the result starts at the channel.
    return line.substr(line.find('\t', line.find('\t') + 1) + 1);
  }

  std::filesystem::path folder;
  std::vector<std::string> rows, channels;
};

TEST(SongTrace, RowsCarryTheSpeedAndRateInForceBeforeTheirFxx) {
  ModuleBuilder module;
  module.samples = {{500, 0, 48, 0, 500}};
  module.songLength = 2;
  module.order = {0, 3};
  // Cell's arguments here run pattern, row, channel, sample, period, effect, parameter; the order
  // {0, 3} plays pattern 0, then pattern 3.
  module.Cell(0, 0, 0, 1, 428, 0xF, 0x03);  // speed 3
  // Ticks a second are BPM × 2 / 5: 150 gives 60, and the starting 125 gives 50.
  module.Cell(0, 0, 1, 0, 0, 0xF, 0x96);    // 150 BPM: 60 ticks a second
  module.Cell(0, 1, 0, 0, 0, 0xD, 0x10);    // on to row 10 of the next position
  module.Cell(3, 10, 2, 1, 214, 0, 0);
  const TracedSong song(module, 200);

  // A header and at least three rows: row 0, row 1, and the row the D10 jump lands on.
  ASSERT_GE(song.rows.size(), 4u);
  EXPECT_EQ(song.rows[0], "interrupt\tms\tposition\tpattern\trow\tspeed\tticks_per_second");
  EXPECT_EQ(song.rows[1], "21\t20.997\t0\t0\t0\t6\t50");  // the 21st interrupt carries the first tick at 50 a second
  EXPECT_EQ(TracedSong::AfterTime(song.rows[2]), "0\t0\t1\t3\t60");
  // D10's parameter is read as decimal digits, so 0x10 lands on row 10 of position 1, pattern 3.
  EXPECT_EQ(TracedSong::AfterTime(song.rows[3]), "1\t3\t10\t3\t60");

  // After every tick, one line per channel: the first a row tick that starts channel 0's note.
  ASSERT_GE(song.channels.size(), 9u);
  EXPECT_EQ(song.channels[0], "interrupt\ttick\tchannel\tperiod\tfrequency\tvolume\ttrigger\tstart_offset");
  // Channel 0 gets period 428 and the sample's volume of 48 on the row tick "R"; the other three
  // channels are idle.
  EXPECT_EQ(song.channels[1], "21\tR\t0\t428\t" + std::to_string(music::FrequencyTable[428]) + "\t48\t2\t0");
  // The fourth channel line closes the first tick; channels[5] begins the next one.
  EXPECT_EQ(song.channels[4], "21\tR\t3\t0\t0\t0\t0\t0");
  // channels[5] is channel 0 again, on the following tick.
  EXPECT_EQ(TracedSong::AfterTime(song.channels[5]).substr(0, 2), "0\t");
  // On the next tick, marked "E", the note goes on with the same period and volume, and its
  // trigger is 0.
  EXPECT_EQ(song.channels[5].substr(song.channels[5].find('\t')),
            "\tE\t0\t428\t" + std::to_string(music::FrequencyTable[428]) + "\t48\t0\t0");
}

// The last row before the song goes round is labelled with its own position,
// whether a position jump in it or the song's end takes the song back.
TEST(SongTrace, TheRowBeforeTheSongGoesRoundKeepsItsPosition) {
  // jumpTo is the order position the Bxx jump names; returnedTo is the position the row after the
  // loop must show.
  const struct {
    const char* name;
    int jumpRow;  // the row of position 1 with a position jump; -1: none, the song's end takes it round
    std::uint8_t jumpTo;
    const char* lastRowOfPosition1;
    unsigned returnedTo;
  } cases[] = {
      {"a jump back on the first row", 0, 0, "1\t5\t0\t1\t50", 0},
      {"a jump back on the last row", 63, 0, "1\t5\t63\t1\t50", 0},
      {"the song's end and its restart", -1, 0, "1\t5\t63\t1\t50", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ModuleBuilder module;
    module.samples = {{500, 0, 48, 0, 500}};
    module.songLength = 2;
    module.order = {2, 5};
    // F01 gives one tick a row, so a 64-row pattern takes 64 ticks.
    module.Cell(2, 0, 0, 1, 428, 0xF, 0x01);  // one tick a row
    if (c.jumpRow >= 0) module.Cell(5, c.jumpRow, 0, 0, 0, 0xB, c.jumpTo);
    // At 50 ticks a second a tick is about 20 interrupts, so 64 × 20 is one pattern; three
    // patterns' worth covers positions 0 and 1 and the return.
    const TracedSong song(module, 64 * 20 * 3);
    // The last row labelled position 1 (pattern 5) before the song goes round.
    std::size_t last = 1;
    while (last + 1 < song.rows.size() && TracedSong::AfterTime(song.rows[last]).rfind("1\t5\t", 0) != 0) ++last;
    while (last + 1 < song.rows.size() && TracedSong::AfterTime(song.rows[last + 1]).rfind("1\t5\t", 0) == 0) ++last;
    // In the jump-on-row-0 case position 1 ends at its row 0, so the remaining rows of pattern 5
    // never play.
    EXPECT_EQ(TracedSong::AfterTime(song.rows[last]), c.lastRowOfPosition1);
    ASSERT_LT(last + 1, song.rows.size());
    // The row after the last position-1 row must already carry the returned-to position.
    EXPECT_EQ(TracedSong::AfterTime(song.rows[last + 1]).substr(0, 2), std::to_string(c.returnedTo) + "\t");
    // Return records where the song went back to, and a nonzero Interrupt shows that it was
    // recorded at all.
    EXPECT_EQ(modplayer::Return.Position, c.returnedTo);
    EXPECT_NE(modplayer::Return.Interrupt, 0u);
  }
}

}  // namespace

namespace {

// What gusplay refuses as "not a MOD file", and what it plays: the
// signatures the loader knows, and 15 instruments within the format's limits.
TEST(ModuleInfo, ModulesAreToldFromOtherFiles) {
  const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "module-info";
  std::filesystem::remove_all(folder);  // what a run stopped half-way left
  std::filesystem::create_directories(folder);
  const auto write = [&](const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(folder / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return (folder / name).string();
  };
  // An empty signature builds the 15-instrument layout, with no signature bytes.
  const auto module = [](const std::string& signature, int channels) {
    ModuleBuilder builder;
    builder.signature = signature;
    builder.channels = channels;
    builder.samples = {TestSample{100, 0, 64, 0, 1}};
    builder.Cell(0, 0, 0, 1, 428, 0, 0);
    return builder.Bytes();
  };
  // The formula gives the same 200 bytes on each run.
  std::vector<std::uint8_t> text(2000, 'x'), random(200), old15 = module("", 4);
  for (std::size_t i = 0; i < random.size(); ++i) random[i] = static_cast<std::uint8_t>(i * 7919 % 251);
  std::vector<std::uint8_t> truncated = module("M.K.", 4);
  // 500 bytes is below the 600-byte header check, even though the file starts as a real module.
  truncated.resize(500);
  std::vector<std::uint8_t> loud = old15, noSong = old15, farPattern = old15;
  // The header is a 20-byte title, then 30-byte sample records with the volume 25 bytes in; the
  // first sample's volume is byte 45.
  loud[20 + 25] = 80;         // the first sample's volume
  // After 15 records of 30 bytes each, the song length sits at 20 + 450 = 470, and the order list
  // starts at 472.
  noSong[470] = 0;            // the song's length
  farPattern[472 + 5] = 200;  // an order entry
  std::filesystem::create_directories(folder / "a-folder");
  // A pipe nobody writes to: opened, it would hold the read for ever.
  ASSERT_EQ(mkfifo((folder / "a-pipe").c_str(), 0600), 0);

  const struct {
    std::string path;
    const char* reason;  // empty: a module
    int channels;
  } cases[] = {
      {write("text.txt", text), "sample 1's volume is 120, above 64", 0},
      {write("empty", {}), "shorter than a module's 600-byte header", 0},
      {write("random", random), "shorter than a module's 600-byte header", 0},
      {write("truncated.mod", truncated), "shorter than a module's 600-byte header", 0},
      {(folder / "a-folder").string(), "a folder", 0},
      {(folder / "a-pipe").string(), "not a file but a pipe or a device", 0},
      {"/dev/zero", "not a file but a pipe or a device", 0},
      {write("loud.mod", loud), "sample 1's volume is 80, above 64", 0},
      {write("nosong.mod", noSong), "a song of 0 positions", 0},
      {write("far.mod", farPattern), "pattern 200 in the order list", 0},
      {write("old.mod", old15), "", 4},
      {write("mk.mod", module("M.K.", 4)), "", 4},
      {write("flt4.mod", module("FLT4", 4)), "", 4},
      {write("6chn.mod", module("6CHN", 6)), "", 6},
      {write("8chn.mod", module("8CHN", 8)), "", 8},
      {write("octa.mod", module("OCTA", 8)), "", 8},
      {KORVO2_MOD, "", 4},
  };
  for (const auto& c : cases) {
    host::ModuleInfo info;
    const std::string reason = host::ReadModuleInfo(c.path, info);
    // An empty reason means the file must load and its channel count must match; otherwise the
    // reason only has to contain the fragment.
    if (*c.reason == 0) {
      EXPECT_EQ(reason, "") << c.path;
      EXPECT_EQ(info.channels, c.channels) << c.path;
    } else {
      EXPECT_NE(reason.find(c.reason), std::string::npos) << c.path << ": " << reason;
    }
  }
  // The folder goes with its pipe, so the next run's mkfifo does not fail on an existing name.
  std::filesystem::remove_all(folder);
}

}  // namespace

namespace {

TEST(TrackerView, NotesAsTrackersNameThem) {
  const struct {
    int period;
    const char* name;
  } cases[] = {{856, "C-1"}, {428, "C-2"}, {404, "C#2"}, {214, "C-3"}, {113, "B-3"}, {0, "---"}, {1000, "???"}};
  for (const auto& c : cases) EXPECT_EQ(app::NoteName(c.period), c.name) << c.period;
  // The fields are taken from the status text that gusplay prints; "3/18" yields position 3.
  const app::PlayingAt at = app::ReadStatus("position 3/18  pattern 5  row 12  speed  6   52 ticks/s  0:12.3");
  EXPECT_TRUE(at.known);
  EXPECT_EQ(at.position, 3);
  EXPECT_EQ(at.pattern, 5);
  EXPECT_EQ(at.row, 12);
  EXPECT_EQ(at.ticksPerSecond, 52);
  // Any other line leaves the status unknown rather than half-filled.
  EXPECT_FALSE(app::ReadStatus("File or path not found!").known);
}

// The playing row in the middle, marked, with its cells; narrower terminals
// drop the effects, then the instruments; no line is wider than the terminal.
TEST(TrackerView, ThePlayingRowFitsTheTerminal) {
  ModuleBuilder builder;
  builder.samples = {TestSample{100, 0, 64, 0, 1}};
  // This puts note C-2 with sample 1 and effect C20 on row 12 in channel 1, the row the status
  // below says is playing.
  builder.Cell(0, 12, 1, 1, 428, 0xC, 0x20);
  const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "view.mod";
  const std::vector<std::uint8_t> bytes = builder.Bytes();
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  host::ModuleInfo info;
  ASSERT_EQ(host::ReadModuleInfo(file.string(), info), "");
  // A default machine serves only to supply a card for Lines to read.
  machine::Machine machine(machine::MachineConfig{});
  const std::string status = "position 0/1  pattern 0  row 12  speed  6   50 ticks/s  0:01.0";
  const struct {
    int width;
    const char* cell;
  } cases[] = {{80, "C-2 01 C20"}, {40, "C-2 01|"}, {24, "C-2|"}};
  for (const auto& c : cases) {
    std::ostringstream out;
    const app::TrackerView view(info, out, c.width);
    const std::vector<std::string> lines = view.Lines(status, machine.Card());
    // There are RowsAround rows on each side of the playing row, which sits at index RowsAround,
    // plus two more lines.
    ASSERT_EQ(lines.size(), 2u * app::TrackerView::RowsAround + 3);
    const std::string& playing = lines[app::TrackerView::RowsAround];
    // The playing row starts with the ">" mark and its row number.
    EXPECT_EQ(playing.substr(0, 4), ">12 ") << c.width;
    EXPECT_NE(playing.find(c.cell), std::string::npos) << c.width << ": " << playing;
    for (const std::string& line : lines) EXPECT_LE(static_cast<int>(line.size()), c.width) << line;
    if (c.width == 80) {
      // 50 ticks a second is shown as 50 × 5 / 2 = 125 BPM.
      EXPECT_NE(lines.back().find("(125 BPM)"), std::string::npos) << lines.back();
    }
  }
  std::filesystem::remove(file);
}

}  // namespace
