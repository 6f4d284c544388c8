/*
 * Parses retrace lists into inclusive ranges and answers whether a retrace falls in one, with the
 * number and comma helpers that other option readers share.
 */
#include "cli/FrameList.h"

#include <algorithm>
#include <charconv>

namespace host {

std::optional<std::uint64_t> ParseNumber(const std::string& text, int base) {
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, problem] = std::from_chars(text.data(), end, value, base);
  // from_chars stops at the first unusable character, so comparing stop with end rejects "12a"; it
  // also refuses a sign, leading blanks and values past 64 bits.
  if (text.empty() || problem != std::errc() || stop != end) return std::nullopt;
  return value;
}

std::vector<std::string> SplitAtCommas(const std::string& text) {
  std::vector<std::string> items;
  // Looping while start is at most the size yields a final item after the last comma, so "1,,2,"
  // gives "1", "", "2" and "".
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    items.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  return items;
}

std::optional<FrameList> FrameList::Parse(const std::string& text) {
  FrameList list;
  for (const std::string& item : SplitAtCommas(text)) {
    const std::size_t dash = item.find('-');
    const auto first = ParseNumber(item.substr(0, dash));
    // "400-410" gives 400 to 410 and "300" gives 300 to 300; "5-" or an empty item fails the whole
    // list.
    const auto last = dash == std::string::npos ? first : ParseNumber(item.substr(dash + 1));
    if (!first || !last || *first == 0 || *last < *first) return std::nullopt;  // retrace 0 is never shown
    list.ranges_.emplace_back(*first, *last);
  }
  return list;
}

bool FrameList::Contains(std::uint64_t frame) const {
  for (const auto& [first, last] : ranges_)
    if (frame >= first && frame <= last) return true;
  return false;
}

}  // namespace host
