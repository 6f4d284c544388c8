// The frames invite --video hands its encoder, as a YUV4MPEG2 stream on
// standard output: every retrace of a headless run, scaled and converted as
// the video does. bench/video_bench.sh encodes them with each setting it
// compares and measures the result against them.
//   ./build/bench/video_frames [invite's options: --keys, --video-size...] > frames.y4m
#include <cstdio>
#include <vector>

#include "invite/Invitation.h"
#include "invite/InviteOptions.h"
#include "screen/Picture.h"
#include "video/YuvScaler.h"

namespace {

class FrameStream final : public machine::MachineListener {
 public:
  FrameStream(int width, int height)
      : width_(width), height_(height), scaler_(width, height, host::MatrixForHeight(height)) {
    frame_.resize(static_cast<std::size_t>(width * height * 3 / 2));
    std::printf("YUV4MPEG2 W%d H%d F%llu:%llu Ip A1:1 C420jpeg XCOLORRANGE=LIMITED\n", width, height,
                static_cast<unsigned long long>(machine::DotClockHz),
                static_cast<unsigned long long>(machine::DotsPerFrame));
  }

  void OnRetrace(const machine::RetraceFrame& frame) override {
    host::TakePicture(frame, picture_);
    std::uint8_t* luma = frame_.data();
    std::uint8_t* cb = luma + width_ * height_;
    std::uint8_t* cr = cb + width_ * height_ / 4;
    scaler_.Convert(picture_, {{luma, cb, cr}, {width_, width_ / 2, width_ / 2}});
    // One frame for every retrace since the start, as the video makes them.
    while (written_ <= frame.retrace) {
      std::fputs("FRAME\n", stdout);
      std::fwrite(frame_.data(), 1, frame_.size(), stdout);
      ++written_;
    }
  }

 private:
  int width_, height_;
  host::YuvScaler scaler_;
  host::Picture picture_;
  std::vector<std::uint8_t> frame_;
  std::uint64_t written_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments{"--headless"};
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  std::string error;
  const auto options = app::ParseInviteOptions(arguments, &error);
  if (!options) {
    std::fprintf(stderr, "video_frames: %s\n", error.c_str());
    return 2;
  }
  const host::Show show = app::InvitationShow(*options);
  machine::Machine machine(show.machine);
  for (const machine::InputEvent& event : options->keys) machine.ScheduleInput(event);
  machine.SetTimeLimit(show.machine.startTime + options->timeLimit.value_or(600 * machine::PitHz));
  FrameStream frames(options->videoWidth, options->videoHeight);
  machine.AddListener(frames);
  machine.Run(show.program);
  return 0;
}
