/*
 * Records a run into a locked folder. Prepare takes an exclusive lock on the folder, finds files
 * an earlier recording left, refuses or removes them, and opens the WAV; OnRetrace turns each
 * chosen retrace into picture_ and hands it to the PNG queue under frames or textframes. Finish
 * adds the end text screen, drains the queue and the audio, writes text.bin and screen.txt, and
 * joins every loss into one message. Prepare must succeed before the other calls, since they use
 * audio_.
 */
#include "capture/Recorder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "capture/PartialFile.h"
#include "terminal/TextScreen.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// The subfolders a recording writes pictures into: graphics screens in the first, all others in
// the second.
constexpr const char* Folders[] = {"frames", "textframes"};

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

bool AllDigits(const std::string& text, std::size_t least) {
  return text.size() >= least && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool IsRecordingFile(const std::string& name) {
  if (name == "audio.wav" || name == "text.bin" || name == "screen.txt") return true;
  // audio-12.wav passes, since the part between the 6-letter prefix and .wav is 12; audio-.wav
  // fails, needing at least one digit.
  return name.starts_with("audio-") && name.ends_with(".wav") && AllDigits(name.substr(6, name.size() - 10), 1);
}

// 000042.png and 00000042.png both match; 42.png does not.
bool IsFrameFile(const std::string& name) {
  // 6 digits before the names grew to 8.
  return name.ends_with(".png") && AllDigits(name.substr(0, name.size() - 4), 6);
}

Recorder::Recorder(std::string directory, std::optional<FrameList> frames)
    : directory_(std::move(directory)), frames_(std::move(frames)) {}

Recorder::~Recorder() {
  if (lock_ >= 0) close(lock_);  // the lock goes with it
}

std::string Recorder::Prepare(bool replace, std::string* replaced) {
  std::error_code error;
  fs::create_directories(directory_, error);
  if (error) return "cannot make " + directory_ + ": " + error.message();
  lock_ = open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (lock_ < 0) return "cannot open " + directory_;
  // The lock is non-blocking: a second run on the same folder fails at once instead of waiting.
  if (flock(lock_, LOCK_EX | LOCK_NB) != 0)
    return "another run is recording into " + directory_ + "; give each its own folder";
  // What an earlier recording left: only the names a recording writes, and
  // in its own folders only, never through a link to somewhere else.
  std::vector<fs::path> earlier;
  for (const auto& entry : fs::directory_iterator(directory_, error))
    if (entry.is_regular_file(error) && IsRecordingFile(entry.path().filename().string()))
      earlier.push_back(entry.path());
  for (const char* folder : Folders) {
    const fs::path path = fs::path(directory_) / folder;
    const fs::file_status status = fs::symlink_status(path, error);
    // symlink_status does not follow the link, so a link here is seen and refused.
    if (fs::is_symlink(status)) return path.string() + " is a link; a recording writes only into folders of its own";
    if (fs::exists(status) && !fs::is_directory(status)) return path.string() + " is there and is not a folder";
    fs::create_directory(path, error);
    if (error) return "cannot make " + path.string() + ": " + error.message();
    for (const auto& entry : fs::directory_iterator(path, error))
      if (entry.is_regular_file(error) && IsFrameFile(entry.path().filename().string()))
        earlier.push_back(entry.path());
  }
  // Nothing is removed until every check has passed; with 3 files found the message names the
  // first and says 2 more.
  if (!earlier.empty() && !replace)
    return directory_ + " holds an earlier recording (" + earlier.front().filename().string() + " and " +
           std::to_string(earlier.size() - 1) +
           " more of its files); give --force to replace it, or record into another folder";
  for (const fs::path& path : earlier) fs::remove(path, error);
  // Left empty when nothing was found.
  if (replaced) *replaced = earlier.empty() ? "" : std::to_string(earlier.size()) + " files of an earlier recording";
  audio_ = std::make_unique<SoundFile>(directory_ + "/audio.wav");
  return audio_->Problem();
}

void Recorder::WritePicture(const char* folder, std::uint64_t retrace) {
  char name[32];
  // Retrace 42 becomes 00000042.png.
  std::snprintf(name, sizeof name, "%08llu.png", static_cast<unsigned long long>(retrace));
  pictures_.Add(directory_ + "/" + folder + "/" + name, picture_, retrace);
}

void Recorder::OnRetrace(const machine::RetraceFrame& frame) {
  if (frames_ && !frames_->Contains(frame.retrace)) return;
  TakePicture(frame, picture_);
  // Any mode other than 320x200 graphics goes to textframes.
  WritePicture(frame.mode == machine::VideoMode::Graphics320x200 ? "frames" : "textframes", frame.retrace);
}

std::string Recorder::Finish(const machine::Machine& machine) {
  // The screen the run left, as the next retrace would show it: the end screen.
  if (machine.Mode() == machine::VideoMode::Text80x25 && (!frames_ || frames_->Contains(machine.NextRetrace()))) {
    TakeTextPicture(machine, machine.NextRetrace(), picture_);
    WritePicture("textframes", machine.NextRetrace());
  }
  // The picture queue drains first, then the audio; their losses keep that order in the message.
  std::vector<std::string> losses = {pictures_.Finish(), audio_->Finish()};
  const TextScreen screen = TextScreen::Of(machine);
  std::vector<std::uint8_t> cells(screen.cells.begin(), screen.cells.end());
  cells.push_back(static_cast<std::uint8_t>(screen.cursorRow));
  cells.push_back(static_cast<std::uint8_t>(screen.cursorColumn));
  const std::string binary = WriteWholeFile(directory_ + "/text.bin", cells);
  const std::string text = WriteWholeFile(directory_ + "/screen.txt", Bytes(RenderAllRows(screen)));
  // Only one text message is kept, text.bin's before screen.txt's.
  if (!binary.empty() || !text.empty())
    losses.push_back((binary.empty() ? text : binary) + ": the text screen is missing");
  std::string said;
  // Losses join with semicolons, skipping empty ones: a failed frame and a failed WAV give two
  // parts.
  for (const std::string& loss : losses)
    if (!loss.empty()) said += (said.empty() ? "" : "; ") + loss;
  return said;
}

}  // namespace host
