/*
 * Reads option values by kind, splits "--name=value" words and lays out help entries; the
 * templates in the header call these for each word and each table row.
 */
#include "cli/OptionTable.h"

#include <algorithm>
#include <string_view>

#include "cli/KeyScript.h"

namespace host {
namespace {

// H.264 in 4:2:0 wants even sizes.
constexpr std::uint64_t MinWidth = 64, MinHeight = 48, MaxWidth = 7680, MaxHeight = 4320;

std::string Quoted(const char* name, const std::string& text) { return std::string(name) + ": '" + text + "'"; }

// Width is the text before the first lower-case 'x' and height all after it: "1440x1080" passes,
// "1441x1080" fails as odd, and "64x48x2" fails because "48x2" is no number.
bool ReadSize(const std::string& text, OptionValue& value) {
  const std::size_t x = text.find('x');
  const auto width = x == std::string::npos ? std::nullopt : ParseNumber(text.substr(0, x));
  const auto height = x == std::string::npos ? std::nullopt : ParseNumber(text.substr(x + 1));
  if (!width || !height || *width < MinWidth || *height < MinHeight || *width > MaxWidth || *height > MaxHeight ||
      *width % 2 || *height % 2)
    return false;
  value.number = *width;
  value.height = *height;
  return true;
}

}  // namespace

std::string OptionName(const std::string& word, std::optional<std::string>* value) {
  const std::size_t equals = word.find('=');
  // Only words starting with "--" are split, so "-o=out" comes back whole and then matches no
  // table entry.
  if (word.rfind("--", 0) != 0 || equals == std::string::npos) return word;
  *value = word.substr(equals + 1);
  return word.substr(0, equals);
}

std::optional<OptionValue> ReadOptionValue(const char* name, ValueKind kind, std::uint64_t low, std::uint64_t high,
                                           const char* limitReason, const char* choices, const std::string& text,
                                           std::string* error) {
  OptionValue value;
  value.text = text;
  // limitReason, when present, follows the range in an error, after a comma.
  const std::string reason = limitReason ? std::string(", ") + limitReason : "";
  switch (kind) {
    case ValueKind::None:
    case ValueKind::Text: return value;
    case ValueKind::File:
    case ValueKind::Directory:
      if (!text.empty()) return value;
      *error = std::string(name) + (kind == ValueKind::File ? " needs a file name" : " needs a directory");
      return std::nullopt;
    case ValueKind::Whole: {
      const auto number = ParseNumber(text);
      if (number && *number >= low && *number <= high) {
        value.number = *number;
        return value;
      }
      *error = Quoted(name, text) + " is not a whole number from " + std::to_string(low) + " to " +
               std::to_string(high) + reason;
      return std::nullopt;
    }
    case ValueKind::Seconds: {
      const auto ticks = ParseSeconds(text);
      // high is in seconds here and is turned into ticks for the comparison; zero ticks are
      // refused, from "0" and also from "0.0000000001", whose fraction is cut to zero.
      if (ticks && *ticks > 0 && *ticks <= high * machine::PitHz) {
        value.number = *ticks;
        return value;
      }
      *error = Quoted(name, text) + " is not a number of seconds above 0 and up to " + std::to_string(high) + reason;
      return std::nullopt;
    }
    case ValueKind::CardPort: {
      std::string digits = text;
      // "0x220", "0X220" and "220" all give 220h; "22" gives 22h and fails the range.
      if (digits.rfind("0x", 0) == 0 || digits.rfind("0X", 0) == 0) digits = digits.substr(2);
      const auto port = ParseNumber(digits, 16);
      // The card's jumpers offer 210h to 260h; the program's digits reach 200h too.
      if (port && *port >= 0x200 && *port <= 0x260 && (*port & 0xF) == 0) {
        value.number = *port;
        return value;
      }
      *error = Quoted(name, text) + " is not one of 200, 210, 220, 230, 240, 250, 260 (hexadecimal)";
      return std::nullopt;
    }
    case ValueKind::Size:
      if (ReadSize(text, value)) return value;
      *error = Quoted(name, text) + " is not WIDTHxHEIGHT, even numbers up to " + std::to_string(MaxWidth) + 'x' +
               std::to_string(MaxHeight) + ", such as 1440x1080";
      return std::nullopt;
    case ValueKind::Frames: {
      auto frames = FrameList::Parse(text);
      if (frames) {
        value.frames = std::move(*frames);
        return value;
      }
      *error = Quoted(name, text) + " is not a list of retraces such as 1-70,300,400-410 (retraces count from 1)";
      return std::nullopt;
    }
    case ValueKind::Choice: {
      const std::string_view names(choices ? choices : "");
      std::size_t start = 0;
      // Walks the comma-separated names, counting places from 0: with "sharp,integer,nearest",
      // "integer" gives 1.
      for (std::uint64_t place = 0; start <= names.size(); ++place) {
        const std::size_t comma = std::min(names.find(',', start), names.size());
        if (names.substr(start, comma - start) == text) {
          value.number = place;
          return value;
        }
        start = comma + 1;
      }
      std::string listed(names);
      // Each comma becomes ", " and the search resumes two characters on, past the inserted blank.
      for (std::size_t at = 0; (at = listed.find(',', at)) != std::string::npos; at += 2) listed.replace(at, 1, ", ");
      *error = Quoted(name, text) + " is not one of " + listed;
      return std::nullopt;
    }
    case ValueKind::Keys: {
      std::string problem;
      value.keys = ParseKeyScript(text, &problem);
      if (problem.empty()) return value;
      *error = problem;
      return std::nullopt;
    }
  }
  // Reached only by a kind outside the enum.
  return std::nullopt;
}

std::string HelpEntry(const std::string& names, const char* help, std::size_t column) {
  std::string text, line = "  " + names;
  std::string_view rest(help);
  for (;;) {
    const std::size_t end = rest.find('\n');
    // Padding to at least one character more than the line holds leaves a blank between names and
    // help even when the names pass the column; later lines start empty and are padded to the
    // column.
    line.resize(std::max(line.size() + 1, column), ' ');
    text += line;
    text += rest.substr(0, end);
    text += '\n';
    if (end == std::string_view::npos) return text;
    rest.remove_prefix(end + 1);
    line.clear();
  }
}

}  // namespace host
