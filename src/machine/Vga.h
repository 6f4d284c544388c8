#pragma once
// The VGA as a DOS program drives it: the DAC (3C7h to 3C9h), input status 1
// (3DAh) with its vertical retrace bit, the attribute controller (3C0h), and
// which picture the CRT shows: the 320 x 200 graphics screen at A000h or the
// 80 x 25 text screen at B800h.
#include <array>
#include <cstdint>

#include "machine/PortBus.h"
#include "machine/Timeline.h"

namespace machine {

enum class VideoMode : std::uint8_t { Text80x25 = 0x03, Graphics320x200 = 0x13 };

class Vga final : public PortDevice {
 public:
  static constexpr std::uint16_t AttributePort = 0x3C0;
  static constexpr std::uint16_t DacReadIndexPort = 0x3C7;
  static constexpr std::uint16_t DacWriteIndexPort = 0x3C8;
  static constexpr std::uint16_t DacDataPort = 0x3C9;
  static constexpr std::uint16_t InputStatus1Port = 0x3DA;
  static constexpr std::uint8_t RetraceBit = 0x08;
  static constexpr std::uint8_t OverscanRegister = 0x11;
  static constexpr std::uint8_t PaletteAddressSource = 0x20;

  // The program's work takes no emulated time, so a status read again and
  // again at one instant can only be a poll. After this many identical reads
  // the clock moves to the bit's next edge, where a real poll would have seen
  // it change. It stays above the three reads the program makes in a row
  // without polling (the end of a retrace wait and two border resets).
  static constexpr int IdenticalReadsBeforeSkip = 8;

  explicit Vga(Timeline& clock) : clock_(clock) {}

  std::uint8_t In8(std::uint16_t port) override;
  void Out8(std::uint16_t port, std::uint8_t value) override;

  // The retrace bit at a time of the clock.
  static bool InRetrace(Ticks time);

  VideoMode Mode() const { return mode_; }
  void SetMode(VideoMode mode);
  // 256 entries of red, green, blue, 6-bit values.
  const std::array<std::uint8_t, 768>& Dac() const { return dac_; }
  void LoadDac(const std::array<std::uint8_t, 768>& colours);
  std::uint8_t Overscan() const { return overscan_; }
  bool PictureEnabled() const { return paletteAddressSource_; }

 private:
  std::uint8_t ReadInputStatus();

  Timeline& clock_;
  VideoMode mode_ = VideoMode::Text80x25;
  std::array<std::uint8_t, 768> dac_{};
  std::uint8_t writeIndex_ = 0;
  std::uint8_t readIndex_ = 0;
  std::uint8_t writeComponent_ = 0;  // 0 red, 1 green, 2 blue of the entry being written
  std::uint8_t readComponent_ = 0;
  bool attributeData_ = false;       // the 3C0h flip-flop: false = next write is an index
  std::uint8_t attributeIndex_ = 0;
  bool paletteAddressSource_ = true;
  std::uint8_t overscan_ = 0;
  Ticks lastStatusTime_ = ~Ticks{0};
  std::uint8_t lastStatus_ = 0;
  int identicalReads_ = 0;
};

}  // namespace machine
