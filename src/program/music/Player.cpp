/*
 * Drives the song from the timer interrupt and turns the channel records into card register
 * writes. StartPlayer hooks the timer vector and sets the timer to about 1000 interrupts a second.
 * Each PlayerInterrupt adds TickIncrement to a 32-bit phase, and a carry out of it is a song tick
 * that runs RowTick or EffectTick. Four interrupts after a tick FadeStage ramps down the voices
 * about to jump, and one interrupt later UpdateStage moves, re-bounds and restarts them, then sets
 * volume and frequency. Both stages act on the Trigger and StartOffset fields the song logic left,
 * and UpdateStage clears them.
 */
#include "music/Player.h"

#include "music/Card.h"
#include "music/Module.h"
#include "music/Rows.h"
#include "pc/Gf1Registers.h"
#include "pc/TimerRegisters.h"

namespace music {
namespace {

constexpr std::uint16_t StandardDivisor = 0;     // 65,536: the BIOS's 18.2 a second
constexpr std::uint16_t BiosChainInterval = 55;  // 1000.15 / 55 = 18.18 a second
constexpr std::uint16_t StartTicksPerSecond = 50;
constexpr std::uint16_t FadeSubTick = 4, UpdateSubTick = 5;
// SubTick counts interrupts since the last tick; starting at 20, past both stage numbers, no stage
// runs before the first tick resets it to 0.
constexpr std::uint16_t PastTheStages = 20;

// The mode byte goes first, then the divisor's low byte and its high byte.
void ProgramTimer(std::uint16_t divisor) {
  pc::Out8(pc::pit::ControlPort, pc::pit::Channel0SquareWave);
  pc::Out8(pc::pit::Channel0Port, static_cast<std::uint8_t>(divisor));
  pc::Out8(pc::pit::Channel0Port, static_cast<std::uint8_t>(divisor >> 8));
}

// PreviousInstrument changes only when a cell names an instrument, so this stays true for later
// notes until a cell names the same number again.
bool ChangesInstrument(const ChannelState& channel) { return channel.Instrument != channel.PreviousInstrument; }

// How far the voice had got into the sample it played before an instrument
// change. With no earlier instrument there is nothing to measure: 0.
std::uint16_t CarriedOffset(const ChannelState& channel) {
  // Only the low 16 bits of the old sample's address are subtracted, which works modulo 2^16:
  // position 0x12345 with address 0x12000 gives 0x345. The result is measured against the new
  // sample's end and held at its last byte.
  const std::uint16_t previous = channel.PreviousInstrument;
  if (previous == 0 || previous > MaxInstruments) return 0;
  std::uint16_t p =
      static_cast<std::uint16_t>(ReadVoicePosition() - static_cast<std::uint16_t>(DramAddress[previous - 1]));
  if (p >= channel.SampleEnd) p = LastByte(channel);
  return p;
}

// For a looping instrument SampleEnd is the loop's end, so the voice runs between LoopBegin and
// End.
void SetSampleBounds(const ChannelState& channel) {
  WriteVoiceAddress(VoiceAddress::End, channel.SampleStart + channel.SampleEnd);
  WriteVoiceAddress(VoiceAddress::LoopBegin, channel.SampleStart + channel.LoopStart);
}

// StartOffset is 0 unless an effect or CarriedOffset set it, so a plain note starts at the
// sample's first byte.
void MoveVoice(const ChannelState& channel) {
  WriteVoiceAddress(VoiceAddress::Position, channel.SampleStart + channel.StartOffset);
  CardDelay();
}

}  // namespace

PlayerState Player;
ChannelState Channels[MaxChannels];
std::uint32_t MillisecondCounter = 0;
std::uint8_t MutedChannels = 0;

// For r = 50: 3,276,800 / 1000 gives 3276, remainder 800; 800 x 65536 / 1000 gives 52428; the
// result is 0x0CCCCCCC. The 21st addition overflows the phase, about 50 ticks a second.
std::uint32_t TickIncrementFor(std::uint16_t ticksPerSecond) {
  const std::uint32_t high = ticksPerSecond * 65536u / 1000;
  const std::uint32_t remainder = ticksPerSecond * 65536u % 1000;
  const std::uint32_t low = remainder * 65536u / 1000;
  return high << 16 | low;
}

void SetPlayerDefaults() {
  // Row 64 makes the first RowTick move to position 0 before it reads a cell. A countdown of 1
  // makes the first tick a row tick.
  Player.Row = 64;
  Player.OrderPosition = 0;
  Player.Speed = 6;
  Player.TickCountdown = 1;
}

void StartPlayer() {
  // Interrupts stay off while the vector and the timer change, so no tick runs on a half-set-up
  // player.
  pc::DisableInterrupts();
  Player.BiosChainCountdown = BiosChainInterval;
  for (int c = 0; c < ChannelCount; ++c) {
    Channels[c].Frequency = 0;
    Channels[c].Volume = 0;
  }
  Player.SavedTimerVector = pc::GetVector(pc::pic::TimerVector);
  pc::SetVector(pc::pic::TimerVector, PlayerInterrupt);
  ProgramTimer(MillisecondDivisor);
  Player.TickIncrement = TickIncrementFor(StartTicksPerSecond);
  Player.TickPhase = 0;
  Player.SubTick = PastTheStages;
  MillisecondCounter = 0;
  EnableOutput();
  pc::EnableInterrupts();
}

void StopPlayer() {
  pc::DisableInterrupts();
  DisableOutput();
  // The BIOS rate and vector are back before the voices stop, so no stage of this handler can
  // restart them.
  ProgramTimer(StandardDivisor);
  pc::SetVector(pc::pic::TimerVector, Player.SavedTimerVector);
  pc::EnableInterrupts();
  for (int voice = PlayedVoices - 1; voice >= 0; --voice) StopVoice(static_cast<std::uint8_t>(voice));
}

void PlayerInterrupt() {
  // The end of interrupt goes out first and interrupts come back on, so a tick that runs longer
  // than a millisecond lets the next timer interrupt in, and MillisecondCounter keeps counting.
  pc::Out8(pc::pic::CommandPort, pc::pic::NonSpecificEoi);
  pc::EnableInterrupts();  // from here on the next timer interrupt may nest
  ++MillisecondCounter;
  ++Player.SubTick;
  const std::uint32_t before = Player.TickPhase;
  Player.TickPhase += Player.TickIncrement;
  if (Player.TickPhase < before) {  // carried out of bit 31: a tick of the song
    Player.SubTick = 0;
    // RowTick reloads TickCountdown with Speed: at speed 6 a row tick is followed by five effect
    // ticks.
    if (--Player.TickCountdown == 0) {
      RowTick();
    } else {
      EffectTick();
    }
  } else if (Player.SubTick == FadeSubTick) {
    FadeStage();
  } else if (Player.SubTick == UpdateSubTick) {
    UpdateStage();
  }
  // The saved handler runs once every 55 interrupts.
  if (--Player.BiosChainCountdown == 0) {
    Player.BiosChainCountdown = BiosChainInterval;
    pc::ChainInterrupt(Player.SavedTimerVector);  // that handler ends the interrupt itself
  }
}

void FadeStage() {
  for (int c = 0; c < ChannelCount; ++c) {
    ChannelState& channel = Channels[c];
    SelectVoice(static_cast<std::uint8_t>(c));
    // These are the three cases in which UpdateStage moves the voice, so the jump happens at zero
    // volume.
    const bool fading = channel.Trigger == TriggerNote ||
                        (channel.Trigger == TriggerInstrument && ChangesInstrument(channel)) ||
                        (channel.Trigger == TriggerNone && channel.StartOffset != 0);
    if (!fading) continue;
    if (!(MutedChannels >> c & 1)) RampVoiceVolume(ScaledVolume(channel.PreviousVolume), VolumeTable[0]);
    // The next ramp then starts from 0. This happens also for a muted channel.
    channel.PreviousVolume = 0;
  }
}

void UpdateStage() {
  for (int c = 0; c < ChannelCount; ++c) {
    ChannelState& channel = Channels[c];
    SelectVoice(static_cast<std::uint8_t>(c));
    if (channel.Trigger == TriggerNote) {
      // The voice stops before its position changes. New bounds are written only when the
      // instrument changed, because otherwise the old bounds still hold.
      WriteRegister8(pc::gf1::VoiceControl, VoiceStop);
      CardDelay();
      MoveVoice(channel);
      if (ChangesInstrument(channel)) {
        SetSampleBounds(channel);
        WriteRegister8(pc::gf1::VoiceControl, VoiceStop);
      }
    } else if (channel.Trigger == TriggerInstrument && ChangesInstrument(channel)) {
      // An instrument with no note: the voice goes on in the new sample at the offset reached in
      // the old one, unless an effect already set StartOffset, and restarts at once in the new
      // VoiceMode.
      const std::uint16_t carried = CarriedOffset(channel);
      if (channel.StartOffset == 0) channel.StartOffset = carried;
      MoveVoice(channel);
      SetSampleBounds(channel);
      WriteRegister8(pc::gf1::VoiceControl, static_cast<std::uint8_t>(channel.VoiceMode));
      CardDelay();
    } else if (channel.Trigger == TriggerNone && channel.StartOffset != 0) {
      MoveVoice(channel);
    }
    // A muted channel ramps from 0 to 0 but still gets its frequency.
    if (MutedChannels >> c & 1)
      SetVoiceVolume(VolumeTable[0], VolumeTable[0]);
    else
      SetVoiceVolume(ScaledVolume(channel.PreviousVolume), ScaledVolume(channel.Volume));
    WriteRegister16(pc::gf1::FrequencyControl, channel.Frequency);
  }
  // All new notes of the tick start together.
  for (int c = 0; c < ChannelCount; ++c) {
    ChannelState& channel = Channels[c];
    SelectVoice(static_cast<std::uint8_t>(c));
    if (channel.Trigger == TriggerNote) {
      WriteRegister8(pc::gf1::VoiceControl, static_cast<std::uint8_t>(channel.VoiceMode));
      CardDelay();
    }
    // Trigger and StartOffset hold for one stage only, so the next update stage only refreshes
    // volume and frequency unless the song logic sets them again.
    channel.Trigger = TriggerNone;
    channel.StartOffset = 0;
  }
}

}  // namespace music
