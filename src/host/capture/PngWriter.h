#pragma once
// Pictures as indexed PNG files, encoded in memory.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace host {

// An 8-bit indexed PNG with a 256-entry palette of 8-bit red, green, blue,
// made in memory. Indexed pictures take no row filter, and zlib's fastest
// level with run-length matching suits the flat areas of a VGA screen.
std::vector<std::uint8_t> EncodeIndexedPng(int width, int height, const std::uint8_t* pixels,
                                           const std::array<std::uint8_t, 768>& palette);

}  // namespace host
