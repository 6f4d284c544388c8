#pragma once
// Which retraces to record: "1-70,300,400-410", counted from 1.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace host {

class FrameList {
 public:
  static std::optional<FrameList> Parse(const std::string& text);
  bool Contains(std::uint64_t frame) const;

 private:
  std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges_;
};

// A whole decimal (or, with `base`, other) number, all of `text`.
std::optional<std::uint64_t> ParseNumber(const std::string& text, int base = 10);
// The items of a list such as "2,4" ("" is one empty item).
std::vector<std::string> SplitAtCommas(const std::string& text);

}  // namespace host
