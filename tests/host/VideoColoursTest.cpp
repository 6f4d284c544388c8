// The video's colours as a player shows them: frames of the title and of the
// end screen, decoded to RGB by ffmpeg from the file's own colour tags, come
// back within 3 of the palette's values, in HD (BT.709) and in standard
// definition (BT.601), in both kinds of container.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>

#include "cli/KeyScript.h"
#include "invite/Invitation.h"
#include "screen/Picture.h"
#include "support/TextAssetsSnapshot.h"
#include "video/VideoFile.h"

namespace {

namespace fs = std::filesystem;

// Keeps the picture of one retrace.
class PictureAt final : public machine::MachineListener {
 public:
  explicit PictureAt(std::uint64_t retrace) : retrace_(retrace) {}
  void OnRetrace(const machine::RetraceFrame& frame) override {
    if (frame.retrace == retrace_) host::TakePicture(frame, picture);
  }
  host::Picture picture;

 private:
  std::uint64_t retrace_;
};

// Frame `frame` of a video as 24-bit RGB, converted by ffmpeg as it reads the file's tags.
std::vector<std::uint8_t> DecodeFrame(const fs::path& video, std::uint64_t frame, int width, int height) {
  const std::string command = "ffmpeg -v error -i '" + video.string() + "' -vf 'select=eq(n\\," +
                              std::to_string(frame) + ")' -frames:v 1 -f rawvideo -pix_fmt rgb24 -";
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width * height * 3));
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {};
  const std::size_t got = std::fread(rgb.data(), 1, rgb.size(), pipe);
  pclose(pipe);
  if (got != rgb.size()) return {};
  return rgb;
}

// For each colour of `picture` that fills a patch of the frame wide enough
// that neither chroma subsampling nor the encoder's edges reach its middle:
// the median decoded value of each of its channels, against the palette's.
// Returns how many colours were checked.
int CheckColours(const host::Picture& picture, const std::vector<std::uint8_t>& rgb, int width, int height) {
  constexpr int Margin = 3;  // screen pixels around that must come from the same colour
  const auto colourAt = [&](int x, int y) {
    return picture
        .pixels[static_cast<std::size_t>(y * picture.height / height * picture.width + x * picture.width / width)];
  };
  std::map<std::size_t, std::array<std::vector<int>, 3>> found;
  for (int y = Margin; y < height - Margin; y += 3)
    for (int x = Margin; x < width - Margin; x += 3) {
      const std::size_t colour = colourAt(x, y);
      bool flat = true;
      for (int dy = -Margin; dy <= Margin && flat; ++dy)
        for (int dx = -Margin; dx <= Margin && flat; ++dx) flat = colourAt(x + dx, y + dy) == colour;
      if (!flat) continue;
      for (int channel = 0; channel < 3; ++channel)
        found[colour][static_cast<std::size_t>(channel)].push_back(
            rgb[static_cast<std::size_t>((y * width + x) * 3 + channel)]);
    }
  int colours = 0;
  for (auto& [colour, channels] : found) {
    if (channels[0].size() < 20) continue;  // too small a patch to judge
    ++colours;
    for (std::size_t channel = 0; channel < 3; ++channel) {
      std::vector<int>& values = channels[channel];
      std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
      const int difference = std::abs(values[values.size() / 2] - picture.palette[colour * 3 + channel]);
      EXPECT_LE(difference, 3) << "colour " << colour << " channel " << channel << ": palette "
                               << int{picture.palette[colour * 3 + channel]} << ", decoded "
                               << values[values.size() / 2];
    }
  }
  return colours;
}

struct Case {
  const char* name;
  int width, height;
};

class VideoColours : public ::testing::TestWithParam<Case> {};

TEST_P(VideoColours, DecodeToThePaletteWithinThree) {
  const Case& c = GetParam();
  const fs::path file = fs::temp_directory_path() / (std::to_string(::getpid()) + "-" + c.name);
  fs::remove(file);
  host::Options options;
  options.headless = true;
  std::string error;
  options.keys = host::ParseKeyScript("2:Escape", &error);
  const TextAssetsSnapshot carried;
  const host::Show show = app::InvitationShow(options);
  machine::Machine machine(show.machine);
  for (const machine::InputEvent& event : options.keys) machine.ScheduleInput(event);
  machine.SetTimeLimit(show.machine.startTime + 60 * machine::PitHz);

  constexpr std::uint64_t TitleRetrace = 100;  // the title picture, faded in
  PictureAt title(TitleRetrace);
  host::VideoFile video(file.string(), c.width, c.height, 0, std::nullopt, nullptr);
  ASSERT_EQ(video.Start(), "");
  machine.AddListener(title);
  machine.AddListener(video);
  machine.Run(show.program);
  ASSERT_EQ(video.Finish(machine, true), "");
  // A frame of the end screen while it is held: at this rate, frame n is retrace n.
  const std::uint64_t endRetrace = machine.NextRetrace() + 100;
  host::Picture endScreen;
  host::TakeTextPicture(machine, endRetrace, endScreen);

  for (const auto& [picture, frame] : {std::pair{&title.picture, TitleRetrace}, std::pair{&endScreen, endRetrace}}) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    const std::vector<std::uint8_t> rgb = DecodeFrame(file, frame, c.width, c.height);
    ASSERT_FALSE(rgb.empty()) << "ffmpeg could not decode frame " << frame << " of " << file;
    EXPECT_GE(CheckColours(*picture, rgb, c.width, c.height), 4);
  }
  fs::remove(file);
}

INSTANTIATE_TEST_SUITE_P(Sizes, VideoColours,
                         ::testing::Values(Case{"hd.mp4", 1440, 1080}, Case{"sd.webm", 640, 480},
                                           Case{"sd.mkv", 640, 480}),
                         [](const ::testing::TestParamInfo<Case>& test) {
                           std::string name = test.param.name;
                           std::replace(name.begin(), name.end(), '.', '_');
                           return name;
                         });

}  // namespace
