/*
 * Drives gusplay-live's real-time play as a machine listener. At each retrace it sleeps until wall
 * time catches up with emulated time. At most once per LookInterval of emulated time it checks for
 * a stop signal, handles every waiting terminal key and redraws the status. Keys that end play
 * become an Escape press for the program, and the reason is remembered for HowItEnded. Arrows and
 * digits are passed on as keystrokes, Space pauses in place, and + or - change the shared Gain.
 */
#include "gusplay/LivePlayer.h"

#include <iostream>

#include "gusplay/SongMachine.h"
#include "terminal/StopSignal.h"

namespace app {
namespace {

// Scan code, then ASCII code: Escape has both, while the arrow keys are extended keys with ASCII
// 0.
constexpr machine::Keystroke EscapeKey{0x01, 0x1B};
constexpr machine::Keystroke LeftKey{0x4B, 0}, RightKey{0x4D, 0};

}  // namespace

std::unique_ptr<LivePlay> MakeLivePlayer(machine::Machine& machine, Gain& gain, StatusLine& status) {
  return std::make_unique<LivePlayer>(machine, gain, status, std::cerr);
}

LivePlayer::LivePlayer(machine::Machine& machine, Gain& gain, StatusLine& status, std::ostream& err)
    : machine_(machine),
      gain_(gain),
      status_(status),
      audio_(err, "gusplay"),
      pacer_(host::WallSeconds, host::SleepSeconds) {}

void LivePlayer::OnRetrace(const machine::RetraceFrame& frame) {
  // frame.time is in PIT ticks; dividing by PitHz gives the emulated seconds the pacer waits for
  // on the wall clock.
  pacer_.WaitFor(static_cast<double>(frame.time) / machine::PitHz);
}

void LivePlayer::OnClockAdvanced(machine::Ticks now) {
  // Acts only once per LookInterval of emulated time; every other clock advance returns at once.
  if (now < nextLook_) return;
  nextLook_ = now + LookInterval;
  if (host::StopSignalled()) StopTheProgram(Ending::Signal);
  // Drains every waiting key, so several keys pressed within one interval all take effect before
  // the status is redrawn.
  for (auto key = keys_.Poll(); key != host::TerminalKeys::Key::None; key = keys_.Poll()) Take(key);
  Show(Status());
}

void LivePlayer::Show(const std::string& status) {
  if (view_)
    view_->Show(status, machine_.Card());
  else
    status_.Show(status);
}

void LivePlayer::Take(host::TerminalKeys::Key key) {
  using Key = host::TerminalKeys::Key;
  // Only Character keys carry a character; for any other key it is 0, which matches none of the
  // character tests below.
  const char character = key == Key::Character ? keys_.LastCharacter() : 0;
  if (Quits(key)) StopTheProgram(Ending::Quit);
  if (character == 'n' || character == 'N') StopTheProgram(Ending::NextFile);
  if (key == Key::Space) Pause();
  if (key == Key::Left) Press(machine_, LeftKey);
  if (key == Key::Right) Press(machine_, RightKey);
  if (character >= '0' && character <= '9') Press(machine_, DigitKey(character - '0'));
  // + is = unshifted on most keyboards, and _ is - shifted.
  if (character == '+' || character == '=') gain_.Set(gain_.Decibels() + 1);
  if (character == '-' || character == '_') gain_.Set(gain_.Decibels() - 1);
}

bool LivePlayer::Quits(host::TerminalKeys::Key key) const {
  using Key = host::TerminalKeys::Key;
  return key == Key::Escape ||
         (key == Key::Character && (keys_.LastCharacter() == 'q' || keys_.LastCharacter() == 'Q'));
}

std::string LivePlayer::Status() const {
  const std::string gain = gain_.Said();
  return gain.empty() ? ProgramLine(machine_) : ProgramLine(machine_) + "  " + gain;
}

void LivePlayer::StopTheProgram(Ending ending) {
  // Only the first stop counts: a q after n, or a signal after Escape, neither changes the ending
  // nor presses Escape again.
  if (ending_ != Ending::Played) return;
  ending_ = ending;
  Press(machine_, EscapeKey);
}

// The whole machine stands still until Space again; the pacer starts afresh after.
void LivePlayer::Pause() {
  // The loop never returns to the machine, so emulated time stands still. A stop signal, Space, q
  // or Escape ends it, and the quitting keys also stop the program.
  audio_.Pause(true);
  Show(Status() + "  [paused]");
  for (;;) {
    host::SleepSeconds(0.02);
    if (host::StopSignalled()) break;
    const auto key = keys_.Poll();
    const bool quit = Quits(key);
    if (quit) StopTheProgram(Ending::Quit);
    if (key == host::TerminalKeys::Key::Space || quit) break;
  }
  audio_.Pause(false);
}

}  // namespace app
