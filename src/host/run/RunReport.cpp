#include "run/RunReport.h"

#include <unistd.h>

#include <functional>
#include <optional>
#include <ostream>
#include <vector>

#include "capture/PartialFile.h"
#include "terminal/Printable.h"
#include "terminal/StopSignal.h"
#include "terminal/TextScreen.h"

namespace host {

namespace {

// How long the run will take, when the options say: --seconds, or the last
// scripted key and a second for a fade-out after it.
std::optional<double> ExpectedSeconds(const Options& options) {
  if (options.timeLimit) return static_cast<double>(*options.timeLimit) / machine::PitHz;
  if (options.keys.empty()) return options.headless ? std::optional<double>(DefaultHeadlessSeconds) : std::nullopt;
  return static_cast<double>(options.keys.back().time) / machine::PitHz + 1;
}

}  // namespace

bool StartOutputs(const Options& options, const std::string& name, machine::Machine& machine, std::ostream& err,
                  bool terminal, bool offThread, RunOutputs& outputs) {
  // An output never replaces the module the run plays.
  std::vector<std::string> outputFiles;
  for (const char* file : {"audio.wav", "text.bin", "screen.txt"})
    if (!options.recordDirectory.empty()) outputFiles.push_back(options.recordDirectory + "/" + file);
  if (!options.videoFile.empty()) outputFiles.push_back(options.videoFile);
  for (const std::string& file : outputFiles)
    if (!options.moduleFile.empty() && IsSameFile(file, options.moduleFile)) {
      err << name << ": " << Printable(file) << " is the module this run plays; it would be overwritten\n";
      return false;
    }
  if (!options.recordDirectory.empty()) {
    outputs.recorder = std::make_unique<Recorder>(options.recordDirectory, options.frames);
    std::string replaced;
    if (const std::string problem = outputs.recorder->Prepare(options.replaceRecording, &replaced); !problem.empty()) {
      err << name << ": " << Printable(problem) << '\n';
      return false;
    }
    if (!replaced.empty())
      err << name << ": replaced " << replaced << " in " << Printable(options.recordDirectory) << '\n';
    if (offThread) outputs.recorderThread = std::make_unique<WriterThread>(*outputs.recorder);
    machine.AddListener(outputs.recorderThread ? *outputs.recorderThread
                                               : static_cast<machine::MachineListener&>(*outputs.recorder));
  }
  if (!options.videoFile.empty()) {
    outputs.video =
        std::make_unique<VideoFile>(options.videoFile, options.videoWidth, options.videoHeight,
                                    options.videoFramesPerSecond, ExpectedSeconds(options), terminal ? &err : nullptr);
    // A run as fast as it can go ends when its video cannot be written; a window plays on.
    std::function<void()> onFailure;
    if (!offThread) onFailure = [&machine] { machine.RequestStop(); };
    if (const std::string problem = outputs.video->Start(onFailure, offThread); !problem.empty()) {
      err << name << ": " << Printable(problem) << '\n';
      return false;
    }
    if (offThread) outputs.videoThread = std::make_unique<WriterThread>(*outputs.video);
    machine.AddListener(outputs.videoThread ? *outputs.videoThread
                                            : static_cast<machine::MachineListener&>(*outputs.video));
  }
  return true;
}

int ReportEnd(const Show& show, const machine::Machine& machine, const machine::RunEnded& ended, RunOutputs& outputs,
              std::ostream& out, std::ostream& err, bool terminal) {
  const std::string& name = show.name;
  const double seconds = static_cast<double>(machine.Now()) / machine::PitHz;
  Recorder* recorder = outputs.recorder.get();
  // What a writer thread could not take is lost first; then what the files could not hold.
  std::string lost = outputs.recorderThread ? outputs.recorderThread->Finish() : std::string();
  const std::string written = recorder ? recorder->Finish(machine) : std::string();
  if (lost.empty()) lost = written;
  if (!lost.empty()) err << name << ": the recording is incomplete: " << Printable(lost) << '\n';
  const bool programFailed = ended.reason == machine::RunEnded::Reason::Terminated && ended.exitCode != 0;
  if (outputs.video) {
    std::string video = outputs.videoThread ? outputs.videoThread->Finish() : std::string();
    const bool signalled = ended.reason == machine::RunEnded::Reason::Stopped && StopSignalled();
    if (programFailed) {
      // A video of the program's error message would replace the one there may be under that name.
      outputs.video->Abandon();
      err << name << ": no video was made: the program did not run\n";
    } else if (const std::string file = outputs.video->Finish(machine, !signalled); video.empty()) {
      video = file;
    }
    if (!video.empty()) err << name << ": the video is incomplete: " << Printable(video) << '\n';
    if (lost.empty()) lost = video;
  }
  const TextScreen screen = TextScreen::Of(machine);
  out << RenderForStdout(screen, terminal, terminal ? TerminalColumns(STDOUT_FILENO) : 80) << std::flush;
  if (!out) {  // a full device: the end screen is an output too
    err << name << ": cannot write the end screen to standard output\n";
    if (lost.empty()) lost = "standard output";
  }
  if (programFailed) {
    // The program's last line says why ("File or path not found!"); standard error says it once more, with the file.
    err << name << ": " << Printable(show.input) << ": " << Printable(LastLine(screen)) << '\n';
    return ended.exitCode;
  }
  int status = 0;
  if (ended.reason == machine::RunEnded::Reason::TimeLimit) {
    err << name << ": stopped after " << seconds << " emulated seconds; the program had not ended\n";
    status = TimeLimitStatus;
  } else if (ended.reason == machine::RunEnded::Reason::Stopped && StopSignalled()) {
    err << name << ": stopped by a signal after " << seconds << " emulated seconds"
        << (recorder || outputs.video ? "; what was recorded holds the run until then" : "") << '\n';
    status = SignalStatus;
  }
  return lost.empty() ? status : RecordingLostStatus;
}

}  // namespace host
