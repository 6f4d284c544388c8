// A week of play: the invitation headless with its music for DAYS emulated
// days (7 unless told), a page turn or an angle key every few seconds, and
// checks as it goes: every retrace on its exact tick, the timer at 1000.15
// interrupts a second, the BIOS tick count at 0040:006Ch one for every 55 of
// them (wrapping at midnight), the song moving, peak memory flat.
//   ./build/bench/soak [DAYS]
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cli/KeyNames.h"
#include "control/StartUp.h"
#include "invite/Invitation.h"
#include "machine/Machine.h"
#include "music/Player.h"
#include "pc/BiosData.h"

namespace {

// A key press or hold is scheduled every 3 emulated seconds.
constexpr machine::Ticks InputInterval = 3 * machine::PitHz;
constexpr machine::Ticks SongCheckInterval = 10 * machine::PitHz;
constexpr machine::Ticks TimerPeriod = 1193;
// The BIOS count must advance once for every 55 timer interrupts counted.
constexpr std::uint32_t BiosChainInterval = 55;

// ru_maxrss is in kilobytes on Linux. It is a peak, so it can only rise, and the flat-memory check
// compares it with its value after the first hour.
long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

class Soak final : public machine::MachineListener {
 public:
  explicit Soak(machine::Machine& machine) : machine_(machine), started_(std::chrono::steady_clock::now()) {}

  void OnRetrace(const machine::RetraceFrame& frame) override {
    ++retraces_;
    if (frame.time != machine::RetraceStart(frame.retrace))
      Fail("retrace " + std::to_string(frame.retrace) + " off its tick");
    // Every retrace has its tick checked, but the other checks start only in 320x200 graphics and
    // from retrace 400 on.
    if (frame.mode != machine::VideoMode::Graphics320x200 || frame.retrace < 400) return;
    CheckTimer(frame.time);
    CheckSong(frame.time);
    Type(frame.time);
    if (frame.time >= nextDay_) Report(frame.time);
  }

  int failures = 0;
  long peakAfterFirstHour = 0;

 private:
  // Every fault is counted, and main's exit status depends on that count, but only the first 10
  // are printed, so a fault repeated on each retrace cannot flood the output.
  void Fail(const std::string& what) {
    if (failures++ < 10)
      std::printf("  FAULT at %.3f s: %s\n", static_cast<double>(machine_.Now()) / machine::PitHz, what.c_str());
  }

  std::uint32_t BiosTicks() const {
    std::uint32_t ticks;
    // memcpy reads the four bytes without an aligned load; the value comes out in the host's byte
    // order.
    std::memcpy(&ticks, machine_.Ram().At(pc::bios::DataSegment) + pc::bios::TimerTicks, 4);
    return ticks;
  }

  // Interrupts since the first check against the ticks since then, and the BIOS's count against both.
  void CheckTimer(machine::Ticks now) {
    const std::uint64_t counter = music::MillisecondCounter;
    // The first call only records the baselines that later calls measure from.
    if (!timerStart_) {
      timerStart_ = now;
      counterStart_ = counter;
      biosStart_ = BiosTicks();
      return;
    }
    const std::uint64_t interrupts = counter - counterStart_;
    // After 1193000 ticks, 1000 interrupts are due; the count may be one off either way, allowing
    // for where in a period the span starts and ends.
    const std::uint64_t expected = (now - timerStart_) / TimerPeriod;
    if (interrupts + 1 < expected || interrupts > expected + 1)
      Fail(std::to_string(interrupts) + " interrupts where " + std::to_string(expected) + " were due");
    // Traced: a start of 100 and 5500 interrupts give 200. Both it and its neighbours wrap modulo
    // TicksPerDay, so a count wrapping at midnight still matches.
    const std::uint64_t biosExpected = (biosStart_ + interrupts / BiosChainInterval) % pc::bios::TicksPerDay;
    const std::uint64_t bios = BiosTicks();
    if (bios != biosExpected && bios != (biosExpected + 1) % pc::bios::TicksPerDay &&
        bios != (biosExpected + pc::bios::TicksPerDay - 1) % pc::bios::TicksPerDay)
      Fail("BIOS tick count " + std::to_string(bios) + " where " + std::to_string(biosExpected) + " was due");
    interrupts_ = interrupts;
    timerSpan_ = now - timerStart_;
  }

  void CheckSong(machine::Ticks now) {
    if (now < nextSongCheck_) return;
    nextSongCheck_ = now + SongCheckInterval;
    // The order position goes in the high 16 bits and the row in the low 16, so a change in either
    // changes the packed value.
    const std::uint32_t place = std::uint32_t{music::Player.OrderPosition} << 16 | music::Player.Row;
    if (place == lastPlace_) Fail("the song stood still for 10 s");
    lastPlace_ = place;
    ++songChecks_;
  }

  // Right, Right, Left, then right Shift and Ctrl each held for a second.
  void Type(machine::Ticks now) {
    if (now < nextInput_) return;
    nextInput_ = now + InputInterval;
    machine::InputEvent event;
    event.time = now;
    // step_ is already incremented inside the cases: an old value of 3 makes it 4 and holds right
    // Shift, and an old value of 4 makes it 5 and holds Ctrl.
    switch (step_++ % 5) {
      case 0:
      case 1: event.key = *host::KeystrokeForName("Right"); break;
      case 2: event.key = *host::KeystrokeForName("Left"); break;
      default: {
        event.kind = machine::InputEvent::Kind::Hold;
        event.shift = step_ % 5 == 4 ? machine::ShiftKey::RightShift : machine::ShiftKey::Ctrl;
        machine_.ScheduleInput(event);
        // The same event is reused as the release one second later and scheduled by the call after
        // the switch.
        event.kind = machine::InputEvent::Kind::Release;
        event.time = now + machine::PitHz;
      }
    }
    machine_.ScheduleInput(event);
    ++keys_;
  }

  void Report(machine::Ticks now) {
    // Reports come after the first hour and then every emulated day after it: 1 h, 25 h, 49 h.
    nextDay_ += 86400 * machine::PitHz;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    // The peak at the first report is the baseline for main's memory check.
    if (peakAfterFirstHour == 0) peakAfterFirstHour = PeakKilobytes();
    std::printf(
        "  day %.0f: %llu retraces, %llu keys, timer %.4f interrupts/s, BIOS ticks %u, song at %u/%u, "
        "peak %ld KB, %.0f s of CPU so far\n",
        static_cast<double>(now) / machine::PitHz / 86400, static_cast<unsigned long long>(retraces_),
        static_cast<unsigned long long>(keys_),
        timerSpan_ ? static_cast<double>(interrupts_) * machine::PitHz / static_cast<double>(timerSpan_) : 0.0,
        BiosTicks(), music::Player.OrderPosition - 1u, unsigned{music::Player.Row}, PeakKilobytes(), wall);
    // Flushed, so progress shows during a long run even when stdout is a pipe.
    std::fflush(stdout);
  }

  machine::Machine& machine_;
  std::chrono::steady_clock::time_point started_;
  std::uint64_t retraces_ = 0, keys_ = 0, songChecks_ = 0, interrupts_ = 0;
  machine::Ticks timerStart_ = 0, timerSpan_ = 0, nextSongCheck_ = 0, nextInput_ = 0;
  machine::Ticks nextDay_ = 3600 * machine::PitHz;  // the first report after an hour
  std::uint64_t counterStart_ = 0, biosStart_ = 0;
  std::uint32_t lastPlace_ = 0xFFFFFFFF;
  unsigned step_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  // Days may be fractional: 0.5 runs 43200 emulated seconds.
  const double days = argc > 1 ? std::atof(argv[1]) : 7;
  std::printf("soak: %.2f emulated days of the invitation, headless, with its music\n", days);
  host::Options options;
  machine::Machine machine(app::InvitationMachine(options));
  machine.SetTimeLimit(static_cast<machine::Ticks>(days * 86400) * machine::PitHz);
  Soak soak(machine);
  machine.AddListener(soak);
  const auto start = std::chrono::steady_clock::now();
  const machine::RunEnded ended = machine.Run(control::RunInvitation);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Any other reason means the program ended on its own, which the exit status counts as failure.
  const bool ranOut = ended.reason == machine::RunEnded::Reason::TimeLimit;
  std::printf(
      "soak: %s after %.0f emulated s in %.0f s (%.0fx real time); peak memory %ld KB, %ld KB after the "
      "first hour; %d faults\n",
      ranOut ? "ran its course" : "the program ENDED", static_cast<double>(machine.Now()) / machine::PitHz, wall,
      static_cast<double>(machine.Now()) / machine::PitHz / wall, PeakKilobytes(), soak.peakAfterFirstHour,
      soak.failures);
  // Success needs all three: the time limit reached, no faults, and peak memory under 2048 KB
  // above its value after the first hour.
  return ranOut && soak.failures == 0 && PeakKilobytes() - soak.peakAfterFirstHour < 2048 ? 0 : 1;
}
