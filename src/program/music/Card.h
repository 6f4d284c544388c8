#pragma once
// The Gravis UltraSound as the player drives it: the GF1's registers through
// the ports at GusBasePort, the card's reset, the period and volume tables,
// and the few voice operations the loader and the player are built from.
#include <cstdint>

#include "pc/Gf1Registers.h"

namespace music {

// DefaultBasePort (220h) unless the command line chose another.
extern std::uint16_t GusBasePort;

// The voices the card runs: 20 of its 32, 30,870 frames a second.
inline constexpr int PlayedVoices = 20;

// Frequency-control values by period, 0 to 908; entries below 108 are 0.
inline constexpr int HighestPeriod = 908;
extern std::uint16_t FrequencyTable[HighestPeriod + 1];
// GF1 volumes (4-bit exponent, 8-bit mantissa) for channel volumes 0 to 63;
// index 0 is the level the player treats as silence.
extern const std::uint16_t VolumeTable[64];
// Pan positions of voices 0 to 7, rows for 4, 6 and 8 channels: 6 left of centre, 9 right.
extern const std::uint8_t PanTable[3][8];
constexpr int PanRow(int channelCount) { return channelCount / 2 - 2; }

// The VolumeTable value for a channel volume 0 to 63 scaled by VolumeScale / 64, rounded.
std::uint16_t ScaledVolume(std::uint16_t volume);

// Voice control values the player writes: stopped; playing forward once, or looping.
inline constexpr std::uint8_t VoiceStop = pc::gf1::Stopped | pc::gf1::StopRequest;
inline constexpr std::uint8_t VoiceOnce = 0x00;
inline constexpr std::uint8_t VoiceLooping = pc::gf1::Loop;

// The address register pairs of a voice: the high register's number.
enum class VoiceAddress : std::uint8_t {
  LoopBegin = pc::gf1::LoopStartHigh,  // where the loop starts (LoopStart is the instruments' table)
  End = pc::gf1::EndHigh,
  Position = pc::gf1::PositionHigh
};

void InitCard();
void CardDelay();
void SelectVoice(std::uint8_t voice);
void WriteVoiceAddress(VoiceAddress pair, std::uint32_t address);
std::uint16_t ReadVoicePosition();
void StopVoice(std::uint8_t voice);
void RampVoiceVolume(std::uint16_t from, std::uint16_t to);
void SetVoiceVolume(std::uint16_t from, std::uint16_t to);
void SetVoicePan(std::uint8_t voice, std::uint8_t pan);
void PokeDram(std::uint32_t address, std::uint8_t value);
void EnableOutput();
void DisableOutput();

// A register of the selected voice, or a global one.
void WriteRegister8(std::uint8_t number, std::uint8_t value);
void WriteRegister16(std::uint8_t number, std::uint16_t value);
std::uint8_t ReadRegister8(std::uint8_t number);
std::uint16_t ReadRegister16(std::uint8_t number);

}  // namespace music
