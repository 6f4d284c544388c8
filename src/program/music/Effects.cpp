/*
 * Carries out a channel's MOD effect in two stages: RunRowEffect on the row tick and RunTickEffect
 * on the ticks after it. Each indexes a 16-entry table by the command nibble; command E instead
 * indexes a second table by the parameter's high nibble and passes only its low nibble. Handlers
 * change the ChannelState given and, for Bxx, Dxx and Fxx, the shared Player state. Whenever a
 * handler sets a frequency, it looks it up in FrequencyTable by period. Row handlers also leave
 * values, such as Parameter and ArpeggioPeriods, that the tick handlers use afterwards.
 */
#include "music/Effects.h"

#include <algorithm>

#include "music/Card.h"
#include "music/Rows.h"

namespace music {
namespace {

using Handler = void (*)(ChannelState& channel, std::uint8_t argument);

// Slides use the finetune row's last note as the lower bound and its note 0 as the upper bound.
std::uint16_t LowestPeriod(const ChannelState& channel) { return PeriodTable[channel.Finetune & 0x0F][Notes - 1]; }
std::uint16_t HighestPeriod(const ChannelState& channel) { return PeriodTable[channel.Finetune & 0x0F][0]; }

void ClampVolume(ChannelState& channel, int volume) {
  // The new volume arrives as an int, so a slide below zero is clamped to 0 instead of wrapping.
  channel.Volume = static_cast<std::uint16_t>(std::clamp(volume, 0, 63));
}

// A Period of 0 gives frequency 0, since entries below 108 are 0.
void SetFrequencyFromPeriod(ChannelState& channel) { channel.Frequency = FrequencyTable[channel.Period]; }

// The note of a period in the channel's own finetune row: the note whose
// period there is the smallest not below it; note 0 for periods past the row.
std::uint8_t NoteInRow(std::uint16_t finetune, std::uint16_t period) {
  for (int note = Notes - 1; note >= 0; --note)
    if (PeriodTable[finetune & 0x0F][note] >= period) return static_cast<std::uint8_t>(note);
  return 0;
}

// --- Row-tick handlers -------------------------------------------------------

// The base is the table period of the current note, not Period itself.
// Finetunes -8 to -1 find the note in their own row: row 0 would give the
// note below and the whole arpeggio would sound a semitone low.
void ArpeggioRow(ChannelState& channel, std::uint8_t parameter) {
  const std::uint16_t row = channel.Finetune & 0x0F;
  // Rows 0 to 7 use NoteOfPeriod; rows 8 to 15 search their own row.
  const int note = row < 8 ? NoteOfPeriod(channel.Period) : NoteInRow(row, channel.Period);
  channel.ArpeggioPeriods[0] = PeriodTable[row][note];
  // A nibble that would go past the last note repeats the last note; e.g. from note Notes − 2, a
  // nibble of 3 stays at Notes − 1.
  channel.ArpeggioPeriods[1] = PeriodTable[row][std::min(note + (parameter >> 4), Notes - 1)];
  channel.ArpeggioPeriods[2] = PeriodTable[row][std::min(note + (parameter & 0x0F), Notes - 1)];
}

void TonePortamentoRow(ChannelState& channel, std::uint8_t parameter) {
  // Parameter is rewritten so that TonePortamentoTick, which reads Parameter, gets the remembered
  // speed after a 300.
  if (parameter == 0) parameter = static_cast<std::uint8_t>(channel.PortamentoSpeed);
  channel.PortamentoSpeed = parameter;
  channel.Parameter = parameter;
}

void VibratoRow(ChannelState& channel, std::uint8_t parameter) {
  std::uint8_t depth = parameter & 0x0F;
  // The speed stays in the high nibble without a shift, so speed + depth rebuilds a parameter
  // byte: 443 followed by 440 leaves Parameter at 43h.
  std::uint8_t speed = parameter & 0xF0;
  if (depth == 0) depth = channel.VibratoDepth;
  if (speed == 0) speed = channel.VibratoSpeed;
  channel.VibratoDepth = depth;
  channel.VibratoSpeed = speed;
  channel.Parameter = static_cast<std::uint8_t>(speed + depth);
}

void SampleOffsetRow(ChannelState& channel, std::uint8_t parameter) {
  // For example 910 asks for byte 4096; an offset at or past SampleEnd is pulled back to LastByte.
  std::uint16_t offset = static_cast<std::uint16_t>(parameter * 256);
  if (offset >= channel.SampleEnd) offset = LastByte(channel);
  channel.StartOffset = offset;
}

void PositionJumpRow(ChannelState&, std::uint8_t parameter) {
  // Bxx, like Dxx, sets Row to 63; the jump's target goes straight into OrderPosition.
  Player.Row = 63;
  Player.OrderPosition = parameter;
}

void SetVolumeRow(ChannelState& channel, std::uint8_t parameter) { channel.Volume = parameter >= 64 ? 63 : parameter; }

// The parameter read as two decimal digits; D64 and above break to row 63,
// and so do 5Eh and 5Fh, which would decode to rows 64 and 65, past the pattern.
void PatternBreakRow(ChannelState&, std::uint8_t parameter) {
  Player.Row = 63;
  // D32 gives 3 × 10 + 2 = 32; D5E gives 64 and is clamped to 63; D70 becomes 63h, which is row
  // 63.
  const std::uint8_t value = parameter >= 0x64 ? 0x63 : parameter;
  Player.BreakRow = static_cast<std::uint16_t>(std::min(10 * (value >> 4) + (value & 0x0F), 63));
}

void SetSpeedOrTempoRow(ChannelState&, std::uint8_t parameter) {
  // F00 changes nothing. Values 1 to 31 set the speed; 32 and above set the tempo, e.g. F7D (125)
  // passes 2 × 125 / 5 = 50 to TickIncrementFor.
  if (parameter == 0) return;
  if (parameter < 32) {
    Player.Speed = parameter;
    Player.TickCountdown = parameter;  // the row being played already lasts this long
    return;
  }
  Player.TickIncrement = TickIncrementFor(static_cast<std::uint16_t>(2 * parameter / 5));
}

void FinePortamentoUpRow(ChannelState& channel, std::uint8_t argument) {
  // The difference is computed as int, so a slide past zero reaches the clamp instead of wrapping.
  const int period = channel.Period - argument;
  channel.Period = static_cast<std::uint16_t>(std::max<int>(period, LowestPeriod(channel)));
}

void FinePortamentoDownRow(ChannelState& channel, std::uint8_t argument) {
  channel.Period = static_cast<std::uint16_t>(std::min<int>(channel.Period + argument, HighestPeriod(channel)));
}

void FineVolumeUpRow(ChannelState& channel, std::uint8_t argument) { ClampVolume(channel, channel.Volume + argument); }
void FineVolumeDownRow(ChannelState& channel, std::uint8_t argument) {
  ClampVolume(channel, channel.Volume - argument);
}

// --- Effect-tick handlers ----------------------------------------------------

void ArpeggioTick(ChannelState& channel, std::uint8_t) {
  // ArpeggioStep picks one of the three periods set on the row tick; Period itself is left alone,
  // so the base note is kept.
  channel.Frequency = FrequencyTable[channel.ArpeggioPeriods[channel.ArpeggioStep]];
}

void PortamentoUpTick(ChannelState& channel, std::uint8_t parameter) {
  // The same clamp as E1x, applied on every effect tick, and the frequency follows the period.
  const int period = channel.Period - parameter;
  channel.Period = static_cast<std::uint16_t>(std::max<int>(period, LowestPeriod(channel)));
  SetFrequencyFromPeriod(channel);
}

void PortamentoDownTick(ChannelState& channel, std::uint8_t parameter) {
  channel.Period = static_cast<std::uint16_t>(std::min<int>(channel.Period + parameter, HighestPeriod(channel)));
  SetFrequencyFromPeriod(channel);
}

void SlideToTarget(ChannelState& channel, std::uint16_t speed) {
  const int target = channel.PortamentoTarget;
  // The period moves toward the target by `speed` without overshooting: from 400 toward 428 at
  // speed 16 it goes 416, then 428.
  if (channel.Period < target)
    channel.Period = static_cast<std::uint16_t>(std::min(channel.Period + speed, target));
  else if (channel.Period > target)
    channel.Period = static_cast<std::uint16_t>(std::max(channel.Period - speed, target));
  SetFrequencyFromPeriod(channel);
}

void TonePortamentoTick(ChannelState& channel, std::uint8_t parameter) { SlideToTarget(channel, parameter); }

void Vibrate(ChannelState& channel, std::uint8_t speedAndDepth) {
  // The position advances by the speed nibble × 4 and wraps at 256, so one cycle takes 64 / speed
  // ticks.
  channel.VibratoPosition =
      static_cast<std::uint16_t>((channel.VibratoPosition + ((speedAndDepth & 0xF0) >> 2)) & 0xFF);
  // Position bits 6 to 2 give 32 steps per half cycle; the depth scales the table value by depth /
  // 128, so the offset is at most 255 × 15 >> 7 = 29.
  int amount = (VibratoTable[(channel.VibratoPosition >> 2) & 31] * (speedAndDepth & 0x0F)) >> 7;
  if (!(channel.VibratoPosition & 0x80)) amount = -amount;  // the first half of a cycle raises the pitch
  auto q = static_cast<std::uint16_t>(channel.Period + amount);
  if (q < LowestPeriod(channel)) q = LowestPeriod(channel);
  if (q > HighestPeriod(channel)) q = HighestPeriod(channel);
  // Only Frequency changes; Period keeps the unvibrated note.
  channel.Frequency = FrequencyTable[q];
}

void VibratoTick(ChannelState& channel, std::uint8_t parameter) { Vibrate(channel, parameter); }

// Inside 5xy and 6xy both nibbles count.
void SlideVolumeBoth(ChannelState& channel, std::uint8_t parameter) {
  // 521 moves the volume up 2 and down 1, a net +1.
  ClampVolume(channel, channel.Volume + (parameter >> 4) - (parameter & 0x0F));
}

void TonePortamentoSlideTick(ChannelState& channel, std::uint8_t parameter) {
  SlideVolumeBoth(channel, parameter);
  // The remembered speed is used because Parameter now holds the volume slide.
  SlideToTarget(channel, channel.PortamentoSpeed);
}

void VibratoSlideTick(ChannelState& channel, std::uint8_t parameter) {
  SlideVolumeBoth(channel, parameter);
  Vibrate(channel, static_cast<std::uint8_t>(channel.VibratoSpeed + channel.VibratoDepth));
}

// With both nibbles set only the upward one counts.
void VolumeSlideTick(ChannelState& channel, std::uint8_t parameter) {
  const int up = parameter >> 4, down = parameter & 0x0F;
  // A21 raises the volume by 2 and ignores the 1.
  ClampVolume(channel, up != 0 ? channel.Volume + up : channel.Volume - down);
}

void RetriggerTick(ChannelState& channel, std::uint8_t argument) {
  if (channel.TickInRow != argument) return;
  // The count starts again from 0, so the note is triggered again after each further x ticks.
  channel.TickInRow = 0;
  channel.Trigger = TriggerNote;
}

void NoteCutTick(ChannelState& channel, std::uint8_t argument) {
  if (channel.TickInRow != argument) return;
  // A zero period and frequency leave the channel silent until a new note sets them.
  channel.Period = 0;
  channel.Frequency = 0;
}

void NoteDelayTick(ChannelState& channel, std::uint8_t argument) {
  if (channel.TickInRow != argument) return;
  channel.Trigger = TriggerNote;
  channel.VibratoPosition = 0;
  // The delayed note's period is taken from PortamentoTarget, and its frequency is set from it.
  channel.Period = channel.PortamentoTarget;
  SetFrequencyFromPeriod(channel);
}

// Row handlers exist for 0, 3, 4, 9, B, C, D and F; a null entry means the command does nothing on
// that stage.
constexpr Handler RowHandlers[16] = {ArpeggioRow,  nullptr,         nullptr, TonePortamentoRow,
                                     VibratoRow,   nullptr,         nullptr, nullptr,
                                     nullptr,      SampleOffsetRow, nullptr, PositionJumpRow,
                                     SetVolumeRow, PatternBreakRow, nullptr, SetSpeedOrTempoRow};
// E1x, E2x, EAx and EBx act once, on the row tick.
constexpr Handler RowExtendedHandlers[16] = {
    nullptr, FinePortamentoUpRow, FinePortamentoDownRow, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, FineVolumeUpRow,     FineVolumeDownRow,     nullptr, nullptr, nullptr, nullptr};
constexpr Handler TickHandlers[16] = {ArpeggioTick,
                                      PortamentoUpTick,
                                      PortamentoDownTick,
                                      TonePortamentoTick,
                                      VibratoTick,
                                      TonePortamentoSlideTick,
                                      VibratoSlideTick,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      VolumeSlideTick,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr};
// E9x, ECx and EDx act on effect ticks, each when TickInRow reaches x.
constexpr Handler TickExtendedHandlers[16] = {nullptr,     nullptr,       nullptr, nullptr,       nullptr, nullptr,
                                              nullptr,     nullptr,       nullptr, RetriggerTick, nullptr, nullptr,
                                              NoteCutTick, NoteDelayTick, nullptr, nullptr};

// Command must be below 16 to index the tables.
void Run(const Handler (&byCommand)[16], const Handler (&bySubCommand)[16], ChannelState& channel) {
  const bool extended = channel.Command == ExtendedCommand;
  const Handler handler = extended ? bySubCommand[channel.Parameter >> 4] : byCommand[channel.Command];
  if (handler) handler(channel, extended ? static_cast<std::uint8_t>(channel.Parameter & 0x0F) : channel.Parameter);
}

}  // namespace

// 32 magnitudes for half a cycle; Vibrate takes the sign from bit 7 of the position.
const std::uint8_t VibratoTable[32] = {0,   25,  50,  74,  98,  120, 142, 162, 180, 197, 212, 225, 236, 244, 250, 254,
                                       255, 254, 250, 244, 236, 225, 212, 197, 180, 162, 142, 120, 98,  74,  50,  25};

// Runs the row-tick handler of the channel's command, if it has one.
void RunRowEffect(ChannelState& channel) { Run(RowHandlers, RowExtendedHandlers, channel); }

// The arpeggio's effect tick runs only with a parameter; EffectTick skips 000.
void RunTickEffect(ChannelState& channel) { Run(TickHandlers, TickExtendedHandlers, channel); }

}  // namespace music
