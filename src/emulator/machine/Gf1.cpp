/*
 * Emulates the GF1's ports and renders its voices into interleaved stereo 16-bit frames. Every
 * port access first calls RenderUpTo, which renders each whole frame the clock has passed with the
 * registers as they were, so a change takes effect from the next frame on. Registers are reached
 * through a selected voice and register number: a word register is written low byte first and
 * takes effect when its high byte arrives. Each frame moves a voice through Sample, AdvanceWave
 * and StepRamp, or SteadyFrames and PlaySteady cover a run of frames in which neither a loop bound
 * nor the volume is reached.
 */
#include "machine/Gf1.h"

#include <algorithm>

namespace machine {
namespace {

using namespace pc::gf1;

// Each plain-path wave step ends masked to this width, and SetHigh fills only bits 16 to 28.
constexpr std::uint32_t AddressMask = (1u << 29) - 1;  // 20 address bits, 9 fraction bits

// Registers written and read as bytes (through base+105h); the rest are words.
bool ByteRegister(std::uint8_t number) {
  // Masking off ReadOffset makes a register's read number and its write number give the same
  // answer.
  switch (number & ~ReadOffset) {
    case VoiceControl:
    case RampRate:
    case RampStart:
    case RampEnd:
    case PanPosition:
    case RampControl:
    case ActiveVoices:
    case DmaControl:
    case DramAddressHigh:
    case TimerControl:
    case SamplingControl:
    case Reset: return true;
    default: return false;
  }
}

// Pan offsets in volume steps: round(-128 log2((15 - p) / 15)), 4095 for silence.
constexpr std::uint16_t PanOffset[16] = {0, 13, 26, 41, 57, 75, 94, 116, 141, 169, 203, 244, 297, 372, 500, 4095};

// Amplitude of v in 2^-24 units: (256 + mantissa) x 2^exponent.
constexpr std::array<std::int64_t, 4096> BuildGains() {
  std::array<std::int64_t, 4096> gains{};
  // Bits 8 to 11 of v are the exponent and bits 0 to 7 the mantissa: v = 0 gives 256, and v = FFFh
  // gives 511 << 15 = 16,744,448, just under 2^24, so a sample times a gain, shifted right by 24,
  // never grows larger than the sample.
  for (int v = 0; v < 4096; ++v) gains[static_cast<std::size_t>(v)] = std::int64_t{256 + (v & 0xFF)} << (v >> 8);
  return gains;
}
constexpr std::array<std::int64_t, 4096> Gains = BuildGains();

// A pan offset above the volume clamps the index to 0, which is the smallest gain (256), not zero.
std::int64_t Gain(int volume, int offset) { return Gains[static_cast<std::size_t>(std::max(0, volume - offset))]; }

void SetHigh(std::uint32_t& address, std::uint16_t value) {
  // Only 13 bits of the high word are kept, so with the 16 low bits an address has the 29 bits of
  // AddressMask.
  address = (address & 0xFFFF) | (std::uint32_t{value} & 0x1FFF) << 16;
}
void SetLow(std::uint32_t& address, std::uint16_t value) { address = (address & ~0xFFFFu) | value; }

}  // namespace

void Gf1::Attach(PortBus& bus) {
  bus.Attach(base_, static_cast<std::uint16_t>(base_ + LowPortsEnd), *this);
  bus.Attach(static_cast<std::uint16_t>(base_ + HighPorts), static_cast<std::uint16_t>(base_ + HighPortsEnd), *this);
}

std::uint8_t Gf1::In8(std::uint16_t port) {
  // Rendering first means a read sees the state left by every frame that has ended by now.
  RenderUpTo(clock_.Now());
  switch (static_cast<std::uint16_t>(port - base_)) {
    case IrqStatus: return 0x00;  // nothing pending: the card's interrupts are never enabled here
    case VoiceSelect: return selectedVoice_;
    case RegisterSelect: return selectedRegister_;
    case Data16: return static_cast<std::uint8_t>(ReadRegister());
    case Data8: {
      const std::uint16_t value = ReadRegister();
      // Through Data8 a byte register gives its low byte and a word register its high byte, while
      // Data16 gives the low byte of either.
      return ByteRegister(selectedRegister_) ? static_cast<std::uint8_t>(value) : static_cast<std::uint8_t>(value >> 8);
    }
    // dramAddress_ never has more than 20 bits, because the two DRAM address writes keep it that
    // way, so it stays inside the 1 MiB memory.
    case DramData: return memory_[dramAddress_];
    default: return 0xFF;
  }
}

void Gf1::Out8(std::uint16_t port, std::uint8_t value) {
  // Frames that ended before this write are rendered with the old registers before the write
  // changes anything.
  RenderUpTo(clock_.Now());
  switch (static_cast<std::uint16_t>(port - base_)) {
    case MixControl: mixControl_ = value; break;
    case VoiceSelect: selectedVoice_ = value & 0x1F; break;
    case RegisterSelect:
      selectedRegister_ = value;
      // Clearing the held byte keeps a low byte meant for the previous register from joining a
      // word written to the new one.
      dataLow_ = 0;
      break;
    case Data16:
      dataLow_ = value;  // a word register takes effect with its high byte
      break;
    case Data8:
      // A word register joins the low byte held from Data16 with this high byte: 34h followed by
      // 12h writes 1234h.
      WriteRegister(ByteRegister(selectedRegister_) ? value : static_cast<std::uint16_t>(dataLow_ | value << 8));
      break;
    case DramData: memory_[dramAddress_] = value; break;
    default: break;
  }
}

std::uint16_t Gf1::ReadRegister() {
  const Voice& v = voices_[selectedVoice_];
  switch (selectedRegister_) {
    case ReadOffset + VoiceControl: return v.control;
    case ReadOffset + FrequencyControl: return v.frequency;
    case ReadOffset + LoopStartHigh: return static_cast<std::uint16_t>(v.start >> 16);
    case ReadOffset + LoopStartLow: return static_cast<std::uint16_t>(v.start);
    case ReadOffset + EndHigh: return static_cast<std::uint16_t>(v.end >> 16);
    case ReadOffset + EndLow: return static_cast<std::uint16_t>(v.end);
    case ReadOffset + RampRate: return v.rampRate;
    case ReadOffset + RampStart: return v.rampStart;
    case ReadOffset + RampEnd: return v.rampEnd;
    // The volume is stored without the low 4 bits of the written word, so it reads back in bits 4
    // to 15, with bits 0 to 3 clear.
    case ReadOffset + CurrentVolume: return static_cast<std::uint16_t>(v.volume << 4);
    case ReadOffset + PositionHigh: return static_cast<std::uint16_t>(v.position >> 16);
    case ReadOffset + PositionLow: return static_cast<std::uint16_t>(v.position);
    case ReadOffset + PanPosition: return v.pan;
    case ReadOffset + RampControl: return v.rampControl;
    // The count is stored as voices, but it reads back as the count less one, under the base bits.
    case ReadOffset + pc::gf1::ActiveVoices: return static_cast<std::uint16_t>(ActiveVoicesBase | (activeVoices_ - 1));
    case IrqSource: return 0xE0;  // no wave or volume interrupt pending
    case Reset: return reset_;
    default: return 0;  // DMA and sampling control read back 0, which also clears them
  }
}

void Gf1::WriteRegister(std::uint16_t value) {
  Voice& v = voices_[selectedVoice_];
  const auto byte = static_cast<std::uint8_t>(value);
  switch (selectedRegister_) {
    case VoiceControl: v.control = byte & 0x7F; break;
    case FrequencyControl: v.frequency = value; break;
    case LoopStartHigh: SetHigh(v.start, value); break;
    case LoopStartLow: SetLow(v.start, value); break;
    case EndHigh: SetHigh(v.end, value); break;
    case EndLow: SetLow(v.end, value); break;
    case RampRate:
      v.rampRate = byte;
      // A zero countdown makes the next rendered frame take a ramp step with the new rate, and
      // writing ramp control does the same.
      v.rampCountdown = 0;
      break;
    case RampStart: v.rampStart = byte; break;
    case RampEnd: v.rampEnd = byte; break;
    // Only the top 12 bits of the word are the volume: FFF0h gives 4,095.
    case CurrentVolume: v.volume = value >> 4; break;
    case PositionHigh: SetHigh(v.position, value); break;
    case PositionLow: SetLow(v.position, value); break;
    case PanPosition: v.pan = byte & 0x0F; break;
    case RampControl:
      v.rampControl = byte & 0x7F;
      v.rampCountdown = 0;
      break;
    case pc::gf1::ActiveVoices:
      // The low five bits give 1 to 32 voices, raised to the minimum if fewer. The frame length
      // follows the count, so the next frame's due tick is worked out again.
      activeVoices_ = std::max(MinimumActiveVoices, (byte & 0x1F) + 1);
      ScheduleNextFrame();
      break;
    // A low-word write keeps bits 16 to 19, and the high write takes only 4 bits, so the address
    // stays within 1 MiB.
    case DramAddressLow: dramAddress_ = (dramAddress_ & 0xF0000) | value; break;
    case DramAddressHigh: dramAddress_ = (dramAddress_ & 0xFFFF) | (std::uint32_t{byte} & 0x0F) << 16; break;
    case Reset:
      // Voices are cleared only when ResetRun goes from clear to set, not on every write that
      // keeps it set.
      if ((byte & ResetRun) && !(reset_ & ResetRun)) ResetVoices();
      reset_ = byte & (ResetRun | ResetDac | ResetIrq);
      break;
    default: break;  // DMA, timer and sampling control: not used for playback
  }
}

void Gf1::ResetVoices() {
  // A default voice has both its wave and its ramp stopped (03h), so every voice is Silent until a
  // program starts it.
  voices_.fill(Voice{});
  activeVoices_ = MinimumActiveVoices;
  ScheduleNextFrame();
}

void Gf1::RenderUpTo(Ticks time) {
  if (time < frameDue_) return;
  // Voice slots of 1/617,400 s; a frame takes one slot per active voice, and
  // the active voices only change by a register write, which renders first.
  const auto slotsPerFrame = static_cast<std::uint64_t>(activeVoices_);
  // Only whole frames are rendered, and leftover slots stay out of slotsRendered_ until the next
  // call: with 14 active voices, 30 new slots give 2 frames and carry 2 slots over.
  const std::uint64_t frames = (SlotsBy(time) - slotsRendered_) / slotsPerFrame;
  RenderFrames(static_cast<std::size_t>(frames));
  slotsRendered_ += frames * slotsPerFrame;
  ScheduleNextFrame();
}

void Gf1::TakeOutput(std::vector<AudioChunk>& into) {
  // Chunks are moved out and the list is cleared, so no frame is handed out twice.
  for (AudioChunk& chunk : output_) into.push_back(std::move(chunk));
  output_.clear();
}

std::int32_t Gf1::Sample(std::uint32_t position) const {
  const std::uint32_t address = position >> 9;
  const std::int32_t here = static_cast<std::int8_t>(memory_[address & (MemoryBytes - 1)]);
  const std::int32_t next = static_cast<std::int8_t>(memory_[(address + 1) & (MemoryBytes - 1)]);
  const std::int32_t fraction = static_cast<std::int32_t>(position & 0x1FF);
  // This interpolates linearly between this byte and the next in 1/512 steps, scaled to 16 bits,
  // and the byte after the last one is address 0. For example, here 10, next 20 and fraction 256
  // give 2,560 + 1,280 = 3,840.
  return here * 256 + (next - here) * 256 * fraction / 512;
}

void Gf1::StepRamp(Voice& voice) {
  if (voice.rampCountdown > 0) {
    --voice.rampCountdown;
    return;
  }
  // The top two bits of the rate set the frames between steps to 8^n - 1 (0, 7, 63 or 511), and
  // the low six bits set the step size: rate 45h adds 5 to the volume every 8 frames.
  voice.rampCountdown = static_cast<std::uint16_t>((1u << (3 * (voice.rampRate >> 6))) - 1);
  const int step = voice.rampRate & 0x3F;
  int volume = voice.volume;
  if (voice.rampControl & Backwards) {
    volume -= step;
    // The 8-bit ramp limits are multiplied by 16 to compare with the 12-bit volume. Reaching a
    // limit clamps the volume there and stops the ramp.
    if (volume <= voice.rampStart << 4) {
      volume = voice.rampStart << 4;
      voice.rampControl |= Stopped;
    }
  } else {
    volume += step;
    if (volume >= voice.rampEnd << 4) {
      volume = voice.rampEnd << 4;
      voice.rampControl |= Stopped;
    }
  }
  voice.volume = static_cast<std::uint16_t>(volume);
}

void Gf1::AdvanceWave(Voice& voice) {
  // Frequency counts 1/1024 sample points and a position's fraction counts 1/512, hence the
  // halving: a frequency of 1,024 moves one byte per frame.
  const std::int64_t step = voice.frequency >> 1;
  // Signed 64-bit values let the position run past end or below start without wrapping before the
  // bound checks.
  std::int64_t position = voice.position;
  const std::int64_t start = voice.start, end = voice.end;
  if (!(voice.control & Backwards)) {
    position += step;
    if (position >= end) {
      // The overshoot past end is kept. A bidirectional loop reflects it back from end and turns
      // the voice backwards, a forward loop carries it on from start, and without a loop the voice
      // stops at end.
      const std::int64_t overshoot = position - end;
      if (!(voice.control & Loop)) {
        position = end;
        voice.control |= Stopped;
      } else if (voice.control & Bidirectional) {
        position = end - overshoot;
        voice.control |= Backwards;
      } else {
        position = start + overshoot;
      }
    }
  } else {
    position -= step;
    // This mirrors the forward case with start as the bound, and a bidirectional loop clears
    // Backwards here.
    if (position <= start) {
      const std::int64_t overshoot = start - position;
      if (!(voice.control & Loop)) {
        position = start;
        voice.control |= Stopped;
      } else if (voice.control & Bidirectional) {
        position = start + overshoot;
        voice.control &= static_cast<std::uint8_t>(~Backwards);
      } else {
        position = end - overshoot;
      }
    }
  }
  voice.position = static_cast<std::uint32_t>(position) & AddressMask;
}

void Gf1::RenderFrames(std::size_t frames) {
  const auto slotsPerFrame = static_cast<std::uint32_t>(activeVoices_);
  // A chunk holds frames of one frame rate only, so a new chunk starts whenever the active voice
  // count has changed since the last render.
  if (output_.empty() || output_.back().slotsPerFrame != slotsPerFrame) output_.push_back({slotsPerFrame, {}});
  std::vector<std::int16_t>& samples = output_.back().samples;
  const std::size_t first = samples.size();
  samples.resize(first + 2 * frames);
  // mix_ holds the 32-bit sums for this block, left then right for each frame.
  mix_.assign(2 * frames, 0);
  // A voice's wave and ramp only move while the synthesizer runs with its DAC on.
  if ((reset_ & (ResetRun | ResetDac)) == (ResetRun | ResetDac))
    for (int i = 0; i < activeVoices_; ++i) {
      Voice& voice = voices_[static_cast<std::size_t>(i)];
      if (!Silent(voice)) RenderVoice(voice, mix_.data(), frames);
    }
  // With line out off, the voices still advanced above, but the frames written are silence.
  if (mixControl_ & LineOutOff) mix_.assign(2 * frames, 0);
  // A sum of many voices can exceed 16 bits, so each one is clamped before it is stored.
  for (std::size_t i = 0; i < 2 * frames; ++i)
    samples[first + i] = static_cast<std::int16_t>(std::clamp<std::int32_t>(mix_[i], -32768, 32767));
}

// Adds the voice's frames to `mix`, left and right. A voice whose wave and
// ramp have both stopped costs nothing; between loop ends and volume steps a
// voice plays at one volume, frame after frame.
void Gf1::RenderVoice(Voice& state, std::int32_t* mix, std::size_t frames) const {
  // The copy advances through every frame and is written back once at the end.
  Voice voice = state;
  for (std::size_t f = 0; f < frames && !Silent(voice);) {
    const bool waveRuns = !(voice.control & (Stopped | StopRequest));
    const bool rampRuns = !(voice.rampControl & (Stopped | StopRequest));
    // A steady run needs a moving wave, so a stopped wave with a running ramp takes the plain
    // path, where the volume steps but no sample is added. A length of zero means a bound or a
    // ramp step comes next, and the plain path handles it.
    const std::size_t steady = waveRuns && steadyRuns_ ? std::min(frames - f, SteadyFrames(voice, rampRuns)) : 0;
    if (steady > 0) {
      PlaySteady(voice, mix + 2 * f, steady);
      // The run is never longer than the countdown, so the countdown cannot go below zero, and it
      // ends where the plain path would have left it.
      if (rampRuns) voice.rampCountdown = static_cast<std::uint16_t>(voice.rampCountdown - steady);
      f += steady;
      continue;
    }
    if (waveRuns) {
      const std::int64_t sample = Sample(voice.position);
      mix[2 * f] += static_cast<std::int32_t>(sample * Gain(voice.volume, PanOffset[voice.pan]) >> 24);
      mix[2 * f + 1] += static_cast<std::int32_t>(sample * Gain(voice.volume, PanOffset[15 - voice.pan]) >> 24);
      AdvanceWave(voice);
    }
    if (rampRuns) StepRamp(voice);
    ++f;
  }
  state = voice;
}

// Frames the running voice plays before its wave reaches a loop end or its
// ramp steps the volume: the ramp's countdown, and the whole steps that stay
// strictly inside start and end.
std::size_t Gf1::SteadyFrames(const Voice& voice, bool rampRuns) {
  // Without a running ramp, only the wave limits the run.
  std::size_t frames = rampRuns ? voice.rampCountdown : SIZE_MAX;
  const std::uint32_t step = voice.frequency >> 1;
  // A wave that does not move never reaches a bound, so only the ramp limits the run.
  if (step == 0) return frames;
  if (!(voice.control & Backwards))
    return voice.position >= voice.end ? 0 : std::min<std::size_t>(frames, (voice.end - 1 - voice.position) / step);
  // Backwards works the same way, keeping the position above start.
  return voice.position <= voice.start ? 0 : std::min<std::size_t>(frames, (voice.position - voice.start - 1) / step);
}

// Each voice's share is at most 32,512 in magnitude: 32 of them fit 32 bits.
void Gf1::PlaySteady(Voice& voice, std::int32_t* mix, std::size_t frames) const {
  // Volume and pan stay fixed through the run, so both gains are looked up only once.
  const std::int64_t left = Gain(voice.volume, PanOffset[voice.pan]);
  const std::int64_t right = Gain(voice.volume, PanOffset[15 - voice.pan]);
  const std::uint32_t step = voice.frequency >> 1;
  // A backwards step subtracts by adding the unsigned complement. The run never crosses start or
  // end, so there is no loop or stop check inside it.
  const std::uint32_t delta = voice.control & Backwards ? 0u - step : step;
  std::uint32_t position = voice.position;
  for (std::size_t f = 0; f < frames; ++f, position += delta) {
    const std::int64_t sample = Sample(position);
    mix[2 * f] += static_cast<std::int32_t>(sample * left >> 24);
    mix[2 * f + 1] += static_cast<std::int32_t>(sample * right >> 24);
  }
  voice.position = position;
}

}  // namespace machine
