/*
 * Routes each byte or word port access to the device that claimed that port in a table of 65,536
 * owners, with unclaimed ports reading 0xFF and ignoring writes. A device may take a word access
 * whole only when it owns both bytes. Otherwise the bus splits it into two byte accesses, low port
 * first.
 */
#include "machine/PortBus.h"

namespace machine {

// The low byte is read first into its own variable, so a device with side effects on reads sees
// the two ports in order.
std::uint16_t PortDevice::In16(std::uint16_t port) {
  const std::uint8_t low = In8(port);
  return static_cast<std::uint16_t>(low | In8(static_cast<std::uint16_t>(port + 1)) << 8);
}

void PortDevice::Out16(std::uint16_t port, std::uint16_t value) {
  Out8(port, static_cast<std::uint8_t>(value));
  Out8(static_cast<std::uint16_t>(port + 1), static_cast<std::uint8_t>(value >> 8));
}

PortBus::PortBus() { owners_.fill(nullptr); }

void PortBus::Attach(std::uint16_t first, std::uint16_t last, PortDevice& device) {
  // The counter is unsigned so that a range ending at 0xFFFF stops. A later Attach overwrites the
  // earlier owner of any port it covers.
  for (unsigned port = first; port <= last; ++port) owners_[port] = &device;
}

void PortBus::Detach(std::uint16_t first, std::uint16_t last) {
  for (unsigned port = first; port <= last; ++port) owners_[port] = nullptr;
}

std::uint8_t PortBus::In8(std::uint16_t port) {
  PortDevice* device = owners_[port];
  return device ? device->In8(port) : 0xFF;
}

void PortBus::Out8(std::uint16_t port, std::uint8_t value) {
  if (PortDevice* device = owners_[port]) device->Out8(port, value);
}

std::uint16_t PortBus::In16(std::uint16_t port) {
  const auto next = static_cast<std::uint16_t>(port + 1);
  PortDevice* device = owners_[port];
  // Word access goes whole to a device only if the same device owns both bytes. At port 0xFFFF the
  // high byte comes from port 0, because `next` wraps.
  if (device && owners_[next] == device) return device->In16(port);
  const std::uint8_t low = In8(port);
  return static_cast<std::uint16_t>(low | In8(next) << 8);
}

void PortBus::Out16(std::uint16_t port, std::uint16_t value) {
  const auto next = static_cast<std::uint16_t>(port + 1);
  PortDevice* device = owners_[port];
  if (device && owners_[next] == device) {
    device->Out16(port, value);
    return;
  }
  Out8(port, static_cast<std::uint8_t>(value));
  Out8(next, static_cast<std::uint8_t>(value >> 8));
}

}  // namespace machine
