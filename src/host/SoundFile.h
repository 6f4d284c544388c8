#pragma once
// The card's sound as a 48 kHz 16-bit stereo WAV file.
#include <cstdint>
#include <string>
#include <vector>

#include "host/Resampler.h"
#include "host/WavWriter.h"
#include "machine/Machine.h"

namespace host {

class SoundFile final : public machine::MachineListener {
 public:
  // Opens the file; Problem() tells if that failed.
  explicit SoundFile(const std::string& path) : wav_(path, Resampler::OutputRate) {}

  const std::string& Problem() const { return wav_.Problem(); }
  bool WantsAudio() const override { return true; }
  void OnAudio(const machine::AudioChunk& chunk) override;
  // What the filter still holds, then the header; returns what went wrong, if anything.
  std::string Finish();

 private:
  WavWriter wav_;
  Resampler resampler_;
  std::vector<std::int16_t> resampled_;
};

}  // namespace host
