// The window benchmark's peer: an SDL2 window that does nothing but present a
// 320 x 200 texture, scaled as invite scales it, at the VGA's 70.086 Hz,
// sleeping to each absolute deadline. What showing the show costs at least.
//   idle_window SECONDS [SCALE]
#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 20;
  const int scale = argc > 2 ? std::atoi(argv[2]) : 3;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window =
      SDL_CreateWindow("idle window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 320 * scale, 240 * scale, 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  if (!renderer) return 1;
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 320, 200);
  std::vector<std::uint32_t> pixels(320 * 200);
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const std::chrono::duration<double> frame(800.0 * 449 / 25'175'000);
  for (std::uint32_t n = 1; std::chrono::duration<double>(Clock::now() - start).count() < seconds; ++n) {
    for (std::size_t i = 0; i < pixels.size(); ++i)
      pixels[i] = 0xFF000000u | (static_cast<std::uint32_t>(i) * n & 0xFFFFFFu);
    SDL_UpdateTexture(texture, nullptr, pixels.data(), 320 * 4);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    for (SDL_Event event; SDL_PollEvent(&event);) {
    }
    std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(frame * n));
  }
  SDL_Quit();
  return 0;
}
