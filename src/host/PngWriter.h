#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace host {

// Writes an 8-bit indexed PNG with a 256-entry palette of 8-bit red, green,
// blue. Returns an empty string, or what went wrong.
std::string WriteIndexedPng(const std::string& path, int width, int height, const std::uint8_t* pixels,
                            const std::array<std::uint8_t, 768>& palette);

}  // namespace host
