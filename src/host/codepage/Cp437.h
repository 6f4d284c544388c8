#pragma once
// Code page 437, the character set of the PC's text mode, and Unicode.
#include <cstdint>
#include <optional>
#include <string>

namespace host {

// The character the text screen shows for a code; 0 shows as a blank.
char32_t Cp437ToUnicode(std::uint8_t code);
std::optional<std::uint8_t> UnicodeToCp437(char32_t character);
void AppendUtf8(std::string& out, char32_t character);
// Decodes one UTF-8 character at text[*at] and moves *at past it; nullopt on a malformed sequence.
std::optional<char32_t> NextUtf8(const std::string& text, std::size_t* at);

}  // namespace host
