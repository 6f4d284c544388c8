#pragma once
// The master 8259A interrupt controller at ports 20h and 21h, as far as a DOS
// program uses it: request, in-service and mask registers, and the end of
// interrupt.
#include <cstdint>

#include "machine/PortBus.h"
#include "pc/Pc.h"

namespace machine {

using pc::InterruptHandler;

class InterruptController final : public PortDevice {
 public:
  // An edge on an IRQ line. A second edge before the first is acknowledged is lost.
  void Request(int irq) { requested_ |= static_cast<std::uint8_t>(1u << irq); }
  // The line the controller would present to the CPU now, or -1.
  int Deliverable() const;
  // The CPU's acknowledge cycle: the request becomes in service.
  void Acknowledge(int irq);

  std::uint8_t In8(std::uint16_t port) override;
  void Out8(std::uint16_t port, std::uint8_t value) override;

 private:
  std::uint8_t requested_ = 0;
  std::uint8_t inService_ = 0;
  std::uint8_t mask_ = 0;
};

}  // namespace machine
