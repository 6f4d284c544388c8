#pragma once
// The Gravis UltraSound's GF1 as its ports and registers are numbered: one
// map for the card's driver code and the emulated card alike.
#include <cstdint>

namespace pc::gf1 {

// Where the card's jumpers put it when it leaves the factory.
inline constexpr std::uint16_t DefaultBasePort = 0x220;

// Ports, relative to the card's base port (210h to 260h by its jumpers).
inline constexpr std::uint16_t MixControl = 0x000;  // write: line in/out; read: nothing, a short wait
inline constexpr std::uint16_t IrqStatus = 0x006;
inline constexpr std::uint16_t VoiceSelect = 0x102;
inline constexpr std::uint16_t RegisterSelect = 0x103;
inline constexpr std::uint16_t Data16 = 0x104;  // a word register, low byte here, high byte at 105h
inline constexpr std::uint16_t Data8 = 0x105;   // a byte register
inline constexpr std::uint16_t DramData = 0x107;
// The card answers at base + 0 to Fh and base + 100h to 10Fh.
inline constexpr std::uint16_t LowPortsEnd = 0x00F;
inline constexpr std::uint16_t HighPorts = 0x100;
inline constexpr std::uint16_t HighPortsEnd = 0x10F;

// Mix control bits.
inline constexpr std::uint8_t LineInOff = 0x01;
inline constexpr std::uint8_t LineOutOff = 0x02;

// Voice registers (written with these numbers, read with ReadOffset added).
inline constexpr std::uint8_t VoiceControl = 0x00;
inline constexpr std::uint8_t FrequencyControl = 0x01;
inline constexpr std::uint8_t LoopStartHigh = 0x02;
inline constexpr std::uint8_t LoopStartLow = 0x03;
inline constexpr std::uint8_t EndHigh = 0x04;
inline constexpr std::uint8_t EndLow = 0x05;
inline constexpr std::uint8_t RampRate = 0x06;
inline constexpr std::uint8_t RampStart = 0x07;
inline constexpr std::uint8_t RampEnd = 0x08;
inline constexpr std::uint8_t CurrentVolume = 0x09;
inline constexpr std::uint8_t PositionHigh = 0x0A;
inline constexpr std::uint8_t PositionLow = 0x0B;
inline constexpr std::uint8_t PanPosition = 0x0C;
inline constexpr std::uint8_t RampControl = 0x0D;
inline constexpr std::uint8_t ActiveVoices = 0x0E;
inline constexpr std::uint8_t ReadOffset = 0x80;
inline constexpr std::uint8_t IrqSource = 0x8F;  // read only

// Global registers.
inline constexpr std::uint8_t DmaControl = 0x41;
inline constexpr std::uint8_t DramAddressLow = 0x43;
inline constexpr std::uint8_t DramAddressHigh = 0x44;
inline constexpr std::uint8_t TimerControl = 0x45;
inline constexpr std::uint8_t SamplingControl = 0x49;
inline constexpr std::uint8_t Reset = 0x4C;

// Voice control and ramp control bits.
inline constexpr std::uint8_t Stopped = 0x01;
inline constexpr std::uint8_t StopRequest = 0x02;
inline constexpr std::uint8_t Loop = 0x08;
inline constexpr std::uint8_t Bidirectional = 0x10;
inline constexpr std::uint8_t Backwards = 0x40;  // voice control: play backwards; ramp control: ramp down

// Reset register bits.
inline constexpr std::uint8_t ResetRun = 0x01;
inline constexpr std::uint8_t ResetDac = 0x02;
inline constexpr std::uint8_t ResetIrq = 0x04;

// Active voices: 0xC0 + voices - 1; fewer than 14 run as 14.
inline constexpr std::uint8_t ActiveVoicesBase = 0xC0;
inline constexpr int MinimumActiveVoices = 14;
inline constexpr int VoiceCount = 32;

}  // namespace pc::gf1
