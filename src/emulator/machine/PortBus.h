#pragma once
// The ISA I/O space: 65,536 byte ports. A device claims a range; a port that no
// device claims reads 0xFF (the floating data bus) and ignores writes.
#include <array>
#include <cstdint>

namespace machine {

class PortDevice {
 public:
  virtual ~PortDevice() = default;
  virtual std::uint8_t In8(std::uint16_t port) = 0;
  virtual void Out8(std::uint16_t port, std::uint8_t value) = 0;
  // A 16-bit access to an 8-bit device is split into two byte accesses, low
  // port first, as the bus controller of an AT does. Devices with 16-bit
  // registers override these.
  virtual std::uint16_t In16(std::uint16_t port);
  virtual void Out16(std::uint16_t port, std::uint16_t value);
};

class PortBus {
 public:
  PortBus();
  void Attach(std::uint16_t first, std::uint16_t last, PortDevice& device);
  void Detach(std::uint16_t first, std::uint16_t last);

  std::uint8_t In8(std::uint16_t port);
  void Out8(std::uint16_t port, std::uint8_t value);
  std::uint16_t In16(std::uint16_t port);
  void Out16(std::uint16_t port, std::uint16_t value);

 private:
  std::array<PortDevice*, 65536> owners_;
};

}  // namespace machine
