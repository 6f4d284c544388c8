#pragma once
// Real-mode memory: the 1 MiB that segment:offset pairs reach, plus the 64 KiB
// less 16 bytes above it that FFFF:xxxx can address (the A20 line is on).
#include <cstdint>
#include <vector>

namespace machine {

class Memory {
 public:
  static constexpr std::uint32_t Size = 0x10FFF0;

  Memory() : bytes_(Size, 0) {}
  std::uint8_t* At(std::uint16_t segment, std::uint16_t offset = 0) {
    return bytes_.data() + (static_cast<std::uint32_t>(segment) << 4) + offset;
  }
  const std::uint8_t* At(std::uint16_t segment, std::uint16_t offset = 0) const {
    return bytes_.data() + (static_cast<std::uint32_t>(segment) << 4) + offset;
  }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace machine
