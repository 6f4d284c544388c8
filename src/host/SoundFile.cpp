/*
 * Each chunk is resampled into a reused buffer and appended to the WAV; Finish drains the
 * resampler, then closes.
 */
#include "host/SoundFile.h"

namespace host {

void SoundFile::OnAudio(const machine::AudioChunk& chunk) {
  resampled_.clear();
  resampler_.Push(chunk, resampled_);
  wav_.Write(resampled_);
}

std::string SoundFile::Finish() {
  resampled_.clear();
  resampler_.Finish(resampled_);
  wav_.Write(resampled_);
  return wav_.Close();
}

}  // namespace host
