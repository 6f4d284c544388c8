#include "host/sdl/WindowHost.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <thread>
#include <vector>

#include "host/Pacer.h"
#include "host/Picture.h"
#include "host/Recorder.h"
#include "host/RunReport.h"
#include "host/sdl/AudioOut.h"
#include "host/sdl/KeyMap.h"
#include "machine/Machine.h"
#include "machine/TextPicture.h"

namespace host {
namespace {

constexpr const char* Title = "KYMATIC 2027 - Norrvik harbour, 23-25 July";
// A VGA monitor shows the 320 x 200 picture at 4:3: pixels 1.2 times as tall as wide.
constexpr int DisplayWidth = 320, DisplayHeight = 240;

double WallSeconds() {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

class Window final : public machine::MachineListener {
 public:
  Window(machine::Machine& machine, const Options& options, std::ostream& err)
      : machine_(machine), options_(options), audio_(err, "invite"),
        pacer_(WallSeconds, [](double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }) {}
  ~Window() { Close(); }

  bool Open(std::string* problem);
  void Close();
  bool WantsAudio() const override { return audio_.IsOpen(); }
  void OnRetrace(const machine::RetraceFrame& frame) override;
  void OnAudio(const machine::AudioChunk& chunk) override;
  void OnClockAdvanced(machine::Ticks now) override;
  // After the program has ended: its text screen stays, the cursor blinking,
  // until a key or the close button.
  void HoldEndScreen();
  void EndSound() { audio_.Close(); }
  void PrintStats(std::ostream& out) const;

 private:
  void Pace(machine::Ticks now) { pacer_.WaitFor(static_cast<double>(now) / machine::PitHz); }
  // Returns whether a key went down.
  bool PumpEvents();
  void Show(const Picture& picture);
  void Present();

  machine::Machine& machine_;
  const Options& options_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* graphics_ = nullptr;  // 320 x 200
  SDL_Texture* text_ = nullptr;      // 720 x 400
  SDL_Texture* shown_ = nullptr;
  AudioOut audio_;
  Pacer pacer_;
  HeldKeys held_;
  Picture picture_;
  std::vector<std::uint32_t> pixels_;
  bool closed_ = false;  // the close button, not the program, ended the run
  // What --stats reports.
  std::vector<double> frameTimes_;
  double presentSum_ = 0, presentLongest_ = 0;  // ms
  long presents_ = 0;
};

bool Window::Open(std::string* problem) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    *problem = SDL_GetError();
    return false;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");  // sharp pixels
  const Uint32 flags = SDL_WINDOW_RESIZABLE | (options_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  window_ = SDL_CreateWindow(Title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, DisplayWidth * options_.scale,
                             DisplayHeight * options_.scale, flags);
  if (window_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (window_ && !renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_) {
    SDL_RenderSetLogicalSize(renderer_, DisplayWidth, DisplayHeight);  // letterboxed at 4:3
    graphics_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 320, 200);
    text_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                              machine::TextPictureWidth, machine::TextPictureHeight);
  }
  if (!graphics_ || !text_) {
    *problem = SDL_GetError();
    return false;
  }
  if (!options_.mute) audio_.Open();
  Present();
  return true;
}

void Window::OnAudio(const machine::AudioChunk& chunk) { audio_.Push(chunk); }

void Window::OnClockAdvanced(machine::Ticks now) { Pace(now); }

void Window::OnRetrace(const machine::RetraceFrame& frame) {
  Pace(frame.time);
  // The frame's moment for --stats: the pacer's deadline as met, before the
  // present, whose own cost varies by milliseconds under a software renderer.
  if (options_.stats) frameTimes_.push_back(WallSeconds());
  PumpEvents();
  TakePicture(frame, picture_);
  Show(picture_);
  Present();
}

bool Window::PumpEvents() {
  bool pressed = false;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) {
      closed_ = true;
      machine_.RequestStop();
    } else if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) {
      const SDL_Scancode scancode = event.key.keysym.scancode;
      const bool down = event.type == SDL_KEYDOWN;
      const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
      if (down && (scancode == SDL_SCANCODE_F11 || (alt && scancode == SDL_SCANCODE_RETURN))) {
        const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        continue;
      }
      pressed = pressed || (down && !event.key.repeat);
      if (const auto change = held_.Change(scancode, down, machine_.Now())) {
        machine_.ScheduleInput(*change);
      } else if (down) {
        if (const auto key = KeystrokeForScancode(scancode)) {
          machine::InputEvent press;
          press.time = machine_.Now();
          press.key = *key;
          machine_.ScheduleInput(press);
        }
      }
    }
  }
  return pressed;
}

void Window::Show(const Picture& picture) {
  std::uint32_t colours[256];
  for (int i = 0; i < 256; ++i)
    colours[i] = 0xFF000000u | std::uint32_t{picture.palette[i * 3]} << 16 |
                 std::uint32_t{picture.palette[i * 3 + 1]} << 8 | picture.palette[i * 3 + 2];
  pixels_.resize(picture.pixels.size());
  for (std::size_t i = 0; i < pixels_.size(); ++i) pixels_[i] = colours[picture.pixels[i]];
  shown_ = picture.width == 320 ? graphics_ : text_;
  SDL_UpdateTexture(shown_, nullptr, pixels_.data(), picture.width * 4);
}

void Window::HoldEndScreen() {
  if (closed_ || !window_) return;
  const double start = WallSeconds();
  for (std::uint64_t retrace = machine_.NextRetrace();; ++retrace) {
    TakeTextPicture(machine_, retrace, picture_);
    Show(picture_);
    Present();
    if (PumpEvents() || closed_) return;
    const double next = start + static_cast<double>(retrace + 1 - machine_.NextRetrace()) / machine::RetraceHz;
    if (next > WallSeconds()) std::this_thread::sleep_for(std::chrono::duration<double>(next - WallSeconds()));
  }
}

void Window::Present() {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (shown_) SDL_RenderCopy(renderer_, shown_, nullptr, nullptr);
  const double start = options_.stats ? WallSeconds() : 0;
  SDL_RenderPresent(renderer_);
  if (!options_.stats) return;
  const double took = 1000 * (WallSeconds() - start);
  presentSum_ += took;
  presentLongest_ = std::max(presentLongest_, took);
  ++presents_;
}

void Window::Close() {
  audio_.Close();
  if (graphics_) SDL_DestroyTexture(graphics_);
  if (text_) SDL_DestroyTexture(text_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  graphics_ = text_ = shown_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  SDL_Quit();
}

void Window::PrintStats(std::ostream& out) const {
  std::vector<double> intervals;
  for (std::size_t i = 1; i < frameTimes_.size(); ++i) intervals.push_back(1000 * (frameTimes_[i] - frameTimes_[i - 1]));
  if (intervals.empty()) return;
  double mean = 0, spread = 0;
  for (const double interval : intervals) mean += interval / static_cast<double>(intervals.size());
  for (const double interval : intervals)
    spread += (interval - mean) * (interval - mean) / static_cast<double>(intervals.size());
  std::sort(intervals.begin(), intervals.end());
  const auto quantile = [&intervals](double q) {
    return intervals[static_cast<std::size_t>(q * static_cast<double>(intervals.size() - 1))];
  };
  const SoundQueue& queue = audio_.Queue();
  out << "invite: " << frameTimes_.size() << " frames shown, interval mean " << mean << " ms, sd "
      << std::sqrt(spread) << " ms, median " << quantile(0.5) << " ms, 5% to 95% " << quantile(0.05) << " to "
      << quantile(0.95) << " ms, longest " << intervals.back() << " ms; " << pacer_.Resyncs()
      << " resyncs; presenting took " << presentSum_ / static_cast<double>(std::max(presents_, 1L))
      << " ms on average, " << presentLongest_ << " ms at most; audio ahead of the device "
      << queue.MeanFillFrames() / 48 << " ms on average, plus its " << AudioOut::DeviceFrames / 48.0
      << " ms buffer; margin " << queue.Margin().TargetFrames() / 48.0 << " ms at the end, "
      << queue.Margin().LargestTargetFrames() / 48.0 << " ms at most; " << queue.Underruns() << " underruns ("
      << queue.LateUnderruns() << " after the first second), " << queue.Overruns() << " overruns, "
      << queue.Corrections() << " delay corrections; conversion nudged " << (queue.LowestNudge() - 1) * 1e6
      << " to " << (queue.HighestNudge() - 1) * 1e6 << " ppm\n";
}

}  // namespace

int RunInWindow(const Options& options, const machine::MachineConfig& config, void (*program)(), std::ostream& out,
                std::ostream& err, bool terminal) {
  // Without this check SDL quietly falls back to an invisible offscreen window.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
    err << "invite: there is no display to open a window on; to see the show without one, run\n"
           "  invite --headless --video show.mp4 --keys \"8:Right 10:Right 14:Escape\"\n"
           "or, for the frames as PNGs and the sound as audio.wav,\n"
           "  invite --headless --record out --keys \"8:Right 10:Right 14:Escape\"\n";
    return 2;
  }
  machine::Machine pc(config);
  for (const machine::InputEvent& event : options.keys) pc.ScheduleInput(event);
  if (options.timeLimit) pc.SetTimeLimit(*options.timeLimit);
  Window window(pc, options, err);
  std::string problem;
  if (!window.Open(&problem)) {
    err << "invite: cannot open a window (" << problem
        << "); run invite --headless --video show.mp4 --keys \"14:Escape\" instead\n";
    return 2;
  }
  RunOutputs outputs;  // --record and --video while the window plays
  if (!StartOutputs(options, pc, err, terminal, outputs)) return 1;
  pc.AddListener(window);
  const machine::RunEnded ended = pc.Run(program);
  if (ended.reason == machine::RunEnded::Reason::Terminated) {
    window.EndSound();  // faded out, before the device would find the ring empty
    window.HoldEndScreen();
  }
  pc.RemoveListener(window);
  window.Close();
  if (options.stats) window.PrintStats(err);
  return ReportEnd(pc, ended, outputs, out, err, terminal);
}

}  // namespace host
