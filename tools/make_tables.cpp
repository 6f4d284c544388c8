// Makes the program's stored tables by their rules:
//   wave:   256 bytes, entry i the integer nearest to 8 + 8 sin(2 pi i / 256)
//   sine:   256 little-endian 32-bit 16.16 values round(65536 sin(2 pi i / 256)),
//           except entries 64 and 192, which hold 65535 and -65535
//   cosine: 256 little-endian 32-bit 16.16 values round(65536 cos(2 pi i / 256))
// No value lies near a rounding tie.
//
//   make_tables wave|sine|cosine OUTPUT
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "WriteOutput.h"

namespace {

double Turn(int i) { return 2 * std::numbers::pi * i / 256; }

void PutWord(std::vector<std::uint8_t>& out, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(bits >> shift));
}

}  // namespace

int main(int argc, char** argv) {
  const std::string kind = argc == 3 ? argv[1] : "";
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < 256; ++i) {
    if (kind == "wave") {
      bytes.push_back(static_cast<std::uint8_t>(std::lround(8 + 8 * std::sin(Turn(i)))));
    } else if (kind == "sine") {
      // A quarter turn stays just below 1.0.
      const std::int32_t value = i == 64    ? 65535
                                 : i == 192 ? -65535
                                            : static_cast<std::int32_t>(std::lround(65536 * std::sin(Turn(i))));
      PutWord(bytes, value);
    } else if (kind == "cosine") {
      PutWord(bytes, static_cast<std::int32_t>(std::lround(65536 * std::cos(Turn(i)))));
    } else {
      std::fprintf(stderr, "usage: make_tables wave|sine|cosine OUTPUT\n");
      return 2;
    }
  }
  return tools::WriteOutput("make_tables", argv[2], bytes.data(), bytes.size());
}
