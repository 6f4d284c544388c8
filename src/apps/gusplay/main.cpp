// gusplay: a MOD file played by the invitation's player on the emulated card.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "gusplay/GusplayOptions.h"
#include "gusplay/LivePlayer.h"
#include "gusplay/Outputs.h"
#include "gusplay/SongFollower.h"
#include "gusplay/SongTrace.h"
#include "control/StartUp.h"
#include "modplayer/PlayModule.h"
#include "modplayer/SongWatch.h"
#include "terminal/Printable.h"
#include "run/RunReport.h"
#include "terminal/StopSignal.h"
#include "terminal/TextScreen.h"
#include "machine/Machine.h"

namespace {

// What the program printed last: the line under the BIOS cursor, without its leading blanks.
std::string LastPrintedLine(const machine::Machine& pc) {
  const host::TextScreen screen = host::TextScreen::Of(pc);
  std::string line;
  for (int column = 0; column < 80; ++column) line += static_cast<char>(screen.cells[(screen.cursorRow * 80 + column) * 2]);
  const std::size_t first = line.find_first_not_of(" \0", 0, 2);
  const std::size_t last = line.find_last_not_of(" \0", std::string::npos, 2);
  return first == std::string::npos ? std::string() : line.substr(first, last - first + 1);
}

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

  machine::MachineConfig config;
  config.prompt = "C:\\GUSPLAY>";
  config.programName = "gusplay";
  config.cardPort = options->cardPort;
  // The program finds the card where it sits: the port's digit on its command line (240h: 4).
  config.dos.commandTail = std::to_string((options->cardPort - 0x200) / 0x10);
  config.dos.commandTail.insert(0, 1, ' ');
  config.dos.served.push_back({control::ModuleFileName, options->moduleFile});
  machine::Machine pc(config);

  app::SongTrace trace;
  if (const std::string problem = trace.Open(options->rowTrace, options->channelTrace); !problem.empty()) {
    std::cerr << "gusplay: " << host::Printable(problem) << '\n';
    return 1;
  }
  const machine::Ticks limit = options->length.value_or(app::LongestSongSeconds * machine::PitHz);
  pc.SetTimeLimit(limit);
  app::SongFollower song(pc, trace, !options->length, limit);
  modplayer::Observer = &song;
  host::CatchStopSignals();

  const bool rendering = !options->wavFile.empty();
  app::StatusLine status(rendering ? std::cerr : std::cout, isatty(rendering ? STDERR_FILENO : STDOUT_FILENO) != 0);
  std::unique_ptr<app::Rendering> renderer;
  std::unique_ptr<app::LivePlayer> live;
  if (rendering) {
    renderer = std::make_unique<app::Rendering>(pc, song, options->wavFile, status);
    if (!renderer->Problem().empty()) {
      std::cerr << "gusplay: " << host::Printable(renderer->Problem()) << '\n';
      return 1;
    }
    pc.AddListener(*renderer);
  } else {
    live = std::make_unique<app::LivePlayer>(pc, song, status, std::cerr);
    live->Open();
    pc.AddListener(*live);
  }

  const auto start = std::chrono::steady_clock::now();
  const machine::RunEnded ended = pc.Run(modplayer::PlayModule);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  modplayer::Observer = nullptr;
  status.End();

  std::string problem = trace.Close();
  if (renderer) {
    const std::string audio = renderer->Finish();
    if (problem.empty()) problem = audio;
  }
  if (ended.reason == machine::RunEnded::Reason::Terminated && ended.exitCode != 0) {
    std::cerr << "gusplay: " << host::Printable(options->moduleFile) << ": " << LastPrintedLine(pc) << '\n';
    return ended.exitCode;
  }
  if (!problem.empty()) {
    std::cerr << "gusplay: " << host::Printable(problem) << '\n';
    return 1;
  }
  if (rendering) {
    std::cerr << "gusplay: " << host::Printable(options->wavFile) << ": " << Duration(pc.Now()) << " of sound in " << wall << " s"
              << (song.Looped() ? ", to the song's loop and 2 s past it" : "") << '\n';
    if (ended.reason == machine::RunEnded::Reason::Stopped) {
      std::cerr << "gusplay: stopped by a signal; the file holds what was rendered until then\n";
      return host::SignalStatus;
    }
  }
  return 0;
}
