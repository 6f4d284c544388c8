// A whole headless run with --record: the files it writes, bit for bit the same each time.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "capture/PngQueue.h"
#include "capture/PngWriter.h"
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
  EXPECT_FALSE(fs::exists(a / "frames/00000004.png"));
  EXPECT_TRUE(fs::exists(a / "frames/00000005.png"));
  EXPECT_TRUE(fs::exists(a / "frames/00000401.png"));
  EXPECT_FALSE(fs::exists(a / "frames/00000402.png"));

  const Png hold = ReadPng(a / "frames/00000100.png");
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
  const Png prompt = ReadPng(a / "textframes/00000001.png");
  EXPECT_EQ(prompt.pixels.size(), 720u * 400);
  EXPECT_TRUE(fs::exists(a / "textframes/00000004.png"));
  EXPECT_FALSE(fs::exists(a / "textframes/00000005.png"));
  EXPECT_TRUE(fs::exists(a / "textframes/00000402.png"));
  const Png first = ReadPng(a / "frames/00000005.png");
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
  options.frames = host::FrameList::Parse("1-6,60-70,250");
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
  fs::create_directories(directory / "blocked/frames/00000005.png/in-the-way");  // a directory where a frame goes
  std::string out, err;
  EXPECT_EQ(Run("blocked", options, &out, &err), 4);
  EXPECT_NE(err.find("the recording is incomplete"), std::string::npos) << err;
  EXPECT_NE(err.find("the frames from retrace 5 on are missing"), std::string::npos) << err;

  // A disk that fills (a file size limit of 100 kB, its signal ignored so
  // that writes fail as on a full disk): the sound before it stays, whole and
  // said for; no partial file is left.
  const auto ignored = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  const rlimit small{100'000, limit.rlim_max};
  setrlimit(RLIMIT_FSIZE, &small);
  const int status = Run("full", options, &out, &err);
  setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, ignored);
  EXPECT_EQ(status, 4);
  EXPECT_NE(err.find("audio.wav (File too large): the sound from 0.5"), std::string::npos) << err;
  const std::string wav = ReadFile(directory / "full/audio.wav");
  ASSERT_GE(wav.size(), 44u);
  std::uint32_t data;
  std::memcpy(&data, wav.data() + 40, 4);
  EXPECT_EQ(data, wav.size() - 44);
  EXPECT_NEAR(data / 4.0 / 48000, 0.52, 0.01);
  for (const auto& entry : fs::recursive_directory_iterator(directory / "full"))
    EXPECT_EQ(entry.path().string().find(".partial-"), std::string::npos) << entry.path();
}

// A recording removes nothing but what recordings make, asks before it
// replaces one, never writes through a link out of its folder, and records
// into a folder one run at a time.
TEST_F(Headless, ARecordingReplacesOnlyItsOwnFilesAndOnlyWhenAsked) {
  host::Options options;
  options.frames = host::FrameList::Parse("5-9");
  std::string out, err;
  ASSERT_EQ(Run("a", options, &out, &err), 0) << err;
  const fs::path a = directory / "a";
  for (const char* foreign : {"audio-book.mp3", "frames/photo.png", "textframes/notes.txt", "audio.wav.bak"})
    std::ofstream(a / foreign) << "not the recording's";

  options.frames = host::FrameList::Parse("200");
  EXPECT_EQ(Run("a", options, &out, &err), 1);
  EXPECT_NE(err.find("holds an earlier recording"), std::string::npos) << err;
  EXPECT_NE(err.find("give --force"), std::string::npos) << err;
  EXPECT_TRUE(fs::exists(a / "frames/00000005.png"));

  options.replaceRecording = true;
  ASSERT_EQ(Run("a", options, &out, &err), 0) << err;
  EXPECT_NE(err.find("replaced "), std::string::npos) << err;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(a / "frames")) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"00000200.png", "photo.png"}));
  for (const char* foreign : {"audio-book.mp3", "frames/photo.png", "textframes/notes.txt", "audio.wav.bak"})
    EXPECT_EQ(ReadFile(a / foreign), "not the recording's") << foreign;

  // frames/ a link to a folder of someone's pictures: refused, and they stay.
  fs::create_directories(directory / "photos");
  std::ofstream(directory / "photos/00000001.png") << "a photo";
  fs::create_directories(directory / "linked");
  fs::create_directory_symlink(directory / "photos", directory / "linked/frames");
  EXPECT_EQ(Run("linked", options, &out, &err), 1);
  EXPECT_NE(err.find("is a link"), std::string::npos) << err;
  EXPECT_EQ(ReadFile(directory / "photos/00000001.png"), "a photo");

  // A folder another run is recording into.
  fs::create_directories(directory / "busy");
  const int held = ::open((directory / "busy").c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  EXPECT_EQ(Run("busy", options, &out, &err), 1);
  EXPECT_NE(err.find("another run is recording into"), std::string::npos) << err;
  ::close(held);
}

// An output that is the module itself is refused before anything is written.
TEST_F(Headless, AnOutputThatIsTheModuleIsRefused) {
  fs::create_directories(directory / "r");
  fs::copy_file(KORVO2_MOD, directory / "r/audio.wav");
  const std::string before = ReadFile(directory / "r/audio.wav");
  host::Options options;
  options.moduleFile = (directory / "r/audio.wav").string();
  options.replaceRecording = true;
  std::string out, err;
  EXPECT_EQ(Run("r", options, &out, &err), 1);
  EXPECT_NE(err.find("is the module this run plays"), std::string::npos) << err;
  EXPECT_EQ(ReadFile(directory / "r/audio.wav"), before);
}

// A picture seen again is written as the earlier one's PNG, not encoded
// again: the file is the same to the byte as its own encoding would be; a
// picture that differs in a palette entry alone is encoded.
TEST(PngQueue, APictureSeenAgainIsTheSameFileWithoutEncoding) {
  const fs::path base = fs::temp_directory_path() / ("repeats-" + std::to_string(::getpid()));
  fs::remove_all(base);
  fs::create_directories(base);
  host::Picture picture{320, 200, std::vector<std::uint8_t>(64000), {}};
  for (std::size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = static_cast<std::uint8_t>(i * 7 / 320);
  picture.palette[3] = 60;
  host::Picture recoloured = picture;
  recoloured.palette[767] = 1;
  std::uint64_t repeats = 0;
  {
    host::PngQueue queue;
    std::uint64_t retrace = 0;
    for (const host::Picture* shown : {&picture, &recoloured, &picture, &picture}) {
      ++retrace;
      queue.Add((base / (std::to_string(retrace) + ".png")).string(), *shown, retrace);
    }
    ASSERT_EQ(queue.Finish(), "");
    repeats = queue.Repeats();
  }
  EXPECT_EQ(repeats, 2u);
  const auto own = host::EncodeIndexedPng(320, 200, picture.pixels.data(), picture.palette);
  EXPECT_EQ(ReadFile(base / "3.png"), std::string(own.begin(), own.end()));
  EXPECT_EQ(ReadFile(base / "4.png"), ReadFile(base / "1.png"));
  EXPECT_NE(ReadFile(base / "2.png"), ReadFile(base / "1.png"));
  fs::remove_all(base);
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

TEST(Printable, OnlyPrintableUtf8StandsAsItself) {
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {
      {"\x1b[2Jsong\t.mod\x7f", "\\x1B[2Jsong\\x09.mod\\x7F"},                                     // C0 and DEL
      {"k\xc3\xa5ra \xe2\x80\x94 \xf0\x9f\x8e\xb5", "k\xc3\xa5ra \xe2\x80\x94 \xf0\x9f\x8e\xb5"},  // printable UTF-8
      {"a\xc2\x9b"
       "2Jb",
       "a\\xC2\\x9B"
       "2Jb"},                                       // C1: the CSI, a control to many terminals
      {"\xc2\xa0", "\xc2\xa0"},                      // U+00A0, the first after the C1 controls
      {"\xff\xfe", "\\xFF\\xFE"},                    // bytes UTF-8 never holds
      {"\xc3", "\\xC3"},                             // a sequence cut short
      {"\xc0\xaf", "\\xC0\\xAF"},                    // an overlong "/"
      {"\xed\xa0\x80", "\\xED\\xA0\\x80"},           // a UTF-16 surrogate
      {"\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},  // beyond U+10FFFF
  };
  for (const auto& c : cases) EXPECT_EQ(host::Printable(c.text), c.shown) << c.shown;
}

}  // namespace
