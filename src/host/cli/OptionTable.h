#pragma once
// A command line read from a table: each option's names, the kind of value it
// takes and its limits, what it sets, and its lines in --help. The errors and
// the help text of invite and gusplay are made here, from their tables alone.
// An option is "--name=value", or "--name" whose value, if it takes one, is
// the next word; a word that begins with "--" is never a value. Words that
// are not options are handed back in order.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cli/FrameList.h"
#include "machine/Machine.h"

namespace host {

enum class ValueKind : std::uint8_t {
  None,       // a switch: --headless
  File,       // a file name, not empty
  Directory,  // a directory name, not empty
  Text,       // any text, empty too
  Whole,      // a whole number from `low` to `high`
  Seconds,    // seconds above 0 and up to `high`, read to the PIT tick
  CardPort,   // 200h to 260h in steps of 10h, hexadecimal with or without 0x
  Size,       // WIDTHxHEIGHT, even numbers from 64x48 up to 7680x4320
  Frames,     // retraces such as 1-70,300,400-410
  Keys,       // a key script such as "6:Right 6.5:+RShift 12:Escape"
  Choice,     // one of the names in `choices` ("sharp,integer,nearest"); its number is its place
};

// A value as its kind reads it.
struct OptionValue {
  std::string text;          // the words as given
  std::uint64_t number = 0;  // Whole; Seconds in PIT ticks; CardPort; Size's width
  std::uint64_t height = 0;  // Size's
  FrameList frames;
  std::vector<machine::InputEvent> keys;
};

template <typename Settings>
struct OptionSpec {
  const char* name;       // "--scale"
  const char* shortName;  // "-o", or nullptr
  ValueKind kind;
  const char* valueName;  // as --help shows it: "N", "DIR", "FILE.wav"; nullptr for a switch
  std::uint64_t low, high;
  const char* limitReason;  // said after the limit in an error, or nullptr
  const char* help;         // its lines in --help, '\n' between them; nullptr: listed with the others on the last line
  void (*set)(Settings&, const OptionValue&);
  const char* choices = nullptr;  // Choice: the names, comma-separated
};

// The option at `name` (as it stands in the table) given `text`: its value,
// or none with the message in *error.
std::optional<OptionValue> ReadOptionValue(const char* name, ValueKind kind, std::uint64_t low, std::uint64_t high,
                                           const char* limitReason, const char* choices, const std::string& text,
                                           std::string* error);

// Splits "--name=value" into its parts; `value` is left alone without '='.
std::string OptionName(const std::string& word, std::optional<std::string>* value);

// One help line: "  --scale N" padded to `column`, then the first line of
// `help`, the others below it at the same column.
std::string HelpEntry(const std::string& names, const char* help, std::size_t column);

template <typename Settings>
std::string OptionNames(const OptionSpec<Settings>& option) {
  std::string names = option.shortName ? std::string(option.shortName) + ", " + option.name : option.name;
  return option.valueName ? names + ' ' + option.valueName : names;
}

// Reads `arguments` into `settings`; the other words go to *words. False, with
// the message in *error, at the first mistake.
template <typename Settings>
bool ParseWithTable(std::span<const OptionSpec<Settings>> table, const std::vector<std::string>& arguments,
                    bool (*isOption)(const std::string&), Settings& settings, std::vector<std::string>* words,
                    std::string* error) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (!isOption(argument)) {
      words->push_back(argument);
      continue;
    }
    std::optional<std::string> value;
    const std::string name = OptionName(argument, &value);
    const OptionSpec<Settings>* found = nullptr;
    for (const auto& entry : table)
      if (name == entry.name || (entry.shortName && name == entry.shortName)) found = &entry;
    if (!found || (found->kind == ValueKind::None && value)) {
      *error = "unknown option '" + argument + "' (see --help)";
      return false;
    }
    if (found->kind != ValueKind::None && !value) {
      // The next word is the value unless it is the next option: "--record --headless" lacks a directory.
      if (i + 1 >= arguments.size() || arguments[i + 1].rfind("--", 0) == 0) {
        *error = name + " needs a value (see --help)";
        return false;
      }
      value = arguments[++i];
    }
    const auto read = ReadOptionValue(name.c_str(), found->kind, found->low, found->high, found->limitReason,
                                      found->choices, value.value_or(""), error);
    if (!read) return false;
    found->set(settings, *read);
  }
  return true;
}

// The "Options:" part of --help: one entry per option in the table's order,
// the options without help of their own together on the last line.
template <typename Settings>
std::string HelpFor(std::span<const OptionSpec<Settings>> table) {
  std::size_t column = 0;
  for (const auto& option : table)
    if (option.help) column = std::max(column, 2 + OptionNames(option).size() + 3);
  std::string text = "Options:\n", rest;
  for (const auto& option : table) {
    if (option.help)
      text += HelpEntry(OptionNames(option), option.help, column);
    else
      rest += (rest.empty() ? "" : ", ") + OptionNames(option);
  }
  return rest.empty() ? text : text + "  " + rest + '\n';
}

}  // namespace host
