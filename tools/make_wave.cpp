// Makes assets/wave.bin: 256 horizontal offsets, entry i the integer nearest
// to 8 + 8 sin(2 pi i / 256); no entry falls halfway.
//
//   make_wave OUTPUT
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numbers>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_wave OUTPUT\n");
    return 2;
  }
  std::uint8_t table[256];
  for (int i = 0; i < 256; ++i)
    table[i] = static_cast<std::uint8_t>(std::lround(8 + 8 * std::sin(2 * std::numbers::pi * i / 256)));
  std::ofstream out(argv[1], std::ios::binary);
  out.write(reinterpret_cast<const char*>(table), sizeof table);
  if (!out) {
    std::fprintf(stderr, "make_wave: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
