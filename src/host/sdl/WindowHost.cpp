#include "host/sdl/WindowHost.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <thread>
#include <vector>

#include "host/AudioRing.h"
#include "host/Pacer.h"
#include "host/Recorder.h"
#include "host/Resampler.h"
#include "host/RunReport.h"
#include "host/sdl/KeyMap.h"
#include "machine/Machine.h"

namespace host {
namespace {

constexpr const char* Title = "KYMATIC 2027 - Norrvik harbour, 23-25 July";
constexpr int PictureWidth = 320, PictureHeight = 200;
// A VGA monitor shows the 320 x 200 picture at 4:3: pixels 1.2 times as tall as wide.
constexpr int DisplayWidth = 320, DisplayHeight = 240;
// The device's own buffer: 10 ms at 48 kHz, a whole number of milliseconds, so that
// drivers that time their callback in milliseconds (dummy, disk) keep the rate.
constexpr int DeviceFrames = 480;
constexpr std::size_t AheadFrames = 1152;    // kept ahead of the device: 24 ms
constexpr std::size_t RingFrames = 16384;

double WallSeconds() {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

class Window final : public machine::MachineListener {
 public:
  Window(machine::Machine& machine, const Options& options, std::ostream& err)
      : machine_(machine), options_(options), err_(err), ring_(RingFrames),
        pacer_(WallSeconds, [](double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }) {}
  ~Window() { Close(); }

  bool Open(std::string* problem);
  void Close();
  bool WantsAudio() const override { return audio_ != 0; }
  void OnRetrace(const machine::RetraceFrame& frame) override;
  void OnAudio(const machine::AudioChunk& chunk) override;
  void OnClockAdvanced(machine::Ticks now) override;
  void PrintStats(std::ostream& out) const;

 private:
  void Pace(machine::Ticks now) { pacer_.WaitFor(static_cast<double>(now) / machine::PitHz); }
  void OpenAudio();
  void PumpEvents();
  void Show(const machine::RetraceFrame& frame);
  void Present();
  static void PlayAudio(void* ring, Uint8* stream, int bytes);

  machine::Machine& machine_;
  const Options& options_;
  std::ostream& err_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_AudioDeviceID audio_ = 0;
  AudioRing ring_;
  Resampler resampler_;
  std::vector<std::int16_t> resampled_;
  Pacer pacer_;
  HeldKeys held_;
  std::vector<std::uint32_t> pixels_ = std::vector<std::uint32_t>(PictureWidth * PictureHeight);
  bool showing_ = false;  // a mode 13h picture is in the texture
  // What --stats reports.
  std::vector<double> presents_;
  double fillSum_ = 0;
  long fillCount_ = 0;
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
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, PictureWidth,
                                 PictureHeight);
  }
  if (!texture_) {
    *problem = SDL_GetError();
    return false;
  }
  if (!options_.mute) OpenAudio();
  Present();
  return true;
}

void Window::OpenAudio() {
  SDL_AudioSpec want{};
  want.freq = static_cast<int>(Resampler::OutputRate);
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = DeviceFrames;
  want.callback = PlayAudio;
  want.userdata = &ring_;
  const auto open = [&] { return SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0); };
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) audio_ = open();
  if (audio_ == 0) {
    const std::string reason = SDL_GetError();
    // SDL's dummy driver keeps the show's timing; nothing is heard.
    SDL_AudioQuit();
    if (SDL_AudioInit("dummy") == 0) audio_ = open();
    err_ << "invite: no usable audio device (" << reason << "); the show runs silent\n";
  }
  if (audio_ == 0) return;
  const std::vector<std::int16_t> lead(AheadFrames * 2, 0);
  ring_.Push(lead.data(), lead.size());
  SDL_PauseAudioDevice(audio_, 0);
}

void Window::PlayAudio(void* ring, Uint8* stream, int bytes) {
  static_cast<AudioRing*>(ring)->Pop(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(bytes) / 2);
}

void Window::OnAudio(const machine::AudioChunk& chunk) {
  resampled_.clear();
  resampler_.Push(chunk, resampled_);
  ring_.Push(resampled_.data(), resampled_.size());
  // After a stall the ring may hold more than it should: the oldest goes.
  if (ring_.Frames() > AheadFrames + DeviceFrames) ring_.TrimTo(AheadFrames);
  fillSum_ += static_cast<double>(ring_.Frames());
  ++fillCount_;
}

void Window::OnClockAdvanced(machine::Ticks now) { Pace(now); }

void Window::OnRetrace(const machine::RetraceFrame& frame) {
  Pace(frame.time);
  PumpEvents();
  Show(frame);
  Present();
}

void Window::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) {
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
}

void Window::Show(const machine::RetraceFrame& frame) {
  showing_ = frame.mode == machine::VideoMode::Graphics320x200;
  if (!showing_) return;
  std::uint32_t colours[256];
  const machine::Dac& dac = *frame.dac;
  for (int i = 0; i < 256; ++i)
    colours[i] = 0xFF000000u | std::uint32_t{DacTo8Bit(dac[i * 3])} << 16 |
                 std::uint32_t{DacTo8Bit(dac[i * 3 + 1])} << 8 | DacTo8Bit(dac[i * 3 + 2]);
  for (std::size_t i = 0; i < pixels_.size(); ++i) pixels_[i] = colours[frame.screen[i]];
  SDL_UpdateTexture(texture_, nullptr, pixels_.data(), PictureWidth * 4);
}

void Window::Present() {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (showing_) SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
  if (options_.stats) presents_.push_back(WallSeconds());
}

void Window::Close() {
  if (audio_ != 0) SDL_CloseAudioDevice(audio_);  // the card falls silent
  audio_ = 0;
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  SDL_Quit();
}

void Window::PrintStats(std::ostream& out) const {
  std::vector<double> intervals;
  for (std::size_t i = 1; i < presents_.size(); ++i) intervals.push_back(1000 * (presents_[i] - presents_[i - 1]));
  if (intervals.empty()) return;
  double mean = 0, spread = 0;
  for (const double interval : intervals) mean += interval / static_cast<double>(intervals.size());
  for (const double interval : intervals)
    spread += (interval - mean) * (interval - mean) / static_cast<double>(intervals.size());
  std::sort(intervals.begin(), intervals.end());
  const auto quantile = [&intervals](double q) {
    return intervals[static_cast<std::size_t>(q * static_cast<double>(intervals.size() - 1))];
  };
  out << "invite: " << presents_.size() << " frames shown, interval mean " << mean << " ms, sd " << std::sqrt(spread)
      << " ms, median " << quantile(0.5) << " ms, 5% to 95% " << quantile(0.05) << " to " << quantile(0.95)
      << " ms, longest " << intervals.back() << " ms; " << pacer_.Resyncs() << " resyncs; audio ahead of the device "
      << (fillCount_ ? fillSum_ / static_cast<double>(fillCount_) / 48.0 : 0.0) << " ms on average, plus its "
      << DeviceFrames / 48.0 << " ms buffer; " << ring_.Underruns() << " underruns\n";
}

}  // namespace

int RunInWindow(const Options& options, const machine::MachineConfig& config, void (*program)(), std::ostream& out,
                std::ostream& err, bool terminal) {
  // Without this check SDL quietly falls back to an invisible offscreen window.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
    err << "invite: there is no display to open a window on; to see the show without one, run\n"
           "  invite --headless --record DIR\n"
           "and look at DIR/frames and DIR/audio.wav\n";
    return 2;
  }
  machine::Machine pc(config);
  for (const machine::InputEvent& event : options.keys) pc.ScheduleInput(event);
  if (options.timeLimit) pc.SetTimeLimit(*options.timeLimit);
  Window window(pc, options, err);
  std::string problem;
  if (!window.Open(&problem)) {
    err << "invite: cannot open a window (" << problem << "); run invite --headless --record DIR instead\n";
    return 2;
  }
  pc.AddListener(window);
  const machine::RunEnded ended = pc.Run(program);
  pc.RemoveListener(window);
  window.Close();
  if (options.stats) window.PrintStats(err);
  return ReportEnd(pc, ended, out, err, terminal);
}

}  // namespace host
