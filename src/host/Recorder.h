#pragma once
// --record DIR: a PNG for each retrace in mode 13h, the card's sound as a
// 48 kHz WAV, and the text screen at the end.
#include <memory>
#include <optional>
#include <string>

#include "host/Options.h"
#include "host/SoundFile.h"
#include "machine/Machine.h"

namespace host {

class Recorder final : public machine::MachineListener {
 public:
  Recorder(std::string directory, std::optional<FrameList> frames);

  // Makes DIR/frames and opens DIR/audio.wav; returns what went wrong, or an empty string.
  std::string Prepare();
  bool WantsAudio() const override { return true; }
  void OnRetrace(const machine::RetraceFrame& frame) override;
  void OnAudio(const machine::AudioChunk& chunk) override { audio_->OnAudio(chunk); }
  // The rest of the sound, then DIR/text.bin (4000 bytes of cells, cursor
  // row, cursor column) and DIR/screen.txt from the machine as the run left
  // it. Returns the first problem of the whole recording, if any.
  std::string Finish(const machine::Machine& machine);

 private:
  std::string directory_;
  std::optional<FrameList> frames_;
  std::unique_ptr<SoundFile> audio_;
  std::string problem_;
};

// A 6-bit DAC value as an 8-bit PNG palette value.
constexpr std::uint8_t DacTo8Bit(std::uint8_t value) { return static_cast<std::uint8_t>((value * 255 + 31) / 63); }

}  // namespace host
