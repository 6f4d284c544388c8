#pragma once
// --video FILE.mp4: every retrace's picture, scaled with sharp pixels to the
// video's size (4:3), at the VGA's own 70.086 frames a second, with the
// card's sound, fed through pipes to an ffmpeg process that encodes H.264
// and AAC. After the program has ended, its screen stays for a few seconds.
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "machine/Machine.h"
#include "screen/Picture.h"
#include "sound/Resampler.h"

namespace host {

class VideoFile final : public machine::MachineListener {
 public:
  static constexpr double HoldSeconds = 3;

  // `expectedSeconds`, when the run's length is known, drives a progress bar on `progress`.
  VideoFile(std::string path, int width, int height, std::optional<double> expectedSeconds, std::ostream* progress);
  ~VideoFile();
  VideoFile(const VideoFile&) = delete;
  VideoFile& operator=(const VideoFile&) = delete;

  // Starts ffmpeg; returns what went wrong, if anything.
  std::string Start();
  bool WantsAudio() const override { return true; }
  void OnRetrace(const machine::RetraceFrame& frame) override;
  void OnAudio(const machine::AudioChunk& chunk) override;
  // The end screen held, the streams closed, ffmpeg waited for; returns what went wrong, if anything.
  std::string Finish(const machine::Machine& machine);

 private:
  // Frames that may wait in memory: 8 of 1440 x 1080 are 37 MB.
  static constexpr std::size_t FramesKept = 8;

  bool Pump(std::size_t framesKept, bool untilSoundIsThrough);
  void WriteFrame(const Picture& picture);
  void WriteSound(const std::vector<std::int16_t>& samples);
  void ShowProgress(double seconds);
  void ClosePipes();

  std::string path_;
  int width_, height_;
  std::optional<double> expectedSeconds_;
  std::ostream* progress_;
  pid_t ffmpeg_ = -1;
  int video_ = -1, audio_ = -1;  // the pipes' writing ends
  std::string problem_;
  std::uint64_t framesWritten_ = 0;
  Picture picture_;
  std::vector<int> columns_;  // the source column of each output column, for pictures `columnsFor_` wide
  int columnsFor_ = 0;
  std::deque<std::vector<std::uint8_t>> videoPending_;
  std::vector<std::uint8_t> spare_;  // a written frame's buffer, for the next
  std::vector<std::uint8_t> soundPending_;
  std::size_t videoDone_ = 0, soundDone_ = 0;  // bytes of the pending data already written
  Resampler resampler_;
  std::vector<std::int16_t> resampled_;
  std::chrono::steady_clock::time_point started_, nextProgress_;
};

}  // namespace host
