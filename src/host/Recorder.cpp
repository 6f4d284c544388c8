#include "host/Recorder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "host/PngWriter.h"
#include "host/TextScreen.h"

namespace host {

Recorder::Recorder(const machine::Machine& machine, std::string directory, std::optional<FrameList> frames)
    : machine_(machine), directory_(std::move(directory)), frames_(std::move(frames)) {}

std::string Recorder::Prepare() {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(directory_) / "frames", error);
  if (error) return "cannot make " + directory_ + "/frames: " + error.message();
  return {};
}

void Recorder::OnRetrace(std::uint64_t retrace) {
  if (!problem_.empty() || machine_.Video().Mode() != machine::VideoMode::Graphics320x200) return;
  if (frames_ && !frames_->Contains(retrace)) return;
  std::array<std::uint8_t, 768> palette;
  const auto& dac = machine_.Video().Dac();
  for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = DacTo8Bit(dac[i]);
  char name[32];
  std::snprintf(name, sizeof name, "%06llu.png", static_cast<unsigned long long>(retrace));
  problem_ = WriteIndexedPng(directory_ + "/frames/" + name, 320, 200, machine_.Ram().At(machine::GraphicsSegment),
                             palette);
}

std::string Recorder::WriteTextScreen() {
  const TextScreen screen = TextScreen::Of(machine_);
  std::ofstream binary(directory_ + "/text.bin", std::ios::binary);
  binary.write(reinterpret_cast<const char*>(screen.cells.data()), static_cast<std::streamsize>(screen.cells.size()));
  binary.put(static_cast<char>(screen.cursorRow));
  binary.put(static_cast<char>(screen.cursorColumn));
  std::ofstream text(directory_ + "/screen.txt", std::ios::binary);
  text << RenderAllRows(screen);
  if (!binary || !text) return "cannot write the text screen into " + directory_;
  return {};
}

}  // namespace host
