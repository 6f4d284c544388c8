#pragma once
// SDL's subsystems for one run, shut down last, after the window and the
// sound device. Ctrl+C and SIGTERM stop the run as in a headless one (exit
// 130), not as a closed window: SDL installs no handlers of its own.
#include <SDL.h>

#include "terminal/StopSignal.h"

namespace host {

struct SdlSession {
  SdlSession() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    CatchStopSignals();
  }
  SdlSession(const SdlSession&) = delete;
  SdlSession& operator=(const SdlSession&) = delete;
  ~SdlSession() { SDL_Quit(); }
};

}  // namespace host
