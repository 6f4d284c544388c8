#include "capture/Recorder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "capture/PngWriter.h"
#include "terminal/TextScreen.h"

namespace host {

Recorder::Recorder(std::string directory, std::optional<FrameList> frames)
    : directory_(std::move(directory)), frames_(std::move(frames)) {}

std::string Recorder::Prepare() {
  namespace fs = std::filesystem;
  std::error_code error;
  for (const char* folder : {"frames", "textframes"}) {
    fs::create_directories(fs::path(directory_) / folder, error);
    if (error) return "cannot make " + directory_ + "/" + folder + ": " + error.message();
    // A recording replaces the one before it whole: never frames of two runs in one folder.
    for (const auto& entry : fs::directory_iterator(fs::path(directory_) / folder, error))
      if (entry.path().extension() == ".png") fs::remove(entry.path(), error);
  }
  for (const auto& entry : fs::directory_iterator(directory_, error))
    if (entry.path().filename().string().rfind("audio-", 0) == 0) fs::remove(entry.path(), error);
  audio_ = std::make_unique<SoundFile>(directory_ + "/audio.wav");
  return audio_->Problem();
}

void Recorder::WritePicture(const char* folder, std::uint64_t retrace) {
  char name[32];
  std::snprintf(name, sizeof name, "%06llu.png", static_cast<unsigned long long>(retrace));
  pictures_.Add(directory_ + "/" + folder + "/" + name, picture_, retrace);
}

void Recorder::OnRetrace(const machine::RetraceFrame& frame) {
  if (frames_ && !frames_->Contains(frame.retrace)) return;
  TakePicture(frame, picture_);
  WritePicture(frame.mode == machine::VideoMode::Graphics320x200 ? "frames" : "textframes", frame.retrace);
}

std::string Recorder::Finish(const machine::Machine& machine) {
  // The screen the run left, as the next retrace would show it: the end screen.
  if (machine.Mode() == machine::VideoMode::Text80x25 && (!frames_ || frames_->Contains(machine.NextRetrace()))) {
    TakeTextPicture(machine, machine.NextRetrace(), picture_);
    WritePicture("textframes", machine.NextRetrace());
  }
  std::string problem = pictures_.Finish();
  const std::string audioProblem = audio_->Finish();
  if (problem.empty()) problem = audioProblem;

  const TextScreen screen = TextScreen::Of(machine);
  std::ofstream binary(directory_ + "/text.bin", std::ios::binary);
  binary.write(reinterpret_cast<const char*>(screen.cells.data()), static_cast<std::streamsize>(screen.cells.size()));
  binary.put(static_cast<char>(screen.cursorRow));
  binary.put(static_cast<char>(screen.cursorColumn));
  std::ofstream text(directory_ + "/screen.txt", std::ios::binary);
  text << RenderAllRows(screen);
  if ((!binary || !text) && problem.empty()) problem = "cannot write the text screen into " + directory_;
  return problem;
}

}  // namespace host
