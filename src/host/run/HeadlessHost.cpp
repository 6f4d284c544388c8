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
  void OnClockAdvanced(machine::Ticks /*now*/) override {
    if (StopSignalled()) machine_.RequestStop();
  }

 private:
  machine::Machine& machine_;
};

}  // namespace

int RunHeadless(const Options& options, const machine::MachineConfig& config, void (*program)(), std::ostream& out,
                std::ostream& err, bool terminal) {
  machine::Machine pc(config);
  for (const machine::InputEvent& event : options.keys) pc.ScheduleInput(event);
  const machine::Ticks limit = options.timeLimit.value_or(DefaultHeadlessSeconds * machine::PitHz);
  pc.SetTimeLimit(config.startTime + limit);
  RunOutputs outputs;
  if (!StartOutputs(options, pc, err, terminal, outputs)) return 1;
  SignalWatch signals(pc);
  pc.AddListener(signals);
  const machine::RunEnded ended = pc.Run(program);
  return ReportEnd(pc, ended, outputs, out, err, terminal);
}

}  // namespace host
