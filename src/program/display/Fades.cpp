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
    for (std::size_t i = 0; i < CurrentPalette.size(); ++i) step(CurrentPalette[i], i);
  }
}

}  // namespace

void FadeIn(const Palette& target) {
  Fade([&target](std::uint8_t& component, std::size_t i) {
    if (component < target[i]) ++component;  // never lowers a component already above its goal
  });
}

void FadeOut() {
  Fade([](std::uint8_t& component, std::size_t) {
    if (component != 0) --component;
  });
}

}  // namespace display
