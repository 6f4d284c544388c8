#pragma once
// The generators' last step: their bytes into the output file.
#include <cstdio>
#include <fstream>

namespace tools {

// Returns the generator's exit status: 0, or 1 with a message when the file cannot be written.
inline int WriteOutput(const char* tool, const char* path, const void* bytes, std::size_t size) {
  std::ofstream out(path, std::ios::binary);
  out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
  if (out) return 0;
  std::fprintf(stderr, "%s: cannot write %s\n", tool, path);
  return 1;
}

}  // namespace tools
