#include "capture/SoundFile.h"

#include <algorithm>

namespace host {

SoundFile::SoundFile(std::string path, std::uint32_t bytesPerFile)
    : base_(path.size() > 4 && path.compare(path.size() - 4, 4, ".wav") == 0 ? path.substr(0, path.size() - 4) : path),
      bytesPerFile_(std::min(bytesPerFile, WavWriter::MaxDataBytes) & ~3u),
      wav_(std::make_unique<WavWriter>(path, Resampler::OutputRate)) {}

void SoundFile::OnAudio(const machine::AudioChunk& chunk) {
  resampled_.clear();
  resampler_.Push(chunk, resampled_);
  Write(resampled_);
}

void SoundFile::Write(const std::vector<std::int16_t>& samples) {
  std::size_t done = 0;
  while (done < samples.size() && problem_.empty()) {
    if (wav_->DataBytes() >= bytesPerFile_) {
      problem_ = wav_->Close();
      wav_ = std::make_unique<WavWriter>(base_ + "-" + std::to_string(++part_) + ".wav", Resampler::OutputRate);
    }
    const std::size_t room = (bytesPerFile_ - wav_->DataBytes()) / 2;
    const std::size_t count = std::min(room, samples.size() - done);
    wav_->Write(samples.data() + done, count);
    if (!wav_->Problem().empty()) return;
    done += count;
  }
}

std::string SoundFile::Finish() {
  resampled_.clear();
  resampler_.Finish(resampled_);
  Write(resampled_);
  const std::string last = wav_->Close();
  return problem_.empty() ? last : problem_;
}

}  // namespace host
