#include "host/HeadlessHost.h"

#include <memory>
#include <ostream>

#include "host/Recorder.h"
#include "host/TextScreen.h"
#include "machine/Machine.h"

namespace host {

namespace {

machine::MachineConfig ConfigFor(const Options& options) {
  machine::MachineConfig config;
  config.dos.commandTail = options.commandTail;
  config.dos.moduleFile = options.moduleFile;
  config.cardPort = options.cardPort;
  return config;
}

}  // namespace

int RunHeadless(const Options& options, void (*program)(), std::ostream& out, std::ostream& err, bool terminal) {
  machine::Machine pc(ConfigFor(options));
  for (const machine::InputEvent& event : options.keys) pc.ScheduleInput(event);
  const machine::Ticks limit = options.timeLimit.value_or(DefaultHeadlessSeconds * machine::PitHz);
  pc.SetTimeLimit(limit);

  std::unique_ptr<Recorder> recorder;
  if (!options.recordDirectory.empty()) {
    recorder = std::make_unique<Recorder>(pc, options.recordDirectory, options.frames);
    if (const std::string problem = recorder->Prepare(); !problem.empty()) {
      err << "invite: " << problem << '\n';
      return 1;
    }
    pc.SetObserver(recorder.get());
  }

  const machine::RunEnded ended = pc.Run(program);

  int status = 0;
  if (recorder) {
    if (const std::string problem = recorder->Finish(); !problem.empty()) {
      err << "invite: " << problem << '\n';
      status = 1;
    }
  }
  out << RenderForStdout(TextScreen::Of(pc), terminal) << std::flush;
  if (ended.reason == machine::RunEnded::Reason::TimeLimit) {
    err << "invite: stopped after " << static_cast<double>(limit) / machine::PitHz
        << " emulated seconds; the program had not ended\n";
    return 3;
  }
  return status;
}

}  // namespace host
