#include "capture/VideoFile.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

extern char** environ;

namespace host {
namespace {

// The VGA's frame rate as ffmpeg takes it: 25,175,000 dots a second, 359,200 a frame.
constexpr const char* FrameRate = "25175000/359200";

// Writes what it can of `pending` from `done` on without waiting; false when the reader has gone.
bool WriteSome(int fd, const std::vector<std::uint8_t>& pending, std::size_t& done) {
  const ssize_t written = write(fd, pending.data() + done, pending.size() - done);
  if (written < 0) return errno == EAGAIN || errno == EINTR;
  done += static_cast<std::size_t>(written);
  return true;
}

}  // namespace

// ffmpeg reads its two inputs at its own pace, one at a time while it
// starts, so neither pipe may hold up the other: both are written without
// waiting, as each becomes ready, and a few frames may wait in memory while
// ffmpeg takes the sound it needs first.
bool VideoFile::Pump(std::size_t framesKept, bool untilSoundIsThrough) {
  while (videoPending_.size() > framesKept || (untilSoundIsThrough && soundDone_ < soundPending_.size())) {
    const bool video = !videoPending_.empty(), sound = soundDone_ < soundPending_.size();
    pollfd ready[2] = {{video_, static_cast<short>(video ? POLLOUT : 0), 0},
                       {audio_, static_cast<short>(sound ? POLLOUT : 0), 0}};
    if (poll(ready, 2, -1) < 0 && errno != EINTR) return false;
    if ((ready[0].revents | ready[1].revents) & (POLLERR | POLLHUP)) return false;
    if (ready[0].revents & POLLOUT) {
      if (!WriteSome(video_, videoPending_.front(), videoDone_)) return false;
      if (videoDone_ == videoPending_.front().size()) {
        spare_ = std::move(videoPending_.front());
        videoPending_.pop_front();
        videoDone_ = 0;
      }
    }
    if ((ready[1].revents & POLLOUT) && !WriteSome(audio_, soundPending_, soundDone_)) return false;
    if (soundDone_ == soundPending_.size()) {
      soundPending_.clear();
      soundDone_ = 0;
    }
  }
  return true;
}

VideoFile::VideoFile(std::string path, int width, int height, std::optional<double> expectedSeconds,
                     std::ostream* progress)
    : path_(std::move(path)), width_(width), height_(height), expectedSeconds_(expectedSeconds), progress_(progress) {}

VideoFile::~VideoFile() {
  ClosePipes();
  if (ffmpeg_ > 0) waitpid(ffmpeg_, nullptr, 0);
}

std::string VideoFile::Start() {
  int video[2], audio[2];
  if (pipe(video) != 0 || pipe(audio) != 0)
    return std::string("cannot make a pipe for ffmpeg: ") + std::strerror(errno);
  const std::string size = std::to_string(width_) + "x" + std::to_string(height_);
  const char* arguments[] = {"ffmpeg", "-hide_banner", "-loglevel", "error", "-y",
                             // Raw streams need no probing: ffmpeg starts on the first bytes of each
                             // (an analysis time of 0 would mean its default, 5 s).
                             "-probesize", "32", "-analyzeduration", "1000", "-f", "rawvideo", "-pix_fmt", "rgb24",
                             "-s", size.c_str(), "-framerate", FrameRate, "-i", "pipe:0", "-probesize", "32",
                             "-analyzeduration", "1000", "-f", "s16le", "-ar", "48000", "-ac", "2", "-i", "pipe:3",
                             "-c:v", "libx264", "-preset", "ultrafast", "-crf", "18", "-pix_fmt", "yuv420p", "-c:a",
                             "aac", "-b:a", "192k", "-movflags", "+faststart", path_.c_str(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, video[0], 0);
  posix_spawn_file_actions_adddup2(&actions, audio[0], 3);
  for (const int fd : {video[0], video[1], audio[0], audio[1]})
    if (fd != 0 && fd != 3) posix_spawn_file_actions_addclose(&actions, fd);
  const int spawned = posix_spawnp(&ffmpeg_, "ffmpeg", &actions, nullptr, const_cast<char**>(arguments), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(video[0]);
  close(audio[0]);
  video_ = video[1];
  audio_ = audio[1];
  fcntl(video_, F_SETFL, O_NONBLOCK);
  fcntl(audio_, F_SETFL, O_NONBLOCK);
  if (spawned != 0) {
    ffmpeg_ = -1;
    ClosePipes();
    return "--video needs ffmpeg, which was not found (Debian package ffmpeg; make setup installs it)";
  }
  signal(SIGPIPE, SIG_IGN);  // a failed ffmpeg shows as a write error, not as the end of invite
  started_ = nextProgress_ = std::chrono::steady_clock::now();
  return {};
}

void VideoFile::OnRetrace(const machine::RetraceFrame& frame) {
  TakePicture(frame, picture_);
  // One frame for every retrace since the start: any the host did not see repeat the picture.
  while (framesWritten_ <= frame.retrace && problem_.empty()) WriteFrame(picture_);
  ShowProgress(static_cast<double>(frame.time) / machine::PitHz);
}

void VideoFile::OnAudio(const machine::AudioChunk& chunk) {
  resampled_.clear();
  resampler_.Push(chunk, resampled_);
  WriteSound(resampled_);
}

void VideoFile::WriteFrame(const Picture& picture) {
  std::vector<std::uint8_t> scaled = std::move(spare_);
  scaled.resize(static_cast<std::size_t>(width_ * height_ * 3));
  if (columnsFor_ != picture.width) {  // nearest neighbour: the source column of each output column
    columns_.resize(static_cast<std::size_t>(width_));
    for (int x = 0; x < width_; ++x) columns_[static_cast<std::size_t>(x)] = x * picture.width / width_;
    columnsFor_ = picture.width;
  }
  std::uint8_t* out = scaled.data();
  for (int y = 0; y < height_; ++y) {
    const std::uint8_t* row = &picture.pixels[static_cast<std::size_t>(y * picture.height / height_ * picture.width)];
    for (const int column : columns_) {
      std::memcpy(out, &picture.palette[row[column] * 3], 3);
      out += 3;
    }
  }
  videoPending_.push_back(std::move(scaled));
  if (!Pump(FramesKept, false)) problem_ = "ffmpeg stopped taking the video for " + path_;
  ++framesWritten_;
}

void VideoFile::WriteSound(const std::vector<std::int16_t>& samples) {
  if (!problem_.empty() || samples.empty()) return;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(samples.data());
  soundPending_.insert(soundPending_.end(), bytes, bytes + samples.size() * 2);
  // The sound goes out as soon as the pipe takes it: ffmpeg waits for it before it takes more frames.
  if (!WriteSome(audio_, soundPending_, soundDone_)) problem_ = "ffmpeg stopped taking the sound for " + path_;
  if (soundDone_ == soundPending_.size()) {
    soundPending_.clear();
    soundDone_ = 0;
  }
}

void VideoFile::ShowProgress(double seconds) {
  if (!progress_ || !expectedSeconds_) return;
  const auto now = std::chrono::steady_clock::now();
  if (now < nextProgress_) return;
  nextProgress_ = now + std::chrono::milliseconds(250);
  const double total = *expectedSeconds_ + HoldSeconds;
  const double done = std::min(seconds, total);
  const double wall = std::chrono::duration<double>(now - started_).count();
  const double rate = wall > 0 ? done / wall : 0;
  constexpr int BarWidth = 30;
  const int filled = static_cast<int>(BarWidth * done / total);
  char line[160];
  std::snprintf(line, sizeof line, "\r[%s%s] %5.1f of %.1f s, %.1fx real time, %.0f s left\x1b[K",
                std::string(static_cast<std::size_t>(filled), '#').c_str(),
                std::string(static_cast<std::size_t>(BarWidth - filled), '.').c_str(), done, total, rate,
                rate > 0 ? (total - done) / rate : 0.0);
  *progress_ << line << std::flush;
}

std::string VideoFile::Finish(const machine::Machine& machine) {
  resampled_.clear();
  resampler_.Finish(resampled_);
  WriteSound(resampled_);
  // The last screen held: the end screen with its cursor blinking, over
  // silence that goes ahead of each frame, as the card's sound did.
  const std::uint64_t first = machine.NextRetrace();
  const auto held = static_cast<std::uint64_t>(HoldSeconds * machine::RetraceHz);
  const std::vector<std::int16_t> silence(static_cast<std::size_t>(Resampler::OutputRate / machine::RetraceHz + 1) * 2,
                                          0);
  for (std::uint64_t retrace = first; retrace < first + held && problem_.empty(); ++retrace) {
    if (machine.Mode() == machine::VideoMode::Text80x25) TakeTextPicture(machine, retrace, picture_);
    WriteSound(silence);
    while (framesWritten_ <= retrace && problem_.empty()) WriteFrame(picture_);
  }
  if (problem_.empty() && !Pump(0, true)) problem_ = "ffmpeg stopped taking the sound for " + path_;
  ClosePipes();
  int status = 0;
  if (ffmpeg_ > 0 && waitpid(ffmpeg_, &status, 0) == ffmpeg_ && !(WIFEXITED(status) && WEXITSTATUS(status) == 0) &&
      problem_.empty())
    problem_ = "ffmpeg could not make " + path_;
  ffmpeg_ = -1;
  if (progress_ && expectedSeconds_) *progress_ << '\n';
  return problem_;
}

void VideoFile::ClosePipes() {
  if (video_ >= 0) close(video_);
  if (audio_ >= 0) close(audio_);
  video_ = audio_ = -1;
}

}  // namespace host
