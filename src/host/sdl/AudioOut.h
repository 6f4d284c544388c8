#pragma once
// The card's sound on the computer's sound device, through a SoundQueue.
#include <SDL_audio.h>

#include <ostream>
#include <string>

#include "machine/Audio.h"
#include "sound/SoundQueue.h"

namespace host {

class AudioOut {
 public:
  // The device's own buffer: 10 ms at 48 kHz, a whole number of milliseconds, so that
  // drivers that time their callback in milliseconds (dummy, disk) keep the rate.
  static constexpr int DeviceFrames = 480;

  // `program` names the messages' sender.
  AudioOut(std::ostream& err, std::string program) : err_(err), program_(std::move(program)) {}
  ~AudioOut() { Close(); }
  AudioOut(const AudioOut&) = delete;
  AudioOut& operator=(const AudioOut&) = delete;

  // A sound server may take its time to start a stream (PulseAudio's null
  // sink plays 2 s after the stream opens): Open waits up to this long for
  // the device to play, so that the show starts with its first notes heard,
  // not cut.
  static constexpr int StartWaitMs = 3000;

  // Opens the default device (SDL_AUDIODRIVER chooses the driver), or SDL's
  // dummy driver (silent, same timing) with a message when there is none,
  // and returns once the device has asked for sound. False if not even the
  // dummy driver opens.
  bool Open();
  bool IsOpen() const { return device_ != 0; }
  void Push(const machine::AudioChunk& chunk) { queue_.Push(chunk); }
  void Pause(bool paused);
  // Fades out over 5 ms, lets the device play the fade through, then closes it.
  void Close();
  const SoundQueue& Queue() const { return queue_; }

 private:
  static void Play(void* queue, Uint8* stream, int bytes);

  std::ostream& err_;
  std::string program_;
  SDL_AudioDeviceID device_ = 0;
  SoundQueue queue_;
};

}  // namespace host
