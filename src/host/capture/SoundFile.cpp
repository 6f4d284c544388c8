/*
 * Resamples the card's sound to the output rate and writes it through WavWriter, starting a new
 * numbered file whenever the current one holds bytesPerFile_ bytes of sound. OnAudio and Finish
 * both hand the resampled samples to Take. Take writes them at once, or, when a fade is set, keeps
 * the newest fade-length back in held_. Finish fades that held tail, writes it and closes the last
 * part.
 */
#include "capture/SoundFile.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace host {

// bytesPerFile_ is rounded down to a multiple of 4 bytes, one 16-bit stereo frame, so a part never
// ends mid-frame: 1001 becomes 1000. A path without ".wav" is used whole as the base of later
// parts' names.
SoundFile::SoundFile(std::string path, std::uint32_t bytesPerFile, Resampler::Grade grade)
    : base_(path.size() > 4 && path.compare(path.size() - 4, 4, ".wav") == 0 ? path.substr(0, path.size() - 4) : path),
      bytesPerFile_(std::min(bytesPerFile, WavWriter::MaxDataBytes) & ~3u),
      wav_(std::make_unique<WavWriter>(path, Resampler::OutputRate)),
      resampler_(Resampler::Pace::Fixed, grade) {}

void SoundFile::OnAudio(const machine::AudioChunk& chunk) {
  resampled_.clear();
  resampler_.Push(chunk, resampled_);
  Take(resampled_);
}

void SoundFile::Take(const std::vector<std::int16_t>& samples) {
  if (fadeFrames_ == 0) return Write(samples.data(), samples.size());
  held_.insert(held_.end(), samples.begin(), samples.end());
  // What lies before the fade's length is written once twice that has gathered.
  if (held_.size() < fadeFrames_ * 4) return;
  const std::size_t ready = held_.size() - fadeFrames_ * 2;
  Write(held_.data(), ready);
  held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(ready));
}

void SoundFile::Write(const std::int16_t* samples, std::size_t size) {
  std::size_t done = 0;
  while (done < size && problem_.empty()) {
    if (wav_->DataBytes() >= bytesPerFile_) {
      problem_ = wav_->Close();
      // part_ starts at 1, so the first split opens base-2.wav. A failed Close sets problem_,
      // which ends the loop.
      wav_ = std::make_unique<WavWriter>(base_ + "-" + std::to_string(++part_) + ".wav", Resampler::OutputRate);
    }
    // Free room in the part, in 16-bit samples.
    const std::size_t room = (bytesPerFile_ - wav_->DataBytes()) / 2;
    const std::size_t count = std::min(room, size - done);
    wav_->Write(samples + done, count);
    // If the part could not be opened or written, the rest is dropped and Problem() reports it.
    if (!wav_->Problem().empty()) return;
    done += count;
  }
}

std::string SoundFile::Finish() {
  resampled_.clear();
  resampler_.Finish(resampled_);
  Take(resampled_);
  // The held end fades out along half a cosine: no step, no click.
  const std::size_t frames = std::min(fadeFrames_, held_.size() / 2);
  const std::size_t first = held_.size() / 2 - frames;
  for (std::size_t i = 0; i < frames; ++i) {
    // The gain runs from near 1 down to exactly 0 on the last frame: for 4 frames it is 0.854,
    // 0.5, 0.146, 0.
    const double gain =
        0.5 + 0.5 * std::cos(std::numbers::pi * static_cast<double>(i + 1) / static_cast<double>(frames));
    for (std::size_t channel = 0; channel < 2; ++channel) {
      std::int16_t& sample = held_[(first + i) * 2 + channel];
      sample = static_cast<std::int16_t>(std::lround(sample * gain));
    }
  }
  Write(held_.data(), held_.size());
  held_.clear();
  const std::string last = wav_->Close();
  // A problem from an earlier part is reported ahead of the last part's.
  return problem_.empty() ? last : problem_;
}

}  // namespace host
