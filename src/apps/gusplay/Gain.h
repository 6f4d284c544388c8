#pragma once
// gusplay's volume: a gain in whole decibels on the card's output (--gain,
// the + and - keys), applied before the conversion to 48 kHz; a sample
// that it takes past full scale is held at full scale. At 0 dB the sound
// passes untouched.
#include <string>

#include "machine/Audio.h"

namespace app {

class Gain {
 public:
  static constexpr int LowestDecibels = -40, HighestDecibels = 20;

  explicit Gain(int decibels = 0) { Set(decibels); }
  void Set(int decibels);
  int Decibels() const { return decibels_; }
  // The chunk as it is heard: itself at 0 dB, else a scaled copy held until the next call.
  const machine::AudioChunk& Apply(const machine::AudioChunk& chunk);
  // "gain +3 dB"; empty at 0 dB.
  std::string Said() const;

 private:
  int decibels_ = 0;
  double factor_ = 1;
  machine::AudioChunk scaled_;
};

}  // namespace app
