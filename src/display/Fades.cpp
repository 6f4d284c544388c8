#include "display/Fades.h"

#include "display/VgaAccess.h"

namespace display {
namespace {

constexpr int FadePasses = 64;

// The upload comes before the step, so the DAC shows the states after 0 to 63
// steps and the 64th step reaches only the CurrentPalette. For 6-bit values 63
// shown steps already arrive.
template <typename Step>
void Fade(Step step) {
  for (int pass = 0; pass < FadePasses; ++pass) {
    WaitRetrace();
    UploadPalette();
    for (std::uint8_t& component : CurrentPalette) step(component);
  }
}

}  // namespace

void FadeIn(const Palette& target) {
  const std::uint8_t* goal = target.data();
  Fade([&goal](std::uint8_t& component) {
    if (component < *goal) ++component;  // never lowers a component already above its goal
    ++goal;
  });
}

void FadeOut() {
  Fade([](std::uint8_t& component) {
    if (component != 0) --component;
  });
}

}  // namespace display
