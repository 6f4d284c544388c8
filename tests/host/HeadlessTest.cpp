// A whole headless run with --record: the files it writes, bit for bit the same each time.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "capture/Recorder.h"
#include "capture/SoundFile.h"
#include "cli/KeyScript.h"
#include "control/StartUp.h"
#include "display/Title.h"
#include "invite/Invitation.h"
#include "run/HeadlessHost.h"
#include "support/TextAssetsSnapshot.h"
#include "terminal/Printable.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

struct Png {
  std::vector<std::uint8_t> pixels;
  std::vector<png_color> palette;
};

Png ReadPng(const fs::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Png png;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return png;
  image.format = PNG_FORMAT_RGB_COLORMAP;
  png.pixels.resize(PNG_IMAGE_SIZE(image));
  png.palette.resize(256);
  png_image_finish_read(&image, nullptr, png.pixels.data(), 0, png.palette.data());
  png.palette.resize(image.colormap_entries);
  return png;
}

class Headless : public ::testing::Test {
 protected:
  void SetUp() override {
    directory = fs::temp_directory_path() / ("headless-" + std::to_string(::getpid()));
    fs::remove_all(directory);
  }
  void TearDown() override { fs::remove_all(directory); }
  int Run(const std::string& name, host::Options options, std::string* out, std::string* err) {
    options.headless = true;
    std::string error;
    if (options.keys.empty()) options.keys = host::ParseKeyScript("2:Escape", &error);
    options.recordDirectory = (directory / name).string();
    const TextAssetsSnapshot carried;  // each run prepares the text layer and the font in place
    std::ostringstream o, e;
    const int status = host::RunHeadless(options, app::InvitationShow(options), o, e, false);
    *out = o.str();
    *err = e.str();
    return status;
  }
  fs::path directory;
};

TEST_F(Headless, RecordsTheShowAndTheEndScreen) {
  std::string out, err;
  ASSERT_EQ(Run("a", {}, &out, &err), 0) << err;
  const fs::path a = directory / "a";
  // 397 retraces in mode 13h (title 268, main part 64 + 1 + 64 with Escape
  // typed during the title), from the first after the module's upload: its
  // samples take five bus cycles a byte, past retrace 4.
  EXPECT_FALSE(fs::exists(a / "frames/000004.png"));
  EXPECT_TRUE(fs::exists(a / "frames/000005.png"));
  EXPECT_TRUE(fs::exists(a / "frames/000401.png"));
  EXPECT_FALSE(fs::exists(a / "frames/000402.png"));

  const Png hold = ReadPng(a / "frames/000100.png");
  ASSERT_EQ(hold.pixels.size(), 64000u);
  ASSERT_EQ(hold.palette.size(), 256u);
  EXPECT_EQ(std::memcmp(hold.pixels.data(), display::TitlePicture, 64000), 0);
  for (std::size_t i = 0; i < 256; ++i) {
    const std::uint8_t* dac = display::TitlePicture + 64000 + i * 3;
    ASSERT_EQ(hold.palette[i].red, host::DacTo8Bit(dac[0]));
    ASSERT_EQ(hold.palette[i].blue, host::DacTo8Bit(dac[2]));
  }
  EXPECT_EQ(host::DacTo8Bit(63), 255);
  EXPECT_EQ(host::DacTo8Bit(1), 4);
  // Text mode too, 720 x 400: the prompt before the title, the end screen after the run.
  const Png prompt = ReadPng(a / "textframes/000001.png");
  EXPECT_EQ(prompt.pixels.size(), 720u * 400);
  EXPECT_TRUE(fs::exists(a / "textframes/000004.png"));
  EXPECT_FALSE(fs::exists(a / "textframes/000005.png"));
  EXPECT_TRUE(fs::exists(a / "textframes/000402.png"));
  const Png first = ReadPng(a / "frames/000005.png");
  for (const png_color& c : first.palette) ASSERT_EQ(c.red | c.green | c.blue, 0);

  // The card's sound at 48 kHz, 16-bit stereo, as long as the run (397 retraces at 70.086 Hz).
  const std::string wav = ReadFile(a / "audio.wav");
  ASSERT_GE(wav.size(), 44u);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  std::uint32_t rate, dataBytes;
  std::uint16_t channels, bits;
  std::memcpy(&channels, wav.data() + 22, 2);
  std::memcpy(&rate, wav.data() + 24, 4);
  std::memcpy(&bits, wav.data() + 34, 2);
  std::memcpy(&dataBytes, wav.data() + 40, 4);
  EXPECT_EQ(channels, 2);
  EXPECT_EQ(rate, 48000u);
  EXPECT_EQ(bits, 16);
  EXPECT_EQ(dataBytes, wav.size() - 44);
  EXPECT_NEAR(dataBytes / 4.0 / 48000, 401 / 70.086, 0.01);

  const std::string text = ReadFile(a / "text.bin");
  ASSERT_EQ(text.size(), 4002u);
  EXPECT_EQ(std::memcmp(text.data(), control::EndScreen, control::EndScreenSize), 0);
  EXPECT_EQ(text[4000], 22);
  EXPECT_EQ(text[4001], 0);
  const std::string screen = ReadFile(a / "screen.txt");
  EXPECT_EQ(std::count(screen.begin(), screen.end(), '\n'), 25);
  EXPECT_EQ(screen.substr(0, out.size()), out);  // stdout is the screen down to the cursor
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 22);
}

TEST_F(Headless, SameOptionsSameOutputBitForBit) {
  host::Options options;
  options.frames = host::FrameList::Parse("0-6,60-70,250");
  std::string out1, out2, err;
  ASSERT_EQ(Run("a", options, &out1, &err), 0);
  ASSERT_EQ(Run("b", options, &out2, &err), 0);
  EXPECT_EQ(out1, out2);
  int frames = 0;
  for (const auto& entry : fs::directory_iterator(directory / "a/frames")) {
    ++frames;
    EXPECT_EQ(ReadFile(entry.path()), ReadFile(directory / "b/frames" / entry.path().filename()));
  }
  EXPECT_EQ(frames, 2 + 11 + 1);  // the title from retrace 5
}

TEST_F(Headless, TimeLimitStopsTheRunWithStatus3) {
  host::Options options;
  options.timeLimit = machine::PitHz;  // the title alone takes 3.8 s
  std::string out, err;
  EXPECT_EQ(Run("a", options, &out, &err), 3);
  EXPECT_NE(err.find("stopped after 1 emulated seconds"), std::string::npos) << err;
  EXPECT_TRUE(fs::exists(directory / "a/text.bin"));
}

}  // namespace

namespace {

// A recording that loses something says what and ends with status 4, also
// when the time limit ended the run.
TEST_F(Headless, ARecordingThatCannotBeWrittenSaysWhatIsLost) {
  host::Options options;
  options.timeLimit = machine::PitHz;
  fs::create_directories(directory / "full/frames/000005.png/in-the-way");  // a directory where a frame goes
  fs::create_directories(directory / "disk");
  fs::create_symlink("/dev/full", directory / "disk/audio.wav");  // a full disk
  const struct {
    const char* name;
    const char* says;
  } cases[] = {{"full", "the frames from retrace 5 on are missing"},
               {"disk", "No space left on device): the sound from"}};
  for (const auto& c : cases) {
    std::string out, err;
    EXPECT_EQ(Run(c.name, options, &out, &err), 4) << c.name;
    EXPECT_NE(err.find("the recording is incomplete"), std::string::npos) << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
  }
}

TEST_F(Headless, ARecordingReplacesTheFramesOfTheOneBefore) {
  host::Options options;
  options.frames = host::FrameList::Parse("5-9");
  std::string out, err;
  ASSERT_EQ(Run("a", options, &out, &err), 0);
  options.frames = host::FrameList::Parse("200");
  ASSERT_EQ(Run("a", options, &out, &err), 0);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory / "a/frames")) names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"000200.png"});
}

TEST(SoundFile, PartsPastTheHeadersLimitAreWholeFiles) {
  const fs::path base = fs::temp_directory_path() / ("parts-" + std::to_string(::getpid()));
  fs::remove_all(base);
  fs::create_directories(base);
  {
    host::SoundFile file((base / "audio.wav").string(), 40000);                 // parts of 10,000 frames
    machine::AudioChunk chunk{20, std::vector<std::int16_t>(2 * 30870, 1000)};  // one second at 30,870 Hz
    file.OnAudio(chunk);
    ASSERT_EQ(file.Finish(), "");
  }
  std::uint64_t frames = 0;
  for (const char* name : {"audio.wav", "audio-2.wav", "audio-3.wav", "audio-4.wav", "audio-5.wav"}) {
    const std::string wav = ReadFile(base / name);
    ASSERT_GE(wav.size(), 44u) << name;
    std::uint32_t riff, data;
    std::memcpy(&riff, wav.data() + 4, 4);
    std::memcpy(&data, wav.data() + 40, 4);
    EXPECT_EQ(riff, wav.size() - 8) << name;  // each header tells its own file's truth
    EXPECT_EQ(data, wav.size() - 44) << name;
    EXPECT_LE(data, 40000u) << name;
    frames += data / 4;
  }
  EXPECT_FALSE(fs::exists(base / "audio-6.wav"));
  EXPECT_NEAR(static_cast<double>(frames), 48000, 100);
  fs::remove_all(base);
}

TEST(Printable, ControlCharactersAreEscaped) {
  EXPECT_EQ(host::Printable("\x1b[2Jsong\t.mod\x7f"), "\\x1B[2Jsong\\x09.mod\\x7F");
  EXPECT_EQ(host::Printable("k\xc3\xa5ra"), "k\xc3\xa5ra");  // UTF-8 stays as it is
}

}  // namespace
