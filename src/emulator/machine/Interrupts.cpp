#include "machine/Interrupts.h"

#include "pc/TimerRegisters.h"

namespace machine {

int InterruptController::Deliverable() const {
  if (!(requested_ & ~mask_)) return -1;
  for (int irq = 0; irq < 8; ++irq) {
    const auto bit = static_cast<std::uint8_t>(1u << irq);
    if (inService_ & bit) return -1;  // fully nested: a line in service blocks itself and all below it
    if ((requested_ & bit) && !(mask_ & bit)) return irq;
  }
  return -1;
}

void InterruptController::Acknowledge(int irq) {
  const auto bit = static_cast<std::uint8_t>(1u << irq);
  requested_ &= static_cast<std::uint8_t>(~bit);
  inService_ |= bit;
}

std::uint8_t InterruptController::In8(std::uint16_t port) { return port == pc::pic::MaskPort ? mask_ : requested_; }

void InterruptController::Out8(std::uint16_t port, std::uint8_t value) {
  if (port == pc::pic::MaskPort) {
    mask_ = value;
    return;
  }
  if (value == pc::pic::NonSpecificEoi) {  // non-specific EOI: the highest-priority line in service ends
    for (int irq = 0; irq < 8; ++irq) {
      const auto bit = static_cast<std::uint8_t>(1u << irq);
      if (inService_ & bit) {
        inService_ &= static_cast<std::uint8_t>(~bit);
        break;
      }
    }
  } else if ((value & 0xF8) == pc::pic::SpecificEoi) {  // specific EOI for line value & 7
    inService_ &= static_cast<std::uint8_t>(~(1u << (value & 7)));
  }
  // Initialisation and other operation command words leave the BIOS set-up as it is.
}

}  // namespace machine
