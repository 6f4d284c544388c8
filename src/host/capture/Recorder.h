#pragma once
// --record DIR: a PNG for each retrace, 320 x 200 in DIR/frames while the
// VGA is in mode 13h and 720 x 400 in DIR/textframes while it is in text
// mode, named by the retrace in 8 digits (00000001.png), the card's sound as
// a 48 kHz WAV, and the text screen at the end. Every file is written as a
// partial file and put in place when whole. One run records into a folder at
// a time, and an earlier recording there is replaced only when asked.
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
  ~Recorder() override;
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // Makes DIR, DIR/frames and DIR/textframes, locks DIR, and opens the sound
  // file. A folder holding an earlier recording is refused unless `replace`;
  // then its files (those a recording makes, and no other) are removed and
  // `*replaced` says how many. Returns what went wrong, or an empty string.
  std::string Prepare(bool replace, std::string* replaced);
  bool WantsAudio() const override { return true; }
  void OnRetrace(const machine::RetraceFrame& frame) override;
  void OnAudio(const machine::AudioChunk& chunk) override { audio_->OnAudio(chunk); }
  // The rest of the sound, then DIR/text.bin (4000 bytes of cells, cursor
  // row, cursor column) and DIR/screen.txt from the machine as the run left
  // it. Returns every loss of the recording, each named, or an empty string.
  std::string Finish(const machine::Machine& machine);

 private:
  // picture_ as DIR/FOLDER/NNNNNNNN.png.
  void WritePicture(const char* folder, std::uint64_t retrace);

  std::string directory_;
  std::optional<FrameList> frames_;
  int lock_ = -1;  // DIR, open and locked while the recording runs
  std::unique_ptr<SoundFile> audio_;
  Picture picture_;
  PngQueue pictures_;
};

// Whether `name` is one a recording writes in its folder, or in frames/ and textframes/.
bool IsRecordingFile(const std::string& name);
bool IsFrameFile(const std::string& name);

}  // namespace host
