#pragma once
// Text drawn with a font file through FreeType, as coverage 0 to 1 per pixel:
// the generators' one way of lettering.
#include <string>
#include <vector>

struct FT_FaceRec_;

namespace tools {

struct Coverage {
  int width = 0, height = 0;
  std::vector<double> values;
  int baseline = 0;  // the row of the baseline
  double At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return values[static_cast<std::size_t>(y * width + x)];
  }
};

class Font {
 public:
  explicit Font(const std::string& path);  // exits with a message when the file is not a font
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // A line of text at a pixel size (the em), drawn four times larger in each
  // direction and reduced, so edges carry partial coverage. letterSpacing adds
  // whole pixels between letters.
  Coverage Render(const std::string& text, int pixelSize, int letterSpacing = 0) const;

 private:
  void* library_;
  FT_FaceRec_* face_;
};

}  // namespace tools
