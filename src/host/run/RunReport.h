#pragma once
// What both native hosts do around a run: start the recordings it asks for,
// and report its end with the exit status that says how it went.
#include <iosfwd>
#include <memory>
#include <string>

#include "capture/Recorder.h"
#include "capture/WriterThread.h"
#include "cli/Options.h"
#include "machine/Machine.h"
#include "run/Show.h"
#include "terminal/StopSignal.h"
#include "video/VideoFile.h"

namespace host {

// Exit statuses beside the program's own exit code.
inline constexpr int TimeLimitStatus = 3;
inline constexpr int RecordingLostStatus = 4;
// and SignalStatus (terminal/StopSignal.h).

// What a run writes besides the text screen, for either host: --record and --video.
struct RunOutputs {
  std::unique_ptr<Recorder> recorder;
  std::unique_ptr<VideoFile> video;
  // In a run the wall clock paces, each writes on a thread of its own.
  std::unique_ptr<WriterThread> recorderThread, videoThread;
};

// Starts the outputs the options ask for, listening to the machine. False,
// with a message, if one cannot start. A video's progress bar goes to `err`
// on a terminal when the run's length is known.
// `name` begins the messages. With `offThread` (a run the wall clock paces)
// the writers work on threads of their own and the machine's never waits for them.
bool StartOutputs(const Options& options, const std::string& name, machine::Machine& machine, std::ostream& err,
                  bool terminal, bool offThread, RunOutputs& outputs);

// The end of a run as both hosts report it: the recording completed, the
// final text screen on standard output, a word on standard error for what
// ended the run if the program did not, and the program's own message when
// it failed, with the input it names. Returns the exit status: the
// program's own non-zero exit code first; else 4 if the recording lost
// anything (the video included); else 3 after the time limit, 130 after SIGINT or SIGTERM, 0 when
// the program ended or the window was closed.
int ReportEnd(const Show& show, const machine::Machine& machine, const machine::RunEnded& ended, RunOutputs& outputs,
              std::ostream& out, std::ostream& err, bool terminal);

}  // namespace host
