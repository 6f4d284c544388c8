/*
 * Emulates the VGA ports a DOS program uses: DAC reads and writes, the attribute controller's
 * index and data flip-flop, and input status 1. The retrace bit comes from the clock's time alone,
 * through the retrace start and end times. ReadInputStatus notices a poll at one frozen instant
 * and moves the clock to the bit's next edge.
 */
#include "machine/Vga.h"

#include "machine/Clock.h"

namespace machine {

bool Vga::InRetrace(Ticks time) {
  const std::uint64_t n = FirstRetraceAtOrAfter(time);
  // Here n is the first retrace starting at or after the time, so the time lies inside a retrace
  // when n starts exactly then, or when it comes before the end of retrace n - 1.
  if (RetraceStart(n) == time) return true;
  return n > 0 && time < RetraceEnd(n - 1);
}

void Vga::SetMode(VideoMode mode) {
  mode_ = mode;
  attributeData_ = false;
  paletteAddressSource_ = true;
  overscan_ = 0;
}

void Vga::LoadDac(const std::array<std::uint8_t, 768>& colours) { dac_ = colours; }

std::uint8_t Vga::ReadInputStatus() {
  // Any read of this port returns the 3C0h flip-flop to its index state.
  attributeData_ = false;
  Ticks now = clock_.Now();
  bool retrace = InRetrace(now);
  const auto status = [](bool inRetrace) {
    // Bit 0 (display disabled) is set through the whole retrace as well.
    return static_cast<std::uint8_t>(inRetrace ? (RetraceBit | 0x01) : 0x00);
  };
  if (now == lastStatusTime_ && status(retrace) == lastStatus_) {
    if (++identicalReads_ >= IdenticalReadsBeforeSkip) {
      const std::uint64_t n = FirstRetraceAtOrAfter(now);
      // In a retrace, the edge is that retrace's end: it is retrace n when n starts right now,
      // otherwise n - 1. Outside one, it is the start of retrace n.
      const Ticks edge = retrace ? RetraceEnd(RetraceStart(n) == now ? n : n - 1) : RetraceStart(n);
      clock_.WaitUntil(edge);
      now = clock_.Now();
      retrace = InRetrace(now);
      // The read after the jump counts as the first of the new state.
      identicalReads_ = 1;
    }
  } else {
    identicalReads_ = 1;
  }
  lastStatusTime_ = now;
  lastStatus_ = status(retrace);
  return lastStatus_;
}

std::uint8_t Vga::In8(std::uint16_t port) {
  switch (port) {
    case InputStatus1Port:
      return ReadInputStatus();
    case DacDataPort: {
      const std::uint8_t value = dac_[readIndex_ * 3 + readComponent_];
      if (++readComponent_ == 3) {
        readComponent_ = 0;
        ++readIndex_;
      }
      return value;
    }
    case DacWriteIndexPort:
      return writeIndex_;
    default:
      return 0xFF;
  }
}

void Vga::Out8(std::uint16_t port, std::uint8_t value) {
  switch (port) {
    case DacWriteIndexPort:
      writeIndex_ = value;
      writeComponent_ = 0;
      break;
    case DacReadIndexPort:
      readIndex_ = value;
      readComponent_ = 0;
      break;
    case DacDataPort:
      // The DAC keeps 6 bits a component; the top two bits of the byte are dropped.
      dac_[writeIndex_ * 3 + writeComponent_] = value & 0x3F;
      if (++writeComponent_ == 3) {
        writeComponent_ = 0;
        ++writeIndex_;  // wraps from 255 to 0, as the 8-bit index register does
      }
      break;
    case AttributePort:
      // Writes alternate between index and data, and only a data write to the overscan register is
      // kept.
      if (!attributeData_) {
        attributeIndex_ = value & 0x1F;
        paletteAddressSource_ = (value & PaletteAddressSource) != 0;
      } else if (attributeIndex_ == OverscanRegister) {
        overscan_ = value;
      }
      attributeData_ = !attributeData_;
      break;
    default:
      break;
  }
}

}  // namespace machine
