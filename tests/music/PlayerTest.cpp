// The player's interrupt, rows and effects on tiny modules: the channel
// records after each tick, and what the card's voices receive.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>

#include "music/Effects.h"
#include "music/Rows.h"
#include "support/MusicMachine.h"

namespace {

using namespace music;

// Counts calls of CountChain, which each Started installs as the handler the player chains to. It
// is a global, so every Started resets it to 0.
int chained = 0;
void CountChain() { ++chained; }

// A module of one instrument (a looped 1000-byte sample) with cells set by the test.
ModuleBuilder OneInstrument() {
  // Every test starts from this builder and adds cells. Cell takes pattern, row, channel,
  // instrument, period, command and parameter, in that order, as Play's loop and the channel-order
  // test use it.
  ModuleBuilder module;
  module.samples = {{500, 0, 48, 0, 500}};
  // An empty cell at pattern 0, row 0, channel 0, so the module has pattern 0 even when a test
  // writes no cell of its own.
  module.Cell(0, 0, 0, 0, 0, 0, 0);
  return module;
}

// Loads and starts the player on construction. The song's first tick has not run yet, so a test
// can still change Player.Speed before any row is fetched.
struct Started : MusicMachine {
  explicit Started(const ModuleBuilder& module) : MusicMachine(module) {
    EXPECT_TRUE(Load());
    StartPlayer();
    // Set after StartPlayer, so the handler that StopPlayer puts back into vector 8 is CountChain,
    // as the start-and-stop test checks.
    Player.SavedTimerVector = CountChain;
    chained = 0;
  }
  // Runs interrupts up to and including the next tick of the song.
  void NextTick() {
    // A do-while, so a tick is played even when SubTick is already 0, as it is right after the
    // previous tick.
    do Interrupts(1);
    while (Player.SubTick != 0);
  }
};

TEST(Scheduler, TicksRowsAndTheBiosChainKeepTheirInterrupts) {
  ModuleBuilder module = OneInstrument();
  module.Cell(0, 0, 0, 1, 428, 0, 0);
  Started rig(module);
  // Read as a fraction of 2^32 added each interrupt: 50 / 1000 of 2^32, truncated, is 0x0CCCCCCC,
  // which is 50 ticks a second. Twenty interrupts add up to 0xFFFFFFF0, short of 2^32, so the
  // first tick needs a 21st.
  EXPECT_EQ(Player.TickIncrement, 0x0CCCCCCCu);
  // Row starts at 64, past the last row, so the first tick moves on to order position 0.
  rig.Interrupts(20);
  EXPECT_EQ(Player.Row, 64);  // nothing yet
  rig.Interrupts(1);          // the 21st: a row tick that fetches position 0
  EXPECT_EQ(Player.Row, 1);
  EXPECT_EQ(Player.OrderPosition, 1);
  // Row and OrderPosition already point past the row and position just fetched. The new note waits
  // in Trigger until the update stage.
  EXPECT_EQ(Channels[0].Trigger, TriggerNote);
  EXPECT_TRUE(rig.machine->Card().VoiceState(0).control & 1);  // the card hears nothing yet
  rig.Interrupts(5);                                           // the update stage, 5 interrupts after the tick
  // StopPlayer sets bit 0 of control on every voice; that bit clears once the update stage starts
  // the voice.
  EXPECT_FALSE(rig.machine->Card().VoiceState(0).control & 1);
  EXPECT_EQ(rig.machine->Card().VoiceState(0).frequency, FrequencyTable[428]);
  // The update stage consumes the trigger.
  EXPECT_EQ(Channels[0].Trigger, TriggerNone);
  // Rows of 120 interrupts at speed 6; the old handler at every 55th.
  rig.Interrupts(120 - 6);
  // This is interrupt 140: 26 so far, plus 114. A row is 6 ticks of 20 interrupts, so the next row
  // falls on 21 + 120 = 141.
  EXPECT_EQ(Player.Row, 1);
  rig.Interrupts(1);  // interrupt 141
  EXPECT_EQ(Player.Row, 2);
  EXPECT_EQ(chained, 2);  // 55 and 110
  // MillisecondCounter counts interrupts, one per millisecond. By 1000 the old handler has run at
  // 55, 110 and so on up to 990, eighteen times.
  rig.Interrupts(1000 - 141);
  EXPECT_EQ(MillisecondCounter, 1000u);
  EXPECT_EQ(chained, 18);
}

TEST(Scheduler, TheMillisecondCounterWrapsAfter49Days) {
  Started rig(OneInstrument());
  MillisecondCounter = 0xFFFFFFFFu - 99;  // 49.7 days of interrupts, less 100
  // The song must keep moving across the wrap; 300 interrupts hold more than one row tick at the
  // starting speed.
  const std::uint16_t row = Player.Row;
  rig.Interrupts(300);
  EXPECT_EQ(MillisecondCounter, 200u);  // on through 0, the song with it
  EXPECT_NE(Player.Row, row);
}

TEST(Scheduler, StartAndStopSetTheTimerAndTheVector) {
  Started rig(OneInstrument());
  // Vector 8, the timer interrupt, points at the player while it runs.
  EXPECT_EQ(pc::GetVector(8), PlayerInterrupt);
  // 125 / 1000 of 2^32 is exactly 0x20000000. For 12, the product is 51539607.55, which truncates
  // to 0x03126E97.
  EXPECT_EQ(TickIncrementFor(125), 0x20000000u);
  EXPECT_EQ(TickIncrementFor(12), 0x03126E97u);
  StopPlayer();
  EXPECT_EQ(pc::GetVector(8), CountChain);
  // Stopping also silences all 20 voices by setting bit 0 of each voice's control.
  for (int v = 0; v < 20; ++v) EXPECT_TRUE(rig.machine->Card().VoiceState(v).control & 1);
}

TEST(Rows, TheSameInstrumentWithoutANoteNeitherFadesNorMoves) {
  ModuleBuilder module = OneInstrument();
  module.Cell(0, 0, 0, 1, 428, 0, 0);
  module.Cell(0, 1, 0, 1, 0, 0, 0);
  Started rig(module);
  // At speed 1, each tick is a row tick.
  Player.Speed = 1;
  rig.NextTick();
  // Row 0 plays the note. Five interrupts later the update stage has started the voice, and its
  // position becomes the baseline.
  rig.Interrupts(5);
  const std::uint32_t before = rig.machine->Card().VoiceState(0).position;
  rig.NextTick();
  // Row 1 names instrument 1 with no period, so the channel gets TriggerInstrument instead of a
  // note.
  EXPECT_EQ(Channels[0].Trigger, TriggerInstrument);
  // Three interrupts into the tick, before the update stage at five.
  rig.Interrupts(3);
  const std::uint8_t ramp = rig.machine->Card().VoiceState(0).rampControl;
  rig.Interrupts(2);
  EXPECT_GT(rig.machine->Card().VoiceState(0).position, before);  // played on, not moved back
  EXPECT_TRUE(ramp & 1);                                          // and not faded
}

// The effects, one row each: the records after the row tick and each effect tick.
struct EffectCase {
  const char* name;
  int speed;
  std::vector<std::array<int, 4>> cells;  // row, period, command, parameter on channel 0 (instrument 1 if period)
  int ticks;                              // how many ticks to play
  std::function<void()> check;
};

// Sets the speed before the first tick, so row 0 already plays at c.speed. Each NextTick is one
// tick, the row tick first, so at speed s, tick t of row r is call r × s + t + 1.
void Play(const EffectCase& c) {
  ModuleBuilder module = OneInstrument();
  for (const auto& [row, period, command, parameter] : c.cells)
    module.Cell(0, row, 0, period ? 1 : 0, period, command, parameter);
  Started rig(module);
  Player.Speed = static_cast<std::uint16_t>(c.speed);
  for (int t = 0; t < c.ticks; ++t) rig.NextTick();
  c.check();
}

TEST(Effects, EachHandlerAsWritten) {
  // Worked counts: 300 after 305 at speed 5 runs 12 ticks. Row 0 plays whole. Row 1's tick and 4
  // effect ticks slide 4 × 5 from 428. Row 2's tick and one effect tick slide 5 more, giving 403.
  // A23 at speed 6 plays row 1's tick and 3 effect ticks, adding 3 × 2 to 0x10. E93 at speed 6
  // retriggers at tick 3, the 4th call, but not at tick 5.
  const EffectCase cases[] = {
      {"300 after 305 slides at speed 5",
       5,
       {{0, 428, 0, 0}, {1, 214, 3, 5}, {2, 0, 3, 0}},
       5 + 5 + 2,
       [] { EXPECT_EQ(Channels[0].Period, 428 - 4 * 5 - 1 * 5); }},
      {"4A3 then 400 then 430",
       2,
       {{0, 428, 4, 0xA3}, {1, 0, 4, 0}, {2, 0, 4, 0x30}},
       5,
       [] {
         // Zero nibbles keep the old value. 4A3 sets depth 3, 400 keeps it, and 430 changes only
         // the speed, held in place as 0x30. Parameter then holds both nibbles, 0x33.
         EXPECT_EQ(Channels[0].VibratoDepth, 3);
         EXPECT_EQ(Channels[0].VibratoSpeed, 0x30);
         EXPECT_EQ(Channels[0].Parameter, 0x33);
       }},
      {"100 on period 0 jumps to the lowest bound", 3, {{0, 0, 1, 0}}, 2, [] { EXPECT_EQ(Channels[0].Period, 113); }},
      {"200 on period 0 stays 0", 3, {{0, 0, 2, 0}}, 2, [] { EXPECT_EQ(Channels[0].Period, 0); }},
      {"E93 at speed 6 restarts at tick 3",
       6,
       {{0, 428, 0xE, 0x93}},
       4,
       [] { EXPECT_EQ(Channels[0].Trigger, TriggerNote); }},
      {"E93 at speed 6 not at tick 5",
       6,
       {{0, 428, 0xE, 0x93}},
       6,
       [] { EXPECT_EQ(Channels[0].Trigger, TriggerNone); }},
      {"E93 at speed 7 again at tick 6",
       7,
       {{0, 428, 0xE, 0x93}},
       7,
       [] { EXPECT_EQ(Channels[0].Trigger, TriggerNote); }},
      {"vibrato's detune stays through a plain row",
       2,
       {{0, 428, 4, 0x8F}},
       2 + 1,
       [] {
         // Three ticks at speed 2 are row 0's tick and effect tick, then row 1's tick on an empty
         // cell. That leaves the period but not the frequency that vibrato set.
         EXPECT_EQ(Channels[0].Period, 428);
         EXPECT_NE(Channels[0].Frequency, FrequencyTable[428]);
       }},
      {"a command 7 and up takes the detune back",
       2,
       {{0, 428, 4, 0x8F}, {1, 0, 0xC, 0x20}},
       2 + 1,
       [] { EXPECT_EQ(Channels[0].Frequency, FrequencyTable[428]); }},
      {"EC0 never cuts", 6, {{0, 428, 0xE, 0xC0}}, 6, [] { EXPECT_EQ(Channels[0].Period, 428); }},
      {"EC2 cuts at tick 2",
       6,
       {{0, 428, 0xE, 0xC2}},
       3,
       [] {
         // Three ticks at speed 6 are ticks 0 to 2 of row 0; the cut at tick 2 clears both values.
         EXPECT_EQ(Channels[0].Period, 0);
         EXPECT_EQ(Channels[0].Frequency, 0);
       }},
      {"ED0 holds the note for good", 6, {{0, 428, 0xE, 0xD0}}, 6, [] { EXPECT_EQ(Channels[0].Period, 0); }},
      {"ED6 at speed 6 never starts", 6, {{0, 428, 0xE, 0xD6}}, 6, [] { EXPECT_EQ(Channels[0].Period, 0); }},
      {"ED2 starts at tick 2", 6, {{0, 428, 0xE, 0xD2}}, 3, [] { EXPECT_EQ(Channels[0].Period, 428); }},
      {"F1F sets speed 31", 6, {{0, 0, 0xF, 0x1F}}, 1, [] { EXPECT_EQ(Player.Speed, 31); }},
      {"F20 sets 12 ticks a second",
       6,
       {{0, 0, 0xF, 0x20}},
       1,
       [] { EXPECT_EQ(Player.TickIncrement, TickIncrementFor(12)); }},
      {"C40 and C7F set 63", 1, {{0, 428, 0xC, 0x40}, {1, 0, 0xC, 0x7F}}, 2, [] { EXPECT_EQ(Channels[0].Volume, 63); }},
      {"A23 raises by 2 a tick",
       6,
       {{0, 428, 0xC, 0x10}, {1, 0, 0xA, 0x23}},
       6 + 4,
       [] { EXPECT_EQ(Channels[0].Volume, 0x10 + 3 * 2); }},
      {"9xx past a short sample starts at its last byte",
       6,
       {{0, 428, 9, 0x20}},
       1,
       [] { EXPECT_EQ(Channels[0].StartOffset, 999); }},
      {"E12 fine slide leaves the frequency",
       6,
       {{0, 428, 0xE, 0x12}},
       1,
       [] {
         // The one tick is the row tick. The fine slide takes 2 off the period, 428 to 426, but
         // the frequency stays at the table value for 428.
         EXPECT_EQ(Channels[0].Period, 426);
         EXPECT_EQ(Channels[0].Frequency, FrequencyTable[428]);
       }},
  };
  for (const EffectCase& c : cases) {
    // Tags any failure from this case with its name.
    SCOPED_TRACE(c.name);
    Play(c);
  }
}

TEST(Effects, ChannelsSetTheSpeedInChannelOrder) {
  ModuleBuilder module = OneInstrument();
  // Cells are written out of channel order: 03 on channel 0, 96 on 1, 7D on 2, 05 on 3.
  module.Cell(0, 0, 0, 0, 0, 0xF, 0x03);
  module.Cell(0, 0, 3, 0, 0, 0xF, 0x05);
  module.Cell(0, 0, 1, 0, 0, 0xF, 0x96);
  module.Cell(0, 0, 2, 0, 0, 0xF, 0x7D);
  Started rig(module);
  // Channels run 0 to 3, later ones overriding earlier ones. Speed goes 3 then 5, and tempo 0x96
  // (150) then 0x7D (125). 125 BPM is 125 × 2 / 5 = 50 ticks a second, as F20's 32 gives 12.
  rig.NextTick();
  EXPECT_EQ(Player.Speed, 5);                             // channel 3's
  EXPECT_EQ(Player.TickIncrement, TickIncrementFor(50));  // channel 2's 125 BPM
}

TEST(Rows, InstrumentsPastTheSampleTablePlayNothing) {
  // 32 and 255 in a 31-instrument module, 16 in a 15-instrument one.
  for (const auto& [signature, instrument] : {std::pair{"M.K.", 32}, {"M.K.", 255}, {"", 16}}) {
    ModuleBuilder module = OneInstrument();
    module.signature = signature;
    // Sixteen copies of the sample, so only the module's own instrument count puts instrument 16
    // past its table.
    module.samples.resize(16, module.samples[0]);
    module.Cell(0, 0, 0, instrument, 428, 0, 0);
    Started rig(module);
    rig.NextTick();
    // The instrument number is kept, but SampleEnd, Volume and SampleStart stay 0, so nothing
    // sounds.
    EXPECT_EQ(Channels[0].Instrument, instrument) << instrument;
    EXPECT_EQ(Channels[0].SampleEnd, 0) << instrument;
    EXPECT_EQ(Channels[0].Volume, 0) << instrument;
    EXPECT_EQ(Channels[0].SampleStart, 0u) << instrument;
  }
}

TEST(Effects, PatternBreaksPastTheLastRowPlayRow63) {
  // None of these is a row from 0 to 63 written in decimal digits; each ends on row 63.
  for (const int parameter : {0x5E, 0x5F, 0x64, 0xFF}) {
    ModuleBuilder module = OneInstrument();
    module.songLength = 2;
    module.order = {0, 1};
    // The break on row 0 of position 0 sends the next row to position 1, pattern 1.
    module.Cell(0, 0, 0, 0, 0, 0xD, parameter);
    Started rig(module);
    Player.Speed = 1;
    rig.NextTick();
    // At speed 1, the first tick plays row 0 with the break and the second plays the row broken
    // to.
    rig.NextTick();
    EXPECT_EQ(Player.Row, 64) << std::hex << parameter;  // row 63 of pattern 1 just played
    // RowCursor is a byte offset into the pattern data. 64 rows × 4 channels × 4 bytes make 1024
    // per pattern, so after row 63 of pattern 1 it reaches 2 × 1024.
    EXPECT_EQ(Player.RowCursor, 2u * 1024) << std::hex << parameter;
  }
}

TEST(Effects, BreakToRow16InASixChannelSong) {
  ModuleBuilder module = OneInstrument();
  module.signature = "6CHN";
  module.channels = 6;
  module.patterns.clear();
  module.songLength = 2;
  module.order = {0, 1};
  // Channel 5, the sixth, carries the break. Its parameter 0x16 is read as row 16.
  module.Cell(0, 0, 5, 0, 0, 0xD, 0x16);
  Started rig(module);
  Player.Speed = 1;
  rig.NextTick();
  rig.NextTick();
  // Six channels make rows of 24 bytes and patterns of 1536, so after row 16 of pattern 1 the
  // cursor sits 17 rows into it.
  EXPECT_EQ(Player.RowCursor, 1536u + 17 * 24);  // row 16 of pattern 1 played
}

TEST(Effects, SongEndsRestartAsTold) {
  const struct {
    int restart;
    std::vector<int> positions;
  } cases[] = {{127, {0, 1, 2, 0, 1, 2}}, {1, {0, 1, 2, 1, 2, 1}}, {5, {0, 1, 2, 5, 5, 5}}};
  for (const auto& c : cases) {
    ModuleBuilder module = OneInstrument();
    module.songLength = 3;
    module.restart = static_cast<std::uint8_t>(c.restart);
    module.order = {0, 0, 0, 0, 0, 0};
    Started rig(module);
    Player.Speed = 1;
    for (const int position : c.positions) {
      // 64 ticks at speed 1 are one whole pattern.
      for (int row = 0; row < 64; ++row) rig.NextTick();
      // OrderPosition points at the next position, hence the minus 1.
      EXPECT_EQ(Player.OrderPosition - 1, position) << "restart " << c.restart;
    }
  }
}

TEST(Effects, ArpeggioBaseIsTheNoteInTheChannelsOwnRow) {
  // Finetune -8: the channel plays row 8's A-2 (508); its arpeggio starts there, not a semitone low.
  Channels[0].Finetune = 8;
  Channels[0].Period = PeriodTable[8][21];
  Channels[0].Command = 0;
  Channels[0].Parameter = 0x37;
  // Calls the row effect directly, without a started player. 0x37 adds 3 and 7 semitones, so the
  // three periods are notes 21, 24 and 28 of row 8.
  RunRowEffect(Channels[0]);
  EXPECT_EQ(Channels[0].ArpeggioPeriods[0], PeriodTable[8][21]);
  EXPECT_EQ(Channels[0].ArpeggioPeriods[1], PeriodTable[8][24]);
  EXPECT_EQ(Channels[0].ArpeggioPeriods[2], PeriodTable[8][28]);
  // Periods past the table are note 0.
  Channels[0].Finetune = 0;
  // 4095 lies beyond every period in the table, so it counts as note 0 and the base is 856.
  Channels[0].Period = 4095;
  RunRowEffect(Channels[0]);
  EXPECT_EQ(Channels[0].ArpeggioPeriods[0], 856);
}

// The periods of the standard table: C-1 at 856 with finetune 0, twelve equal
// semitones an octave (the period halves), finetune in eighths of a semitone
// (rows 1 to 7 up, rows 8 to 15 for -8 to -1), each rounded to a whole period
// as ProTracker's own table rounds it; 108 to 907 in all.
TEST(Tables, PeriodTableHasEveryPropertyOfTheStandardOne) {
  EXPECT_EQ(PeriodTable[0][0], 856);
  int lowest = 1000, highest = 0;
  for (int row = 0; row < FinetuneRows; ++row) {
    const int finetune = row < 8 ? row : row - 16;
    for (int note = 0; note < Notes; ++note) {
      const int period = PeriodTable[row][note];
      // Example: note 12 at finetune 0 is 856 / 2 = 428. Note 12 at finetune -8 is 428 × 2^(1/12),
      // about 453.4.
      const double ideal = 856 * std::exp2(-note / 12.0 - finetune / 96.0);
      EXPECT_LT(std::fabs(period - ideal), 1.5) << "row " << row << " note " << note;
      if (note + 12 < Notes) {
        // An octave up halves the period, so twice the higher note's period lies within 2 of this
        // one.
        EXPECT_LE(std::abs(2 * PeriodTable[row][note + 12] - period), 2) << "row " << row << " note " << note;
      }
      lowest = std::min(lowest, period);
      highest = std::max(highest, period);
    }
  }
  EXPECT_EQ(lowest, 108);
  EXPECT_EQ(highest, 907);
  // Rows in order from finetune -8 up to 7, along which periods must not grow.
  const int order[16] = {8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7};
  for (int n = 0; n < 36; ++n)
    for (int i = 1; i < 16; ++i) EXPECT_LE(PeriodTable[order[i]][n], PeriodTable[order[i - 1]][n]) << n;
  for (int f = 0; f < 16; ++f)
    for (int n = 1; n < 36; ++n) EXPECT_LT(PeriodTable[f][n], PeriodTable[f][n - 1]);
  // NoteTable maps a period to a note index. The step from note 0 to note 1 falls between 809 and
  // 808, 114 still counts as note 34, and 0 as note 35, the last of 36.
  EXPECT_EQ(NoteTable[809], 0);
  EXPECT_EQ(NoteTable[808], 1);
  EXPECT_EQ(NoteTable[114], 34);
  EXPECT_EQ(NoteTable[0], 35);
  // 500 lies between notes and comes out at 508 with finetune 0. 428, note 12 at finetune 0,
  // becomes 453 in row 8: the formula's 453.4, rounded.
  EXPECT_EQ(PlayablePeriod(500, 0), 508);
  EXPECT_EQ(PlayablePeriod(428, 8), 453);
  EXPECT_EQ(VibratoTable[16], 255);
}

}  // namespace
