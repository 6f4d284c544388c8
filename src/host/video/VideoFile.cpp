/*
 * Records the emulated machine's output as a video, as a machine listener. Each retrace's picture
 * goes through Show, which emits as many output frames as the chosen rate places up to that
 * retrace. Each audio chunk is resampled and passed to the encoder. Finish flushes the resampler,
 * holds the last screen for a few seconds if asked, and closes the encoder. onFailure_ runs at
 * most once, on the first encoder failure.
 */
#include "video/VideoFile.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace host {

VideoFile::VideoFile(std::string path, int width, int height, int framesPerSecond,
                     std::optional<double> expectedSeconds, std::ostream* progress)
    : path_(std::move(path)),
      width_(width),
      height_(height),
      // The VGA's rate as a fraction: 25,175,000 dots a second, 359,200 a frame.
      rate_(framesPerSecond > 0
                ? FrameRate{framesPerSecond, 1}
                : FrameRate{static_cast<int>(machine::DotClockHz), static_cast<int>(machine::DotsPerFrame)}),
      expectedSeconds_(expectedSeconds),
      progress_(progress) {}

std::string VideoFile::Start(std::function<void()> onFailure, bool background) {
  onFailure_ = std::move(onFailure);
  started_ = nextProgress_ = std::chrono::steady_clock::now();
  // Returns the encoder's message; an empty string means the file is open.
  return encoder_.Open(path_, width_, height_, rate_, background);
}

// With the VGA's own rate num/den is DotClockHz/DotsPerFrame, so the factors cancel and frame k is
// retrace k. At 60 fps, frame 60 falls at about retrace 70.
std::uint64_t VideoFile::RetraceAtFrame(std::uint64_t frame) const {
  // Frame k is at k x den / num seconds; retrace n at n x 359,200 / 25,175,000.
  return machine::MulDiv(frame, static_cast<std::uint64_t>(rate_.den) * machine::DotClockHz,
                         static_cast<std::uint64_t>(rate_.num) * machine::DotsPerFrame);
}

void VideoFile::Show(std::uint64_t retrace, Picture& picture) {
  // A zero width marks that no picture is held yet.
  if (held_.width == 0) held_ = picture;  // the first picture stands from the start
  while (RetraceAtFrame(frames_) < retrace && encoder_.AddPicture(held_)) ++frames_;
  // Swapping rather than copying makes the new picture the held one and hands its old buffer back
  // to be reused.
  std::swap(held_, picture);
  while (RetraceAtFrame(frames_) == retrace && encoder_.AddPicture(held_)) ++frames_;
  CheckFailure();
}

void VideoFile::OnRetrace(const machine::RetraceFrame& frame) {
  if (encoder_.Failed()) return;
  TakePicture(frame, incoming_);
  Show(frame.retrace, incoming_);
  // The machine's time is counted in PIT ticks; dividing by PitHz gives seconds.
  ShowProgress(static_cast<double>(frame.time) / machine::PitHz, false);
}

void VideoFile::Sound(const std::vector<std::int16_t>& samples) {
  // Stereo: two values per sample frame.
  encoder_.AddSound(samples.data(), samples.size() / 2);
  CheckFailure();
}

void VideoFile::OnAudio(const machine::AudioChunk& chunk) {
  if (encoder_.Failed()) return;
  resampled_.clear();
  resampler_.Push(chunk, resampled_);
  Sound(resampled_);
}

void VideoFile::CheckFailure() {
  // exchange clears the callback before it runs, so a later failure cannot call it again.
  if (encoder_.Failed() && onFailure_) std::exchange(onFailure_, nullptr)();
}

void VideoFile::ShowProgress(double seconds, bool last) {
  if (!progress_ || !expectedSeconds_) return;
  const auto now = std::chrono::steady_clock::now();
  // Redraws at most four times a second, except for the final full bar.
  if (now < nextProgress_ && !last) return;
  nextProgress_ = now + std::chrono::milliseconds(250);
  const double total = *expectedSeconds_ + HoldSeconds;
  // Example: an expected 60 s gives a total of 63 s; at 31.5 s done, 15 of the 30 cells are '#'.
  const double done = last ? total : std::min(seconds, total);
  const double wall = std::chrono::duration<double>(now - started_).count();
  const double rate = wall > 0 ? done / wall : 0;
  constexpr int BarWidth = 30;
  const int filled = static_cast<int>(BarWidth * done / total);
  char line[160];
  // \r returns to the start of the line and \x1b[K erases what an earlier, longer line left.
  std::snprintf(line, sizeof line, "\r[%s%s] %5.1f of %.1f s, %.1fx real time, %.0f s left\x1b[K",
                std::string(static_cast<std::size_t>(filled), '#').c_str(),
                std::string(static_cast<std::size_t>(BarWidth - filled), '.').c_str(), done, total, rate,
                rate > 0 ? (total - done) / rate : 0.0);
  *progress_ << line << std::flush;
}

std::string VideoFile::Finish(const machine::Machine& machine, bool hold) {
  resampled_.clear();
  resampler_.Finish(resampled_);
  Sound(resampled_);
  if (hold) {
    // The last screen held: the end screen with its cursor blinking, over
    // silence that goes ahead of each frame, as the card's sound did.
    const std::uint64_t first = machine.NextRetrace();
    // About 210 retraces at the VGA's rate of about 70 per second.
    const auto held = static_cast<std::uint64_t>(HoldSeconds * machine::RetraceHz);
    const std::vector<std::int16_t> silence(
        static_cast<std::size_t>(Resampler::OutputRate / machine::RetraceHz + 1) * 2, 0);
    for (std::uint64_t retrace = first; retrace < first + held && !encoder_.Failed(); ++retrace) {
      // Text mode is drawn again for each retrace so the cursor keeps blinking; other modes repeat
      // the held picture.
      if (machine.Mode() == machine::VideoMode::Text80x25)
        TakeTextPicture(machine, retrace, incoming_);
      else
        incoming_ = held_;
      Sound(silence);
      Show(retrace, incoming_);
      ShowProgress(static_cast<double>(machine::RetraceStart(retrace)) / machine::PitHz, false);
    }
  }
  std::string problem = encoder_.Close();
  // The final bar is drawn only when the hold ran and the file was completed.
  if (problem.empty() && hold) ShowProgress(0, true);
  if (progress_ && expectedSeconds_) *progress_ << '\n';
  return problem;
}

}  // namespace host
