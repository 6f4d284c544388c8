#pragma once
// The VGA as a DOS program drives it: the DAC (3C7h to 3C9h), input status 1
// (3DAh) with its vertical retrace bit, the attribute controller (3C0h), and
// which picture the CRT shows: the 320 x 200 graphics screen at A000h or the
// 80 x 25 text screen at B800h.
#include <array>
#include <cstdint>

#include "machine/Clock.h"
#include "machine/PortBus.h"

namespace machine {

enum class VideoMode : std::uint8_t { Text80x25 = 0x03, Graphics320x200 = 0x13 };

// 256 entries of red, green, blue, 6-bit values.
using Dac = std::array<std::uint8_t, 768>;

class Vga final : public PortDevice {
 public:
  explicit Vga(Clock& clock) : clock_(clock) {}

  std::uint8_t In8(std::uint16_t port) override;
  void Out8(std::uint16_t port, std::uint8_t value) override;

  // The retrace bit at a time of the clock.
  static bool InRetrace(Ticks time);
  // The next tick after `time` at which the retrace bit changes.
  static Ticks NextRetraceEdge(Ticks time);

  VideoMode Mode() const { return mode_; }
  void SetMode(VideoMode mode);
  const Dac& Colours() const { return dac_; }
  void LoadDac(const Dac& colours);
  std::uint8_t Overscan() const { return overscan_; }
  bool PictureEnabled() const { return paletteAddressSource_; }

 private:
  std::uint8_t ReadInputStatus();

  Clock& clock_;
  VideoMode mode_ = VideoMode::Text80x25;
  Dac dac_{};
  std::uint8_t writeIndex_ = 0;
  std::uint8_t readIndex_ = 0;
  std::uint8_t writeComponent_ = 0;  // 0 red, 1 green, 2 blue of the entry being written
  std::uint8_t readComponent_ = 0;
  bool attributeData_ = false;  // the 3C0h flip-flop: false = next write is an index
  std::uint8_t attributeIndex_ = 0;
  bool paletteAddressSource_ = true;
  std::uint8_t overscan_ = 0;
  Ticks lastStatusTime_ = ~Ticks{0};
  std::uint8_t lastStatus_ = 0;
  int sameReads_ = 0;  // back-to-back status reads that gave lastStatus_
};

}  // namespace machine
