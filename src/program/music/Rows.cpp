/*
 * Reads the patterns one row at a time and turns each cell into changes to the channel records.
 * RowTick moves to the next song position once the row reaches 64. ReadCell then decodes each
 * channel's 4-byte cell into an instrument number, a 12-bit period snapped to the instrument's
 * finetune row, and a command whose first-tick part RunRowEffect runs at once. EffectTick moves
 * the per-tick counters on and passes each channel with a command to RunTickEffect. Nothing here
 * touches the card: Trigger, Frequency, Volume and StartOffset wait for the update stage.
 */
#include "music/Rows.h"

#include "music/Card.h"
#include "music/Effects.h"
#include "music/Module.h"
#include "music/Player.h"

namespace music {
namespace {

constexpr int RowsPerPattern = 64;
constexpr std::uint16_t RestartBelow = 120;  // a restart position of 120 or more restarts at 0
constexpr std::uint8_t NoteCut = 0xC, NoteDelay = 0xD;
constexpr std::uint8_t TonePortamento = 3, TonePortamentoSlide = 5;
// At a row with a command of 7 or more, Frequency is reset from Period. Commands below 7 leave
// Frequency as it was.
constexpr std::uint8_t FirstRefreshingCommand = 7;

// Before the move, OrderPosition is the position to fetch, turned to the restart position past the
// song's end; afterwards it is the one after the fetched position.
void MoveToNextPosition() {
  Player.OrderPosition = NextOrderPosition();
  const std::uint32_t rowBytes = 4u * ChannelCount;
  // With 4 channels (16-byte rows), pattern 3 and BreakRow 10 give 3 x 1024 + 160 = 3232. The mask
  // keeps the index inside the 128 entries.
  Player.RowCursor =
      Header.OrderList[Player.OrderPosition & 0x7F] * RowsPerPattern * rowBytes + Player.BreakRow * rowBytes;
  Player.Row = Player.BreakRow;
  Player.BreakRow = 0;
  ++Player.OrderPosition;
}

// An instrument cell: its sample, finetune, loop and volume become the
// channel's. Numbers past the SampleTable (above 31, or above 15 in an old
// module) are empty instruments that play nothing.
void TakeInstrument(ChannelState& channel, std::uint16_t instrument) {
  // PreviousInstrument is saved before the new number is taken, so the update stage can tell an
  // instrument change.
  channel.PreviousInstrument = channel.Instrument;
  channel.Instrument = instrument & 0xFF;
  const int i = instrument - 1;
  // Cell numbers run to 255. Any number above InstrumentCount gets zero for every field, so no
  // table is indexed past its end.
  const bool present = instrument <= InstrumentCount;
  const std::uint16_t volume = present ? Volume[i] : 0;
  channel.Volume = volume >= 64 ? 63 : volume;  // no channel ever plays at 64
  channel.Trigger = TriggerInstrument;
  channel.SampleStart = present ? DramAddress[i] : 0;
  channel.Finetune = present ? Finetune[i] : 0;
  channel.VoiceMode = VoiceOnce;
  channel.SampleEnd = present ? Length[i] : 0;
  channel.LoopStart = present ? LoopStart[i] : 0;
  channel.LoopLength = present ? LoopLength[i] : 0;
  // A loop of 2 bytes or less counts as none. A looping sample ends at its loop: length 10000 with
  // a loop of 4000 from 2000 gives SampleEnd 6000.
  if (channel.LoopLength > 2) {
    channel.VoiceMode = VoiceLooping;
    const std::uint32_t loopEnd = channel.LoopStart + channel.LoopLength;
    if (loopEnd <= channel.SampleEnd) channel.SampleEnd = static_cast<std::uint16_t>(loopEnd);
  }
}

void ReadCell(ChannelState& channel, const std::uint8_t* cell) {
  // The level before this row's changes, where the update stage's ramp starts.
  channel.PreviousVolume = channel.Volume;
  // The instrument's high nibble lies in the period byte, its low nibble in the command byte.
  const std::uint16_t instrument = (cell[0] & 0xF0) | (cell[2] >> 4);
  if (instrument != 0) TakeInstrument(channel, instrument);
  const std::uint8_t command = cell[2] & 0x0F;
  const std::uint8_t parameter = cell[3];
  const std::uint16_t period = static_cast<std::uint16_t>((cell[0] & 0x0F) << 8 | cell[1]);
  if (period != 0) {
    // Period 430 on finetune 1 finds row-0 note 11 (453, the smallest not below 430) and plays
    // PeriodTable[1][11] = 450.
    const std::uint16_t target = PlayablePeriod(period, channel.Finetune);
    channel.PortamentoTarget = target;
    if (command == TonePortamento || command == TonePortamentoSlide) {
      // the slide goes toward the note; nothing starts
    } else if (command == ExtendedCommand && (parameter >> 4) == NoteDelay) {
      channel.Trigger = TriggerNone;  // the note waits for its tick
    } else {
      channel.Trigger = TriggerNote;
      // A started note resets the vibrato phase and takes its period and frequency at once.
      channel.VibratoPosition = 0;
      channel.Period = target;
      channel.Frequency = FrequencyTable[target];
    }
  }
  // Arpeggio starts again from its first step on each row.
  channel.ArpeggioStep = 0;
  channel.Command = command;
  channel.Parameter = parameter;
  // Note cut and note delay keep the current Frequency.
  const bool cutOrDelay = command == ExtendedCommand && ((parameter >> 4) == NoteCut || (parameter >> 4) == NoteDelay);
  // Undoes any detune that arpeggio or vibrato left.
  if (command >= FirstRefreshingCommand && !cutOrDelay) channel.Frequency = FrequencyTable[channel.Period];
  // RunRowEffect runs before TickInRow is reset, so it sees the count the previous row ended on.
  // The effect ticks then count from 1.
  RunRowEffect(channel);
  channel.TickInRow = 0;
}

}  // namespace

// Only the low byte is compared: with SongLength 10, position 10 is past the end and gives
// RestartPosition, or 0 when that is 120 or more.
std::uint16_t NextOrderPosition() {
  if ((Player.OrderPosition & 0xFF) < Header.SongLength) return Player.OrderPosition;
  return Header.RestartPosition < RestartBelow ? Header.RestartPosition : 0;
}

constexpr std::uint16_t PeriodTable[FinetuneRows][Notes] = {
    {856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453, 428, 404, 381, 360, 339, 320,
     302, 285, 269, 254, 240, 226, 214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113},
    {850, 802, 757, 715, 674, 637, 601, 567, 535, 505, 477, 450, 425, 401, 379, 357, 337, 318,
     300, 284, 268, 253, 239, 225, 213, 201, 189, 179, 169, 159, 150, 142, 134, 126, 119, 113},
    {844, 796, 752, 709, 670, 632, 597, 563, 532, 502, 474, 447, 422, 398, 376, 355, 335, 316,
     298, 282, 266, 251, 237, 224, 211, 199, 188, 177, 167, 158, 149, 141, 133, 125, 118, 112},
    {838, 791, 746, 704, 665, 628, 592, 559, 528, 498, 470, 444, 419, 395, 373, 352, 332, 314,
     296, 280, 264, 249, 235, 222, 209, 198, 187, 176, 166, 157, 148, 140, 132, 125, 118, 111},
    {832, 785, 741, 699, 660, 623, 588, 555, 524, 495, 467, 441, 416, 392, 370, 350, 330, 312,
     294, 278, 262, 247, 233, 220, 208, 196, 185, 175, 165, 156, 147, 139, 131, 124, 117, 110},
    {826, 779, 736, 694, 655, 619, 584, 551, 520, 491, 463, 437, 413, 390, 368, 347, 328, 309,
     292, 276, 260, 245, 232, 219, 206, 195, 184, 174, 164, 155, 146, 138, 130, 123, 116, 109},
    {820, 774, 730, 689, 651, 614, 580, 547, 516, 487, 460, 434, 410, 387, 365, 345, 325, 307,
     290, 274, 258, 244, 230, 217, 205, 193, 183, 172, 163, 154, 145, 137, 129, 122, 115, 109},
    {814, 768, 725, 684, 646, 610, 575, 543, 513, 484, 457, 431, 407, 384, 363, 342, 323, 305,
     288, 272, 256, 242, 228, 216, 204, 192, 181, 171, 161, 152, 144, 136, 128, 121, 114, 108},
    {907, 856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453, 428, 404, 381, 360, 340,
     321, 303, 286, 270, 254, 240, 227, 214, 202, 191, 180, 170, 160, 151, 143, 135, 127, 120},
    {900, 850, 802, 757, 715, 675, 636, 601, 567, 535, 505, 477, 450, 425, 401, 379, 357, 337,
     318, 300, 284, 268, 253, 238, 225, 212, 200, 189, 179, 169, 159, 150, 142, 134, 126, 119},
    {894, 844, 796, 752, 709, 670, 632, 597, 563, 532, 502, 474, 447, 422, 398, 376, 355, 335,
     316, 298, 282, 266, 251, 237, 223, 211, 199, 188, 177, 167, 158, 149, 141, 133, 125, 118},
    {887, 838, 791, 746, 704, 665, 628, 592, 559, 528, 498, 470, 444, 419, 395, 373, 352, 332,
     314, 296, 280, 264, 249, 235, 222, 209, 198, 187, 176, 166, 157, 148, 140, 132, 125, 118},
    {881, 832, 785, 741, 699, 660, 623, 588, 555, 524, 494, 467, 441, 416, 392, 370, 350, 330,
     312, 294, 278, 262, 247, 233, 220, 208, 196, 185, 175, 165, 156, 147, 139, 131, 123, 117},
    {875, 826, 779, 736, 694, 655, 619, 584, 551, 520, 491, 463, 437, 413, 390, 368, 347, 328,
     309, 292, 276, 260, 245, 232, 219, 206, 195, 184, 174, 164, 155, 146, 138, 130, 123, 116},
    {868, 820, 774, 730, 689, 651, 614, 580, 547, 516, 487, 460, 434, 410, 387, 365, 345, 325,
     307, 290, 274, 258, 244, 230, 217, 205, 193, 183, 172, 163, 154, 145, 137, 129, 122, 115},
    {862, 814, 768, 725, 684, 646, 610, 575, 543, 513, 484, 457, 431, 407, 384, 363, 342, 323,
     305, 288, 272, 256, 242, 228, 216, 203, 192, 181, 171, 161, 152, 144, 136, 128, 121, 114},
};

// The walk starts at the last note (period 113) and moves up as the period grows. For period 430,
// 428 is below it, so the entry is note 11 (453). The walk never goes below note 0, because 856 is
// not below any period in range.
constexpr std::array<std::uint8_t, NoteTableSize> BuildNoteTable() {
  std::array<std::uint8_t, NoteTableSize> table{};
  int note = Notes - 1;
  for (int period = 0; period < NoteTableSize; ++period) {
    while (PeriodTable[0][note] < period) --note;
    table[static_cast<std::size_t>(period)] = static_cast<std::uint8_t>(note);
  }
  return table;
}
constexpr std::array<std::uint8_t, NoteTableSize> NoteTable = BuildNoteTable();

std::uint8_t NoteOfPeriod(std::uint16_t period) { return period < NoteTableSize ? NoteTable[period] : 0; }

std::uint16_t PlayablePeriod(std::uint16_t period, std::uint16_t finetune) {
  // The mask makes any finetune pick one of the 16 rows.
  return PeriodTable[finetune & 0x0F][NoteOfPeriod(period)];
}

void RowTick() {
  // The countdown starts again at Speed, so Speed - 1 effect ticks follow before the next row.
  Player.TickCountdown = Player.Speed;
  // Row reaches 64 after a pattern's last row, and it starts there after SetPlayerDefaults.
  if (Player.Row >= 64) MoveToNextPosition();
  for (int c = 0; c < ChannelCount; ++c) ReadCell(Channels[c], PatternData + Player.RowCursor + 4 * c);
  ++Player.Row;
  Player.RowCursor += 4u * ChannelCount;
}

void EffectTick() {
  for (int c = 0; c < ChannelCount; ++c) {
    ChannelState& channel = Channels[c];
    // Volume changes from the last tick become the start of this tick's ramp, as in ReadCell.
    channel.PreviousVolume = channel.Volume;
    ++channel.TickInRow;
    // After the row's 0 the step runs 1, 2, 0 and so on. It advances even when no effect runs.
    channel.ArpeggioStep = static_cast<std::uint16_t>((channel.ArpeggioStep + 1) % 3);
    // Command 0 with parameter 0 has no effect, so nothing runs for it.
    if (channel.Command == 0 && channel.Parameter == 0) continue;
    RunTickEffect(channel);
  }
}

}  // namespace music
