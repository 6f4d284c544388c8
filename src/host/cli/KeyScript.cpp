/*
 * Turns a key script into timed input events: seconds are read as exact decimals into clock ticks,
 * each item becomes a keystroke, a hold or a release, and the events are sorted by time.
 */
#include "cli/KeyScript.h"

#include <algorithm>
#include <cctype>

#include "cli/KeyNames.h"

namespace host {

std::optional<machine::Ticks> ParseSeconds(const std::string& text) {
  constexpr int FractionDigits = 9;
  std::uint64_t whole = 0;
  std::uint64_t fraction = 0;
  std::size_t i = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    whole = whole * 10 + static_cast<std::uint64_t>(text[i] - '0');
    if (whole > machine::MaxEmulatedSeconds) return std::nullopt;
  }
  const bool anyWhole = i > 0;
  int digits = 0;
  if (i < text.size() && text[i] == '.') {
    // Digits past the ninth are accepted but dropped, so the fraction is cut to nanoseconds before
    // rounding.
    for (++i; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i, ++digits)
      if (digits < FractionDigits) fraction = fraction * 10 + static_cast<std::uint64_t>(text[i] - '0');
  }
  // "5." and ".5" pass, while "", "." and "5s" fail.
  if (i != text.size() || (!anyWhole && digits == 0)) return std::nullopt;
  // The fraction is scaled to nine digits, so "6.5" gives 500000000, half a second; adding half a
  // billion before the division rounds to the nearest tick.
  for (int d = std::min(digits, FractionDigits); d < FractionDigits; ++d) fraction *= 10;
  return whole * machine::PitHz + (fraction * machine::PitHz + 500'000'000u) / 1'000'000'000u;
}

std::vector<machine::InputEvent> ParseKeyScript(const std::string& script, std::string* error) {
  std::vector<machine::InputEvent> events;
  std::string item;
  const auto take = [&]() -> bool {
    // Runs of blanks or commas produce empty items, which are skipped.
    if (item.empty()) return true;
    const std::size_t colon = item.find(':');
    const auto time = colon == std::string::npos ? std::nullopt : ParseSeconds(item.substr(0, colon));
    if (!time) {
      *error = "--keys: '" + item + "' is not TIME:KEY (TIME in seconds, such as 6.5:Right)";
      return false;
    }
    std::string name = item.substr(colon + 1);
    machine::InputEvent event;
    event.time = *time;
    if (!name.empty() && (name[0] == '+' || name[0] == '-')) {
      const auto shift = host::ShiftKeyForName(name.substr(1));
      if (!shift) {
        *error = "--keys: '" + item + "': only LShift, RShift and Ctrl can be held (+NAME) or released (-NAME)";
        return false;
      }
      event.kind = name[0] == '+' ? machine::InputEvent::Kind::Hold : machine::InputEvent::Kind::Release;
      event.shift = *shift;
    } else {
      const auto key = host::KeystrokeForName(name);
      if (!key) {
        *error = "--keys: unknown key '" + name +
                 "' (keys: Left Right Up Down Escape Enter Space Tab Backspace F1..F12 A..Z 0..9 KP0..KP9)";
        return false;
      }
      event.key = *key;
    }
    events.push_back(event);
    item.clear();
    return true;
  };
  for (const char c : script) {
    if (c == ',' || std::isspace(static_cast<unsigned char>(c))) {
      // On an error the events so far are discarded; callers must tell failure by *error, because
      // an empty script also returns no events.
      if (!take()) return {};
    } else {
      item += c;
    }
  }
  if (!take()) return {};
  // The stable sort keeps items with equal times in written order, so "6:+RShift 6:A" holds Shift
  // before A.
  std::stable_sort(events.begin(), events.end(),
                   [](const machine::InputEvent& a, const machine::InputEvent& b) { return a.time < b.time; });
  return events;
}

}  // namespace host
