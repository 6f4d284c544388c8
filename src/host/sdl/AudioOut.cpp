/*
 * Opens an SDL audio device, falling back to the dummy driver when there is none. The device's
 * callback pulls 16-bit stereo samples from a SoundQueue. Open primes the queue around the
 * device's first callbacks, and Close fades the sound before closing the device.
 */
#include "sdl/AudioOut.h"

#include <SDL.h>

namespace host {

bool AudioOut::Open() {
  SDL_AudioSpec want{};
  want.freq = static_cast<int>(Resampler::OutputRate);
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = DeviceFrames;
  want.callback = Play;
  want.userdata = &queue_;
  const auto open = [&] { return SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0); };
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) device_ = open();
  if (device_ == 0) {
    // The reason is saved now because SDL_AudioQuit and the dummy attempt can replace SDL's error
    // text.
    const std::string reason = SDL_GetError();
    SDL_AudioQuit();
    if (SDL_AudioInit("dummy") == 0) device_ = open();
    err_ << program_ << ": no usable audio device (" << reason << "); nothing will be heard\n";
  }
  if (device_ == 0) return false;
  queue_.Prime();
  SDL_PauseAudioDevice(device_, 0);
  for (int waited = 0; waited < StartWaitMs && !queue_.Playing(); ++waited) SDL_Delay(1);
  queue_.Prime();  // what the device's first calls took, again
  return true;
}

void AudioOut::Play(void* queue, Uint8* stream, int bytes) {
  // `bytes` counts both channels' 16-bit samples in bytes, so half of it is the number of int16
  // values to fill.
  static_cast<SoundQueue*>(queue)->Pop(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(bytes) / 2);
}

void AudioOut::Pause(bool paused) {
  if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void AudioOut::Close() {
  if (device_ == 0) return;
  queue_.StartFade();  // the card falls silent, but not at once
  for (int wait = 0; wait < 200 && !queue_.Faded(); ++wait) SDL_Delay(1);
  SDL_CloseAudioDevice(device_);
  device_ = 0;
}

}  // namespace host
