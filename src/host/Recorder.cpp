/*
 * Records a run into a folder: Prepare clears the previous recording and opens the WAV, OnRetrace
 * writes each chosen 320x200 graphics screen as an indexed PNG, and OnAudio feeds the sound file.
 * Finish closes the audio and writes the final text screen. The first problem met is kept in
 * problem_, and once it is set no more frames are written.
 */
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
  namespace fs = std::filesystem;
  std::error_code error;
  fs::create_directories(fs::path(directory_) / "frames", error);
  if (error) return "cannot make " + directory_ + "/frames: " + error.message();
  // A recording replaces the one before it whole: never frames of two runs in one folder.
  for (const auto& entry : fs::directory_iterator(fs::path(directory_) / "frames", error))
    if (entry.path().extension() == ".png") fs::remove(entry.path(), error);
  // Any name starting with audio- goes, whatever follows it.
  for (const auto& entry : fs::directory_iterator(directory_, error))
    if (entry.path().filename().string().rfind("audio-", 0) == 0) fs::remove(entry.path(), error);
  audio_ = std::make_unique<SoundFile>(directory_ + "/audio.wav");
  return audio_->Problem();
}

void Recorder::OnRetrace(const machine::RetraceFrame& frame) {
  // After the first failed write every later retrace returns here, so the frames from it on are
  // all missing.
  if (!problem_.empty() || frame.mode != machine::VideoMode::Graphics320x200) return;
  if (frames_ && !frames_->Contains(frame.retrace)) return;
  std::array<std::uint8_t, 768> palette;
  // A DAC value of 63 becomes 255 and 32 becomes 130.
  for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = DacTo8Bit((*frame.dac)[i]);
  char name[32];
  // Retrace 42 becomes 000042.png.
  std::snprintf(name, sizeof name, "%06llu.png", static_cast<unsigned long long>(frame.retrace));
  problem_ = WriteIndexedPng(directory_ + "/frames/" + name, 320, 200, frame.screen, palette);
  if (!problem_.empty()) problem_ += "; the frames from retrace " + std::to_string(frame.retrace) + " on are missing";
}

std::string Recorder::Finish(const machine::Machine& machine) {
  const std::string audioProblem = audio_->Finish();
  // A frame failure met earlier wins over an audio one.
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
