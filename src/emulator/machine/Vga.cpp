#include "machine/Vga.h"

#include "pc/VgaRegisters.h"

namespace machine {
namespace {

std::uint8_t StatusAt(Ticks time) {
  return Vga::InRetrace(time) ? static_cast<std::uint8_t>(pc::vga::VerticalRetrace | pc::vga::DisplayDisabled) : 0;
}

}  // namespace

bool Vga::InRetrace(Ticks time) {
  const std::uint64_t n = FirstRetraceAtOrAfter(time);
  if (RetraceStart(n) == time) return true;
  return n > 0 && time < RetraceEnd(n - 1);
}

Ticks Vga::NextRetraceEdge(Ticks time) {
  const std::uint64_t n = FirstRetraceAtOrAfter(time + 1);
  // Inside retrace n - 1 its end comes first; otherwise the start of retrace n.
  return n > 0 && time < RetraceEnd(n - 1) ? RetraceEnd(n - 1) : RetraceStart(n);
}

void Vga::SetMode(VideoMode mode) {
  mode_ = mode;
  attributeData_ = false;
  paletteAddressSource_ = true;
  overscan_ = 0;
}

void Vga::LoadDac(const Dac& colours) { dac_ = colours; }

// Every bus access takes one tick. A program that has read the same status
// twice, back to back, and reads again is looping until it changes: the clock
// moves on to the bit's next edge, the first tick at which the loop's reads,
// one a tick, would see the change (an interrupt that falls due on the way
// runs at its own tick, as it would).
std::uint8_t Vga::ReadInputStatus() {
  attributeData_ = false;
  Ticks now = clock_.Now();
  std::uint8_t status = StatusAt(now);
  sameReads_ = now == lastStatusTime_ + 1 && status == lastStatus_ ? sameReads_ + 1 : 1;
  if (sameReads_ > 2) {
    clock_.WaitUntil(NextRetraceEdge(now));
    now = clock_.Now();
    status = StatusAt(now);
    sameReads_ = 1;
  }
  lastStatusTime_ = now;
  lastStatus_ = status;
  return status;
}

std::uint8_t Vga::In8(std::uint16_t port) {
  switch (port) {
    case pc::vga::InputStatus1: return ReadInputStatus();
    case pc::vga::DacData: {
      const std::uint8_t value = dac_[readIndex_ * 3u + readComponent_];
      if (++readComponent_ == 3) {
        readComponent_ = 0;
        ++readIndex_;
      }
      return value;
    }
    case pc::vga::DacWriteIndex: return writeIndex_;
    default: return 0xFF;
  }
}

void Vga::Out8(std::uint16_t port, std::uint8_t value) {
  switch (port) {
    case pc::vga::DacWriteIndex:
      writeIndex_ = value;
      writeComponent_ = 0;
      break;
    case pc::vga::DacReadIndex:
      readIndex_ = value;
      readComponent_ = 0;
      break;
    case pc::vga::DacData:
      // The DAC keeps 6 bits a component; the top two bits of the byte are dropped.
      dac_[writeIndex_ * 3u + writeComponent_] = value & 0x3F;
      if (++writeComponent_ == 3) {
        writeComponent_ = 0;
        ++writeIndex_;  // wraps from 255 to 0, as the 8-bit index register does
      }
      break;
    case pc::vga::AttributeController:
      if (!attributeData_) {
        attributeIndex_ = value & 0x1F;
        paletteAddressSource_ = (value & pc::vga::PaletteAddressSource) != 0;
      } else if (attributeIndex_ == pc::vga::OverscanRegister) {
        overscan_ = value;
      }
      attributeData_ = !attributeData_;
      break;
    default: break;
  }
}

}  // namespace machine
