#pragma once
// The player: one timer interrupt at 1000.15 Hz. A phase accumulator turns
// the interrupts into ticks of the song; the song logic runs at the tick on
// the channel records, the fade stage four interrupts later ramps down the
// voices about to change, and the update stage one interrupt after that
// programs the card from the records.
#include <cstdint>

#include "pc/Pc.h"

namespace music {

struct PlayerState {
  std::uint16_t Speed;          // ticks per row, 1 to 31
  std::uint16_t TickCountdown;  // ticks left until the next row tick
  std::uint16_t Row;            // the row the next row tick plays; 64 or more: move on first
  std::uint16_t OrderPosition;  // the song position the next move fetches
  std::uint16_t BreakRow;       // the row the next pattern starts at
  std::uint32_t RowCursor;      // offset into PatternData of channel 0's cell in the next row
  std::uint32_t TickIncrement;  // floor(r x 2^32 / 1000) for r ticks a second
  std::uint32_t TickPhase;
  std::uint16_t SubTick;  // interrupts since the last tick
  std::uint16_t BiosChainCountdown;
  pc::InterruptHandler SavedTimerVector;
};
extern PlayerState Player;

struct ChannelState {
  std::uint32_t SampleStart;     // card address of the instrument's first byte (24 bits)
  std::uint16_t Frequency;       // what the update stage sends to the voice
  std::uint16_t Volume;          // 0 to 63
  std::uint16_t PreviousVolume;  // the level the voice was last brought to; 0 after a fade
  std::uint16_t Finetune;        // the row of the period table
  std::uint16_t LoopStart;       // bytes from SampleStart
  std::uint16_t LoopLength;
  std::uint16_t SampleEnd;  // bytes from SampleStart: the length, or the loop's end
  std::uint16_t Period;     // 0 after a note cut or before the first note
  std::uint8_t Command;
  std::uint8_t Parameter;
  std::uint16_t VibratoPosition;  // low 8 bits used
  std::uint8_t VibratoDepth;      // 0 to 15
  std::uint8_t VibratoSpeed;      // in the high nibble
  std::uint16_t PortamentoTarget;
  std::uint16_t PortamentoSpeed;
  std::uint16_t TickInRow;
  std::uint16_t Instrument;  // 1 to 31; 0 before the first
  std::uint16_t PreviousInstrument;
  std::uint16_t ArpeggioPeriods[3];
  std::uint16_t ArpeggioStep;
  std::uint16_t Trigger;      // 0 volume and frequency only; 1 new instrument; 2 start a note
  std::uint16_t VoiceMode;    // voice control a started voice gets: 0 or 8 (loop)
  std::uint16_t StartOffset;  // where the next update stage (re)starts or moves the voice
};
inline constexpr int MaxChannels = 8;
extern ChannelState Channels[MaxChannels];

enum : std::uint16_t { TriggerNone = 0, TriggerInstrument = 1, TriggerNote = 2 };

// The last byte of the channel's sample, where offsets past its end are
// held; 0 for an empty one, so that no offset wraps past it.
inline std::uint16_t LastByte(const ChannelState& channel) {
  return channel.SampleEnd == 0 ? 0 : static_cast<std::uint16_t>(channel.SampleEnd - 1);
}

// What the player programs into the timer: 1,193,182 / 1193, 1000.15 interrupts a second.
inline constexpr std::uint16_t MillisecondDivisor = 1193;

// The player's timer interrupts counted since the main part last set it to
// 0: one a millisecond. Each access from the main flow is one whole 32-bit
// access, which the interrupt cannot split.
extern std::uint32_t MillisecondCounter;
// Channels the card stages keep silent, bit c for channel c: what a player's
// mute keys set. The song logic goes on as ever; only the voice is not heard.
extern std::uint8_t MutedChannels;

void SetPlayerDefaults();
void StartPlayer();
void StopPlayer();
void PlayerInterrupt();
// TickIncrement for r ticks a second, by long division in two 16-bit halves.
std::uint32_t TickIncrementFor(std::uint16_t ticksPerSecond);
void FadeStage();
void UpdateStage();

}  // namespace music
