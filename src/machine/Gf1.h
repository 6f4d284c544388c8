#pragma once
// The Gravis UltraSound's GF1 synthesizer at its base port: 32 voice register
// sets playing 8-bit signed samples from 1 MiB of card memory, rendered up to
// the moment of every port access so that each register write lands on its
// own output frame.
//
// Choices where the public sources disagree, kept on purpose:
// - Output rate 617,400 / active voices (30,870 Hz with 20); fewer than 14
//   active voices run as 14.
// - One frame per voice: output at the current position, then advance, then
//   test the end. Forward: at or past the end address a looping voice goes on
//   from loop start plus the overshoot, a bidirectional one turns back; any
//   other voice stops and rests exactly at its end address.
// - A stopped voice outputs nothing (no level is held).
// - Linear interpolation always, with the byte after the position, whatever
//   lies there.
// - Volume law: v = register >> 4, amplitude (256 + mantissa) / 2^(24 - exponent),
//   so v = 4095 is about unity.
// - Volume ramps step by the rate's low 6 bits once every 1, 8, 64 or 512
//   frames (bits 7-6) and stop exactly at their bound; they run apart from the
//   wave's stop bits.
// - Pan 0 (left) to 15 (right) subtracts the constant-power offsets
//   round(-128 log2((15 - p) / 15)) from v on the left and the mirrored ones on
//   the right; pan 15 mutes the left side and pan 0 the right.
// - Voices are summed in 32 bits and clamped to 16 bits, with no extra gain.
// - Nothing is rendered or advanced unless the reset register has both its
//   run and DAC bits set; leaving reset puts every voice in its reset state.
// - Mix control bit 1 (line out off) silences the output; the voices go on.
#include <array>
#include <cstdint>
#include <vector>

#include "machine/Clock.h"
#include "machine/PortBus.h"

namespace machine {

// Stereo frames at one output rate, left then right.
struct AudioChunk {
  std::uint32_t rate = 0;
  std::vector<std::int16_t> samples;
};

class Gf1 final : public PortDevice {
 public:
  static constexpr std::uint32_t SlotRateHz = 617400;  // 19.7568 MHz / 32 clocks a voice slot
  static constexpr std::uint32_t MemoryBytes = 1 << 20;
  static constexpr int VoiceCount = 32;

  struct Voice {
    std::uint8_t control = 0x03;      // 0x00: stopped (bit 0), stop (1), loop (3), bidirectional (4), backwards (6)
    std::uint16_t frequency = 0;      // step per frame in 1/1024 sample points
    std::uint32_t start = 0;          // loop start, 20.9 fixed point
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

  Gf1(const Ticks& now, std::uint16_t basePort) : now_(now), base_(basePort), memory_(MemoryBytes, 0) {}

  // Claims base+0 to base+F and base+100h to base+10Fh.
  void Attach(PortBus& bus);
  std::uint8_t In8(std::uint16_t port) override;
  void Out8(std::uint16_t port, std::uint8_t value) override;

  // Renders every output frame that has ended by `time`.
  void RenderUpTo(Ticks time);
  // The frames rendered since the last call.
  std::vector<AudioChunk> TakeOutput();

  std::uint32_t OutputRate() const { return SlotRateHz / activeVoices_; }
  int ActiveVoices() const { return activeVoices_; }
  const Voice& VoiceState(int voice) const { return voices_[static_cast<std::size_t>(voice)]; }
  std::uint8_t Peek(std::uint32_t address) const { return memory_[address & (MemoryBytes - 1)]; }

 private:
  std::uint16_t ReadRegister();
  void WriteRegister(std::uint16_t value);
  void ResetVoices();
  void RenderFrame();
  void StepRamp(Voice& voice);
  void AdvanceWave(Voice& voice);
  std::int32_t Sample(const Voice& voice) const;

  const Ticks& now_;
  std::uint16_t base_;
  std::vector<std::uint8_t> memory_;
  std::array<Voice, VoiceCount> voices_{};
  std::uint8_t selectedVoice_ = 0;
  std::uint8_t selectedRegister_ = 0;
  std::uint8_t dataLow_ = 0;
  std::uint8_t mixControl_ = 0x03;  // line out off until a program turns it on
  std::uint8_t reset_ = 0;          // held in reset at power-on
  int activeVoices_ = 14;
  std::uint32_t dramAddress_ = 0;
  std::uint64_t slotsRendered_ = 0;
  std::vector<AudioChunk> output_;
};

}  // namespace machine
