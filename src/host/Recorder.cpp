#include "host/Recorder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "host/PngWriter.h"
#include "host/TextScreen.h"

namespace host {

Recorder::Recorder(std::string directory, std::optional<FrameList> frames)
    : directory_(std::move(directory)), frames_(std::move(frames)) {}

std::string Recorder::Prepare() {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(directory_) / "frames", error);
  if (error) return "cannot make " + directory_ + "/frames: " + error.message();
  audio_ = std::make_unique<SoundFile>(directory_ + "/audio.wav");
  return audio_->Problem();
}

void Recorder::OnRetrace(const machine::RetraceFrame& frame) {
  if (!problem_.empty() || frame.mode != machine::VideoMode::Graphics320x200) return;
  if (frames_ && !frames_->Contains(frame.retrace)) return;
  std::array<std::uint8_t, 768> palette;
  for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = DacTo8Bit((*frame.dac)[i]);
  char name[32];
  std::snprintf(name, sizeof name, "%06llu.png", static_cast<unsigned long long>(frame.retrace));
  problem_ = WriteIndexedPng(directory_ + "/frames/" + name, 320, 200, frame.screen, palette);
}

std::string Recorder::Finish(const machine::Machine& machine) {
  const std::string audioProblem = audio_->Finish();
  if (problem_.empty()) problem_ = audioProblem;

  const TextScreen screen = TextScreen::Of(machine);
  std::ofstream binary(directory_ + "/text.bin", std::ios::binary);
  binary.write(reinterpret_cast<const char*>(screen.cells.data()), static_cast<std::streamsize>(screen.cells.size()));
  binary.put(static_cast<char>(screen.cursorRow));
  binary.put(static_cast<char>(screen.cursorColumn));
  std::ofstream text(directory_ + "/screen.txt", std::ios::binary);
  text << RenderAllRows(screen);
  if ((!binary || !text) && problem_.empty()) problem_ = "cannot write the text screen into " + directory_;
  return problem_;
}

}  // namespace host
