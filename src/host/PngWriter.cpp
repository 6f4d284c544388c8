/*
 * Writes one 8-bit palette PNG straight to a file with libpng, returning an empty string on
 * success or a message naming the path. Errors that libpng raises come back through setjmp, where
 * the write struct is destroyed and the file closed.
 */
#include "host/PngWriter.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace host {

std::string WriteIndexedPng(const std::string& path, int width, int height, const std::uint8_t* pixels,
                            const std::array<std::uint8_t, 768>& palette) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return "cannot write " + path + ": " + std::strerror(errno);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    std::fclose(file);
    return "out of memory writing " + path;
  }
  std::vector<png_bytep> rows(static_cast<std::size_t>(height));
  // Every libpng error after this point lands here, with no more detail than the path.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return "cannot write " + path;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color colours[256];
  // Palette entry i takes bytes 3i to 3i+2, so entry 2 is bytes 6, 7 and 8.
  for (int i = 0; i < 256; ++i) colours[i] = {palette[i * 3], palette[i * 3 + 1], palette[i * 3 + 2]};
  png_set_PLTE(png, info, colours, 256);
  // Row y starts y*width bytes into pixels: at 320 wide, row 2 starts at byte 640.
  for (int y = 0; y < height; ++y)
    rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(pixels + static_cast<std::size_t>(y) * width);
  png_set_rows(png, info, rows.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  // A failed close can still lose buffered bytes, so it counts as a failed write.
  if (std::fclose(file) != 0) return "cannot write " + path + ": " + std::strerror(errno);
  return {};
}

}  // namespace host
