#pragma once
// The master 8259A interrupt controller and channel 0 of the 8253/8254 timer,
// which drives IRQ 0: their ports and the commands a DOS program gives them.
#include <cstdint>

namespace pc::pic {

inline constexpr std::uint16_t CommandPort = 0x20;
inline constexpr std::uint16_t MaskPort = 0x21;
inline constexpr std::uint8_t NonSpecificEoi = 0x20;
inline constexpr std::uint8_t SpecificEoi = 0x60;  // + the line
inline constexpr std::uint8_t VectorBase = 0x08;   // IRQ 0 is interrupt 8
inline constexpr std::uint8_t TimerVector = VectorBase + 0;

}  // namespace pc::pic

namespace pc::pit {

inline constexpr std::uint16_t Channel0Port = 0x40;
inline constexpr std::uint16_t ControlPort = 0x43;
// Control word: channel (bits 7-6), access (5-4: 0 latch, 1 low, 2 high, 3 low then high), mode (3-1), BCD (0).
inline constexpr std::uint8_t Channel0SquareWave = 0x36;  // channel 0, low then high, mode 3, binary
// The input clock: 14.31818 MHz / 12.
inline constexpr std::uint32_t InputHz = 1193182;
// Input ticks between interrupts as the BIOS leaves channel 0 (divisor 0): 18.2 a second.
inline constexpr std::uint32_t BiosPeriod = 65536;

}  // namespace pc::pit
