#pragma once
// Channel 0 of the 8253/8254 programmable interval timer (ports 40h to 43h),
// whose output drives IRQ 0. Only the period matters to the interrupt: every
// mode a DOS program uses for it (2 or 3) raises IRQ 0 once per period.
#include <cstdint>

#include "machine/Clock.h"
#include "machine/PortBus.h"
#include "pc/TimerRegisters.h"

namespace machine {

class Pit final : public PortDevice {
 public:
  // The BIOS leaves channel 0 at divisor 0 (65,536): 18.2 interrupts a second.
  explicit Pit(const Clock& clock) : clock_(clock), next_(clock.Now() + pc::pit::BiosPeriod) {}

  Ticks NextInterrupt() const { return next_; }
  // Ticks between interrupts: the BIOS's 65,536 until a program sets its own rate.
  Ticks Period() const { return period_; }
  void InterruptRaised() { next_ += period_; }

  std::uint8_t In8(std::uint16_t port) override;
  void Out8(std::uint16_t port, std::uint8_t value) override;

 private:
  std::uint16_t CountNow() const;

  const Clock& clock_;
  Ticks period_ = pc::pit::BiosPeriod;
  Ticks next_;
  std::uint8_t access_ = 3;  // 1 low byte, 2 high byte, 3 low then high
  bool highNext_ = false;    // the next byte of a low/high pair is the high one
  std::uint8_t lowByte_ = 0;
  std::uint16_t latched_ = 0;
  bool latchHeld_ = false;
  bool readHighNext_ = false;
};

}  // namespace machine
