#include "control/MainPart.h"

#include <cstdint>

#include "display/Composition.h"
#include "display/Fades.h"
#include "display/MainPalette.h"
#include "display/VgaAccess.h"
#include "music/Player.h"
#include "pc/BiosData.h"
#include "pc/Pc.h"
#include "render3d/Mesh.h"
#include "render3d/Ordering.h"
#include "render3d/Rotation.h"
#include "render3d/Shading.h"
#include "text/Pages.h"

namespace control {
namespace {

using namespace pc::bios;

constexpr std::uint8_t AngleStep = 4;  // 1/64 of a turn per frame while a key is held
constexpr std::uint32_t MillisecondsPerWaveStep = 17;

constexpr std::uint8_t EscapeCharacter = 27;
constexpr std::uint8_t LeftScan = 75, UpScan = 72, RightScan = 77, DownScan = 80;

// One picture of the scene, from the angles to the screen.
void DrawFrame() {
  render3d::BuildRotation();
  render3d::ShadeVertices();
  display::ResetBorder();
  render3d::ProjectVertices();
  display::ResetBorder();
  render3d::SortFaces();
  render3d::DrawObject();
  display::ComposeFrame();
}

void PreviousPage() {
  if (--text::CurrentPage == -1) {
    text::CurrentPage = 0;
    PageRewind = false;
  }
  text::RenderPage();
}

void NextPage() {
  if (++text::CurrentPage == text::PageCount) {
    text::CurrentPage = text::PageCount - 1;
    PageRewind = true;
  }
  text::RenderPage();
}

// The held Shift and Ctrl keys, read afresh for each test.
void ApplyShiftKeys() {
  const volatile std::uint8_t* flags = pc::Segment(DataSegment) + ShiftFlags;
  if (*flags & RightShiftHeld) render3d::RotationAngles[0] += AngleStep;
  if (*flags & LeftShiftHeld) render3d::RotationAngles[1] += AngleStep;
  if (*flags & CtrlHeld) render3d::RotationAngles[2] += AngleStep;
}

// At most one keystroke a frame. Returns false on Escape.
bool HandlePageKeys() {
  if (PageRewind) {
    PreviousPage();
    return true;
  }
  if (!pc::BiosKeystrokeWaiting()) return true;
  const pc::Keystroke key = pc::BiosReadKeystroke();
  if (key.character == EscapeCharacter) return false;
  if (key.character == 0 && (key.scan == LeftScan || key.scan == UpScan)) PreviousPage();
  if (key.character == 0 && (key.scan == RightScan || key.scan == DownScan)) NextPage();
  return true;
}

}  // namespace

bool PageRewind = false;

void MainPart() {
  text::PrepareTextAssets();
  render3d::PrepareObject();
  text::RenderPage();
  render3d::RotationAngles = {96, 0, 0};
  render3d::ProjectionCentre.column = 160;

  // The first picture is built under the black palette the title left, so
  // the fade-in shows a finished frame.
  DrawFrame();
  display::FadeIn(display::MainPalette);
  music::MillisecondCounter = 0;

  for (;;) {
    display::WaitRetrace();
    DrawFrame();
    render3d::RotationAngles[1] = static_cast<std::uint8_t>(music::MillisecondCounter / MillisecondsPerWaveStep);
    ApplyShiftKeys();
    if (!HandlePageKeys()) break;
  }
  display::FadeOut();
}

}  // namespace control
