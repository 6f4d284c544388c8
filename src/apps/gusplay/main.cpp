// gusplay: a MOD file played by the invitation's player on the emulated card.
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "capture/PartialFile.h"
#include "control/StartUp.h"
#include "gusplay/GusplayOptions.h"
#include "gusplay/LivePlayer.h"
#include "gusplay/Outputs.h"
#include "machine/Machine.h"
#include "modfile/ModuleInfo.h"
#include "modplayer/PlayModule.h"
#include "modplayer/Traces.h"
#include "run/RunReport.h"
#include "terminal/Printable.h"
#include "terminal/StopSignal.h"
#include "terminal/TextScreen.h"

namespace {

std::string Duration(machine::Ticks ticks) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f s", static_cast<double>(ticks) / machine::PitHz);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  std::string error;
  const auto options = app::ParseGusplayOptions(arguments, &error);
  if (!options) {
    std::cerr << "gusplay: " << host::Printable(error) << '\n';
    return 2;
  }
  if (options->help) {
    std::cout << app::GusplayHelp();
    return 0;
  }
  if (options->version) {
    std::cout << "gusplay " << INVITE_VERSION << " (the KYMATIC 2027 invitation's player)\n";
    return 0;
  }

  // What the module is, said first; a file that cannot be a MOD is refused
  // (the program would load it as 15 instruments of silence). A file that
  // cannot be read is left to the program, which says so in its own words.
  std::ostream& said = options->wavFile == "/dev/stdout" ? std::cerr : std::cout;
  host::ModuleInfo info;
  bool known = false;
  if (std::ifstream(options->moduleFile)) {
    const std::string notModule = host::ReadModuleInfo(options->moduleFile, info);
    if (!notModule.empty() && !options->force) {
      std::cerr << "gusplay: " << host::Printable(options->moduleFile) << ": not a MOD file (" << notModule
                << "); --force plays it as the invitation's player would\n";
      return 2;
    }
    known = notModule.empty();
    if (known && (!options->quiet || options->info)) host::PrintModuleInfo(said, options->moduleFile, info);
    if (options->info) return 0;
  } else if (options->info) {
    std::cerr << "gusplay: " << host::Printable(options->moduleFile) << ": " << std::strerror(errno) << '\n';
    return 2;
  }

  // The program finds the card where it sits: the port's digit on its
  // command line (240h: 4); /L: it ends itself once the song has come back
  // round; /R and /C: it writes the traces into files served under DOS names.
  machine::MachineConfig config;
  config.prompt = "C:\\GUSPLAY>";
  config.programName = "gusplay";
  config.cardPort = options->cardPort;
  config.dos.commandTail = " ";
  config.dos.commandTail += std::to_string((options->cardPort - 0x200) / 0x10);
  if (!options->length) config.dos.commandTail += " /L";
  config.dos.served.push_back({control::ModuleFileName, options->moduleFile});
  // No output is the module itself; each is written under a partial name and
  // put in place only when the run has gone well (see PartialFile).
  for (const std::string* output : {&options->wavFile, &options->rowTrace, &options->channelTrace})
    if (!output->empty() && host::IsSameFile(*output, options->moduleFile)) {
      std::cerr << "gusplay: " << host::Printable(*output) << " is the module it would play; it would be overwritten\n";
      return 1;
    }
  std::vector<std::unique_ptr<host::PartialFile>> traces;
  for (const auto& [path, dosName, switchLetter] :
       {std::tuple{&options->rowTrace, modplayer::RowTraceName, " /R"},
        std::tuple{&options->channelTrace, modplayer::ChannelTraceName, " /C"}}) {
    if (path->empty()) continue;
    traces.push_back(std::make_unique<host::PartialFile>(*path));
    if (!traces.back()->Problem().empty()) {
      std::cerr << "gusplay: " << host::Printable(traces.back()->Problem()) << '\n';
      return 1;
    }
    config.dos.commandTail += switchLetter;
    config.dos.served.push_back({dosName, traces.back()->TemporaryPath(), nullptr, 0, true});
  }
  machine::Machine machine(config);
  // --mute: the program's mute keys, typed before it starts playing.
  for (const int channel : options->mutedChannels) app::Press(machine, app::DigitKey(channel));
  // The song's own end, or `--seconds` of music from the player's first tick; never past the longest song.
  machine.SetTimeLimit(app::LongestSongSeconds * machine::PitHz);
  app::SongStart song(machine, options->length);
  machine.AddListener(song);
  host::CatchStopSignals();

  const bool rendering = !options->wavFile.empty();
  app::StatusLine status(rendering ? std::cerr : std::cout,
                         !options->quiet && isatty(rendering ? STDERR_FILENO : STDOUT_FILENO) != 0);
  std::unique_ptr<app::Rendering> renderer;
  std::unique_ptr<app::TrackerView> view;
  std::unique_ptr<app::LivePlayer> live;
  if (rendering) {
    renderer = std::make_unique<app::Rendering>(machine, song, options->wavFile, options->fade, status);
    if (!renderer->Problem().empty()) {
      std::cerr << "gusplay: " << host::Printable(renderer->Problem()) << '\n';
      return 1;
    }
    machine.AddListener(*renderer);
  } else {
    live = std::make_unique<app::LivePlayer>(machine, status, std::cerr);
    if (known && !options->quiet && isatty(STDOUT_FILENO)) {
      view = std::make_unique<app::TrackerView>(info, std::cout, host::TerminalColumns(STDOUT_FILENO));
      live->ShowIn(*view);
    }
    live->Open();
    machine.AddListener(*live);
  }

  const auto start = std::chrono::steady_clock::now();
  const machine::RunEnded ended = machine.Run(modplayer::PlayModule);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  status.End();

  // A module that did not play leaves no output; a trace that could not be written is not put in place.
  const bool failed = ended.reason == machine::RunEnded::Reason::Terminated && ended.exitCode != 0;
  std::string problem = machine.HostFileProblem();
  for (const auto& trace : traces) {
    if (const auto at = problem.find(trace->TemporaryPath()); at != std::string::npos)
      problem.replace(at, trace->TemporaryPath().size(), trace->Path());
    if (failed || !problem.empty()) {
      trace->Abandon();
    } else if (const std::string written = trace->Complete(); problem.empty()) {
      problem = written;
    }
  }
  if (renderer && failed) renderer->Abandon();
  if (renderer && !failed) {
    const std::string audio = renderer->Finish();
    if (problem.empty()) problem = audio;
  }
  if (!problem.empty()) {
    std::cerr << "gusplay: " << host::Printable(problem) << '\n';
    return 1;
  }
  if (ended.reason == machine::RunEnded::Reason::Terminated && ended.exitCode != 0) {
    std::cerr << "gusplay: " << host::Printable(options->moduleFile) << ": " << app::ProgramLine(machine) << '\n';
    return ended.exitCode;
  }
  if (rendering) {
    // Without --seconds the program ends itself only when its song has come back round.
    const bool looped = !options->length && ended.reason == machine::RunEnded::Reason::Terminated;
    if (!options->quiet)
      std::cerr << "gusplay: " << host::Printable(options->wavFile) << ": " << Duration(song.MusicTime(machine.Now()))
                << " of sound in " << wall << " s" << (looped ? ", to the song's loop and 2 s past it" : "") << '\n';
    if (ended.reason == machine::RunEnded::Reason::Stopped) {
      std::cerr << "gusplay: stopped by a signal; the file holds what was rendered until then\n";
      return host::SignalStatus;
    }
  }
  return 0;
}
