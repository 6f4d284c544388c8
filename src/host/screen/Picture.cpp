/*
 * Turns a retrace frame, or the machine's text screen after a run, into a Picture of colour
 * numbers with an 8-bit palette. It also converts a Picture into 32-bit pixels through a 256-entry
 * colour table.
 */
#include "screen/Picture.h"

#include <algorithm>

#include "machine/TextPicture.h"

namespace host {
namespace {

void TakePalette(const machine::Dac& dac, Picture& into) {
  // Converts each of the 768 component bytes on its own: DacTo8Bit maps 63 to 255 and 32 to 130.
  for (std::size_t i = 0; i < into.palette.size(); ++i) into.palette[i] = DacTo8Bit(dac[i]);
}

void DrawText(const std::uint8_t* cells, int cursorRow, int cursorColumn, std::uint64_t retrace, Picture& into) {
  into.width = machine::TextPictureWidth;
  into.height = machine::TextPictureHeight;
  // Resize keeps the buffer's capacity, so a picture handed back by a mailbox is drawn over
  // without reallocating.
  into.pixels.resize(static_cast<std::size_t>(into.width * into.height));
  machine::DrawTextPicture(cells, cursorRow, cursorColumn, retrace, into.pixels.data());
}

}  // namespace

void TakePicture(const machine::RetraceFrame& frame, Picture& into) {
  TakePalette(*frame.dac, into);
  if (frame.mode == machine::VideoMode::Text80x25) {
    DrawText(frame.screen, frame.cursorRow, frame.cursorColumn, frame.retrace, into);
    return;
  }
  into.width = 320;
  into.height = 200;
  // In mode 13h the screen bytes already are colour numbers and are copied as they are.
  into.pixels.assign(frame.screen, frame.screen + 320 * 200);
}

void TakeTextPicture(const machine::Machine& machine, std::uint64_t retrace, Picture& into) {
  TakePalette(machine.Colours(), into);
  DrawText(machine.TextCells(), machine.CursorRow(), machine.CursorColumn(), retrace, into);
}

void ConvertPicture(const Picture& picture, PixelLayout layout, std::vector<std::uint32_t>& into) {
  std::uint32_t colours[256];
  for (std::size_t i = 0; i < 256; ++i) {
    const std::uint32_t red = picture.palette[i * 3], green = picture.palette[i * 3 + 1],
                        blue = picture.palette[i * 3 + 2];
    // Alpha is always opaque. For the colour (10, 20, 30), Argb8888 gives 0xFF0A141E and RgbaBytes
    // gives 0xFF1E140A.
    colours[i] = layout == PixelLayout::Argb8888 ? 0xFF000000u | red << 16 | green << 8 | blue
                                                 : 0xFF000000u | blue << 16 | green << 8 | red;
  }
  into.resize(picture.pixels.size());
  for (std::size_t i = 0; i < into.size(); ++i) into[i] = colours[picture.pixels[i]];
}

}  // namespace host
