/*
 * Turns a 320 x 200 picture of colour numbers into terminal graphics bytes. PlacePixels picks a
 * 4:3 area in cells and terminal pixels, and ScalePicture resamples the picture to that pixel
 * size. The result then goes to one of two writers. AppendSixels defines only the colours it uses
 * and writes the picture in six-row bands. AppendKittyImage expands it to RGB, deflates it and
 * sends it as base64 in chunks. Both writers only append to `out`.
 */
#include "tty/PixelPicture.h"

#include <zlib.h>

#include <algorithm>

namespace host {
namespace {

constexpr int Width = 320, Height = 200;
constexpr int AssumedCellWidth = 8, AssumedCellHeight = 16;
// 4096 is a multiple of four, so every chunk but the last holds whole base64 groups.
constexpr std::size_t KittyChunk = 4096;  // base64 bytes an escape sequence of the protocol may carry

void AppendNumber(std::string& out, int number) { out += std::to_string(number); }

// A run of one sixel: repeated as "!count" once that is shorter.
void AppendRun(std::string& out, char sixel, int count) {
  // At 4 repeats "!4x" is three bytes against four; at 3 both forms take three bytes.
  if (count > 3) {
    out += '!';
    AppendNumber(out, count);
    out += sixel;
  } else {
    out.append(static_cast<std::size_t>(count), sixel);
  }
}

void AppendBase64(const unsigned char* bytes, std::size_t size, std::string& out) {
  static constexpr char Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  // Three bytes make four digits. A final one or two bytes are zero-padded and their missing
  // digits written as '=', so one byte gives two digits and "==".
  for (std::size_t at = 0; at < size; at += 3) {
    const unsigned a = bytes[at], b = at + 1 < size ? bytes[at + 1] : 0, c = at + 2 < size ? bytes[at + 2] : 0;
    out += Digits[a >> 2];
    out += Digits[(a & 3) << 4 | b >> 4];
    out += at + 1 < size ? Digits[(b & 15) << 2 | c >> 6] : '=';
    out += at + 2 < size ? Digits[c & 63] : '=';
  }
}

}  // namespace

PixelPlace PlacePixels(int columns, int rows, int pixelWidth, int pixelHeight, bool spareLastRow) {
  // Cell size comes from the reported pixels, or the assumed 8 x 16. Example: 80 x 24 cells, no
  // pixels, spareLastRow: 23 rows, area 640 x 368, height min(368, 480) = 368, width (1472 + 1) /
  // 3 = 491, so 62 x 23 cells at left 9, top 0.
  const int cellWidth = pixelWidth > 0 ? std::max(1, pixelWidth / columns) : AssumedCellWidth;
  const int cellHeight = pixelHeight > 0 ? std::max(1, pixelHeight / rows) : AssumedCellHeight;
  if (spareLastRow && rows > 1) --rows;
  const int areaWidth = columns * cellWidth, areaHeight = rows * cellHeight;
  PixelPlace place;
  place.height = std::max(1, std::min(areaHeight, areaWidth * 3 / 4));
  place.width = std::max(1, std::min(areaWidth, (place.height * 4 + 1) / 3));
  place.columns = std::max(1, (place.width + cellWidth - 1) / cellWidth);
  place.rows = std::max(1, (place.height + cellHeight - 1) / cellHeight);
  place.left = std::max(0, (columns - place.columns) / 2);
  place.top = std::max(0, (rows - place.rows) / 2);
  return place;
}

void ScalePicture(const std::uint8_t* picture, int width, int height, std::vector<std::uint8_t>& into) {
  into.resize(static_cast<std::size_t>(width * height));
  std::vector<int> columns(static_cast<std::size_t>(width));
  // Each target column takes the source column nearest its centre: for width 640, x = 0 takes 0
  // and x = 639 takes 1279 * 320 / 1280 = 319.
  for (int x = 0; x < width; ++x) columns[static_cast<std::size_t>(x)] = (2 * x + 1) * Width / (2 * width);
  std::uint8_t* out = into.data();
  for (int y = 0; y < height; ++y) {
    // `picture` must hold 320 x 200 bytes; rows are picked the same way as columns.
    const std::uint8_t* row = picture + (2 * y + 1) * Height / (2 * height) * Width;
    for (int x = 0; x < width; ++x) *out++ = row[columns[static_cast<std::size_t>(x)]];
  }
}

void AppendSixels(const std::vector<std::uint8_t>& pixels, int width, int height,
                  const std::array<std::uint8_t, 768>& palette, std::string& out) {
  // Square pixels, the image's size said, pixels of no colour left as they are.
  out += "\x1bP0;1;0q\"1;1;";
  AppendNumber(out, width);
  out += ';';
  AppendNumber(out, height);
  bool used[256] = {};
  // Only colours that occur get a register.
  for (const std::uint8_t colour : pixels) used[colour] = true;
  for (int colour = 0; colour < 256; ++colour) {
    if (!used[colour]) continue;
    out += '#';
    AppendNumber(out, colour);
    out += ";2";
    for (int channel = 0; channel < 3; ++channel) {
      out += ';';
      // 8-bit value to percent, rounded: 255 gives 100, 128 gives 50.
      AppendNumber(out, (palette[static_cast<std::size_t>(colour * 3 + channel)] * 100 + 127) / 255);
    }
  }
  // Each band of six rows: for each colour in it, its row of sixels, back to the band's start ($) between them.
  std::vector<std::uint8_t> bits(static_cast<std::size_t>(256 * width));
  std::vector<int> present;
  bool inBand[256] = {};
  // `bits` holds one byte per colour per column, with bit n for row n of the band. It and inBand
  // are all zero again when each band starts, because every colour written is cleared after its
  // row.
  for (int top = 0; top < height; top += 6) {
    present.clear();
    for (int y = top; y < std::min(top + 6, height); ++y) {
      const std::uint8_t* row = pixels.data() + y * width;
      for (int x = 0; x < width; ++x) {
        if (!inBand[row[x]]) {
          inBand[row[x]] = true;
          present.push_back(row[x]);
        }
        std::uint8_t& sixel = bits[static_cast<std::size_t>(row[x] * width + x)];
        sixel = static_cast<std::uint8_t>(sixel | 1 << (y - top));
      }
    }
    for (std::size_t i = 0; i < present.size(); ++i) {
      if (i > 0) out += '$';
      out += '#';
      AppendNumber(out, present[i]);
      std::uint8_t* row = bits.data() + present[i] * width;
      int end = width;
      while (end > 0 && row[end - 1] == 0) --end;  // nothing after the last sixel of this colour
      for (int x = 0; x < end;) {
        int run = 1;
        while (x + run < end && row[x + run] == row[x]) ++run;
        // A sixel character is '?' plus its six bits, the band's top row in the lowest bit.
        AppendRun(out, static_cast<char>('?' + row[x]), run);
        x += run;
      }
      std::fill(row, row + width, 0);
      inBand[present[i]] = false;
    }
    out += '-';
  }
  out += "\x1b\\";
}

void AppendKittyImage(const std::vector<std::uint8_t>& pixels, int width, int height,
                      const std::array<std::uint8_t, 768>& palette, const PixelPlace& place, std::string& out) {
  std::vector<unsigned char> rgb(pixels.size() * 3);
  // Each colour number becomes its three palette bytes.
  for (std::size_t i = 0; i < pixels.size(); ++i) std::copy_n(palette.data() + pixels[i] * 3, 3, rgb.data() + i * 3);
  uLongf packedSize = compressBound(static_cast<uLong>(rgb.size()));
  std::vector<unsigned char> packed(packedSize);
  // packedSize comes back as the deflated length, and only that many bytes are encoded.
  compress2(packed.data(), &packedSize, rgb.data(), static_cast<uLong>(rgb.size()), Z_BEST_SPEED);
  std::string data;
  AppendBase64(packed.data(), packedSize, data);
  // `at == 0` sends one escape even when there is no data. Example: 10000 base64 bytes go in three
  // escapes at 0, 4096 and 8192, marked m=1, m=1, m=0; only the first carries the image's keys.
  for (std::size_t at = 0; at < data.size() || at == 0; at += KittyChunk) {
    out += "\x1b_G";
    if (at == 0) {
      out += "a=T,i=1,p=1,q=2,C=1,f=24,o=z,s=";
      AppendNumber(out, width);
      out += ",v=";
      AppendNumber(out, height);
      out += ",c=";
      AppendNumber(out, place.columns);
      out += ",r=";
      AppendNumber(out, place.rows);
      out += ',';
    }
    out += at + KittyChunk < data.size() ? "m=1;" : "m=0;";
    // append stops at the string's end, so the last chunk may be shorter.
    out.append(data, at, KittyChunk);
    out += "\x1b\\";
  }
}

}  // namespace host
