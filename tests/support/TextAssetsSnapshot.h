#pragma once
// Test helper: the text layer and the font are prepared in place once per
// run; tests that prepare them put the carried bytes back afterwards.
#include <algorithm>
#include <vector>

#include "text/Pages.h"

struct TextAssetsSnapshot {
  TextAssetsSnapshot()
      : font(std::begin(text::Font), std::end(text::Font)),
        layer(std::begin(text::TextLayer), std::end(text::TextLayer)) {}
  ~TextAssetsSnapshot() {
    std::copy(font.begin(), font.end(), text::Font);
    std::copy(layer.begin(), layer.end(), text::TextLayer);
    text::CurrentPage = 0;
  }
  std::vector<std::uint8_t> font, layer;
};
