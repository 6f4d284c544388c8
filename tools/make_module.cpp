// Makes korvo2.mod, a 4-channel "M.K." module, from the score below: the
// samples are synthesised here, the patterns are written in tracker notation
// (note, instrument, effect), and the whole file comes out the same every time.
//
//   make_module OUTPUT
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "WriteOutput.h"

namespace {

constexpr double Pi = std::numbers::pi;
// Synthesis treats byte i as time i / 8363 seconds, so a frequency f advances f / 8363 cycles per
// byte.
constexpr double SampleRate = 8363;  // a sample plays at its own pitch on C-2
constexpr int Channels = 4;

struct Sample {
  std::string name;
  std::vector<std::int8_t> data;
  int volume = 64;
  // Module halves both into 16-bit word counts; a loopLength of 0 is written as a one-word loop.
  std::size_t loopStart = 0, loopLength = 0;  // bytes, even
};

// A small fixed noise: the same drums every build.
struct Noise {
  std::uint32_t state = 0x2545F491;
  // Xorshift step: the three shift-xors keep a nonzero state nonzero, and the return maps the
  // 32-bit state onto [-1, 1), for example 80000000h gives 0.
  double Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<double>(state) / 2147483648.0 - 1.0;
  }
};

// Clamps to ±127 before rounding, so -128 never appears and overshooting values saturate instead
// of wrapping in the cast.
std::int8_t Clip(double v) { return static_cast<std::int8_t>(std::lround(std::fmax(-127.0, std::fmin(127.0, v)))); }

Sample Kick() {
  Sample s{"kick", {}, 64};
  double phase = 0;
  // Frequency falls from 155 Hz at t = 0 toward 45 Hz; accumulating phase keeps the sweep free of
  // jumps. After 2600 bytes, about 0.31 s, the envelope exp(-9t) is near 0.06.
  for (int i = 0; i < 2600; ++i) {
    const double t = i / SampleRate;
    phase += 2 * Pi * (45 + 110 * std::exp(-t * 30)) / SampleRate;
    s.data.push_back(Clip(120 * std::sin(phase) * std::exp(-t * 9)));
  }
  return s;
}

Sample Snare() {
  Sample s{"snare", {}, 52};
  // A fresh Noise restarts the same sequence, so snare and hi-hat begin with the same noise values
  // and every build gives identical bytes.
  Noise noise;
  for (int i = 0; i < 2200; ++i) {
    const double t = i / SampleRate;
    // Noise decaying at rate 14 plus a 185 Hz tone decaying faster, at rate 30.
    s.data.push_back(Clip(90 * noise.Next() * std::exp(-t * 14) + 50 * std::sin(2 * Pi * 185 * t) * std::exp(-t * 30)));
  }
  return s;
}

Sample HiHat() {
  Sample s{"hihat", {}, 34};
  Noise noise;
  // Previous noise value; starting at 0 makes the first byte half of 100 times the first noise
  // value.
  double last = 0;
  for (int i = 0; i < 500; ++i) {
    const double n = noise.Next();
    s.data.push_back(Clip(100 * (n - last) * 0.5 * std::exp(-i / SampleRate * 45)));  // a first difference: the highs
    last = n;
  }
  return s;
}

// One cycle of 32 points (middle C on C-2), repeated and looped whole, so the
// loop's ends meet in value and slope.
Sample Wave(const char* name, int volume, double (*shape)(double)) {
  Sample s{name, {}, volume};
  constexpr int Cycle = 32, Cycles = 8;
  // i % Cycle / Cycle runs x from 0 to 31/32, so 8 identical cycles make 256 bytes, an even
  // length.
  for (int i = 0; i < Cycle * Cycles; ++i) s.data.push_back(Clip(100 * shape(static_cast<double>(i % Cycle) / Cycle)));
  s.loopStart = 0;
  // The loop spans all 256 bytes, written as 128 words.
  s.loopLength = s.data.size();
  return s;
}

double Bass(double x) { return 0.8 * std::sin(2 * Pi * x) + 0.35 * std::sin(4 * Pi * x) + 0.15 * std::sin(6 * Pi * x); }
double Pad(double x) { return 0.6 * std::sin(2 * Pi * x) + 0.3 * std::sin(6 * Pi * x) + 0.15 * std::sin(10 * Pi * x); }
double Lead(double x) {
  double v = 0;
  // Harmonics 1 to 7 at 1/k, even ones halved again: k = 2 adds sin(4πx) / 4.
  for (int k = 1; k <= 7; ++k) v += std::sin(2 * Pi * k * x) / k * (k % 2 ? 1.0 : 0.5);
  return 0.7 * v;
}

// Row-0 periods of C-1 to B-3.
constexpr int Periods[36] = {856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
                             428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
                             214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113};

int PeriodOf(const std::string& note) {
  static const std::map<std::string, int> names = {{"C-", 0}, {"C#", 1}, {"D-", 2}, {"D#", 3}, {"E-", 4}, {"F-", 5},
                                                   {"F#", 6}, {"G-", 7}, {"G#", 8}, {"A-", 9}, {"A#", 10}, {"B-", 11}};
  // The octave digit, 1 to 3, picks the row of twelve and the two-letter name the column: A-2
  // gives (2 - 1) * 12 + 9 = 21, period 254. An unknown name makes at() throw.
  return Periods[(note[2] - '1') * 12 + names.at(note.substr(0, 2))];
}

// Numbers follow the order of the samples built in main, kick first as 1, leaving 0 for cells that
// name no instrument.
enum Instrument { KickDrum = 1, SnareDrum, Hat, BassWave, PadWave, LeadWave };

struct Cell {
  // All zero is an empty cell: no note, no instrument, effect 0 with parameter 0.
  int period = 0, instrument = 0, effect = 0, parameter = 0;
};
using Pattern = std::vector<std::array<Cell, Channels>>;

Pattern EmptyPattern() { return Pattern(64); }

// "A-2 4 000": note (or ---), instrument, effect and parameter in hex.
void Put(Pattern& pattern, int row, int channel, const std::string& text) {
  // Fixed columns: 0-2 note, 4 instrument, 6 effect, 7-8 parameter, so "B-2 6 443" sets period
  // 226, instrument 6, effect 4, parameter 43h. The instrument has one hex digit, so only 0 to 15.
  Cell& cell = pattern[static_cast<std::size_t>(row)][static_cast<std::size_t>(channel)];
  // "---" keeps whatever period the cell holds, while the other three fields are always
  // overwritten.
  if (text.substr(0, 3) != "---") cell.period = PeriodOf(text.substr(0, 3));
  cell.instrument = std::stoi(text.substr(4, 1), nullptr, 16);
  cell.effect = std::stoi(text.substr(6, 1), nullptr, 16);
  cell.parameter = std::stoi(text.substr(7, 2), nullptr, 16);
}

// Kick on the beats, snare on two and four, hats between.
void Drums(Pattern& p, bool fill) {
  // Every fourth row on channel 0: rows 8, 24, 40 and 56 snare, rows 0, 16, 32 and 48 kick, the
  // rest hi-hat at F#3, period 151. Sharing one channel, each hit cuts off the one before.
  for (int row = 0; row < 64; row += 4) Put(p, row, 0, row % 16 == 8 ? "D-2 2 000" : row % 8 == 0 ? "C-2 1 000" : "F#3 3 000");
  if (fill) {
    // Effect E with parameter 93h is, in the MOD format, the retrigger every 3 ticks; row 60
    // retriggers every 2.
    Put(p, 56, 0, "D-2 2 E93");  // a roll into the next section
    Put(p, 60, 0, "D-2 2 E92");
  }
}

// A minor: Am, F, C, G, two bars each of 32 rows across two patterns.
const char* const BassRoots[4] = {"A-1", "F-1", "C-2", "G-1"};
// Arpeggio semitones above the root: 37h adds 3 and 7 for A minor, 47h adds 4 and 7 for the major
// F, C and G.
const int ChordArpeggio[4] = {0x37, 0x47, 0x47, 0x47};
const char* const ChordRoots[4] = {"A-2", "F-2", "C-3", "G-2"};

void Bass(Pattern& p, int half) {
  for (int bar = 0; bar < 2; ++bar) {
    const std::string root = BassRoots[half * 2 + bar];
    // Root every four rows on channel 1, instrument 4; row 28 of each bar sets volume 20h with
    // effect C, half of 64.
    for (int beat = 0; beat < 32; beat += 4) Put(p, bar * 32 + beat, 1, root + " 4 " + (beat == 28 ? "C20" : "000"));
  }
}

void Chords(Pattern& p, int half) {
  for (int bar = 0; bar < 2; ++bar) {
    char effect[8];
    // Effect 0 with the arpeggio byte, such as "037"; eight bytes hold the three characters and
    // the terminator.
    std::snprintf(effect, sizeof effect, "0%02X", ChordArpeggio[half * 2 + bar]);
    Put(p, bar * 32, 2, std::string(ChordRoots[half * 2 + bar]) + " 5 " + effect);
    // Restates the arpeggio every four rows with no note and instrument 0, so the sample is not
    // restarted.
    for (int row = 4; row < 32; row += 4) Put(p, bar * 32 + row, 2, std::string("--- 0 ") + effect);
    // Overwrites row 28 from the loop above: effect A02 slides the volume down instead of the
    // arpeggio.
    Put(p, bar * 32 + 28, 2, "--- 0 A02");
  }
}

void Melody(Pattern& p, const std::vector<std::pair<int, std::string>>& notes) {
  for (const auto& [row, text] : notes) Put(p, row, 3, text);
}

std::vector<Pattern> Song() {
  std::vector<Pattern> patterns;
  // 0, 1: intro, drums and bass, the chords fading in.
  for (int half = 0; half < 2; ++half) {
    Pattern p = EmptyPattern();
    Drums(p, half == 1);
    Bass(p, half);
    // Effect F06 sets 6 ticks a row; only pattern 0 carries an F effect.
    if (half == 0) Put(p, 0, 3, "--- 0 F06");
    patterns.push_back(p);
  }
  // 2, 3: the theme.
  for (int half = 0; half < 2; ++half) {
    Pattern p = EmptyPattern();
    Drums(p, false);
    Bass(p, half);
    Chords(p, half);
    if (half == 0)
      Melody(p, {{0, "E-3 6 000"}, {4, "C-3 6 000"}, {8, "A-2 6 000"}, {12, "C-3 6 000"}, {16, "B-2 6 443"},
                 {28, "A-2 6 000"}, {32, "C-3 6 000"}, {40, "F-3 6 000"}, {44, "E-3 6 000"}, {48, "C-3 6 463"},
                 {56, "--- 0 A04"}});
    else
      Melody(p, {{0, "E-3 6 000"}, {8, "G-3 6 000"}, {12, "E-3 6 000"}, {16, "D-3 6 000"}, {20, "C-3 6 000"},
                 {24, "D-3 6 443"}, {32, "B-2 6 000"}, {36, "D-3 6 305"}, {48, "B-2 6 000"}, {52, "G-2 6 000"},
                 {56, "B-2 6 A02"}});
    patterns.push_back(p);
  }
  return patterns;
}

void PutWord(std::vector<std::uint8_t>& out, std::size_t value) {
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value));
}

std::vector<std::uint8_t> Module(const std::vector<Sample>& samples, const std::vector<Pattern>& patterns,
                                 const std::vector<int>& order, int restart) {
  std::vector<std::uint8_t> out(20, 0);
  std::memcpy(out.data(), "korvo2", 6);
  for (int i = 0; i < 31; ++i) {
    std::vector<std::uint8_t> header(22, 0);
    const Sample* s = i < static_cast<int>(samples.size()) ? &samples[static_cast<std::size_t>(i)] : nullptr;
    if (s) std::memcpy(header.data(), s->name.data(), s->name.size());
    out.insert(out.end(), header.begin(), header.end());
    // Lengths count 16-bit words, big-endian: the kick's 2600 bytes become 1300 = 0514h.
    PutWord(out, s ? s->data.size() / 2 : 0);
    out.push_back(0);  // finetune
    out.push_back(static_cast<std::uint8_t>(s ? s->volume : 0));
    PutWord(out, s ? s->loopStart / 2 : 0);
    PutWord(out, s && s->loopLength ? s->loopLength / 2 : 1);
  }
  out.push_back(static_cast<std::uint8_t>(order.size()));
  out.push_back(static_cast<std::uint8_t>(restart));
  for (int i = 0; i < 128; ++i) out.push_back(static_cast<std::uint8_t>(i < static_cast<int>(order.size()) ? order[static_cast<std::size_t>(i)] : 0));
  // The tag lands at 20 + 31 * 30 + 2 + 128 = 1080, where the MOD format expects "M.K." for four
  // channels and 31 samples.
  for (const char c : std::string("M.K.")) out.push_back(static_cast<std::uint8_t>(c));
  // The MOD format counts stored patterns from the highest order entry, so patterns must cover
  // every number in order.
  for (const Pattern& pattern : patterns)
    for (const auto& row : pattern)
      for (const Cell& cell : row) {
        // Period 226, instrument 6, effect 4, parameter 43h give the bytes 00 E2 64 43.
        out.push_back(static_cast<std::uint8_t>((cell.instrument & 0xF0) | (cell.period >> 8)));
        out.push_back(static_cast<std::uint8_t>(cell.period));
        out.push_back(static_cast<std::uint8_t>((cell.instrument & 0x0F) << 4 | cell.effect));
        out.push_back(static_cast<std::uint8_t>(cell.parameter));
      }
  for (const Sample& s : samples)
    for (const std::int8_t v : s.data) out.push_back(static_cast<std::uint8_t>(v));
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_module OUTPUT\n");
    return 2;
  }
  std::vector<Sample> samples = {Kick(), Snare(), HiHat(), Wave("bass", 56, Bass), Wave("pad", 40, Pad),
                                 Wave("lead", 50, Lead)};
  for (Sample& s : samples)
    if (s.data.size() % 2) s.data.push_back(s.data.back());
  // Patterns 0 and 1 play once; after the sixth order entry playback returns to position 2,
  // looping the theme.
  const std::vector<std::uint8_t> bytes = Module(samples, Song(), {0, 1, 2, 3, 2, 3}, 2);
  return tools::WriteOutput("make_module", argv[1], bytes.data(), bytes.size());
}
