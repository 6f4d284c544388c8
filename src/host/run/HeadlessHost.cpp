/*
 * Runs a show without a window. It builds the machine, queues the scripted keys, sets an emulated
 * time limit and starts the outputs, then runs the program and leaves the exit status to
 * ReportEnd.
 */
#include "run/HeadlessHost.h"

#include <memory>

#include "run/RunReport.h"
#include "terminal/StopSignal.h"

namespace host {
namespace {

// Ctrl+C or SIGTERM ends the run at the next wait, so that the recording's files are completed.
class SignalWatch final : public machine::MachineListener {
 public:
  explicit SignalWatch(machine::Machine& machine) : machine_(machine) {}
  // Checked on every clock advance. RequestStop lets Run return normally, so ReportEnd can still
  // finish the recording's files.
  void OnClockAdvanced(machine::Ticks /*now*/) override {
    if (StopSignalled()) machine_.RequestStop();
  }

 private:
  machine::Machine& machine_;
};

}  // namespace

int RunHeadless(const Options& options, const Show& show, std::ostream& out, std::ostream& err, bool terminal) {
  machine::Machine machine(show.machine);
  for (const machine::InputEvent& event : options.keys) machine.ScheduleInput(event);
  const machine::Ticks limit = options.timeLimit.value_or(DefaultHeadlessSeconds * machine::PitHz);
  // The limit counts from the configured start time, not from zero.
  machine.SetTimeLimit(show.machine.startTime + limit);
  RunOutputs outputs;
  if (!StartOutputs(options, show.name, machine, err, terminal, false, outputs)) return 1;
  SignalWatch signals(machine);
  machine.AddListener(signals);
  const machine::RunEnded ended = machine.Run(show.program);
  return ReportEnd(show, machine, ended, outputs, out, err, terminal);
}

}  // namespace host
