#include "display/VgaAccess.h"

#include "pc/Pc.h"
#include "pc/VgaRegisters.h"

namespace display {
namespace {

using namespace pc::vga;

// Attribute register 11h (overscan) with bit 5, the palette address source,
// kept set: clearing it would blank the picture.
constexpr std::uint8_t OverscanWithPictureOn = OverscanRegister | PaletteAddressSource;

}  // namespace

Palette CurrentPalette{};

void SetGraphicsMode() { pc::BiosSetVideoMode(GraphicsMode); }

void SetTextMode() { pc::BiosSetVideoMode(TextMode); }

void BlackPalette() {
  pc::Out8(DacWriteIndex, 0);
  for (std::size_t entry = 0; entry < 256; ++entry) {
    for (std::size_t component = 0; component < 3; ++component) {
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
