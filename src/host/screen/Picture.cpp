#include "screen/Picture.h"

#include <algorithm>

#include "machine/TextPicture.h"

namespace host {
namespace {

void TakePalette(const machine::Dac& dac, Picture& into) {
  for (std::size_t i = 0; i < into.palette.size(); ++i) into.palette[i] = DacTo8Bit(dac[i]);
}

void DrawText(const std::uint8_t* cells, int cursorRow, int cursorColumn, std::uint64_t retrace, Picture& into) {
  into.width = machine::TextPictureWidth;
  into.height = machine::TextPictureHeight;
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
  into.pixels.assign(frame.screen, frame.screen + 320 * 200);
}

void TakeTextPicture(const machine::Machine& machine, std::uint64_t retrace, Picture& into) {
  TakePalette(machine.Colours(), into);
  DrawText(machine.TextCells(), machine.CursorRow(), machine.CursorColumn(), retrace, into);
}

}  // namespace host
