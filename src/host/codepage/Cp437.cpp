/*
 * Translates between code page 437 and Unicode and writes and reads UTF-8: codes 20h to 7Eh are
 * their ASCII selves, the others go through two lookup tables.
 */
#include "codepage/Cp437.h"

namespace host {
namespace {

// Codes 00h to 1Fh and 7Fh to FFh as the VGA's character generator draws them.
constexpr char16_t Low[32] = {u' ',      u'\u263A', u'\u263B', u'\u2665', u'\u2666', u'\u2663', u'\u2660', u'\u2022',
                              u'\u25D8', u'\u25CB', u'\u25D9', u'\u2642', u'\u2640', u'\u266A', u'\u266B', u'\u263C',
                              u'\u25BA', u'\u25C4', u'\u2195', u'\u203C', u'\u00B6', u'\u00A7', u'\u25AC', u'\u21A8',
                              u'\u2191', u'\u2193', u'\u2192', u'\u2190', u'\u221F', u'\u2194', u'\u25B2', u'\u25BC'};

// 129 entries cover 7Fh through FFh, indexed by the code minus 7Fh.
constexpr char16_t High[129] = {
    u'\u2302', u'\u00C7', u'\u00FC', u'\u00E9', u'\u00E2', u'\u00E4', u'\u00E0', u'\u00E5', u'\u00E7', u'\u00EA',
    u'\u00EB', u'\u00E8', u'\u00EF', u'\u00EE', u'\u00EC', u'\u00C4', u'\u00C5', u'\u00C9', u'\u00E6', u'\u00C6',
    u'\u00F4', u'\u00F6', u'\u00F2', u'\u00FB', u'\u00F9', u'\u00FF', u'\u00D6', u'\u00DC', u'\u00A2', u'\u00A3',
    u'\u00A5', u'\u20A7', u'\u0192', u'\u00E1', u'\u00ED', u'\u00F3', u'\u00FA', u'\u00F1', u'\u00D1', u'\u00AA',
    u'\u00BA', u'\u00BF', u'\u2310', u'\u00AC', u'\u00BD', u'\u00BC', u'\u00A1', u'\u00AB', u'\u00BB', u'\u2591',
    u'\u2592', u'\u2593', u'\u2502', u'\u2524', u'\u2561', u'\u2562', u'\u2556', u'\u2555', u'\u2563', u'\u2551',
    u'\u2557', u'\u255D', u'\u255C', u'\u255B', u'\u2510', u'\u2514', u'\u2534', u'\u252C', u'\u251C', u'\u2500',
    u'\u253C', u'\u255E', u'\u255F', u'\u255A', u'\u2554', u'\u2569', u'\u2566', u'\u2560', u'\u2550', u'\u256C',
    u'\u2567', u'\u2568', u'\u2564', u'\u2565', u'\u2559', u'\u2558', u'\u2552', u'\u2553', u'\u256B', u'\u256A',
    u'\u2518', u'\u250C', u'\u2588', u'\u2584', u'\u258C', u'\u2590', u'\u2580', u'\u03B1', u'\u00DF', u'\u0393',
    u'\u03C0', u'\u03A3', u'\u03C3', u'\u00B5', u'\u03C4', u'\u03A6', u'\u0398', u'\u03A9', u'\u03B4', u'\u221E',
    u'\u03C6', u'\u03B5', u'\u2229', u'\u2261', u'\u00B1', u'\u2265', u'\u2264', u'\u2320', u'\u2321', u'\u00F7',
    u'\u2248', u'\u00B0', u'\u2219', u'\u00B7', u'\u221A', u'\u207F', u'\u00B2', u'\u25A0', u'\u00A0'};

}  // namespace

char32_t Cp437ToUnicode(std::uint8_t code) {
  if (code < 0x20) return Low[code];
  if (code < 0x7F) return code;
  return High[code - 0x7F];
}

std::optional<std::uint8_t> UnicodeToCp437(char32_t character) {
  // A linear search of every code from 1 up; starting at 1 keeps code 0, which also shows as a
  // blank, from answering for U+0020, and a character listed twice would give its lowest code.
  for (int code = 1; code < 256; ++code)
    if (Cp437ToUnicode(static_cast<std::uint8_t>(code)) == character) return static_cast<std::uint8_t>(code);
  if (character == U' ') return 0x20;
  return std::nullopt;
}

void AppendUtf8(std::string& out, char32_t c) {
  // One to four bytes are chosen by the value's size; é, U+00E9, takes two: C0h|03h gives C3h and
  // 80h|29h gives A9h.
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::optional<char32_t> NextUtf8(const std::string& text, std::size_t* at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(*at);
  // The lead byte's high bits give the length: 0xxxxxxx one byte, 110xxxxx two, 1110xxxx three,
  // 11110xxx four; a continuation byte or any other lead gives 0.
  const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
  // A sequence cut off by the end of the text fails, and *at stays where it was on any failure.
  if (length == 0 || *at + length > text.size()) return std::nullopt;
  // 7Fh shifted right by the length keeps the lead's payload bits: 1Fh for two bytes, 0Fh for
  // three, 07h for four.
  char32_t c = length == 1 ? lead : lead & (0x7Fu >> length);
  for (std::size_t i = 1; i < length; ++i) {
    // Each following byte must be 10xxxxxx and adds six bits.
    if ((byte(*at + i) & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (byte(*at + i) & 0x3F);
  }
  *at += length;
  return c;
}

}  // namespace host
