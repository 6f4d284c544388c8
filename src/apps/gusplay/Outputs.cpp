#include "gusplay/Outputs.h"

#include <cstdio>

#include "terminal/StopSignal.h"

namespace app {

void StatusLine::Show(const std::string& text) {
  if (!terminal_) return;
  out_ << '\r' << text << "\x1b[K" << std::flush;
  shown_ = true;
}

void StatusLine::End() {
  if (shown_) out_ << '\n' << std::flush;
  shown_ = false;
}

void Rendering::OnClockAdvanced(machine::Ticks now) {
  if (now < nextLook_) return;
  nextLook_ = now + LookInterval;
  if (host::StopSignalled()) pc_.RequestStop();
  const auto wall = std::chrono::steady_clock::now();
  if (wall < nextShow_) return;
  nextShow_ = wall + std::chrono::milliseconds(250);
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f s", static_cast<double>(now) / machine::PitHz);
  progress_.Show(std::string("rendering: ") + seconds + "  " + song_.Status());
}

}  // namespace app
