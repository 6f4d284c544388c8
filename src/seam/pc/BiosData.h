#pragma once
// The BIOS data area at segment 40h, as the BIOS and the programs that read
// it both name its fields.
#include <cstdint>

namespace pc::bios {

inline constexpr std::uint16_t DataSegment = 0x40;
inline constexpr std::uint16_t ShiftFlags = 0x17;  // held Shift and Ctrl keys, see below
inline constexpr std::uint16_t VideoMode = 0x49;
inline constexpr std::uint16_t ScreenColumns = 0x4A;
inline constexpr std::uint16_t CursorPositions = 0x50;  // column, row for pages 0 to 7
inline constexpr std::uint16_t ActivePage = 0x62;
inline constexpr std::uint16_t TimerTicks = 0x6C;  // 32-bit count of timer interrupts since midnight
inline constexpr std::uint16_t MidnightFlag = 0x70;

// Bits of the shift-flags byte.
inline constexpr std::uint8_t RightShiftHeld = 0x01;
inline constexpr std::uint8_t LeftShiftHeld = 0x02;
inline constexpr std::uint8_t CtrlHeld = 0x04;

// 1,573,040 timer interrupts make a day of 24 hours at 18.2 a second.
inline constexpr std::uint32_t TicksPerDay = 0x1800B0;

}  // namespace pc::bios
