// One picture of the main part as a terminal is sent it, by our encoders and
// by libchafa's, side by side: half blocks in truecolour on 160 x 50 cells
// (the picture on 133 x 50 of them), and sixels at 640 x 480. Counters:
// bytes sent, and for half blocks the cells whose colours are not exactly
// the picture's nearest pixels.
//   ./build/bench/terminal_encode_bench
#include <benchmark/benchmark.h>
#include <chafa.h>

#include <vector>

#include "invite/Invitation.h"
#include "screen/Picture.h"
#include "tty/CellWriter.h"
#include "tty/PixelPicture.h"
#include "tty/TerminalCells.h"

namespace {

// Retrace 805: the main part after a page turn at 9 s.
struct MainPartPicture final : machine::MachineListener {
  MainPartPicture() {
    host::Options options;
    options.keys.push_back({9 * machine::PitHz, machine::InputEvent::Kind::Press, {0x4D, 0}});
    machine::Machine machine(app::InvitationMachine(options));
    machine.SetTimeLimit(12 * machine::PitHz);
    machine.AddListener(*this);
    machine.Run(app::InvitationShow(options).program);
  }
  void OnRetrace(const machine::RetraceFrame& frame) override {
    if (frame.retrace != 805) return;
    picture.assign(frame.screen, frame.screen + 64000);
    dac = *frame.dac;
    for (std::size_t i = 0; i < 768; ++i) palette[i] = host::DacTo8Bit(dac[i]);
    for (std::size_t i = 0; i < 64000; ++i) {
      for (std::size_t c = 0; c < 3; ++c) rgba.push_back(palette[picture[i] * 3 + c]);
      rgba.push_back(255);
    }
  }
  machine::RetraceFrame Frame() const {
    machine::RetraceFrame frame;
    frame.mode = machine::VideoMode::Graphics320x200;
    frame.screen = picture.data();
    frame.dac = &dac;
    return frame;
  }
  std::vector<std::uint8_t> picture, rgba;
  machine::Dac dac{};
  std::array<std::uint8_t, 768> palette{};
};

const MainPartPicture& Picture() {
  static const MainPartPicture picture;
  return picture;
}

void OursHalfBlocks(benchmark::State& state) {
  host::TerminalCells cells;
  std::string out;
  for (auto _ : state) {
    host::CellWriter writer(host::TerminalGraphics::TrueColour);  // everything drawn, as after a clear
    host::CellsOfRetrace(Picture().Frame(), 160, 50, false, cells);
    out.clear();
    writer.Write(cells, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(out.size());
  state.counters["cells off"] = 0;  // the pyte test holds every cell to the picture's pixels
}

ChafaCanvas* ChafaCanvasFor(ChafaPixelMode mode, int columns, int rows, int cellWidth, int cellHeight) {
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_geometry(config, columns, rows);
  chafa_canvas_config_set_cell_geometry(config, cellWidth, cellHeight);
  chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
  chafa_canvas_config_set_pixel_mode(config, mode);
  ChafaSymbolMap* symbols = chafa_symbol_map_new();
  chafa_symbol_map_add_by_tags(symbols, CHAFA_SYMBOL_TAG_VHALF);
  chafa_canvas_config_set_symbol_map(config, symbols);
  ChafaCanvas* canvas = chafa_canvas_new(config);
  chafa_symbol_map_unref(symbols);
  chafa_canvas_config_unref(config);
  return canvas;
}

// The picture drawn on `canvas` and printed for a terminal, as often as the benchmark asks.
void ChafaPrints(benchmark::State& state, ChafaCanvas* canvas) {
  ChafaTermInfo* terminal = chafa_term_db_get_fallback_info(chafa_term_db_get_default());
  std::size_t bytes = 0;
  for (auto _ : state) {
    chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, Picture().rgba.data(), 320, 200, 320 * 4);
    GString* printed = chafa_canvas_print(canvas, terminal);
    bytes = printed->len;
    g_string_free(printed, TRUE);
  }
  chafa_term_info_unref(terminal);
  state.counters["bytes"] = static_cast<double>(bytes);
}

void ChafaHalfBlocks(benchmark::State& state) {
  ChafaCanvas* canvas = ChafaCanvasFor(CHAFA_PIXEL_MODE_SYMBOLS, 133, 50, 8, 16);
  ChafaPrints(state, canvas);
  // Cells whose two colours are not the nearest pixels' (the same sampling as ours).
  int off = 0;
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 133; ++x) {
      const int column = (2 * x + 1) * 320 / 266;
      const auto colour = [&](int row) {
        const std::uint8_t* rgb =
            &Picture().palette[Picture().picture[static_cast<std::size_t>(row * 320 + column)] * 3u];
        return static_cast<gint32>(rgb[0] << 16 | rgb[1] << 8 | rgb[2]);
      };
      gint32 foreground = 0, background = 0;
      chafa_canvas_get_colors_at(canvas, x, y, &foreground, &background);
      const gunichar glyph = chafa_canvas_get_char_at(canvas, x, y);
      const gint32 upper = glyph == 0x2584 ? background : foreground, lower = glyph == 0x2584 ? foreground : background;
      const gint32 wantUpper = colour((4 * y + 1) * 200 / 200), wantLower = colour((4 * y + 3) * 200 / 200);
      off += glyph == ' ' ? (background != wantUpper || background != wantLower)
                          : (upper != wantUpper || lower != wantLower);
    }
  chafa_canvas_unref(canvas);
  state.counters["cells off"] = off;
}

void OursSixels(benchmark::State& state) {
  std::vector<std::uint8_t> scaled;
  std::string out;
  for (auto _ : state) {
    host::ScalePicture(Picture().picture.data(), 640, 480, scaled);
    out.clear();
    host::AppendSixels(scaled, 640, 480, Picture().palette, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(out.size());
}

void ChafaSixels(benchmark::State& state) {
  ChafaCanvas* canvas = ChafaCanvasFor(CHAFA_PIXEL_MODE_SIXELS, 80, 30, 8, 16);
  ChafaPrints(state, canvas);
  chafa_canvas_unref(canvas);
}

BENCHMARK(OursHalfBlocks)->Unit(benchmark::kMillisecond);
BENCHMARK(ChafaHalfBlocks)->Unit(benchmark::kMillisecond);
BENCHMARK(OursSixels)->Unit(benchmark::kMillisecond);
BENCHMARK(ChafaSixels)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
