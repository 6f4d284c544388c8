// What the terminal is sent: only changed cells; sixels and kitty images
// that decode to the scaled picture; the terminal's answers about pixels.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "tty/CellWriter.h"
#include "tty/GraphicsQuery.h"
#include "tty/PixelPicture.h"

namespace {

// Every cell is a space on the same background, so two Blank grids of one size are identical.
host::TerminalCells Blank(int columns, int rows) {
  host::TerminalCells cells;
  cells.columns = columns;
  cells.rows = rows;
  cells.cells.assign(static_cast<std::size_t>(columns * rows), host::TerminalCell{U' ', 0, 0x102030});
  return cells;
}

TEST(CellWriter, SendsOnlyWhatChanged) {
  // The writer remembers the last grid it wrote and compares the next one with it; a first grid,
  // or one of another size, is drawn whole after a reset and clear.
  host::CellWriter writer(host::TerminalGraphics::TrueColour);
  host::TerminalCells cells = Blank(20, 5);
  std::string out;
  writer.Write(cells, out);
  EXPECT_EQ(out.rfind("\x1b[0m\x1b[2J", 0), 0u) << "a first picture clears the screen";
  out.clear();
  writer.Write(cells, out);
  EXPECT_EQ(out, "") << "nothing changed, nothing sent";
  // Row 2, columns 7 and 8, counted from 0; the cursor move to 3;8 counts from 1.
  cells.cells[2 * 20 + 7] = {host::UpperHalfBlock, 0xFF0000, 0x102030};
  cells.cells[2 * 20 + 8] = {host::UpperHalfBlock, 0xFF0000, 0x102030};
  writer.Write(cells, out);
  EXPECT_EQ(out, "\x1b[3;8H\x1b[38;2;255;0;0m\u2580\u2580") << "one move, one colour, two cells";
  out.clear();
  writer.Write(Blank(21, 5), out);
  EXPECT_EQ(out.rfind("\x1b[0m\x1b[2J", 0), 0u) << "a new size draws everything";
}

// Indices 16 to 231 are a 6x6x6 cube of levels 0, 95, 135, 175, 215 and 255, and 232 to 255 a grey
// ramp 8, 18 ... 238: 0x5F87AF is levels 1, 2, 3, so 16 + 36 + 12 + 3 = 67, and 0x808080 is grey 8
// + 12 x 10 exactly, index 244, where the cube's nearest, 135, is 7 off.
TEST(CellWriter, NearestOf256) {
  EXPECT_EQ(host::NearestOf256(0x000000), 16);
  EXPECT_EQ(host::NearestOf256(0xFF0000), 196);
  EXPECT_EQ(host::NearestOf256(0x808080), 244);  // a grey nearer the grey ramp than the cube
  EXPECT_EQ(host::NearestOf256(0x5F87AF), 67);
}

// Decodes a sixel image as AppendSixels writes it: colour numbers, -1 where nothing was drawn.
std::vector<int> DecodeSixels(const std::string& data, int width, int height) {
  std::vector<int> pixels(static_cast<std::size_t>(width * height), -1);
  const auto number = [&data](std::size_t& at) {
    std::size_t used = 0;
    const int value = std::stoi(data.substr(at), &used);
    at += used;
    return value;
  };
  const auto skipParameters = [&data](std::size_t& at) {
    while (at < data.size() && (std::isdigit(static_cast<unsigned char>(data[at])) || data[at] == ';')) ++at;
  };
  std::size_t at = data.find('q') + 1;
  int colour = 0, x = 0, band = 0;
  while (at < data.size() && data[at] != '\x1b') {
    const char c = data[at++];
    if (c == '"') {
      skipParameters(at);  // the raster attributes
    } else if (c == '#') {
      colour = number(at);
      // The definition's parameters are skipped but colour keeps its number, since in sixel data a
      // definition also selects that colour.
      if (data[at] == ';') skipParameters(at);  // a colour's definition, not its choice
    } else if (c == '$' || c == '-') {
      x = 0;
      band += c == '-';
    } else {
      int count = 1;
      if (c == '!') count = number(at);
      // Rows past the height are dropped: 73 rows fill 12 bands and one row of a 13th.
      const int bits = (c == '!' ? data[at++] : c) - '?';
      for (int i = 0; i < count; ++i, ++x)
        for (int row = 0; row < 6; ++row)
          if ((bits >> row & 1) && band * 6 + row < height)
            pixels[static_cast<std::size_t>((band * 6 + row) * width + x)] = colour;
    }
  }
  return pixels;
}

// Forty colours in blocks 7 pixels wide and 5 tall, each row of blocks three colours on from the
// one above, so scaling to odd sizes moves many edges; colour 45 never occurs.
std::vector<std::uint8_t> TestPicture() {
  std::vector<std::uint8_t> picture(320 * 200);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x)
      picture[static_cast<std::size_t>(y * 320 + x)] = static_cast<std::uint8_t>((x / 7 + y / 5 * 3) % 40);
  return picture;
}

TEST(PixelPicture, SixelsDecodeToTheScaledPicture) {
  std::array<std::uint8_t, 768> palette{};
  for (int i = 0; i < 768; ++i) palette[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 7);
  // Odd sizes as well as 320 x 240, with 73 rows not a whole number of six-row bands.
  for (const auto& [width, height] : {std::pair{320, 240}, std::pair{643, 482}, std::pair{97, 73}}) {
    std::vector<std::uint8_t> scaled;
    host::ScalePicture(TestPicture().data(), width, height, scaled);
    std::string out;
    host::AppendSixels(scaled, width, height, palette, out);
    const std::vector<int> decoded = DecodeSixels(out, width, height);
    int wrong = 0;
    for (std::size_t i = 0; i < scaled.size(); ++i) wrong += decoded[i] != scaled[i];
    EXPECT_EQ(wrong, 0) << width << " x " << height;
    EXPECT_NE(out.find("#3;2;"), std::string::npos) << "a used colour is defined";
    EXPECT_EQ(out.find("#45;2;"), std::string::npos) << "an unused one is not";
  }
}

TEST(PixelPicture, KittyImagesInflateToTheScaledPicture) {
  std::array<std::uint8_t, 768> palette{};
  for (int i = 0; i < 768; ++i) palette[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(255 - i % 256);
  std::vector<std::uint8_t> scaled;
  host::ScalePicture(TestPicture().data(), 640, 480, scaled);
  std::string out;
  host::AppendKittyImage(scaled, 640, 480, palette, host::PlacePixels(160, 50, 1280, 1000, false), out);
  // a=T transmits and shows the image, f=24 marks RGB bytes, o=z zlib-compressed data, and s and v
  // its width and height.
  EXPECT_EQ(out.rfind("\x1b_Ga=T,i=1,p=1,q=2,C=1,f=24,o=z,s=640,v=480,c=", 0), 0u);
  // The payload: every chunk's data after its ';', up to its ESC \.
  std::string base64;
  // Each search starts at the previous chunk's end, so the ';' found is the one before the next
  // payload.
  for (std::size_t at = 0; (at = out.find(';', at)) != std::string::npos;) {
    const std::size_t end = out.find("\x1b\\", at);
    base64 += out.substr(at + 1, end - at - 1);
    at = end;
  }
  std::string packed;
  const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  // Four base64 digits make 24 bits, three bytes, one fewer for each '=' of padding.
  for (std::size_t at = 0; at + 3 < base64.size(); at += 4) {
    const unsigned value = static_cast<unsigned>(digits.find(base64[at]) << 18 | digits.find(base64[at + 1]) << 12 |
                                                 (base64[at + 2] == '=' ? 0 : digits.find(base64[at + 2]) << 6) |
                                                 (base64[at + 3] == '=' ? 0 : digits.find(base64[at + 3])));
    packed += static_cast<char>(value >> 16);
    if (base64[at + 2] != '=') packed += static_cast<char>(value >> 8 & 0xFF);
    if (base64[at + 3] != '=') packed += static_cast<char>(value & 0xFF);
  }
  std::vector<unsigned char> rgb(640 * 480 * 3);
  uLongf size = static_cast<uLongf>(rgb.size());
  ASSERT_EQ(
      uncompress(rgb.data(), &size, reinterpret_cast<const Bytef*>(packed.data()), static_cast<uLong>(packed.size())),
      Z_OK);
  ASSERT_EQ(size, rgb.size());
  int wrong = 0;
  for (std::size_t i = 0; i < scaled.size(); ++i)
    for (std::size_t c = 0; c < 3; ++c) wrong += rgb[i * 3 + c] != palette[scaled[i] * 3 + c];
  EXPECT_EQ(wrong, 0);
}

// In the device attributes reply ending in 'c', a 4 among the numbers means sixels, and a kitty
// graphics reply gives Kitty; without the final 'c' the answer is incomplete and none.
TEST(GraphicsQuery, WhatTheAnswersSay) {
  struct Case {
    const char* replies;
    bool complete;
    std::optional<host::TerminalGraphics> answer;
  } cases[] = {
      {"\x1b_Gi=31;OK\x1b\\\x1b[?62;22c", true, host::TerminalGraphics::Kitty},
      {"\x1b[?63;1;2;4;6;9;15;22c", true, host::TerminalGraphics::Sixel},
      {"\x1b[?4c", true, host::TerminalGraphics::Sixel},
      {"\x1b[?64;1;2;6;9;15;18;21;22c", true, std::nullopt},
      {"\x1b[?1;2", false, std::nullopt},
      {"", false, std::nullopt},
  };
  for (const Case& c : cases) {
    bool complete = false;
    EXPECT_EQ(host::PixelsAnswered(c.replies, complete), c.answer) << c.replies + 1;
    EXPECT_EQ(complete, c.complete) << c.replies + 1;
  }
}

}  // namespace
