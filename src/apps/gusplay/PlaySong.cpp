#include "gusplay/PlaySong.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <tuple>
#include <vector>

#include "capture/PartialFile.h"
#include "gusplay/Outputs.h"
#include "gusplay/SongMachine.h"
#include "gusplay/TrackerView.h"
#include "modfile/ModuleInfo.h"
#include "modplayer/PlayModule.h"
#include "modplayer/Traces.h"
#include "terminal/Printable.h"
#include "terminal/StopSignal.h"
#include "terminal/TextScreen.h"

namespace app {
namespace {

std::string Duration(machine::Ticks ticks) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f s", static_cast<double>(ticks) / machine::PitHz);
  return text;
}

// A message on standard error, printed safely.
void Say(const std::string& what) { std::cerr << "gusplay: " << host::Printable(what) << '\n'; }
void Say(const std::string& module, const std::string& what) { Say(module + ": " + what); }

}  // namespace

SongEnd PlaySong(const GusplayOptions& options, const std::string& module, Gain& gain, LivePlayMaker makeLive) {
  const std::string wavFile = WavFileFor(options, module);
  const bool rendering = !wavFile.empty();

  // What the module is, said first; a file that cannot be a MOD is refused
  // (the program would load it as 15 instruments of silence). A file that
  // cannot be read is left to the program, which says so in its own words.
  std::ostream& said = wavFile == "/dev/stdout" ? std::cerr : std::cout;
  host::ModuleInfo info;
  bool known = false;
  if (host::MayRead(module)) {
    const std::string notModule = host::ReadModuleInfo(module, info);
    if (!notModule.empty() && !options.force) {
      Say(module, "not a MOD file (" + notModule + "); --force plays it as the invitation's player would");
      return {2};
    }
    known = notModule.empty();
    if (known && options.startPosition >= info.songLength) {
      Say(module, "--start " + std::to_string(options.startPosition) + ": the song has " +
                      std::to_string(info.songLength) + " positions (0 to " + std::to_string(info.songLength - 1) +
                      ")");
      return {2};
    }
    // The length to the loop costs a run through the song: said where it is
    // wanted before the sound (a render says its length when done).
    if (known && (options.info || (!options.quiet && !rendering))) {
      const auto loop = TimeToLoop(module, options.cardPort);
      if (host::StopSignalled()) return {host::SignalStatus, true};
      host::PrintModuleInfo(said, module, info,
                            loop ? std::optional<double>(static_cast<double>(*loop) / machine::PitHz) : std::nullopt);
    } else if (known && !options.quiet) {
      host::PrintModuleInfo(said, module, info, std::nullopt);
    }
    if (options.info) return {};
  } else if (options.info) {
    Say(module, std::strerror(errno));
    return {2};
  }

  machine::MachineConfig config = SongMachine(module, options.cardPort, PlaySwitches(options));
  // No output is the module itself; each is written under a partial name and
  // put in place only when the run has gone well (see PartialFile).
  for (const std::string* output : {&wavFile, &options.rowTrace, &options.channelTrace})
    if (!output->empty() && host::IsSameFile(*output, module)) {
      Say(*output + " is the module it would play; it would be overwritten");
      return {1};
    }
  // /R and /C: the program writes the traces into files served under DOS names.
  std::vector<std::unique_ptr<host::PartialFile>> traces;
  for (const auto& [path, dosName, switchLetter] :
       {std::tuple{&options.rowTrace, modplayer::RowTraceName, " /R"},
        std::tuple{&options.channelTrace, modplayer::ChannelTraceName, " /C"}}) {
    if (path->empty()) continue;
    traces.push_back(std::make_unique<host::PartialFile>(*path));
    if (!traces.back()->Problem().empty()) {
      Say(traces.back()->Problem());
      return {1};
    }
    config.dos.commandTail += switchLetter;
    config.dos.served.push_back({dosName, traces.back()->TemporaryPath(), nullptr, 0, true});
  }
  machine::Machine machine(config);
  // --mute: the program's mute keys, typed before it starts playing.
  for (const int channel : options.mutedChannels) Press(machine, DigitKey(channel));
  // The song's own end, or `--seconds` of music from the player's first tick;
  // never past the longest song each time round; --loop-forever until stopped.
  if (!options.loopForever)
    machine.SetTimeLimit(
        std::min(LongestSongSeconds * static_cast<std::uint64_t>(options.loops + 1), MaxGusplaySeconds) *
        machine::PitHz);
  SongStart song(machine, options.length);
  machine.AddListener(song);

  StatusLine status(rendering ? std::cerr : std::cout,
                    !options.quiet && isatty(rendering ? STDERR_FILENO : STDOUT_FILENO) != 0);
  std::unique_ptr<Rendering> renderer;
  std::unique_ptr<StopOnSignal> stop;
  std::unique_ptr<TrackerView> view;
  std::unique_ptr<LivePlay> live;
  if (rendering) {
    renderer = std::make_unique<Rendering>(machine, song, wavFile, options.fade, gain, status);
    if (!renderer->Problem().empty()) {
      Say(renderer->Problem());
      return {1};
    }
    stop = std::make_unique<StopOnSignal>(machine);
    machine.AddListener(*renderer);
    machine.AddListener(*stop);
  } else {
    live = makeLive(machine, gain, status);
    if (known && !options.quiet && isatty(STDOUT_FILENO)) {
      view = std::make_unique<TrackerView>(info, std::cout, host::TerminalColumns(STDOUT_FILENO));
      live->ShowIn(*view);
    }
    live->Open();
    machine.AddListener(*live);
  }

  const auto start = std::chrono::steady_clock::now();
  const machine::RunEnded ended = machine.Run(modplayer::PlayModule);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  status.End();
  if (view) view->End();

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
    Say(problem);
    return {1};
  }
  if (failed) {
    Say(module, ProgramLine(machine));
    return {ended.exitCode};
  }
  const bool signalled =
      ended.reason == machine::RunEnded::Reason::Stopped || (live && live->HowItEnded() == LivePlay::Ending::Signal);
  if (rendering && !options.quiet) {
    // Without --seconds the program ends itself only when its song has come back round.
    const bool looped = !options.length && !options.loopForever && !signalled;
    std::cerr << "gusplay: " << host::Printable(wavFile) << ": " << Duration(song.MusicTime(machine.Now()))
              << " of sound in " << wall << " s" << (looped ? ", to the song's loop and 2 s past it" : "") << '\n';
  }
  if (signalled) {
    if (rendering) std::cerr << "gusplay: stopped by a signal; the file holds what was rendered until then\n";
    return {host::SignalStatus, true};
  }
  return {0, live && live->HowItEnded() == LivePlay::Ending::Quit};
}

int GusplayMain(int argc, char** argv, LivePlayMaker makeLive) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  std::string error;
  const auto options = ParseGusplayOptions(arguments, &error);
  if (!options) {
    Say(error);
    return 2;
  }
  if (options->help) {
    std::cout << GusplayHelp();
    return 0;
  }
  if (options->version) {
    std::cout << "gusplay " << INVITE_VERSION << " (the KYMATIC 2027 invitation's player)\n";
    return 0;
  }
  if (!makeLive && options->wavFile.empty() && !options->info) return PlaysElsewhere;
  host::CatchStopSignals();
  // The modules in a row, at one gain (the keys' changes carry on to the next);
  // the first status that is not 0 is gusplay's.
  Gain gain(options->gain);
  int status = 0;
  for (const std::string& module : options->moduleFiles) {
    const SongEnd end = PlaySong(*options, module, gain, makeLive);
    if (status == 0) status = end.status;
    if (end.stopAll) break;
  }
  return status;
}

}  // namespace app
