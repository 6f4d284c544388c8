/*
 * Owns the SDL window, its renderer and textures on the video thread. Open makes them, sized to
 * fit the first display. Play takes the newest picture with a timeout, shows and presents it, and
 * then pumps events, so keys and the close button reach the machine even when no picture arrives.
 * HoldEndScreen redraws the stopped machine's text screen until a key. Present clears, draws the
 * shown texture through the chosen scaling and presents, timing the present for --stats.
 */
#include "sdl/Window.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "capture/PartialFile.h"
#include "capture/PngWriter.h"
#include "machine/TextPicture.h"
#include "pacing/Pacer.h"
#include "terminal/StopSignal.h"

namespace host {
namespace {

// A VGA monitor shows the 320 x 200 picture at 4:3: pixels 1.2 times as tall as wide.
constexpr int DisplayWidth = 320, DisplayHeight = 240;
// How long the window waits for a picture before it looks at its events again.
constexpr std::chrono::milliseconds EventInterval{20};

}  // namespace

bool Window::Open(std::string* problem, std::string* note) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    *problem = SDL_GetError();
    return false;
  }
  // A display that cannot be reached makes SDL fall back to a window nobody
  // sees, and the end screen would wait for a key nobody can press; only a
  // driver asked for by name may be one without a screen.
  const std::string driver = SDL_GetCurrentVideoDriver();
  if (!std::getenv("SDL_VIDEODRIVER") && (driver == "offscreen" || driver == "dummy")) {
    const char* display = std::getenv("DISPLAY");
    *problem = std::string("the display ") + (display ? display : "") + " cannot be reached";
    return false;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");  // sharp pixels
  // The window fits the display it opens on (the first): --scale says at most how large.
  int scale = options_.scale;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    while (scale > 1 && (DisplayWidth * scale > usable.w || DisplayHeight * scale > usable.h)) --scale;
    if (scale != options_.scale)
      *note = "--scale " + std::to_string(options_.scale) + " makes a window of " +
              std::to_string(DisplayWidth * options_.scale) + " x " + std::to_string(DisplayHeight * options_.scale) +
              ", more than the display's " + std::to_string(usable.w) + " x " + std::to_string(usable.h) +
              "; it opens at --scale " + std::to_string(scale);
  }
  const Uint32 flags = SDL_WINDOW_RESIZABLE | (options_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, DisplayWidth * scale,
                             DisplayHeight * scale, flags);
  // An accelerated renderer with target textures is tried first, the software one after it; a
  // failed window leaves both null.
  if (window_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (window_ && !renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_) {
    graphics_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 320, 200);
    text_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                              machine::TextPictureWidth, machine::TextPictureHeight);
  }
  // Each failure above ends here, since a missing window or renderer leaves the textures null, and
  // SDL_GetError holds the last error.
  if (!graphics_ || !text_) {
    *problem = SDL_GetError();
    return false;
  }
  // A first black present, so the window has content before any picture comes; shown_ is still
  // null, so Draw is skipped.
  Present();
  return true;
}

void Window::Play(FrameMailbox& pictures, InputMailbox& input) {
  for (;;) {
    // The timeout brings the loop back to the events every EventInterval, even while the machine
    // posts nothing, as when it is paused.
    const FrameMailbox::Mail mail = pictures.Take(picture_, EventInterval);
    // Only the machine's thread closing the mailbox ends the loop; the close button merely asks
    // the machine to stop.
    if (mail == FrameMailbox::Mail::Closed) return;
    if (mail == FrameMailbox::Mail::Fresh) {
      Show(picture_);
      Present();
    }
    PumpEvents(input);
  }
}

bool Window::PumpEvents(InputMailbox& input) {
  bool pressed = false;
  // Ctrl+C or SIGTERM ends the run the way the close button does, and only once.
  if (StopSignalled() && !closed_) {
    closed_ = true;
    input.RequestStop();
  }
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) {
      closed_ = true;
      input.RequestStop();
    } else if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) {
      const SDL_Scancode scancode = event.key.keysym.scancode;
      const bool down = event.type == SDL_KEYDOWN;
      const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
      // The window's own keys, which the program never reads: Pause, F12, F11 and Alt+Enter.
      if (down && !event.key.repeat && scancode == SDL_SCANCODE_PAUSE) {
        input.TogglePause();
        continue;
      }
      if (down && !event.key.repeat && scancode == SDL_SCANCODE_F12) {
        SaveScreen();
        continue;
      }
      if (down && (scancode == SDL_SCANCODE_F11 || (alt && scancode == SDL_SCANCODE_RETURN))) {
        const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        continue;
      }
      // Only a fresh key going down counts for HoldEndScreen; the window's own keys above never
      // reach this line, so Pause or F12 do not end the end screen.
      pressed = pressed || (down && !event.key.repeat);
      // The time given here is ignored, since Deliver stamps each event. Key-ups other than Shift
      // and Ctrl are dropped.
      if (const auto change = held_.Change(scancode, down, 0)) {
        input.Post(*change);
      } else if (down) {
        if (const auto key = KeystrokeForScancode(scancode)) {
          machine::InputEvent press;
          press.key = *key;
          input.Post(press);
        }
      }
    }
  }
  return pressed;
}

void Window::Show(const Picture& picture) {
  ConvertPicture(picture, PixelLayout::Argb8888, pixels_);
  // The width picks the texture: 320 wide means graphics, anything else the text texture.
  shown_ = picture.width == 320 ? graphics_ : text_;
  SDL_UpdateTexture(shown_, nullptr, pixels_.data(), picture.width * 4);
}

void Window::HoldEndScreen(const machine::Machine& machine) {
  if (closed_ || !window_) return;
  // The machine no longer runs, so nothing reads this mailbox; PumpEvents only needs one to post
  // into.
  InputMailbox nobody;  // the machine has stopped: keys only end the wait
  SDL_SetWindowTitle(window_, (title_ + " - a key closes the window").c_str());
  Pacer pacer(WallSeconds, SleepSeconds);
  // Each pass draws the text picture for the next later retrace, so the cursor blinks as on the
  // machine, and the pacer keeps the passes at RetraceHz from the start of the wait.
  for (std::uint64_t shown = 0;; ++shown) {
    TakeTextPicture(machine, machine.NextRetrace() + shown, picture_);
    Show(picture_);
    Present();
    // Returns on a fresh key going down, on the close button, or on a stop signal, the last two
    // through closed_.
    if (PumpEvents(nobody) || closed_) return;
    pacer.WaitFor(static_cast<double>(shown + 1) / machine::RetraceHz);
  }
}

void Window::Draw() {
  int windowWidth = 0, windowHeight = 0, width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &windowWidth, &windowHeight);
  SDL_QueryTexture(shown_, nullptr, nullptr, &width, &height);
  const Placement place = PlacePicture(options_.scaling, width, height, windowWidth, windowHeight);
  const SDL_Rect target{place.x, place.y, place.width, place.height};
  if (options_.scaling != Scaling::Sharp) {
    SDL_RenderCopy(renderer_, shown_, nullptr, &target);
    return;
  }
  // Whole steps into a texture of their own, then the light linear step to the window.
  const int stepWidth = width * place.factorX, stepHeight = height * place.factorY;
  // The step texture is made again only when its size changes, as on a resize or a switch between
  // the graphics and text pictures.
  if (stepWidth != stepWidth_ || stepHeight != stepHeight_) {
    if (steps_) SDL_DestroyTexture(steps_);
    steps_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, stepWidth, stepHeight);
    if (steps_) SDL_SetTextureScaleMode(steps_, SDL_ScaleModeLinear);
    stepWidth_ = stepWidth;
    stepHeight_ = stepHeight;
  }
  if (!steps_ || SDL_SetRenderTarget(renderer_, steps_) != 0) {
    SDL_RenderCopy(renderer_, shown_, nullptr, &target);  // no target textures here: straight, as nearest
    return;
  }
  // The whole-number enlargement fills the step texture; the linear copy after it scales only the
  // fraction left.
  SDL_RenderCopy(renderer_, shown_, nullptr, nullptr);
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderCopy(renderer_, steps_, nullptr, &target);
}

void Window::SaveScreen() {
  if (picture_.pixels.empty()) return;
  std::string path;
  std::error_code error;
  // Takes the first NAME-N.png that does not exist yet, counting from 1; a failed check counts as
  // not existing.
  for (int n = 1; path.empty() || std::filesystem::exists(path, error); ++n)
    path = name_ + "-" + std::to_string(n) + ".png";
  const std::string problem =
      WriteWholeFile(path, EncodeIndexedPng(picture_.width, picture_.height, picture_.pixels.data(), picture_.palette));
  if (problem.empty())
    err_ << name_ << ": the screen is in " << std::filesystem::absolute(path, error).string() << '\n';
  else
    err_ << name_ << ": " << problem << '\n';
}

void Window::Present() {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (shown_) Draw();
  const double start = options_.stats ? WallSeconds() : 0;
  SDL_RenderPresent(renderer_);
  if (!options_.stats) return;
  const double took = 1000 * (WallSeconds() - start);
  presentSum_ += took;
  presentLongest_ = std::max(presentLongest_, took);
  ++presents_;
}

void Window::Close() {
  if (steps_) SDL_DestroyTexture(steps_);
  if (graphics_) SDL_DestroyTexture(graphics_);
  if (text_) SDL_DestroyTexture(text_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  // Nulling the pointers lets Close run again, as the destructor does after an explicit Close,
  // without freeing anything twice.
  graphics_ = text_ = shown_ = steps_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
}

}  // namespace host
