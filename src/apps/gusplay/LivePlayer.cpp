#include "gusplay/LivePlayer.h"

#include "terminal/StopSignal.h"

namespace app {
namespace {

constexpr machine::Keystroke EscapeKey{0x01, 0x1B};
constexpr machine::Keystroke LeftKey{0x4B, 0}, RightKey{0x4D, 0};

}  // namespace

machine::Keystroke DigitKey(int digit) {
  // The top row's scan codes: 1 is 02h up to 9 at 0Ah, 0 at 0Bh.
  return {static_cast<std::uint8_t>(digit == 0 ? 0x0B : digit + 1), static_cast<std::uint8_t>('0' + digit)};
}

void Press(machine::Machine& machine, machine::Keystroke key) {
  machine::InputEvent press;
  press.time = machine.Now();
  press.key = key;
  machine.ScheduleInput(press);
}

LivePlayer::LivePlayer(machine::Machine& machine, StatusLine& status, std::ostream& err)
    : machine_(machine), status_(status), audio_(err, "gusplay"), pacer_(host::WallSeconds, host::SleepSeconds) {}

void LivePlayer::OnRetrace(const machine::RetraceFrame& frame) {
  pacer_.WaitFor(static_cast<double>(frame.time) / machine::PitHz);
}

void LivePlayer::OnClockAdvanced(machine::Ticks now) {
  if (now < nextLook_) return;
  nextLook_ = now + LookInterval;
  if (host::StopSignalled()) StopTheProgram();
  switch (keys_.Poll()) {
    case host::TerminalKeys::Key::Escape:
    case host::TerminalKeys::Key::Quit: StopTheProgram(); break;
    case host::TerminalKeys::Key::Space: Pause(); break;
    case host::TerminalKeys::Key::Left: Press(machine_, LeftKey); break;
    case host::TerminalKeys::Key::Right: Press(machine_, RightKey); break;
    case host::TerminalKeys::Key::Digit: Press(machine_, DigitKey(keys_.LastDigit())); break;
    default: break;
  }
  if (view_)
    view_->Show(ProgramLine(machine_), machine_.Card());
  else
    status_.Show(ProgramLine(machine_));
}

void LivePlayer::StopTheProgram() {
  if (stopping_) return;
  stopping_ = true;
  Press(machine_, EscapeKey);
}

// The whole machine stands still until Space again; the pacer starts afresh after.
void LivePlayer::Pause() {
  audio_.Pause(true);
  status_.Show(ProgramLine(machine_) + "  [paused]");
  for (;;) {
    host::SleepSeconds(0.02);
    if (host::StopSignalled()) break;
    const auto key = keys_.Poll();
    const bool quit = key == host::TerminalKeys::Key::Escape || key == host::TerminalKeys::Key::Quit;
    if (quit) StopTheProgram();
    if (key == host::TerminalKeys::Key::Space || quit) break;
  }
  audio_.Pause(false);
}

}  // namespace app
