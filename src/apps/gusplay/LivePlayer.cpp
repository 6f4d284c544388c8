#include "gusplay/LivePlayer.h"

#include "terminal/StopSignal.h"

namespace app {
namespace {

constexpr machine::Keystroke EscapeKey{0x01, 0x1B};

}  // namespace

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
  machine::InputEvent press;
  press.time = machine_.Now();
  press.key = EscapeKey;
  machine_.ScheduleInput(press);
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
