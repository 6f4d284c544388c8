// A scripted run whose output must not change unless on purpose, held as what
// the program made rather than as encoded files: each retrace's picture (the
// pixels with their palette, as the VGA showed them), the text screen at the
// end, and the card's own samples before any conversion, in blocks. The same
// run recorded by invite then has to hold exactly those pictures (its PNGs
// decoded) and the converted audio.wav whose hash is kept too. A mismatch
// names the first retrace, the first block of samples or the file that differs.
//   golden_run EXPECTED INVITE WORK STATUS [invite's words...]
// With GOLDEN_UPDATE=1 in the environment it writes EXPECTED instead.
#include <png.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "invite/Invitation.h"
#include "invite/InviteOptions.h"
#include "screen/Picture.h"

namespace {

namespace fs = std::filesystem;

// The card's samples are held in blocks of this many values (32,768 stereo frames).
constexpr std::size_t SampleBlock = 1 << 16;

// FNV-1a, 64 bits: a golden hash, not a secret.
std::uint64_t Hash(const std::uint8_t* bytes, std::size_t size, std::uint64_t hash = 14695981039346656037ull) {
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
  return hash;
}

std::string Hex(std::uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

std::string PictureHash(const host::Picture& picture) {
  const std::uint32_t size[2] = {static_cast<std::uint32_t>(picture.width), static_cast<std::uint32_t>(picture.height)};
  std::uint64_t hash = Hash(reinterpret_cast<const std::uint8_t*>(size), sizeof size);
  hash = Hash(picture.pixels.data(), picture.pixels.size(), hash);
  return Hex(Hash(picture.palette.data(), picture.palette.size(), hash));
}

// What the machine made: each retrace's picture, and the card's samples.
class Listener final : public machine::MachineListener {
 public:
  bool WantsAudio() const override { return true; }
  void OnRetrace(const machine::RetraceFrame& frame) override {
    host::TakePicture(frame, picture_);
    retraces[frame.retrace] = PictureHash(picture_);
  }
  void OnAudio(const machine::AudioChunk& chunk) override {
    samples_.insert(samples_.end(), chunk.samples.begin(), chunk.samples.end());
  }
  std::vector<std::string> SampleBlocks() const {
    std::vector<std::string> blocks;
    for (std::size_t at = 0; at < samples_.size(); at += SampleBlock) {
      const std::size_t count = std::min(SampleBlock, samples_.size() - at);
      blocks.push_back(Hex(Hash(reinterpret_cast<const std::uint8_t*>(&samples_[at]), count * 2)));
    }
    return blocks;
  }

  std::map<std::uint64_t, std::string> retraces;

 private:
  host::Picture picture_;
  std::vector<std::int16_t> samples_;
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A recorded PNG as the picture it holds: indices and palette, as written.
std::string DecodedHash(const fs::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return "unreadable";
  image.format = PNG_FORMAT_RGB_COLORMAP;
  host::Picture picture;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.pixels.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, picture.palette.data()) ||
      image.colormap_entries != 256)
    return "unreadable";
  return PictureHash(picture);
}

int Fail(const std::string& what) {
  std::cerr << "golden_run: " << what << '\n';
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) return Fail("usage: golden_run EXPECTED INVITE WORK STATUS [words...]");
  const fs::path expected = argv[1], work = argv[3];
  const std::string invite = argv[2];
  const int wantedStatus = std::atoi(argv[4]);
  std::vector<std::string> words(argv + 5, argv + argc);
  words.insert(words.begin(), "--headless");

  // The run in this process, heard at the machine.
  std::string error;
  const auto options = app::ParseInviteOptions(words, &error);
  if (!options) return Fail(error);
  const host::Show show = app::InvitationShow(*options);
  machine::Machine machine(show.machine);
  for (const machine::InputEvent& event : options->keys) machine.ScheduleInput(event);
  machine.SetTimeLimit(options->timeLimit.value_or(host::DefaultHeadlessSeconds * machine::PitHz));
  Listener heard;
  machine.AddListener(heard);
  const machine::RunEnded ended = machine.Run(show.program);
  if (ended.exitCode != wantedStatus) return Fail("the run ended with " + std::to_string(ended.exitCode));
  std::vector<std::uint8_t> text(machine.TextCells(), machine.TextCells() + 4000);
  text.push_back(machine.CursorRow());
  text.push_back(machine.CursorColumn());

  // The same run recorded by invite.
  fs::remove_all(work);
  const auto quoted = [](std::string word) {
    for (std::size_t at = 0; (at = word.find('\'', at)) != std::string::npos; at += 4) word.replace(at, 1, "'\\''");
    return "'" + word + "'";
  };
  std::string command = quoted(invite);
  for (const std::string& word : words) command += ' ' + quoted(word);
  command += " --record " + quoted(work.string()) + " > /dev/null";
  const int status = std::system(command.c_str());
  if (!WIFEXITED(status) || WEXITSTATUS(status) != wantedStatus)
    return Fail("invite " + command + " ended with " + std::to_string(status));
  for (const auto& [retrace, hash] : heard.retraces) {
    char name[32];
    std::snprintf(name, sizeof name, "%08llu.png", static_cast<unsigned long long>(retrace));
    const fs::path frame = fs::exists(work / "frames" / name) ? work / "frames" / name : work / "textframes" / name;
    if (DecodedHash(frame) != hash)
      return Fail("the recording's " + frame.string() + " is not what retrace " + std::to_string(retrace) + " showed");
  }

  std::ostringstream lines;
  for (const auto& [retrace, hash] : heard.retraces) lines << "retrace " << retrace << ' ' << hash << '\n';
  lines << "text " << Hex(Hash(text.data(), text.size())) << '\n';
  const std::vector<std::string> blocks = heard.SampleBlocks();
  for (std::size_t i = 0; i < blocks.size(); ++i)
    lines << "card-frames " << i * SampleBlock / 2 << ' ' << blocks[i] << '\n';
  const std::string wav = ReadFile(work / "audio.wav");
  lines << "audio.wav " << Hex(Hash(reinterpret_cast<const std::uint8_t*>(wav.data()), wav.size())) << '\n';

  if (std::getenv("GOLDEN_UPDATE")) {
    std::ofstream(expected) << lines.str();
    return 0;
  }
  std::istringstream want(ReadFile(expected)), got(lines.str());
  for (;;) {
    std::string held, made;
    const bool more = static_cast<bool>(std::getline(want, held));
    if (!std::getline(got, made) && !more) return 0;
    if (held != made)
      return Fail("the run's output changed at \"" + made + "\"; held: \"" + held + "\" (" + expected.string() + ")");
  }
}
