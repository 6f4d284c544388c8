#pragma once
// Where the VGA's picture goes in a window, shown at 4:3 as a monitor shows
// it (a mode 13h pixel is 1.2 times as tall as wide, a text-mode one 1.35),
// by one of three ways of scaling:
//   Sharp    whole-number factors first, each pixel copied, then a light
//            linear step to the exact 4:3 size: every pixel looks the same
//            size and edges stay crisp (the default)
//   Integer  whole factors for width and height whose ratio is nearest the
//            pixel's shape, black borders around: every pixel covers the same
//            screen pixels; the shape is off by up to a few per cent
//   Nearest  straight to the 4:3 size, each screen pixel from the nearest
//            picture pixel: rows and columns of two widths where the size is
//            no multiple
namespace host {

enum class Scaling { Sharp, Integer, Nearest };
inline constexpr const char* ScalingNames = "sharp,integer,nearest";

struct Placement {
  int x = 0, y = 0, width = 0, height = 0;  // the picture's rectangle in the window
  int factorX = 1, factorY = 1;             // Sharp: the whole-number step before the linear one
};

// A picture of `width` x `height` pixels shown at 4:3 in a window of
// `windowWidth` x `windowHeight` pixels, centred.
Placement PlacePicture(Scaling scaling, int width, int height, int windowWidth, int windowHeight);

// Integer's shape error for a picture: height factor over width factor against
// the pixel's own shape, in per cent (+4.2 for 4 x 5 in mode 13h).
double IntegerShapeError(int factorX, int factorY, int width, int height);

}  // namespace host
