/*
 * Starts and ends the recording around a run and turns how the run ended into messages and an exit
 * status.
 */
#include "host/RunReport.h"

#include <ostream>

#include "host/Printable.h"
#include "host/StopSignal.h"
#include "host/TextScreen.h"

namespace host {

bool StartRecording(const Options& options, machine::Machine& machine, std::ostream& err,
                    std::unique_ptr<Recorder>& recorder) {
  // Without the option the recorder stays null and the run goes on.
  if (options.recordDirectory.empty()) return true;
  recorder = std::make_unique<Recorder>(options.recordDirectory, options.frames);
  if (const std::string problem = recorder->Prepare(); !problem.empty()) {
    err << "invite: " << Printable(problem) << '\n';
    return false;
  }
  machine.AddListener(*recorder);
  return true;
}

int ReportEnd(const machine::Machine& machine, const machine::RunEnded& ended, Recorder* recorder, std::ostream& out,
              std::ostream& err, bool terminal) {
  const double seconds = static_cast<double>(machine.Now()) / machine::PitHz;
  // The recording is finished before the screen is printed, so its loss is reported first.
  const std::string lost = recorder ? recorder->Finish(machine) : std::string();
  if (!lost.empty()) err << "invite: the recording is incomplete: " << Printable(lost) << '\n';
  out << RenderForStdout(TextScreen::Of(machine), terminal) << std::flush;
  // A program that exited with a non-zero code keeps that code, even when the recording lost
  // something.
  if (ended.reason == machine::RunEnded::Reason::Terminated && ended.exitCode != 0) return ended.exitCode;
  int status = 0;
  if (ended.reason == machine::RunEnded::Reason::TimeLimit) {
    err << "invite: stopped after " << seconds << " emulated seconds; the program had not ended\n";
    status = TimeLimitStatus;
  } else if (ended.reason == machine::RunEnded::Reason::Stopped && StopSignalled()) {
    err << "invite: stopped by a signal after " << seconds << " emulated seconds"
        << (recorder ? "; the recording holds the run until then" : "") << '\n';
    status = SignalStatus;
  }
  // A lost recording overrides the time-limit and signal statuses: a time limit with a failed
  // frame gives 4, not 3.
  return lost.empty() ? status : RecordingLostStatus;
}

}  // namespace host
