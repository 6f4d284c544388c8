#pragma once
// The card's sound on the computer's sound device, a few milliseconds ahead
// of it: resampled to 48 kHz on the machine's thread, handed over through a
// ring to SDL's callback.
#include <SDL_audio.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "host/AudioRing.h"
#include "host/Resampler.h"
#include "machine/Audio.h"

namespace host {

class AudioOut {
 public:
  // The device's own buffer: 10 ms at 48 kHz, a whole number of milliseconds, so that
  // drivers that time their callback in milliseconds (dummy, disk) keep the rate.
  static constexpr int DeviceFrames = 480;
  static constexpr std::size_t AheadFrames = 1152;  // kept ahead of the device: 24 ms
  static constexpr std::size_t RingFrames = 16384;

  // `program` names the messages' sender.
  AudioOut(std::ostream& err, std::string program) : err_(err), program_(std::move(program)) {}
  ~AudioOut() { Close(); }
  AudioOut(const AudioOut&) = delete;
  AudioOut& operator=(const AudioOut&) = delete;

  // Opens the default device, or SDL's dummy driver (silent, same timing)
  // with a message when there is none. False if not even that opens.
  bool Open();
  bool IsOpen() const { return device_ != 0; }
  void Push(const machine::AudioChunk& chunk);
  void Pause(bool paused);
  void Close();

  // What a host's --stats tells.
  double MeanAheadMilliseconds() const;
  std::size_t Underruns() const { return ring_.Underruns(); }

 private:
  static void Play(void* ring, Uint8* stream, int bytes);

  std::ostream& err_;
  std::string program_;
  SDL_AudioDeviceID device_ = 0;
  AudioRing ring_{RingFrames};
  Resampler resampler_;
  std::vector<std::int16_t> resampled_;
  double fillSum_ = 0;
  long fillCount_ = 0;
};

}  // namespace host
