#include "screen/Placement.h"

#include <algorithm>
#include <cmath>

namespace host {
namespace {

// The largest 4:3 rectangle in the window, centred.
Placement FourByThree(int windowWidth, int windowHeight) {
  Placement place;
  place.width = std::min(windowWidth, windowHeight * 4 / 3);
  place.height = std::min(windowHeight, windowWidth * 3 / 4);
  return place;
}

// The pixel's shape at 4:3: how much taller than wide.
double PixelShape(int width, int height) { return 3.0 * width / (4.0 * height); }

}  // namespace

double IntegerShapeError(int factorX, int factorY, int width, int height) {
  return 100.0 * (static_cast<double>(factorY) / factorX / PixelShape(width, height) - 1);
}

Placement PlacePicture(Scaling scaling, int width, int height, int windowWidth, int windowHeight) {
  Placement place = FourByThree(windowWidth, windowHeight);
  if (scaling == Scaling::Integer) {
    // The largest whole factors that fit, their ratio nearest the pixel's shape.
    double bestError = 1e9;
    place.width = width;
    place.height = height;
    for (int fx = std::max(1, windowWidth / width); fx >= 1; --fx) {
      for (int fy = std::max(1, windowHeight / height); fy >= 1; --fy) {
        const double error = std::fabs(std::log(static_cast<double>(fy) / fx / PixelShape(width, height)));
        // A bigger picture wins when its shape is as good to within 2 per cent.
        if (error < bestError - 0.02) {
          bestError = error;
          place.factorX = fx;
          place.factorY = fy;
        }
      }
      if (bestError < 0.1) break;  // the largest width with a shape within 10 per cent
    }
    place.width = width * place.factorX;
    place.height = height * place.factorY;
  } else if (scaling == Scaling::Sharp) {
    place.factorX = std::max(1, place.width / width);
    place.factorY = std::max(1, place.height / height);
  }
  place.x = (windowWidth - place.width) / 2;
  place.y = (windowHeight - place.height) / 2;
  return place;
}

}  // namespace host
