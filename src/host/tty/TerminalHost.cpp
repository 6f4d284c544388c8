/*
 * Runs the machine with the terminal as its screen and keyboard. RunInTerminal sets up the
 * machine, opens a TerminalSession and attaches a TerminalSide as a listener. On each retrace
 * TerminalSide builds cells. Live, it posts them to a TerminalWriter thread; headless, it draws
 * them at once. Both paths count into the shared atomic Drawn totals for --stats. A stop signal or
 * a lost terminal makes OnClockAdvanced request a stop.
 */
#include "tty/TerminalHost.h"

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <ostream>
#include <thread>

#include "pacing/Pacer.h"
#include "run/RunReport.h"
#include "screen/Mailbox.h"
#include "tty/CellWriter.h"
#include "tty/GraphicsQuery.h"
#include "tty/TerminalCells.h"
#include "tty/TerminalInput.h"
#include "tty/TerminalSession.h"

namespace host {
namespace {

// What the options ask for; or pixels if the terminal answers that it shows
// them, else half blocks in the colours COLORTERM announces.
TerminalGraphics GraphicsFor(TerminalGraphics asked, TerminalSession& session) {
  // An explicit choice skips the query, so nothing is sent to the terminal to ask.
  if (asked != TerminalGraphics::Ask) return asked;
  // When the session does not read keys, AskForPixels answers nothing and COLORTERM decides.
  if (const std::optional<TerminalGraphics> pixels = AskForPixels(session)) return *pixels;
  const char* announced = std::getenv("COLORTERM");
  const bool truecolour =
      announced && (std::strcmp(announced, "truecolor") == 0 || std::strcmp(announced, "24bit") == 0);
  return truecolour ? TerminalGraphics::TrueColour : TerminalGraphics::Colours256;
}

// What is drawn and sent, for --stats.
struct Drawn {
  std::atomic<std::uint64_t> pictures{0}, bytes{0};
};

// Sends the newest cells to the terminal until the run ends, on a thread of its own.
class TerminalWriter {
 public:
  TerminalWriter(TerminalSession& session, TerminalGraphics graphics, Drawn& drawn)
      : session_(session), writer_(graphics), drawn_(drawn), thread_([this] { Work(); }) {}
  ~TerminalWriter() {
    // Closing lets Take return Closed, which ends the loop that join waits for.
    mailbox_.Close();
    thread_.join();
  }
  TerminalWriter(const TerminalWriter&) = delete;
  TerminalWriter& operator=(const TerminalWriter&) = delete;

  void Post(TerminalCells& cells) { mailbox_.Post(cells); }
  void Forget() { forget_ = true; }
  std::uint64_t Skipped() const { return mailbox_.Skipped(); }

 private:
  void Work() {
    TerminalCells cells;
    std::string bytes;
    for (;;) {
      // A 100 ms wait with nothing posted just loops back to check again.
      const auto mail = mailbox_.Take(cells, std::chrono::milliseconds(100));
      if (mail == Mailbox<TerminalCells>::Mail::Closed) return;
      if (mail == Mailbox<TerminalCells>::Mail::Nothing) continue;
      // Forget is only flagged from the machine's thread. The CellWriter, used only on this
      // thread, is told here before its next write.
      if (forget_.exchange(false)) writer_.Forget();
      bytes.clear();
      writer_.Write(cells, bytes);
      if (!session_.Write(bytes)) return;  // the terminal is gone: the machine's side ends the run
      ++drawn_.pictures;
      drawn_.bytes += bytes.size();
    }
  }

  TerminalSession& session_;
  CellWriter writer_;
  Drawn& drawn_;
  Mailbox<TerminalCells> mailbox_;
  std::atomic<bool> forget_{false};
  std::thread thread_;
};

// The machine's side: pacing, keys, the cells of each retrace, the sound.
class TerminalSide final : public machine::MachineListener {
 public:
  TerminalSide(machine::Machine& machine, TerminalSession& session, TerminalGraphics graphics, const SoundSink& sound,
               bool live, Drawn& drawn)
      : machine_(machine),
        session_(session),
        sound_(sound),
        live_(live),
        drawn_(drawn),
        pacer_(WallSeconds, SleepSeconds),
        pixels_(graphics == TerminalGraphics::Kitty || graphics == TerminalGraphics::Sixel),
        direct_(graphics),
        size_(session_.Size()) {
    // Only live runs get a thread; headless runs draw every retrace in Draw, on the machine's
    // thread.
    if (live_) writer_.emplace(session_, graphics, drawn_);
  }

  bool WantsAudio() const override { return static_cast<bool>(sound_); }
  void OnAudio(const machine::AudioChunk& chunk) override { sound_(chunk); }
  void OnClockAdvanced(machine::Ticks /*now*/) override {
    if (StopSignalled() || session_.Gone()) machine_.RequestStop();
  }
  void OnRetrace(const machine::RetraceFrame& frame) override {
    // After a resize or a return from suspension, re-read the size and call Forget on both
    // writers, since the terminal's content may have changed.
    if (session_.TakeRedraw()) {
      size_ = session_.Size();
      if (writer_) writer_->Forget();
      direct_.Forget();
    }
    if (live_) {
      // Paced by frame.time / PitHz, the frame's emulated time in seconds.
      pacer_.WaitFor(static_cast<double>(frame.time) / machine::PitHz);
      TakeKeys();
    }
    Take(frame);
    if (writer_) {
      writer_->Post(cells_);
      return;
    }
    Draw();
  }
  // Ends the writer's thread once everything posted is drawn or skipped;
  // with `textScreen` (the program has ended), draws its last text screen,
  // which it may have written after the last retrace. Returns the pictures skipped.
  int Resyncs() const { return pacer_.Resyncs(); }
  std::uint64_t Finish(bool textScreen) {
    // Skipped is read before reset destroys the writer.
    const std::uint64_t skipped = writer_ ? writer_->Skipped() : 0;
    // direct_ sent nothing while the thread drew, so it forgets before the final screen is drawn
    // through it.
    if (writer_) direct_.Forget();
    writer_.reset();
    if (!textScreen) return skipped;
    machine::RetraceFrame frame;
    frame.mode = machine::VideoMode::Text80x25;
    // A text-mode frame, so even a pixel terminal gets cells here: CellsOfRetrace takes the
    // picture path only in mode 13h.
    frame.screen = machine_.TextCells();
    Take(frame);
    Draw();
    return skipped;
  }

 private:
  void Take(const machine::RetraceFrame& frame) {
    CellsOfRetrace(frame, size_.columns, size_.rows, pixels_, cells_);
    cells_.pixelWidth = size_.pixelWidth;
    cells_.pixelHeight = size_.pixelHeight;
  }

  void Draw() {
    bytes_.clear();
    direct_.Write(cells_, bytes_);
    if (session_.Write(bytes_)) {
      ++drawn_.pictures;
      drawn_.bytes += bytes_.size();
    }
  }

  void TakeKeys() {
    const std::string typed = session_.ReadKeys();
    const double now = WallSeconds();
    input_.Feed(typed.data(), typed.size(), now);
    input_.Expire(now);
    for (machine::InputEvent event : input_.Take()) {
      // Each event is stamped with the machine's present time before it is scheduled.
      event.time = machine_.Now();
      machine_.ScheduleInput(event);
    }
    if (input_.StopAsked()) std::raise(SIGINT);  // Ctrl+C, as the kitty protocol reports it
  }

  machine::Machine& machine_;
  TerminalSession& session_;
  const SoundSink& sound_;
  const bool live_;
  Drawn& drawn_;
  Pacer pacer_;
  TerminalInput input_;
  const bool pixels_;
  CellWriter direct_;
  std::optional<TerminalWriter> writer_;
  TerminalCells cells_;
  std::string bytes_;
  TerminalSize size_;
};

}  // namespace

int RunInTerminal(const Options& options, const Show& show, int fd, std::ostream& out, std::ostream& err,
                  const SoundSink& sound) {
  const bool live = !options.headless;
  machine::Machine machine(show.machine);
  for (const machine::InputEvent& event : options.keys) machine.ScheduleInput(event);
  // Headless runs always get a limit, DefaultHeadlessSeconds worth of PIT ticks unless
  // options.timeLimit is set; live runs get one only when it is set.
  if (!live)
    machine.SetTimeLimit(show.machine.startTime + options.timeLimit.value_or(DefaultHeadlessSeconds * machine::PitHz));
  else if (options.timeLimit)
    machine.SetTimeLimit(show.machine.startTime + *options.timeLimit);
  RunOutputs outputs;  // no progress bar: the terminal shows the show
  if (!StartOutputs(options, show.name, machine, err, false, live, outputs)) return 1;
  Drawn drawn;
  std::uint64_t skipped = 0;
  int resyncs = 0;
  machine::RunEnded ended;
  {
    TerminalSession session(fd, live);
    TerminalSide side(machine, session, GraphicsFor(options.terminalGraphics, session), sound, live, drawn);
    machine.AddListener(side);
    ended = machine.Run(show.program);
    machine.RemoveListener(side);
    // The last text screen is drawn only when the run ended with Reason::Terminated.
    skipped = side.Finish(ended.reason == machine::RunEnded::Reason::Terminated);
    resyncs = side.Resyncs();
  }
  // The per-picture average is 0 when nothing was drawn.
  if (options.stats)
    err << show.name << ": " << drawn.pictures << " pictures drawn in the terminal, " << skipped << " skipped; "
        << drawn.bytes << " bytes sent, " << (drawn.pictures ? drawn.bytes / drawn.pictures : 0) << " a picture; "
        << resyncs << " resyncs\n";
  return ReportEnd(show, machine, ended, outputs, out, err, isatty(fd) != 0);
}

}  // namespace host
