/*
 * Converts a 256-colour picture into a 4:2:0 Y'CbCr frame at the video's size. Prepare rebuilds
 * the nearest-neighbour row and column maps only when the source size changes, and converts the
 * palette once per picture. Convert then reads each output 2 × 2 block's four source pixels
 * through these tables.
 */
#include "video/YuvScaler.h"

#include <cmath>

namespace host {

// 720 lines gives BT.709 and 480 gives BT.601.
ColourMatrix MatrixForHeight(int height) { return height >= 720 ? ColourMatrix::Bt709 : ColourMatrix::Bt601; }

Yuv ToYuv(std::uint8_t red, std::uint8_t green, std::uint8_t blue, ColourMatrix matrix) {
  // The luma weights of red and blue; green's is what they leave.
  const double kr = matrix == ColourMatrix::Bt709 ? 0.2126 : 0.299;
  const double kb = matrix == ColourMatrix::Bt709 ? 0.0722 : 0.114;
  const double r = red / 255.0, g = green / 255.0, b = blue / 255.0;
  const double luma = kr * r + (1 - kr - kb) * g + kb * b;
  const double cb = (b - luma) / (2 * (1 - kb)), cr = (r - luma) / (2 * (1 - kr));
  const auto level = [](double value) { return static_cast<std::uint8_t>(std::lround(value)); };
  // Luma spans 16 to 235 and chroma 16 to 240. Pure blue under BT.601 gives luma 0.114 and cb 0.5,
  // so Y 41 and Cb 240; white gives Y 235 and Cb and Cr 128.
  return {level(16 + 219 * luma), level(128 + 224 * cb), level(128 + 224 * cr)};
}

YuvScaler::YuvScaler(int width, int height, ColourMatrix matrix) : width_(width), height_(height), matrix_(matrix) {}

void YuvScaler::Prepare(const Picture& picture) {
  if (columnsFor_ != picture.width) {
    columns_.resize(static_cast<std::size_t>(width_));
    // Integer scaling keeps each index inside the source: 320 columns scaled to 1440 map output
    // column 9 to 9 × 320 / 1440 = 2.
    for (int x = 0; x < width_; ++x) columns_[static_cast<std::size_t>(x)] = x * picture.width / width_;
    columnsFor_ = picture.width;
  }
  if (rowsFor_ != picture.height) {
    rows_.resize(static_cast<std::size_t>(height_));
    for (int y = 0; y < height_; ++y) rows_[static_cast<std::size_t>(y)] = y * picture.height / height_;
    rowsFor_ = picture.height;
  }
  // Redone for every picture, because the palette can change between frames.
  for (std::size_t colour = 0; colour < colours_.size(); ++colour) {
    const std::uint8_t* rgb = &picture.palette[colour * 3];
    colours_[colour] = ToYuv(rgb[0], rgb[1], rgb[2], matrix_);
  }
}

void YuvScaler::Convert(const Picture& picture, const YuvPlanes& into) {
  Prepare(picture);
  const auto width = static_cast<std::size_t>(width_);
  const auto sourceRow = [&](int y) {
    return &picture.pixels[static_cast<std::size_t>(rows_[static_cast<std::size_t>(y)] * picture.width)];
  };
  // Each 2 x 2 block of luma shares one chroma sample: the mean of the four.
  for (int y = 0; y < height_; y += 2) {
    const std::uint8_t *above = sourceRow(y), *below = sourceRow(y + 1);
    std::uint8_t* lumaAbove = into.plane[0] + static_cast<std::ptrdiff_t>(y) * into.stride[0];
    std::uint8_t* lumaBelow = lumaAbove + into.stride[0];
    std::uint8_t* cb = into.plane[1] + static_cast<std::ptrdiff_t>(y / 2) * into.stride[1];
    std::uint8_t* cr = into.plane[2] + static_cast<std::ptrdiff_t>(y / 2) * into.stride[2];
    // Width and height are even, so x + 1 and y + 1 always stay inside the output.
    for (std::size_t x = 0; x < width; x += 2) {
      const Yuv& a = colours_[above[columns_[x]]];
      const Yuv& b = colours_[above[columns_[x + 1]]];
      const Yuv& c = colours_[below[columns_[x]]];
      const Yuv& d = colours_[below[columns_[x + 1]]];
      lumaAbove[x] = a.y;
      lumaAbove[x + 1] = b.y;
      lumaBelow[x] = c.y;
      lumaBelow[x + 1] = d.y;
      // Adding 2 before dividing by 4 rounds the mean to the nearest value instead of down.
      cb[x / 2] = static_cast<std::uint8_t>((a.cb + b.cb + c.cb + d.cb + 2) / 4);
      cr[x / 2] = static_cast<std::uint8_t>((a.cr + b.cr + c.cr + d.cr + 2) / 4);
    }
  }
}

}  // namespace host
