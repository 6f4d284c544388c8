// Makes the VGA's text-mode font, 256 characters of 8 x 16 pixels in code
// page 437 order (16 bytes a character, top row first, bit 7 the left
// column), from a Unicode PSF console font (console-setup's Uni2-VGA16,
// itself drawn after the VGA's look) and, for the characters it lacks, from
// the drawings and block shapes below.
//
//   make_vgafont FONT.psf.gz OUTPUT
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "../WriteOutput.h"
#include "codepage/Cp437.h"

namespace {

using Glyph = std::array<std::uint8_t, 16>;

// PSF1: a 4-byte header, 256 or 512 glyphs, then for each glyph its Unicode
// code points (16 bits each, FFFEh starting a sequence, FFFFh ending the list).
std::map<char32_t, Glyph> ReadPsf1(const std::vector<std::uint8_t>& file) {
  std::map<char32_t, Glyph> glyphs;
  // Requires the PSF1 magic 36h 04h, 16 bytes a glyph and mode bit 2 for the Unicode table;
  // anything else returns an empty map, which main reports.
  if (file.size() < 4 || file[0] != 0x36 || file[1] != 0x04 || file[3] != 16 || !(file[2] & 2)) return glyphs;
  // Mode bit 0 doubles the glyph count to 512.
  const std::size_t count = (file[2] & 1) ? 512 : 256;
  // The Unicode table starts right after the bitmaps, 16 bytes per glyph.
  std::size_t at = 4 + count * 16;
  for (std::size_t g = 0; g < count && at + 1 < file.size(); ++g) {
    bool sequence = false;
    // Entries are little-endian 16-bit; a truncated table ends both loops.
    for (; at + 1 < file.size(); at += 2) {
      const auto code = static_cast<char32_t>(file[at] | file[at + 1] << 8);
      if (code == 0xFFFF) break;
      // From FFFEh on, the rest of this glyph's entries are sequences and none is taken.
      if (code == 0xFFFE) sequence = true;
      // A code already mapped keeps the first glyph that listed it.
      if (sequence || glyphs.count(code)) continue;
      Glyph glyph;
      std::copy_n(&file[4 + g * 16], 16, glyph.begin());
      glyphs[code] = glyph;
    }
    // Steps past the FFFFh terminator to the next glyph's list.
    at += 2;
  }
  return glyphs;
}

// Rows 2 to 13 of a character, '#' for a lit pixel.
Glyph Drawn(const std::array<const char*, 12>& rows) {
  Glyph glyph{};
  for (std::size_t r = 0; r < 12; ++r)
    for (std::size_t c = 0; c < 8; ++c)
      if (rows[r][c] == '#') glyph[r + 2] |= static_cast<std::uint8_t>(0x80 >> c);
  return glyph;
}

// The characters the console font lacks.
std::map<int, Glyph> Drawings() {
  // Keys are code page 437 numbers; main takes these ahead of the console font.
  std::map<int, Glyph> d;
  d[0x01] = Drawn({"        ", " ###### ", "#      #", "# #  # #", "#      #", "#      #", "# #### #", "#  ##  #",
                   "#      #", " ###### ", "        ", "        "});
  d[0x02] = Drawn({"        ", " ###### ", "########", "## ## ##", "########", "########", "##    ##", "###  ###",
                   "########", " ###### ", "        ", "        "});
  d[0x03] = Drawn({"        ", "        ", " ## ##  ", "####### ", "####### ", "####### ", " #####  ", "  ###   ",
                   "   #    ", "        ", "        ", "        "});
  d[0x05] = Drawn({"        ", "   ##   ", "  ####  ", "  ####  ", "## ## ##", "########", "## ## ##", "   ##   ",
                   "   ##   ", "  ####  ", "        ", "        "});
  d[0x06] = Drawn({"        ", "   ##   ", "  ####  ", " ###### ", "########", "########", " ## ### ", "   ##   ",
                   "   ##   ", "  ####  ", "        ", "        "});
  d[0x08] = Drawn({"########", "########", "########", "########", "###  ###", "##    ##", "##    ##", "###  ###",
                   "########", "########", "########", "########"});
  d[0x09] = Drawn({"        ", "        ", "        ", "  ####  ", " ##  ## ", " #    # ", " #    # ", " ##  ## ",
                   "  ####  ", "        ", "        ", "        "});
  d[0x0A] = Drawn({"########", "########", "########", "##    ##", "#  ##  #", "# #### #", "# #### #", "#  ##  #",
                   "##    ##", "########", "########", "########"});
  d[0x0B] = Drawn({"        ", "   #### ", "     ## ", "    # # ", "   #  # ", " ####   ", "##  ##  ", "##  ##  ",
                   "##  ##  ", " ####   ", "        ", "        "});
  d[0x0C] = Drawn({"        ", "  ####  ", " ##  ## ", " ##  ## ", " ##  ## ", "  ####  ", "   ##   ", " ###### ",
                   "   ##   ", "   ##   ", "        ", "        "});
  d[0x0D] = Drawn({"        ", "  ######", "  ##  ##", "  ######", "  ##    ", "  ##    ", "  ##    ", " ###    ",
                   "####    ", "###     ", "        ", "        "});
  d[0x0E] = Drawn({"        ", " #######", " ##   ##", " #######", " ##   ##", " ##   ##", " ##   ##", " ##  ###",
                   "### ####", "### ### ", "##      ", "        "});
  d[0x0F] = Drawn({"        ", "   ##   ", "## ## ##", "  ####  ", "### ####", "  ####  ", "## ## ##", "   ##   ",
                   "        ", "        ", "        ", "        "});
  d[0x10] = Drawn({"        ", "#       ", "###     ", "#####   ", "####### ", "########", "####### ", "#####   ",
                   "###     ", "#       ", "        ", "        "});
  d[0x11] = Drawn({"        ", "       #", "     ###", "   #####", " #######", "########", " #######", "   #####",
                   "     ###", "       #", "        ", "        "});
  d[0x12] = Drawn({"        ", "   ##   ", "  ####  ", " ###### ", "   ##   ", "   ##   ", "   ##   ", " ###### ",
                   "  ####  ", "   ##   ", "        ", "        "});
  d[0x16] = Drawn({"        ", "        ", "        ", "        ", "        ", "        ", "####### ", "####### ",
                   "####### ", "####### ", "        ", "        "});
  d[0x17] = Drawn({"        ", "   ##   ", "  ####  ", " ###### ", "   ##   ", "   ##   ", "   ##   ", " ###### ",
                   "  ####  ", "   ##   ", " ###### ", "        "});
  d[0x1C] = Drawn({"        ", "        ", "        ", "        ", "##      ", "##      ", "##      ", "####### ",
                   "        ", "        ", "        ", "        "});
  d[0x1D] = Drawn({"        ", "        ", "        ", "  #  #  ", " ##  ## ", "########", " ##  ## ", "  #  #  ",
                   "        ", "        ", "        ", "        "});
  d[0x7F] = Drawn({"        ", "        ", "   #    ", "  ###   ", " ## ##  ", "##   ## ", "##   ## ", "##   ## ",
                   "####### ", "        ", "        ", "        "});
  // The blocks fill the whole cell, 16 rows.
  Glyph shade{}, lower{}, left{}, right{}, upper{};
  for (std::size_t r = 0; r < 16; ++r) {
    // Alternating 77h and DDh moves the two unlit columns by two from one row to the next.
    shade[r] = r % 2 ? 0xDD : 0x77;  // three pixels in four lit
    lower[r] = r >= 8 ? 0xFF : 0;
    // Bit 7 is the left column, so F0h fills the left four and 0Fh the right four.
    left[r] = 0xF0;
    right[r] = 0x0F;
    upper[r] = r < 8 ? 0xFF : 0;
  }
  // In code page 437, B2h is the dark shade and DCh to DFh the lower, left, right and upper half
  // blocks.
  d[0xB2] = shade;
  d[0xDC] = lower;
  d[0xDD] = left;
  d[0xDE] = right;
  d[0xDF] = upper;
  return d;
}

std::vector<std::uint8_t> ReadGzip(const char* path) {
  std::vector<std::uint8_t> bytes;
  // gzread also passes through a file that is not gzip-compressed; a path that cannot be opened
  // gives an empty vector.
  gzFile file = gzopen(path, "rb");
  if (!file) return bytes;
  std::uint8_t buffer[4096];
  // Stops when gzread returns 0 at the end or -1 on an error, keeping what was read so far.
  for (int got; (got = gzread(file, buffer, sizeof buffer)) > 0;) bytes.insert(bytes.end(), buffer, buffer + got);
  gzclose(file);
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_vgafont FONT.psf.gz OUTPUT\n");
    return 2;
  }
  const std::map<char32_t, Glyph> font = ReadPsf1(ReadGzip(argv[1]));
  // Empty covers both an unreadable file and a header that failed the PSF1 checks.
  if (font.empty()) {
    std::fprintf(stderr, "make_vgafont: %s is not a PSF1 font of 8 x 16 with a Unicode table\n", argv[1]);
    return 1;
  }
  const std::map<int, Glyph> drawings = Drawings();
  std::vector<std::uint8_t> out;
  for (int code = 0; code < 256; ++code) {
    Glyph glyph{};  // 00h and 20h stay blank
    // A drawing overrides the console font even for codes the font has.
    if (const auto drawn = drawings.find(code); drawn != drawings.end()) {
      glyph = drawn->second;
    } else if (code != 0 && code != 0x20) {
      // Looks up the glyph by the Unicode code point this code page 437 value maps to.
      const auto found = font.find(host::Cp437ToUnicode(static_cast<std::uint8_t>(code)));
      // Any missing character stops the run rather than leaving that cell blank.
      if (found == font.end()) {
        std::fprintf(stderr, "make_vgafont: %s has no glyph for character %02Xh\n", argv[1], code);
        return 1;
      }
      glyph = found->second;
    }
    out.insert(out.end(), glyph.begin(), glyph.end());
  }
  // 256 glyphs of 16 bytes, 4096 bytes in all.
  return tools::WriteOutput("make_vgafont", argv[2], out.data(), out.size());
}
