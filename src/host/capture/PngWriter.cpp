/*
 * Encodes an indexed PNG into a byte vector through libpng's custom write callbacks, reporting
 * every failure as std::bad_alloc.
 */
#include "capture/PngWriter.h"

#include <png.h>
#include <zlib.h>

#include <new>

namespace host {
namespace {

// libpng's write callback: appends each block it emits to the vector set as the I/O pointer.
void Append(png_structp png, png_bytep data, png_size_t length) {
  auto* bytes = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  bytes->insert(bytes->end(), data, data + length);
}

// Nothing is buffered outside the vector, so a flush has nothing to do.
void Flush(png_structp) {}

}  // namespace

std::vector<std::uint8_t> EncodeIndexedPng(int width, int height, const std::uint8_t* pixels,
                                           const std::array<std::uint8_t, 768>& palette) {
  std::vector<std::uint8_t> bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    throw std::bad_alloc();
  }
  std::vector<png_bytep> rows(static_cast<std::size_t>(height));
  // libpng reports its errors by longjmp; in memory the only one is running out of it.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::bad_alloc();
  }
  png_set_write_fn(png, &bytes, Append, Flush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, 1);
  png_set_compression_strategy(png, Z_RLE);
  png_color colours[256];
  // Entry i comes from bytes 3i, 3i+1 and 3i+2: entry 1 from bytes 3, 4 and 5.
  for (std::size_t i = 0; i < 256; ++i) colours[i] = {palette[i * 3], palette[i * 3 + 1], palette[i * 3 + 2]};
  png_set_PLTE(png, info, colours, 256);
  // Rows point into pixels without copying, so pixels must outlive png_write_png; row y starts
  // y*width bytes in, computed in size_t.
  for (int y = 0; y < height; ++y)
    rows[static_cast<std::size_t>(y)] =
        const_cast<png_bytep>(pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width));
  png_set_rows(png, info, rows.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  // The vector holds the whole file, signature included, once png_write_png returns.
  return bytes;
}

}  // namespace host
