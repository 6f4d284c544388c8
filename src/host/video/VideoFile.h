#pragma once
// --video FILE: every retrace's picture, scaled by nearest neighbour to the
// video's size (4:3), with the card's sound. At the VGA's own 70.086 frames a
// second each frame is a retrace; at another rate (60 for video sites) each
// frame shows the retrace on the screen at its moment, and the sound is the
// same. After the program has ended, its screen stays for a few seconds.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "machine/Machine.h"
#include "screen/Picture.h"
#include "sound/Resampler.h"
#include "video/VideoEncoder.h"

namespace host {

class VideoFile final : public machine::MachineListener {
 public:
  static constexpr double HoldSeconds = 3;

  // `framesPerSecond` 0 is the VGA's own rate. `expectedSeconds`, when the
  // run's length is known, drives a progress bar on `progress`.
  VideoFile(std::string path, int width, int height, int framesPerSecond, std::optional<double> expectedSeconds,
            std::ostream* progress);

  // Opens the file and the encoders; returns what went wrong, if anything.
  // `onFailure` is called once if writing fails later (a full disk), so that
  // a run can end early. In the `background`, for a window: see VideoEncoder.
  std::string Start(std::function<void()> onFailure = {}, bool background = false);
  bool WantsAudio() const override { return true; }
  void OnRetrace(const machine::RetraceFrame& frame) override;
  void OnAudio(const machine::AudioChunk& chunk) override;
  // Holds the last screen `HoldSeconds` when `hold` (not after a signal: the
  // run then ends at once), completes the file; returns what went wrong, if anything.
  std::string Finish(const machine::Machine& machine, bool hold);
  // Leaves no file, and whatever was under the name as it was.
  void Abandon() { encoder_.Abandon(); }

 private:
  // The retrace on the screen at output frame `frame`'s moment.
  std::uint64_t RetraceAtFrame(std::uint64_t frame) const;
  // Frames up to `retrace`'s moment: the held picture before it, `picture` from it on.
  void Show(std::uint64_t retrace, Picture& picture);
  void Sound(const std::vector<std::int16_t>& samples);
  void CheckFailure();
  void ShowProgress(double seconds, bool last);

  std::string path_;
  int width_, height_;
  FrameRate rate_;
  std::optional<double> expectedSeconds_;
  std::ostream* progress_;
  std::function<void()> onFailure_;
  VideoEncoder encoder_;
  Picture held_, incoming_;
  std::uint64_t frames_ = 0;  // output frames made
  Resampler resampler_;
  std::vector<std::int16_t> resampled_;
  std::chrono::steady_clock::time_point started_, nextProgress_;
};

}  // namespace host
