/*
 * Turns a text score into a Score. Unindented lines begin with a keyword; indented lines continue
 * the last phrase or pattern. Phrases keep note numbers beside their cells so that patterns can
 * reference them transposed. Patterns lay references down per channel from row 0, and song names
 * patterns already defined. Any error throws ScoreError carrying the current line number.
 */
#include "Score.h"

#include <cctype>
#include <sstream>

namespace compose {
namespace {

// Indexed by note number, C-1 first; each octave halves the period, so index 12 holds 428.
constexpr int Periods[36] = {856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453, 428, 404, 381, 360, 339, 320,
                             302, 285, 269, 254, 240, 226, 214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113};
constexpr const char* NoteNames[12] = {"C-", "C#", "D-", "D#", "E-", "F-", "F#", "G-", "G#", "A-", "A#", "B-"};

// A note as a number 0 to 35 (C-1 to B-3), or -1.
int NoteNumber(const std::string& name) {
  // Exactly three characters, with a case-sensitive name and octave 1 to 3. For example, "F#2"
  // gives 12 + 6 = 18, period 302.
  if (name.size() != 3 || name[2] < '1' || name[2] > '3') return -1;
  for (int n = 0; n < 12; ++n)
    if (name.compare(0, 2, NoteNames[n]) == 0) return (name[2] - '1') * 12 + n;
  return -1;
}

// One channel's cells, row by row, as a phrase writes them.
struct Phrase {
  std::vector<Cell> cells;
  // Runs parallel to cells, one entry per cell.
  std::vector<int> notes;  // note numbers, -1 where no note: for transposing
};

class Parser {
 public:
  Score Parse(const std::string& text);

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw ScoreError("line " + std::to_string(line_) + ": " + what);
  }
  int Number(const std::string& word, int low, int high) const;
  int Hex(const std::string& digits) const;
  void ReadPhraseToken(const std::string& token, Phrase& phrase, int& step, int& instrument);
  void ReadPhraseTokens(std::istringstream& words);
  Phrase Reference(const std::string& word) const;
  void ReadPatternLine(std::istringstream& words, std::array<std::array<Cell, Channels>, Rows>& pattern);

  int line_ = 0;
  Score score_;
  std::map<std::string, int> instrumentNumbers_;
  std::map<std::string, Phrase> phrases_;
  std::map<std::string, int> patternNumbers_;
  std::vector<std::string> channelNames_;
  // The phrase being read: indented lines below it go on with it.
  Phrase* phrase_ = nullptr;
  // These survive across continuation lines of a phrase and are reset at each new phrase, so a
  // note needs an @instrument earlier in its own phrase.
  int step_ = 1, instrument_ = 0;
};

// The whole word must be consumed and in range. Non-numbers and values that overflow int make stoi
// throw, which is treated as nothing consumed.
int Parser::Number(const std::string& word, int low, int high) const {
  std::size_t used = 0;
  int value = 0;
  try {
    value = std::stoi(word, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used != word.size() || value < low || value > high)
    Fail("'" + word + "' is not a number from " + std::to_string(low) + " to " + std::to_string(high));
  return value;
}

// Accepts digits and uppercase A to F only. For example, "E93" is read as effect 14 and parameter
// 0x93.
int Parser::Hex(const std::string& digits) const {
  int value = 0;
  for (const char c : digits) {
    const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                      : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                                                                  : -1;
    if (digit < 0) Fail("'" + digits + "' is not an effect in tracker notation, such as A04 or E93");
    value = value * 16 + digit;
  }
  return value;
}

// /N, @instrument, ".", NOTE, NOTE:EFF or :EFF, each of the last three with an optional *N.
void Parser::ReadPhraseToken(const std::string& token, Phrase& phrase, int& step, int& instrument) {
  if (token[0] == '/') {
    step = Number(token.substr(1), 1, Rows);
    return;
  }
  if (token[0] == '@') {
    const auto found = instrumentNumbers_.find(token.substr(1));
    if (found == instrumentNumbers_.end()) Fail("no instrument '" + token.substr(1) + "'");
    instrument = found->second;
    return;
  }
  std::string body = token;
  int repeat = 1;
  // The repeat count follows the first '*'.
  if (const std::size_t star = token.find('*'); star != std::string::npos) {
    repeat = Number(token.substr(star + 1), 1, Rows);
    body = token.substr(0, star);
  }
  Cell cell;
  int note = -1;
  // "." yields an empty cell with note -1 that still takes step rows.
  if (body != ".") {
    const std::size_t colon = body.find(':');
    const std::string name = body.substr(0, colon);
    // An empty name, as in ":A04", writes an effect with no note, so no instrument is needed.
    if (!name.empty()) {
      note = NoteNumber(name);
      if (note < 0) Fail("'" + name + "' is not a note from C-1 to B-3");
      if (instrument == 0) Fail("a note before any @instrument");
      cell.period = Periods[note];
      cell.instrument = instrument;
    }
    if (colon != std::string::npos) {
      const std::string effect = body.substr(colon + 1);
      if (effect.size() != 3) Fail("'" + effect + "' is not an effect in tracker notation, such as A04 or E93");
      cell.effect = Hex(effect.substr(0, 1));
      cell.parameter = Hex(effect.substr(1));
    }
  }
  // Each repeat writes one cell followed by step - 1 empty ones. For example, with /2, "C-2*3"
  // gives C-2, empty, C-2, empty, C-2, empty.
  for (int r = 0; r < repeat; ++r)
    for (int row = 0; row < step; ++row) {
      phrase.cells.push_back(row == 0 ? cell : Cell{});
      phrase.notes.push_back(row == 0 ? note : -1);
    }
}

void Parser::ReadPhraseTokens(std::istringstream& words) {
  std::string token;
  while (words >> token) ReadPhraseToken(token, *phrase_, step_, instrument_);
}

// NAME, NAME+N or NAME-N (transposed by N semitones), each with an optional *N.
Phrase Parser::Reference(const std::string& word) const {
  std::string name = word;
  int repeat = 1, shift = 0;
  // The '*' is split off before the sign. In "LEAD+2*3" the name is LEAD, the shift +2 and the
  // repeat 3; the first '+' or '-' always starts the transposition.
  if (const std::size_t star = name.find('*'); star != std::string::npos) {
    repeat = Number(name.substr(star + 1), 1, Rows);
    name.resize(star);
  }
  if (const std::size_t sign = name.find_first_of("+-"); sign != std::string::npos) {
    shift = Number(name.substr(sign + 1), 0, 35) * (name[sign] == '-' ? -1 : 1);
    name.resize(sign);
  }
  const auto found = phrases_.find(name);
  if (found == phrases_.end()) Fail("no phrase '" + name + "'");
  Phrase out;
  for (int r = 0; r < repeat; ++r) {
    for (std::size_t i = 0; i < found->second.cells.size(); ++i) {
      Cell cell = found->second.cells[i];
      const int note = found->second.notes[i];
      if (note >= 0) {
        // Each transposed note must stay within 0 to 35; effects are copied unchanged and only the
        // period is rewritten.
        if (note + shift < 0 || note + shift >= 36) Fail("'" + word + "' takes a note past C-1 to B-3");
        cell.period = Periods[note + shift];
      }
      out.cells.push_back(cell);
      out.notes.push_back(note < 0 ? -1 : note + shift);
    }
  }
  return out;
}

void Parser::ReadPatternLine(std::istringstream& words, std::array<std::array<Cell, Channels>, Rows>& pattern) {
  std::string channel;
  words >> channel;
  int c = 0;
  while (c < Channels && channelNames_[static_cast<std::size_t>(c)] != channel) ++c;
  if (c == Channels) Fail("no channel '" + channel + "'");
  // Every line starts at row 0, so a second line for the same channel overwrites the first; rows
  // it does not reach keep their earlier cells.
  int row = 0;
  std::string word;
  while (words >> word) {
    const Phrase phrase = Reference(word);
    for (const Cell& cell : phrase.cells) {
      // Checked before each write, so an overrun fails at the first cell that does not fit.
      if (row >= Rows) Fail("channel " + channel + " runs past row 63");
      pattern[static_cast<std::size_t>(row++)][static_cast<std::size_t>(c)] = cell;
    }
  }
}

Score Parser::Parse(const std::string& text) {
  std::istringstream lines(text);
  std::string raw;
  std::array<std::array<Cell, Channels>, Rows>* pattern = nullptr;
  std::vector<std::string> songWords;
  std::string restartWord;
  while (std::getline(lines, raw)) {
    ++line_;
    // A comment starts with a '#' that begins a word; the one in F#3 does not.
    std::size_t hash = raw.find('#');
    while (hash != std::string::npos && hash > 0 && !std::isspace(static_cast<unsigned char>(raw[hash - 1])))
      hash = raw.find('#', hash + 1);
    const std::string content = raw.substr(0, hash);
    std::istringstream words(content);
    std::string keyword;
    // Blank and comment-only lines are skipped without closing the open phrase or pattern.
    if (!(words >> keyword)) continue;
    const bool indented = !content.empty() && std::isspace(static_cast<unsigned char>(content[0]));
    if (indented) {
      // The line is re-read from its start because the first word was already taken as the
      // keyword.
      std::istringstream again(content);
      if (pattern)
        ReadPatternLine(again, *pattern);
      else if (phrase_)
        ReadPhraseTokens(again);
      else
        Fail("an indented line outside a phrase or a pattern");
      continue;
    }
    // Any unindented line closes the open phrase or pattern.
    pattern = nullptr;
    phrase_ = nullptr;
    if (keyword == "title") {
      std::getline(words >> std::ws, score_.title);
    } else if (keyword == "channels") {
      std::string name;
      while (words >> name) channelNames_.push_back(name);
      if (channelNames_.size() != Channels) Fail("name the 4 channels");
    } else if (keyword == "instrument") {
      InstrumentLine instrument;
      std::string number, volume;
      words >> number >> instrument.name >> instrument.sound >> volume;
      instrument.number = Number(number, 1, 31);
      instrument.volume = Number(volume, 0, 64);
      // Instruments must be numbered consecutively from 1.
      if (instrument.number != static_cast<int>(score_.instruments.size()) + 1) Fail("instruments go 1, 2, 3, ...");
      instrumentNumbers_[instrument.name] = instrument.number;
      score_.instruments.push_back(instrument);
    } else if (keyword == "phrase") {
      std::string name;
      words >> name;
      if (name.empty() || phrases_.count(name)) Fail("a phrase needs a name of its own");
      // Map nodes do not move, so phrase_ stays valid while later phrases are added.
      phrase_ = &phrases_[name];
      step_ = 1;
      instrument_ = 0;
      ReadPhraseTokens(words);
    } else if (keyword == "pattern") {
      std::string name;
      words >> name;
      if (channelNames_.empty()) Fail("name the channels before the first pattern");
      if (name.empty() || patternNumbers_.count(name)) Fail("a pattern needs a name of its own");
      patternNumbers_[name] = static_cast<int>(score_.patterns.size());
      // This pointer is replaced before the next emplace_back can move the vector, since every
      // unindented line clears it first.
      pattern = &score_.patterns.emplace_back();
    } else if (keyword == "song") {
      std::string name;
      while (words >> name) {
        const auto found = patternNumbers_.find(name);
        if (found == patternNumbers_.end()) Fail("no pattern '" + name + "'");
        // Several song lines append to one order.
        score_.order.push_back(found->second);
      }
    } else if (keyword == "restart") {
      std::string position;
      words >> position;
      score_.restart = Number(position, 0, 127);
    } else {
      Fail("'" + keyword + "' is not title, channels, instrument, phrase, pattern, song or restart");
    }
  }
  // These checks run after the last line, so the error cites the final line number.
  if (score_.order.empty() || score_.order.size() > 128) Fail("the song needs 1 to 128 positions");
  if (score_.restart >= static_cast<int>(score_.order.size())) Fail("the restart position is past the song");
  return score_;
}

}  // namespace

// A fresh Parser for each call, so no names or state carry between scores.
Score ParseScore(const std::string& text) { return Parser().Parse(text); }

// Returns 0 for a name that is not a note. For example, "A-3" is note 33, period 127.
int PeriodOfNote(const std::string& name) {
  const int note = NoteNumber(name);
  return note < 0 ? 0 : Periods[note];
}

}  // namespace compose
