/*
 * Drives the GF1 through a register-select port and data ports based at GusBasePort. Each register
 * access first writes the register number and then the data, and voice registers act on whichever
 * voice SelectVoice chose last. InitCard fills FrequencyTable, resets the card, stops every voice
 * and silences the played ones, so it must run before the loader or the player use the voice
 * calls.
 */
#include "music/Card.h"

#include "music/Module.h"
#include "pc/Gf1Registers.h"
#include "pc/Pc.h"

namespace music {
namespace {

using namespace pc::gf1;

// RampDown is the Backwards bit; RampOff both stops the ramp and requests a stop.
constexpr std::uint8_t RampOff = Stopped | StopRequest, RampUp = 0x00, RampDown = Backwards;
constexpr std::uint8_t FastestRamp = 0x3F;                                  // 63 steps every frame
constexpr std::uint8_t TwentyVoices = ActiveVoicesBase + PlayedVoices - 1;  // 30,870 frames a second

// GusBasePort is read on every access, so it must hold the chosen port before InitCard.
std::uint16_t Port(std::uint16_t offset) { return static_cast<std::uint16_t>(GusBasePort + offset); }

}  // namespace

std::uint16_t GusBasePort = DefaultBasePort;
std::uint16_t FrequencyTable[HighestPeriod + 1];

const std::uint16_t VolumeTable[64] = {0x4E20, 0x98D0, 0xA1A0, 0xA6A0, 0xABA0, 0xB010, 0xB280, 0xB4A0,  //
                                       0xB700, 0xB930, 0xBB50, 0xBD90, 0xBFB0, 0xC0D0, 0xC1E0, 0xC300,  //
                                       0xC3F0, 0xC500, 0xC610, 0xC6F0, 0xC7E0, 0xC8E0, 0xC9E0, 0xCAF0,  //
                                       0xCBC0, 0xCCE0, 0xCDC0, 0xCEB0, 0xCFA0, 0xD040, 0xD0C0, 0xD150,  //
                                       0xD1A0, 0xD230, 0xD2C0, 0xD320, 0xD380, 0xD410, 0xD480, 0xD4E0,  //
                                       0xD550, 0xD5C0, 0xD630, 0xD6A0, 0xD720, 0xD790, 0xD810, 0xD890,  //
                                       0xD900, 0xD990, 0xD9D0, 0xDA50, 0xDAD0, 0xDB20, 0xDBB0, 0xDBF0,  //
                                       0xDC80, 0xDCD0, 0xDD60, 0xDDB0, 0xDE40, 0xDE90, 0xDF30, 0xDF80};

const std::uint8_t PanTable[3][8] = {{6, 9, 9, 6, 0, 0, 0, 0}, {6, 6, 9, 9, 9, 6, 0, 0}, {6, 6, 9, 9, 9, 9, 6, 6}};

// Rounds volume × VolumeScale / 64; the index stays within 0 to 63 only while the volume is at
// most 63 and VolumeScale at most 64, e.g. (63 × 64 + 32) >> 6 = 63.
std::uint16_t ScaledVolume(std::uint16_t volume) { return VolumeTable[(volume * VolumeScale + 32) >> 6]; }

void WriteRegister8(std::uint8_t number, std::uint8_t value) {
  // The select write must come first; the data port then reads or writes the register just
  // selected.
  pc::Out8(Port(RegisterSelect), number);
  pc::Out8(Port(Data8), value);
}

void WriteRegister16(std::uint8_t number, std::uint16_t value) {
  pc::Out8(Port(RegisterSelect), number);
  pc::Out16(Port(Data16), value);
}

std::uint8_t ReadRegister8(std::uint8_t number) {
  pc::Out8(Port(RegisterSelect), number);
  return pc::In8(Port(Data8));
}

std::uint16_t ReadRegister16(std::uint8_t number) {
  pc::Out8(Port(RegisterSelect), number);
  return pc::In16(Port(Data16));
}

void CardDelay() {
  // Six reads of the mix-control port serve only as a wait; the values are dropped.
  for (int i = 0; i < 6; ++i) pc::In8(Port(MixControl));
}

void SelectVoice(std::uint8_t voice) { pc::Out8(Port(VoiceSelect), voice); }

void WriteVoiceAddress(VoiceAddress pair, std::uint32_t address) {
  const auto high = static_cast<std::uint8_t>(pair);
  // Address bits 19-7 in the high register; bits 6-0 above a zero 9-bit fraction in the low one.
  WriteRegister16(high, static_cast<std::uint16_t>((address >> 7) & 0x1FFF));
  // For address 12345h the high register gets 246h and the low one 8A00h.
  WriteRegister16(static_cast<std::uint8_t>(high + 1), static_cast<std::uint16_t>((address & 0x7F) << 9));
}

std::uint16_t ReadVoicePosition() {
  const std::uint16_t high = ReadRegister16(ReadOffset + PositionHigh);
  const std::uint16_t low = ReadRegister16(ReadOffset + PositionLow);
  // Reassembles the position from the same split, keeping only the low 16 bits of the address.
  return static_cast<std::uint16_t>((high << 7) | (low >> 9));
}

void StopVoice(std::uint8_t voice) {
  SelectVoice(voice);
  WriteRegister8(VoiceControl, VoiceStop);
  WriteRegister8(RampControl, RampOff);
}

void RampVoiceVolume(std::uint16_t from, std::uint16_t to) {
  // The running ramp is stopped before its bounds change. The start bound is always the lower
  // value and the end the higher, and the direction bit alone tells which way to go.
  WriteRegister8(RampControl, RampOff);
  const bool up = from < to;
  // The bound registers take the high byte of a whole-value word transfer.
  WriteRegister16(RampStart, up ? from : to);
  WriteRegister16(RampEnd, up ? to : from);
  // The ramp starts from the voice's present volume.
  WriteRegister8(RampControl, up ? RampUp : RampDown);
}

void SetVoiceVolume(std::uint16_t from, std::uint16_t to) {
  // A ramp ends on the high byte of its bound: equal high bytes cannot be
  // told apart by the ramp registers, so the volume is written at once.
  if ((from >> 8) == (to >> 8)) {
    WriteRegister8(RampControl, RampOff);
    WriteRegister16(CurrentVolume, to);
    return;
  }
  RampVoiceVolume(from, to);
}

void SetVoicePan(std::uint8_t voice, std::uint8_t pan) {
  SelectVoice(voice);
  WriteRegister8(PanPosition, pan);
}

void PokeDram(std::uint32_t address, std::uint8_t value) {
  // A 24-bit DRAM address: the low 16 bits, then the high byte; one byte is then written to it.
  WriteRegister16(DramAddressLow, static_cast<std::uint16_t>(address));
  WriteRegister8(DramAddressHigh, static_cast<std::uint8_t>(address >> 16));
  pc::Out8(Port(DramData), value);
}

void EnableOutput() { pc::Out8(Port(MixControl), LineInOff); }
// EnableOutput clears LineOutOff and keeps line in off; DisableOutput sets both.
void DisableOutput() { pc::Out8(Port(MixControl), LineInOff | LineOutOff); }

void InitCard() {
  // Periods below 108 keep the zero the static table starts with. Adding 1515, half of 3030,
  // rounds the division; period 428 gives 3579364 / 428 = 8363, and then 837815 / 3030 = 276.
  for (int period = 108; period <= HighestPeriod; ++period) {
    const std::uint32_t q = 3579364u / static_cast<std::uint32_t>(period);
    FrequencyTable[period] = static_cast<std::uint16_t>((q * 100 + 1515) / 3030);
  }
  // Reset is held low, then released, with a delay after each step.
  WriteRegister8(Reset, 0);
  CardDelay();
  WriteRegister8(Reset, ResetRun);
  CardDelay();
  WriteRegister8(DmaControl, 0);
  WriteRegister8(TimerControl, 0);
  WriteRegister8(SamplingControl, 0);
  WriteRegister8(ActiveVoices, TwentyVoices);
  // Clear whatever the card has pending.
  pc::In8(Port(IrqStatus));
  ReadRegister8(DmaControl);
  ReadRegister8(SamplingControl);
  ReadRegister8(IrqSource);
  // Every one of the card's VoiceCount voices is stopped, from the last down to 0, between two
  // rounds of clearing pending status.
  for (int voice = VoiceCount - 1; voice >= 0; --voice) StopVoice(static_cast<std::uint8_t>(voice));
  ReadRegister8(DmaControl);
  ReadRegister8(SamplingControl);
  ReadRegister8(IrqSource);
  WriteRegister8(Reset, ResetRun | ResetDac | ResetIrq);
  // Only the played voices get the fastest ramp rate and the level the player treats as silence.
  for (int voice = 0; voice < PlayedVoices; ++voice) {
    SelectVoice(static_cast<std::uint8_t>(voice));
    WriteRegister8(RampRate, FastestRamp);
    WriteRegister16(CurrentVolume, VolumeTable[0]);
  }
}

}  // namespace music
