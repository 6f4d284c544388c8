/*
 * Emulates the GF1 as a port device. A program picks a voice and a register through the select
 * ports, then writes or reads it through the data ports; card memory goes through a DRAM address
 * and a data port. Each In8 and Out8 first renders frames up to the shared clock now_, so a change
 * takes effect from the next frame. RenderUpTo turns elapsed PIT ticks into voice slots and
 * renders one stereo frame per active voice count of slots. Each frame samples, pans and advances
 * every running voice and steps its ramp, and output_ gathers the frames until TakeOutput hands
 * them over.
 */
#include "machine/Gf1.h"

#include <algorithm>

namespace machine {
namespace {

// Ports relative to the base.
constexpr std::uint16_t MixControl = 0x000;
constexpr std::uint16_t IrqStatus = 0x006;
constexpr std::uint16_t VoiceSelect = 0x102;
constexpr std::uint16_t RegisterSelect = 0x103;
constexpr std::uint16_t DataLow = 0x104;
constexpr std::uint16_t DataHigh = 0x105;
constexpr std::uint16_t DramData = 0x107;

constexpr std::uint8_t LineOutOff = 0x02;
constexpr std::uint8_t ResetRun = 0x01, ResetDac = 0x02;
constexpr std::uint8_t Stopped = 0x01, StopRequest = 0x02, Loop = 0x08, Bidirectional = 0x10, Backwards = 0x40;
// Positions keep 9 fraction bits below a 20-bit byte address. SetHigh only stores 13 bits from bit
// 16 up, so positions stay within these 29 bits.
constexpr std::uint32_t AddressMask = (1u << 29) - 1;  // 20 address bits, 9 fraction bits

// Registers written and read as bytes (through base+105h); the rest are words.
bool ByteRegister(std::uint8_t number) {
  // Bit 7 marks a read (80h to 8Fh read what 00h to 0Fh write), so it is masked to treat both
  // alike.
  switch (number & 0x7F) {
    case 0x00: case 0x06: case 0x07: case 0x08: case 0x0C: case 0x0D: case 0x0E:
    case 0x41: case 0x44: case 0x45: case 0x49: case 0x4C:
      return true;
    default:
      return false;
  }
}

// Pan offsets in volume steps: round(-128 log2((15 - p) / 15)), 4095 for silence.
constexpr std::uint16_t PanOffset[16] = {0, 13, 26, 41, 57, 75, 94, 116, 141, 169, 203, 244, 297, 372, 500, 4095};

// Amplitude of v in 2^-24 units: (256 + mantissa) x 2^exponent.
constexpr std::array<std::int64_t, 4096> BuildGains() {
  std::array<std::int64_t, 4096> gains{};
  // v = 4095 gives (256 + 255) << 15 = 16,744,448, just under 2^24. v = 0 gives 256, which is
  // 2^-16.
  for (int v = 0; v < 4096; ++v) gains[static_cast<std::size_t>(v)] = std::int64_t{256 + (v & 0xFF)} << (v >> 8);
  return gains;
}
constexpr std::array<std::int64_t, 4096> Gains = BuildGains();

// A volume at or below the offset uses entry 0, 2^-16, the smallest gain.
std::int64_t Gain(int volume, int offset) { return Gains[static_cast<std::size_t>(std::max(0, volume - offset))]; }

void SetHigh(std::uint32_t& address, std::uint16_t value) {
  // Only the low 13 bits of the high word are kept; they land in bits 16 to 28.
  address = (address & 0xFFFF) | (std::uint32_t{value} & 0x1FFF) << 16;
}
void SetLow(std::uint32_t& address, std::uint16_t value) { address = (address & ~0xFFFFu) | value; }

}  // namespace

void Gf1::Attach(PortBus& bus) {
  bus.Attach(base_, static_cast<std::uint16_t>(base_ + 0xF), *this);
  bus.Attach(static_cast<std::uint16_t>(base_ + 0x100), static_cast<std::uint16_t>(base_ + 0x10F), *this);
}

std::uint8_t Gf1::In8(std::uint16_t port) {
  // Rendering first means the frames before this access use the old register values.
  RenderUpTo(now_);
  switch (static_cast<std::uint16_t>(port - base_)) {
    case IrqStatus:
      return 0x00;  // nothing pending: the card's interrupts are never enabled here
    case VoiceSelect:
      return selectedVoice_;
    case RegisterSelect:
      return selectedRegister_;
    case DataLow:
      return static_cast<std::uint8_t>(ReadRegister());
    case DataHigh: {
      const std::uint16_t value = ReadRegister();
      // A byte register's value is its low byte, read from base+105h just as it is written there.
      return ByteRegister(selectedRegister_) ? static_cast<std::uint8_t>(value) : static_cast<std::uint8_t>(value >> 8);
    }
    case DramData:
      return memory_[dramAddress_];
    default:
      return 0xFF;
  }
}

void Gf1::Out8(std::uint16_t port, std::uint8_t value) {
  RenderUpTo(now_);
  switch (static_cast<std::uint16_t>(port - base_)) {
    case MixControl:
      mixControl_ = value;
      break;
    case VoiceSelect:
      selectedVoice_ = value & 0x1F;
      break;
    case RegisterSelect:
      selectedRegister_ = value;
      // A newly selected register starts with a zero low byte, so a word register written through
      // its high byte alone gets 0 below it.
      dataLow_ = 0;
      break;
    case DataLow:
      dataLow_ = value;  // a word register takes effect with its high byte
      break;
    case DataHigh:
      WriteRegister(ByteRegister(selectedRegister_) ? value : static_cast<std::uint16_t>(dataLow_ | value << 8));
      break;
    case DramData:
      memory_[dramAddress_] = value;
      break;
    default:
      break;
  }
}

std::uint16_t Gf1::ReadRegister() {
  const Voice& v = voices_[selectedVoice_];
  switch (selectedRegister_) {
    case 0x80: return v.control;
    case 0x81: return v.frequency;
    case 0x82: return static_cast<std::uint16_t>(v.start >> 16);
    case 0x83: return static_cast<std::uint16_t>(v.start);
    case 0x84: return static_cast<std::uint16_t>(v.end >> 16);
    case 0x85: return static_cast<std::uint16_t>(v.end);
    case 0x86: return v.rampRate;
    case 0x87: return v.rampStart;
    case 0x88: return v.rampEnd;
    case 0x89: return static_cast<std::uint16_t>(v.volume << 4);
    case 0x8A: return static_cast<std::uint16_t>(v.position >> 16);
    case 0x8B: return static_cast<std::uint16_t>(v.position);
    case 0x8C: return v.pan;
    case 0x8D: return v.rampControl;
    // Reads back the active voice count less one, with the top two bits set.
    case 0x8E: return static_cast<std::uint16_t>(0xC0 | (activeVoices_ - 1));
    case 0x8F: return 0xE0;  // no wave or volume interrupt pending
    case 0x4C: return reset_;
    default: return 0;  // 41h and 49h read back 0, which also clears them
  }
}

void Gf1::WriteRegister(std::uint16_t value) {
  Voice& v = voices_[selectedVoice_];
  const auto byte = static_cast<std::uint8_t>(value);
  switch (selectedRegister_) {
    case 0x00: v.control = byte & 0x7F; break;
    case 0x01: v.frequency = value; break;
    case 0x02: SetHigh(v.start, value); break;
    case 0x03: SetLow(v.start, value); break;
    case 0x04: SetHigh(v.end, value); break;
    case 0x05: SetLow(v.end, value); break;
    case 0x06: v.rampRate = byte; v.rampCountdown = 0; break;
    case 0x07: v.rampStart = byte; break;
    case 0x08: v.rampEnd = byte; break;
    // The 16-bit write keeps its top 12 bits as v. A read at 89h shifts them back, so the low 4
    // bits read as 0.
    case 0x09: v.volume = value >> 4; break;
    case 0x0A: SetHigh(v.position, value); break;
    case 0x0B: SetLow(v.position, value); break;
    case 0x0C: v.pan = byte & 0x0F; break;
    case 0x0D: v.rampControl = byte & 0x7F; v.rampCountdown = 0; break;
    // The minimum is 14 voices. A write of 5 gives 14; a write of 19 gives 20, an output rate of
    // 30,870 Hz.
    case 0x0E: activeVoices_ = std::max(14, (byte & 0x1F) + 1); break;
    case 0x43: dramAddress_ = (dramAddress_ & 0xF0000) | value; break;
    // The DRAM address is 20 bits: 16 from register 43h and 4 from register 44h.
    case 0x44: dramAddress_ = (dramAddress_ & 0xFFFF) | (std::uint32_t{byte} & 0x0F) << 16; break;
    case 0x4C:
      // Only a run bit going from 0 to 1 resets the voices. Writing it while already running keeps
      // them as they are.
      if ((byte & ResetRun) && !(reset_ & ResetRun)) ResetVoices();
      reset_ = byte & 0x07;
      break;
    default: break;  // DMA, timer and sampling control: not used for playback
  }
}

void Gf1::ResetVoices() {
  voices_.fill(Voice{});
  activeVoices_ = 14;
}

void Gf1::RenderUpTo(Ticks time) {
  // Voice slots of 1/617,400 s; a frame takes one slot per active voice.
  const std::uint64_t slots = time * SlotRateHz / PitHz;
  while (slotsRendered_ + static_cast<std::uint64_t>(activeVoices_) <= slots) {
    RenderFrame();
    slotsRendered_ += static_cast<std::uint64_t>(activeVoices_);
  }
}

std::vector<AudioChunk> Gf1::TakeOutput() {
  std::vector<AudioChunk> taken;
  // The swap leaves output_ empty, so the next frame starts a new chunk.
  taken.swap(output_);
  return taken;
}

std::int32_t Gf1::Sample(const Voice& voice) const {
  const std::uint32_t address = voice.position >> 9;
  const std::int32_t here = static_cast<std::int8_t>(memory_[address & (MemoryBytes - 1)]);
  const std::int32_t next = static_cast<std::int8_t>(memory_[(address + 1) & (MemoryBytes - 1)]);
  const std::int32_t fraction = static_cast<std::int32_t>(voice.position & 0x1FF);
  // Bytes are scaled by 256 to 16 bits, then interpolated in 512ths. For example, here 10, next 20
  // and fraction 256 give 2,560 + 1,280 = 3,840.
  return here * 256 + (next - here) * 256 * fraction / 512;
}

void Gf1::StepRamp(Voice& voice) {
  if (voice.rampControl & (Stopped | StopRequest)) return;
  if (voice.rampCountdown > 0) {
    --voice.rampCountdown;
    return;
  }
  // Rate bits 7-6 = 2 give a countdown of 63, so one step every 64 frames. Rate 85h therefore
  // moves v by 5 every 64 frames.
  voice.rampCountdown = static_cast<std::uint16_t>((1u << (3 * (voice.rampRate >> 6))) - 1);
  const int step = voice.rampRate & 0x3F;
  int volume = voice.volume;
  if (voice.rampControl & Backwards) {
    volume -= step;
    // The ramp bounds are 8-bit, so they are shifted up to the 12-bit scale of v.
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
  // Frequency counts in 1/1024 points and positions in 1/512, hence the halving: frequency 1024
  // advances one byte a frame.
  const std::int64_t step = voice.frequency >> 1;
  std::int64_t position = voice.position;
  const std::int64_t start = voice.start, end = voice.end;
  if (!(voice.control & Backwards)) {
    position += step;
    if (position >= end) {
      // For example, end 1,000, position 900 and step 512 give 1,412, an overshoot of 412. A
      // looping voice goes on at start + 412; a bidirectional one turns back to 588 and runs
      // backwards.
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

void Gf1::RenderFrame() {
  // A frame joins the last chunk only while the output rate is unchanged. A change in active
  // voices starts a new chunk.
  AudioChunk* chunk = output_.empty() || output_.back().rate != OutputRate() ? nullptr : &output_.back();
  if (!chunk) {
    output_.push_back({OutputRate(), {}});
    chunk = &output_.back();
  }
  std::int64_t left = 0, right = 0;
  if ((reset_ & (ResetRun | ResetDac)) == (ResetRun | ResetDac)) {
    for (int i = 0; i < activeVoices_; ++i) {
      Voice& voice = voices_[static_cast<std::size_t>(i)];
      if (!(voice.control & (Stopped | StopRequest))) {
        const std::int64_t sample = Sample(voice);
        // Gain is in 2^-24 units, so the shift brings the product back to the sample's 16-bit
        // scale. The left side uses pan p's offset and the right side 15 - p's.
        left += sample * Gain(voice.volume, PanOffset[voice.pan]) >> 24;
        right += sample * Gain(voice.volume, PanOffset[15 - voice.pan]) >> 24;
        AdvanceWave(voice);
      }
      // The ramp steps for every active voice, whether its wave is stopped or not.
      StepRamp(voice);
    }
  }
  if (mixControl_ & LineOutOff) left = right = 0;
  // Every frame adds two samples, left then right, even when silent, so the output keeps pace with
  // the clock.
  chunk->samples.push_back(static_cast<std::int16_t>(std::clamp<std::int64_t>(left, -32768, 32767)));
  chunk->samples.push_back(static_cast<std::int16_t>(std::clamp<std::int64_t>(right, -32768, 32767)));
}

}  // namespace machine
