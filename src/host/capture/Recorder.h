#pragma once
// --record DIR: a PNG for each retrace, 320 x 200 in DIR/frames while the
// VGA is in mode 13h and 720 x 400 in DIR/textframes while it is in text
// mode, the card's sound as a 48 kHz WAV, and the text screen at the end.
#include <memory>
#include <optional>
#include <string>

#include "capture/PngQueue.h"
#include "capture/SoundFile.h"
#include "cli/Options.h"
#include "machine/Machine.h"
#include "screen/Picture.h"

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
  // picture_ as DIR/FOLDER/NNNNNN.png.
  void WritePicture(const char* folder, std::uint64_t retrace);

  std::string directory_;
  std::optional<FrameList> frames_;
  std::unique_ptr<SoundFile> audio_;
  Picture picture_;
  PngQueue pictures_;
};

}  // namespace host
