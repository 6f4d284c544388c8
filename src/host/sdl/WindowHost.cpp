/*
 * Runs a program in a window: the calling thread keeps SDL's video, a second thread runs the
 * machine and posts pictures through a FrameMailbox, and keys go back through an InputMailbox.
 * RunInWindow checks for a display, prepares the machine, opens the window and sound, attaches the
 * MachineThread listener, runs, then tears down in order and reports. PrintStats sums up the
 * pacing and the sound queue for --stats.
 */
#include "sdl/WindowHost.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <ostream>
#include <thread>
#include <vector>

#include "run/RunReport.h"
#include "screen/Mailbox.h"
#include "sdl/AudioOut.h"
#include "sdl/InputMailbox.h"
#include "sdl/MachineThread.h"
#include "sdl/SdlSession.h"
#include "sdl/Window.h"

namespace host {
namespace {

// Runs the program on a thread of its own while this thread presents its
// pictures. Returns how the run ended; what the program's thread threw is
// thrown here.
machine::RunEnded RunBesideWindow(machine::Machine& machine, void (*program)(), Window& window, FrameMailbox& pictures,
                                  InputMailbox& input) {
  machine::RunEnded ended;
  std::exception_ptr thrown;
  // The thread closes the picture mailbox however Run ends, even by an exception, so Play returns
  // and join does not wait forever.
  std::thread machineThread([&] {
    try {
      ended = machine.Run(program);
    } catch (...) {
      thrown = std::current_exception();
    }
    pictures.Close();
  });
  window.Play(pictures, input);
  machineThread.join();
  // After the join, ended and thrown are read only once their writer has finished.
  if (thrown) std::rethrow_exception(thrown);
  return ended;
}

void PrintStats(std::ostream& out, const std::string& name, const MachineThread& side, const FrameMailbox& pictures,
                const Window& window, const AudioOut& audio) {
  const std::vector<double>& times = side.FrameTimes();
  std::vector<double> intervals;
  // Intervals in ms between successive paced frames; fewer than two frames give none and no report
  // at all.
  for (std::size_t i = 1; i < times.size(); ++i) intervals.push_back(1000 * (times[i] - times[i - 1]));
  if (intervals.empty()) return;
  double mean = 0, spread = 0;
  // The mean and the population variance, each term divided by the count as it is added.
  for (const double interval : intervals) mean += interval / static_cast<double>(intervals.size());
  for (const double interval : intervals)
    spread += (interval - mean) * (interval - mean) / static_cast<double>(intervals.size());
  std::sort(intervals.begin(), intervals.end());
  const auto quantile = [&intervals](double q) {
    // Floors q times one less than the count: with 11 intervals the median is index 5, the 5%
    // point index 0 and the 95% point index 9.
    return intervals[static_cast<std::size_t>(q * static_cast<double>(intervals.size() - 1))];
  };
  const SoundQueue& queue = audio.Queue();
  // Frame counts become ms by dividing by 48, that is, 48 frames to a millisecond.
  out << name << ": " << times.size() << " frames paced, interval mean " << mean << " ms, sd " << std::sqrt(spread)
      << " ms, median " << quantile(0.5) << " ms, 5% to 95% " << quantile(0.05) << " to " << quantile(0.95)
      << " ms, longest " << intervals.back() << " ms; " << side.Resyncs() << " resyncs; "
      << pictures.Posted() - pictures.Skipped() << " frames shown, " << pictures.Skipped()
      << " skipped; presenting took " << window.MeanPresentMs() << " ms on average, " << window.LongestPresentMs()
      << " ms at most; audio ahead of the device " << static_cast<double>(queue.MeanFillFrames()) / 48
      << " ms on average, plus its " << AudioOut::DeviceFrames / 48.0 << " ms buffer; margin "
      << static_cast<double>(queue.Margin().TargetFrames()) / 48.0 << " ms at the end, "
      << static_cast<double>(queue.Margin().LargestTargetFrames()) / 48.0 << " ms at most; " << queue.Underruns()
      << " underruns (" << queue.LateUnderruns() << " after the first second), " << queue.Overruns() << " overruns, "
      << queue.Corrections() << " delay corrections; conversion nudged " << (queue.LowestNudge() - 1) * 1e6 << " to "
      << (queue.HighestNudge() - 1) * 1e6 << " ppm\n";
}

}  // namespace

int RunInWindow(const Options& options, const Show& show, std::ostream& out, std::ostream& err, bool terminal) {
  // Without this check SDL quietly falls back to an invisible offscreen window.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
    err << show.name << ": there is no display to open a window on; " << show.withoutWindow;
    return 2;
  }
  machine::Machine machine(show.machine);
  // Keys given on the command line are scheduled with their own times before the run, unlike the
  // window's keys, which Deliver stamps.
  for (const machine::InputEvent& event : options.keys) machine.ScheduleInput(event);
  if (options.timeLimit) machine.SetTimeLimit(*options.timeLimit);
  // Made before the window and the audio, so that, destroyed in reverse order, SDL_Quit runs after
  // both are gone.
  const SdlSession sdl;
  Window window(options, show.title, show.name, err);
  std::string problem, note;
  const bool opened = window.Open(&problem, &note);
  // The note about a smaller scale is printed even when the window then fails to open.
  if (!note.empty()) err << show.name << ": " << note << '\n';
  if (!opened) {
    err << show.name << ": cannot open a window (" << problem << "); " << show.withoutWindow;
    return 2;
  }
  AudioOut audio(err, show.name);
  if (!options.mute) audio.Open();
  RunOutputs outputs;  // --record and --video while the window plays
  // Exits with 1 if --record or --video cannot start, before the run begins.
  if (!StartOutputs(options, show.name, machine, err, terminal, true, outputs)) return 1;
  FrameMailbox pictures;
  InputMailbox input;
  MachineThread side(machine, audio, pictures, input, options.stats);
  // The listener is attached only for the run: it paces, feeds the sound and posts pictures while
  // Run goes on.
  machine.AddListener(side);
  const machine::RunEnded ended = RunBesideWindow(machine, show.program, window, pictures, input);
  machine.RemoveListener(side);
  audio.Close();  // faded out, before the device would find the ring empty
  // Only a run ended as Terminated holds the end screen, and HoldEndScreen returns at once if the
  // close button ended it.
  if (ended.reason == machine::RunEnded::Reason::Terminated) window.HoldEndScreen(machine);
  window.Close();
  // The stats come after the end screen, so its presents count in the present times.
  if (options.stats) PrintStats(err, show.name, side, pictures, window, audio);
  return ReportEnd(show, machine, ended, outputs, out, err, terminal);
}

}  // namespace host
