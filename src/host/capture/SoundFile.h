#pragma once
// The card's sound as 48 kHz 16-bit stereo WAV files: NAME.wav, and past the
// 4 GiB a RIFF header can count (about 6 h 12 min), NAME-2.wav, NAME-3.wav...
// as audio recorders split, each a whole file with a true header.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "capture/WavWriter.h"
#include "machine/Machine.h"
#include "sound/Resampler.h"

namespace host {

class SoundFile final : public machine::MachineListener {
 public:
  // Opens the first file; Problem() tells if that failed. `bytesPerFile`
  // below the header's limit makes short parts, for tests.
  explicit SoundFile(std::string path, std::uint32_t bytesPerFile = WavWriter::MaxDataBytes,
                     Resampler::Grade grade = Resampler::Grade::Master);

  const std::string& Problem() const { return wav_->Problem(); }
  // The last `frames` frames (at 48 kHz) fade to silence when the file is
  // finished, however the run ended: they are held back until then.
  void FadeOutOver(std::size_t frames) { fadeFrames_ = frames; }
  bool WantsAudio() const override { return true; }
  void OnAudio(const machine::AudioChunk& chunk) override;
  // What the filter still holds, then the headers; returns what went wrong, if anything.
  std::string Finish();
  // Leaves no file: the run failed (parts already complete stay).
  void Abandon() { wav_->Abandon(); }

 private:
  // Holds back the fade's length and writes what comes before it.
  void Take(const std::vector<std::int16_t>& samples);
  void Write(const std::int16_t* samples, std::size_t count);

  std::string base_;  // the path without ".wav"
  std::uint32_t bytesPerFile_;
  int part_ = 1;
  std::unique_ptr<WavWriter> wav_;
  std::string problem_;  // of a finished part
  Resampler resampler_;
  std::vector<std::int16_t> resampled_;
  std::size_t fadeFrames_ = 0;
  std::vector<std::int16_t> held_;  // the latest samples, at least the fade's length once the file is long enough
};

}  // namespace host
