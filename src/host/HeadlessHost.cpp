/*
 * Runs a program headless on a fresh machine, with its keys scheduled up front and a time limit. A
 * recorder is added when a directory is given. The run's end is then reported as the exit status.
 */
#include "host/HeadlessHost.h"

#include <memory>
#include <ostream>

#include "host/Recorder.h"
#include "host/RunReport.h"

namespace host {

int RunHeadless(const Options& options, const machine::MachineConfig& config, void (*program)(), std::ostream& out,
                std::ostream& err, bool terminal) {
  machine::Machine pc(config);
  for (const machine::InputEvent& event : options.keys) pc.ScheduleInput(event);
  // The limit is counted from the start time, so a start of S and a limit of L ticks stops the run
  // at S + L.
  const machine::Ticks limit = options.timeLimit.value_or(DefaultHeadlessSeconds * machine::PitHz);
  pc.SetTimeLimit(config.startTime + limit);

  std::unique_ptr<Recorder> recorder;
  if (!options.recordDirectory.empty()) {
    recorder = std::make_unique<Recorder>(options.recordDirectory, options.frames);
    // If preparing the recorder fails, the function returns 1 before the program runs.
    if (const std::string problem = recorder->Prepare(); !problem.empty()) {
      err << "invite: " << problem << '\n';
      return 1;
    }
    pc.AddListener(*recorder);
  }

  const machine::RunEnded ended = pc.Run(program);

  int status = 0;
  if (recorder) {
    if (const std::string problem = recorder->Finish(pc); !problem.empty()) {
      err << "invite: " << problem << '\n';
      status = 1;
    }
  }
  const int ending = ReportEnd(pc, ended, out, err, terminal);
  // A nonzero status from the report wins. Otherwise a recorder failure makes the status 1.
  return ending != 0 ? ending : status;
}

}  // namespace host
