/*
 * Builds a new string, copying each whole valid UTF-8 sequence of a printable character as it
 * stands. Any other byte is written as \xNN, and the scan resumes at the next byte, so a broken
 * sequence is escaped one byte at a time.
 */
#include "terminal/Printable.h"

#include <cstdio>

namespace host {
namespace {

// The length of the valid UTF-8 sequence of a printable character at `at`, or 0.
std::size_t PrintableSequence(const std::string& text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return lead >= 0x20 && lead != 0x7F ? 1 : 0;
  std::size_t length;
  char32_t code;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07u;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    code = code << 6 | (byte(at + i) & 0x3Fu);
  }
  // Overlong forms, UTF-16 surrogates, beyond U+10FFFF, and the C1 controls are refused.
  const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
  // The test code <= 0x9F can only catch C1 controls here, because longer forms are higher; for
  // example, C2 85 decodes to 0x85 and is refused.
  if (code < least || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF || code <= 0x9F) return 0;
  return length;
}

}  // namespace

std::string Printable(const std::string& text) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    if (const std::size_t length = PrintableSequence(text, at)) {
      out.append(text, at, length);
      at += length;
    } else {
      char escaped[5];
      // Five bytes hold the backslash, the x, two hex digits and the terminating NUL.
      std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(text[at]));
      out += escaped;
      ++at;
    }
  }
  return out;
}

}  // namespace host
