#include "machine/Pit.h"

namespace machine {

std::uint16_t Pit::CountNow() const {
  // Counting down from the period to the next interrupt.
  return static_cast<std::uint16_t>(next_ - clock_.Now());
}

std::uint8_t Pit::In8(std::uint16_t port) {
  if (port != pc::pit::Channel0Port) return 0xFF;
  const std::uint16_t count = latchHeld_ ? latched_ : CountNow();
  std::uint8_t value;
  if (access_ == 2 || (access_ == 3 && readHighNext_)) {
    value = static_cast<std::uint8_t>(count >> 8);
    latchHeld_ = false;
  } else {
    value = static_cast<std::uint8_t>(count);
    if (access_ == 1) latchHeld_ = false;
  }
  if (access_ == 3) readHighNext_ = !readHighNext_;
  return value;
}

void Pit::Out8(std::uint16_t port, std::uint8_t value) {
  if (port == pc::pit::ControlPort) {
    if ((value >> 6) != 0) return;  // channels 1 and 2 (refresh, speaker) are not modelled
    const std::uint8_t access = (value >> 4) & 3;
    if (access == 0) {  // counter latch command
      latched_ = CountNow();
      latchHeld_ = true;
      return;
    }
    access_ = access;
    highNext_ = false;
    readHighNext_ = false;
    return;
  }
  if (port != pc::pit::Channel0Port) return;
  std::uint32_t divisor;
  if (access_ == 3 && !highNext_) {
    lowByte_ = value;
    highNext_ = true;
    return;
  }
  if (access_ == 3) {
    divisor = static_cast<std::uint32_t>(lowByte_ | value << 8);
    highNext_ = false;
  } else if (access_ == 1) {
    divisor = value;
  } else {
    divisor = static_cast<std::uint32_t>(value) << 8;
  }
  // Divisor 0 counts 65,536; the new period runs from this write.
  period_ = divisor == 0 ? 65536 : divisor;
  next_ = clock_.Now() + period_;
}

}  // namespace machine
