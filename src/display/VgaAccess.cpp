#include "display/VgaAccess.h"

#include "machine/Pc.h"

namespace display {
namespace {

constexpr std::uint16_t AttributeController = 0x3C0;
constexpr std::uint16_t DacWriteIndex = 0x3C8;
constexpr std::uint16_t DacData = 0x3C9;
constexpr std::uint16_t InputStatus1 = 0x3DA;
constexpr std::uint8_t VerticalRetrace = 0x08;
// Attribute register 11h (overscan) with bit 5, the palette address source,
// kept set: clearing it would blank the picture.
constexpr std::uint8_t OverscanWithPictureOn = 0x31;

}  // namespace

Palette CurrentPalette{};

void SetGraphicsMode() { pc::BiosSetVideoMode(0x13); }

void SetTextMode() { pc::BiosSetVideoMode(0x03); }

void BlackPalette() {
  pc::Out8(DacWriteIndex, 0);
  for (int entry = 0; entry < 256; ++entry) {
    for (int component = 0; component < 3; ++component) {
      CurrentPalette[entry * 3 + component] = 0;
      pc::Out8(DacData, 0);
    }
  }
}

void WriteDacPalette(const Palette& palette) {
  pc::Out8(DacWriteIndex, 0);
  for (const std::uint8_t value : palette) pc::Out8(DacData, value);
}

void UploadPalette() { WriteDacPalette(CurrentPalette); }

void WaitRetrace() {
  while (pc::In8(InputStatus1) & VerticalRetrace) {
  }
  while (!(pc::In8(InputStatus1) & VerticalRetrace)) {
  }
}

void WaitFrames(std::uint16_t count) {
  for (std::uint16_t i = 0; i < count; ++i) WaitRetrace();
}

void ResetBorder() {
  pc::In8(InputStatus1);  // the read puts the attribute flip-flop in its address state
  pc::Out8(AttributeController, OverscanWithPictureOn);
  pc::Out8(AttributeController, 0x00);
}

}  // namespace display
