// Writes the busy module of CHANNELS channels (4, 6 or 8) to OUTPUT; a
// VARIANT above 0 makes another song of the same kind.
//   make_busy_module CHANNELS OUTPUT [VARIANT]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "BusyModule.h"

int main(int argc, char** argv) {
  const int channels = argc == 3 || argc == 4 ? std::atoi(argv[1]) : 0;
  const int variant = argc == 4 ? std::atoi(argv[3]) : 0;
  if ((channels != 4 && channels != 6 && channels != 8) || variant < 0) {
    std::fprintf(stderr, "usage: make_busy_module 4|6|8 OUTPUT [VARIANT]\n");
    return 2;
  }
  const auto bytes = BusyModule(channels, variant);
  std::FILE* file = std::fopen(argv[2], "wb");
  const bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  if (file && std::fclose(file) != 0) return 1;
  if (!written) {
    std::fprintf(stderr, "make_busy_module: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
