// Checks a screenshot of the window after the program has ended: in the
// picture's 4:3 area, letterboxed in the window, the cells of the end
// screen's rows 0 to 21 show the VGA font's pixels in their attribute's
// colours. Each font pixel is sampled at its centre and counted as lit when
// its colour is nearer the foreground than the background.
//   check_text_window SCREENSHOT.png
#include <png.h>

#include <cstdio>
#include <vector>

#include "control/StartUp.h"
#include "machine/Bios.h"
#include "machine/TextPicture.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, argv[1])) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr);
  const double width = image.width, height = image.height;
  const double areaWidth = std::min(width, height * 4 / 3), areaHeight = areaWidth * 3 / 4;
  const double left = (width - areaWidth) / 2, top = (height - areaHeight) / 2;
  const machine::Dac dac = machine::Bios::DefaultDac();
  const auto distance = [&](const std::uint8_t* pixel, int colour) {
    int sum = 0;
    for (int c = 0; c < 3; ++c) {
      const int d = pixel[c] - (dac[static_cast<std::size_t>(colour * 3 + c)] * 255 + 31) / 63;
      sum += d * d;
    }
    return sum;
  };
  long samples = 0, matches = 0;
  for (int row = 0; row < 22; ++row)
    for (int column = 0; column < 80; ++column) {
      const std::uint8_t character = control::EndScreen[(row * 80 + column) * 2];
      const std::uint8_t attribute = control::EndScreen[(row * 80 + column) * 2 + 1];
      const int foreground = attribute & 0x0F, background = (attribute >> 4) & 7;
      if (foreground == background) continue;
      for (int line = 0; line < 16; ++line)
        for (int x = 0; x < 8; ++x) {
          const bool lit = machine::VgaFont[character * 16 + line] & (0x80 >> x);
          const int px = static_cast<int>(left + (column * 9 + x + 0.5) * areaWidth / 720);
          const int py = static_cast<int>(top + (row * 16 + line + 0.5) * areaHeight / 400);
          const std::uint8_t* pixel =
              &rgb[(static_cast<std::size_t>(py) * image.width + static_cast<std::size_t>(px)) * 3];
          matches += (distance(pixel, foreground) < distance(pixel, background)) == lit;
          ++samples;
        }
    }
  const double share = static_cast<double>(matches) / static_cast<double>(samples);
  std::printf("%ld of %ld font pixels of the end screen as the font draws them (%.1f %%)\n", matches, samples,
              100 * share);
  return share > 0.97 ? 0 : 1;
}
