#pragma once
// The VGA's picture as a video encoder takes it: scaled by nearest neighbour
// to the video's size and converted straight from its 256 colours to Y'CbCr
// 4:2:0 in the limited range (16-235 for luma, 16-240 for chroma), through a
// table of the palette made once a picture. No RGB frame is ever formed.
#include <array>
#include <cstdint>
#include <vector>

#include "screen/Picture.h"

namespace host {

// How R'G'B' becomes Y'CbCr: BT.601 for standard-definition sizes, BT.709
// for HD (720 lines and more), as players assume when a file says nothing.
enum class ColourMatrix { Bt601, Bt709 };
ColourMatrix MatrixForHeight(int height);

// One colour in Y'CbCr, limited range.
struct Yuv {
  std::uint8_t y, cb, cr;
};
Yuv ToYuv(std::uint8_t red, std::uint8_t green, std::uint8_t blue, ColourMatrix matrix);

// Where the three planes of a 4:2:0 frame lie: luma `width` x `height`,
// chroma half that each way (width and height even).
struct YuvPlanes {
  std::uint8_t* plane[3];
  int stride[3];
};

class YuvScaler {
 public:
  YuvScaler(int width, int height, ColourMatrix matrix);
  // Any source size: mode 13h's 320 x 200 and text mode's 720 x 400 share a stream.
  void Convert(const Picture& picture, const YuvPlanes& into);

 private:
  void Prepare(const Picture& picture);

  int width_, height_;
  ColourMatrix matrix_;
  std::vector<int> columns_, rows_;  // the source column of each output column, the source row of each output row
  int columnsFor_ = 0, rowsFor_ = 0;
  std::array<Yuv, 256> colours_{};
};

}  // namespace host
