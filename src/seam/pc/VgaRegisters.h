#pragma once
// The VGA's ports and the memory it shows, as the program and the emulated
// card both name them.
#include <cstdint>

namespace pc::vga {

inline constexpr std::uint16_t AttributeController = 0x3C0;
inline constexpr std::uint16_t DacReadIndex = 0x3C7;
inline constexpr std::uint16_t DacWriteIndex = 0x3C8;
inline constexpr std::uint16_t DacData = 0x3C9;
inline constexpr std::uint16_t InputStatus1 = 0x3DA;
// The ports from the attribute controller to the graphics controller.
inline constexpr std::uint16_t FirstPort = 0x3C0;
inline constexpr std::uint16_t LastPort = 0x3CF;

// Input status 1: bit 3 is the vertical retrace; bit 0 (display disabled) is set through it as well.
inline constexpr std::uint8_t VerticalRetrace = 0x08;
inline constexpr std::uint8_t DisplayDisabled = 0x01;

// The attribute controller's index byte: register number and the palette address source bit.
inline constexpr std::uint8_t OverscanRegister = 0x11;
inline constexpr std::uint8_t PaletteAddressSource = 0x20;

// Video modes of BIOS service 00h, and where their screens live.
inline constexpr std::uint8_t TextMode = 0x03;      // 80 x 25 colour text
inline constexpr std::uint8_t GraphicsMode = 0x13;  // 320 x 200, 256 colours
inline constexpr std::uint8_t KeepMemory = 0x80;    // mode bit 7: do not clear the screen
inline constexpr std::uint16_t GraphicsSegment = 0xA000;
inline constexpr std::uint16_t TextSegment = 0xB800;
inline constexpr int GraphicsWidth = 320;
inline constexpr int GraphicsHeight = 200;
inline constexpr int TextColumns = 80;
inline constexpr int TextRows = 25;

}  // namespace pc::vga
