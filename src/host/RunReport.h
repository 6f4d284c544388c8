#pragma once
#include <iosfwd>
#include <memory>

#include "host/Options.h"
#include "host/Recorder.h"
#include "machine/Machine.h"

namespace host {

// Exit statuses beside the program's own exit code.
inline constexpr int TimeLimitStatus = 3;
inline constexpr int RecordingLostStatus = 4;
inline constexpr int SignalStatus = 130;

// --record DIR, for either host: a recorder listening to the machine, or
// none without the option. False, with a message, if it cannot start.
bool StartRecording(const Options& options, machine::Machine& machine, std::ostream& err,
                    std::unique_ptr<Recorder>& recorder);

// The end of a run as both hosts report it: the recording completed, the
// final text screen on standard output, a word on standard error for what
// ended the run if the program did not. Returns the exit status: the
// program's own non-zero exit code first; else 4 if the recording lost
// anything; else 3 after the time limit, 130 after SIGINT or SIGTERM, 0 when
// the program ended or the window was closed.
int ReportEnd(const machine::Machine& machine, const machine::RunEnded& ended, Recorder* recorder, std::ostream& out,
              std::ostream& err, bool terminal);

}  // namespace host
