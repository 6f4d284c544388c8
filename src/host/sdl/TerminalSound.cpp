#include "sdl/TerminalSound.h"

#include <unistd.h>

#include "sdl/AudioOut.h"
#include "sdl/SdlSession.h"
#include "tty/TerminalHost.h"

namespace host {

int RunInTerminalWithSound(const Options& options, const Show& show, std::ostream& out, std::ostream& err) {
  const SdlSession sdl;
  AudioOut audio(err, show.name);
  // Opened before the terminal is taken over, so that what it has to say stays on the screen.
  if (!options.mute) audio.Open();
  SoundSink sound;
  if (audio.IsOpen()) sound = [&audio](const machine::AudioChunk& chunk) { audio.Push(chunk); };
  const int status = RunInTerminal(options, show, STDOUT_FILENO, out, err, sound);
  audio.Close();
  return status;
}

}  // namespace host
