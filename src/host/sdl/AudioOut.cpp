#include "host/sdl/AudioOut.h"

#include <SDL.h>

namespace host {

bool AudioOut::Open() {
  SDL_AudioSpec want{};
  want.freq = static_cast<int>(Resampler::OutputRate);
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = DeviceFrames;
  want.callback = Play;
  want.userdata = &ring_;
  const auto open = [&] { return SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0); };
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) device_ = open();
  if (device_ == 0) {
    const std::string reason = SDL_GetError();
    SDL_AudioQuit();
    if (SDL_AudioInit("dummy") == 0) device_ = open();
    err_ << program_ << ": no usable audio device (" << reason << "); nothing will be heard\n";
  }
  if (device_ == 0) return false;
  const std::vector<std::int16_t> lead(AheadFrames * 2, 0);
  ring_.Push(lead.data(), lead.size());
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void AudioOut::Play(void* ring, Uint8* stream, int bytes) {
  static_cast<AudioRing*>(ring)->Pop(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(bytes) / 2);
}

void AudioOut::Push(const machine::AudioChunk& chunk) {
  resampled_.clear();
  resampler_.Push(chunk, resampled_);
  ring_.Push(resampled_.data(), resampled_.size());
  // After a stall the ring may hold more than it should: the oldest goes.
  if (ring_.Frames() > AheadFrames + DeviceFrames) ring_.TrimTo(AheadFrames);
  fillSum_ += static_cast<double>(ring_.Frames());
  ++fillCount_;
}

void AudioOut::Pause(bool paused) {
  if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void AudioOut::Close() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);  // the card falls silent
  device_ = 0;
}

double AudioOut::MeanAheadMilliseconds() const {
  return fillCount_ ? fillSum_ / static_cast<double>(fillCount_) / (Resampler::OutputRate / 1000.0) : 0.0;
}

}  // namespace host
