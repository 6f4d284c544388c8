#pragma once
// The Gravis UltraSound's GF1 synthesizer at its base port: 32 voice register
// sets playing 8-bit signed samples from 1 MiB of card memory, rendered up to
// the moment of every port access so that each register write lands on its
// own output frame.
//
// Where public descriptions of the card disagree, the choices made here are
// listed in FIDELITY.md at the project's root.
#include <array>
#include <cstdint>
#include <vector>

#include "machine/Audio.h"
#include "machine/Clock.h"
#include "machine/PortBus.h"
#include "pc/Gf1Registers.h"

namespace machine {

class Gf1 final : public PortDevice {
 public:
  static constexpr std::uint32_t SlotRateHz = AudioChunk::SlotRateHz;
  static constexpr std::uint32_t MemoryBytes = 1 << 20;

  struct Voice {
    std::uint8_t control = 0x03;  // 0x00: stopped (bit 0), stop (1), loop (3), bidirectional (4), backwards (6)
    std::uint16_t frequency = 0;  // step per frame in 1/1024 sample points
    std::uint32_t start = 0;      // loop start, 20.9 fixed point
    std::uint32_t end = 0;
    std::uint32_t position = 0;
    std::uint8_t rampRate = 0;
    std::uint8_t rampStart = 0;
    std::uint8_t rampEnd = 0;
    std::uint8_t rampControl = 0x03;  // 0x0D: stopped (bit 0), stop (1), down (6)
    std::uint16_t volume = 0;         // v, 12 bits
    std::uint8_t pan = 7;
    std::uint16_t rampCountdown = 0;  // frames until the next ramp step
  };

  Gf1(const Clock& clock, std::uint16_t basePort)
      : clock_(clock), base_(basePort), memory_(MemoryBytes, 0), slotsRendered_(SlotsBy(clock.Now())) {
    ScheduleNextFrame();
  }

  // Claims base+0 to base+F and base+100h to base+10Fh.
  void Attach(PortBus& bus);
  std::uint8_t In8(std::uint16_t port) override;
  void Out8(std::uint16_t port, std::uint8_t value) override;

  // Renders every output frame that has ended by `time`.
  void RenderUpTo(Ticks time);
  // Voice slots of 1/617,400 s from power-on to `time`.
  static std::uint64_t SlotsBy(Ticks time) { return MulDiv(time, SlotRateHz / 2, PitHz / 2); }
  // The first tick by which `slots` voice slots have gone by: SlotsBy's inverse, rounded up.
  static Ticks FirstTickWith(std::uint64_t slots) {
    constexpr std::uint64_t num = PitHz / 2, den = SlotRateHz / 2;
    return slots / den * num + (slots % den * num + den - 1) / den;
  }
  // The frames rendered since the last call, in order; the card keeps none of them.
  void TakeOutput(std::vector<AudioChunk>& into);

  double OutputRate() const { return static_cast<double>(SlotRateHz) / activeVoices_; }
  int ActiveVoices() const { return activeVoices_; }
  const Voice& VoiceState(int voice) const { return voices_[static_cast<std::size_t>(voice)]; }
  std::uint8_t Peek(std::uint32_t address) const { return memory_[address & (MemoryBytes - 1)]; }
  // Off: every frame of every voice takes the plain path, one sample and one
  // step at a time. The steady runs must give exactly what it gives; tests
  // hold them to it.
  void UseSteadyRuns(bool use) { steadyRuns_ = use; }

 private:
  std::uint16_t ReadRegister();
  void WriteRegister(std::uint16_t value);
  void ResetVoices();
  // Port accesses come a tick apart, frames every 20 to 38 ticks: most
  // accesses find no frame due and return at one comparison.
  void ScheduleNextFrame() { frameDue_ = FirstTickWith(slotsRendered_ + static_cast<std::uint64_t>(activeVoices_)); }
  void RenderFrames(std::size_t frames);
  // Neither the wave nor the ramp moves: the voice adds nothing and changes nothing.
  static bool Silent(const Voice& voice) {
    return (voice.control & (pc::gf1::Stopped | pc::gf1::StopRequest)) != 0 &&
           (voice.rampControl & (pc::gf1::Stopped | pc::gf1::StopRequest)) != 0;
  }
  void RenderVoice(Voice& state, std::int32_t* mix, std::size_t frames) const;
  static std::size_t SteadyFrames(const Voice& voice, bool rampRuns);
  void PlaySteady(Voice& voice, std::int32_t* mix, std::size_t frames) const;
  static void StepRamp(Voice& voice);
  static void AdvanceWave(Voice& voice);
  std::int32_t Sample(std::uint32_t position) const;

  const Clock& clock_;
  std::uint16_t base_;
  std::vector<std::uint8_t> memory_;
  std::array<Voice, pc::gf1::VoiceCount> voices_{};
  std::uint8_t selectedVoice_ = 0;
  std::uint8_t selectedRegister_ = 0;
  std::uint8_t dataLow_ = 0;
  std::uint8_t mixControl_ = 0x03;  // line out off until a program turns it on
  std::uint8_t reset_ = 0;          // held in reset at power-on
  int activeVoices_ = pc::gf1::MinimumActiveVoices;
  std::uint32_t dramAddress_ = 0;
  std::uint64_t slotsRendered_ = 0;
  Ticks frameDue_ = 0;  // the tick by which the next frame has ended
  std::vector<AudioChunk> output_;
  std::vector<std::int32_t> mix_;  // left and right sums of a block of frames
  bool steadyRuns_ = true;
};

}  // namespace machine
