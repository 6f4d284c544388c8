#pragma once
// How a conversion passed a steady tone: the middle half of what it made
// fitted (least squares) to a sine of the tone's frequency. The fit's level
// is the gain; what the fit leaves is everything the conversion added
// (images, aliases, rounding), set against the tone. For the conversion's
// benchmark and its test.
#include <vector>

namespace bench {

struct ToneFit {
  double gainDb, restDb;
};

// `made`: one channel at `rate` frames a second; `amplitude`: the tone's going in.
ToneFit FitTone(const std::vector<double>& made, double hz, double rate, double amplitude);

}  // namespace bench
