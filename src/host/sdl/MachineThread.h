#pragma once
// The machine's side of a window run, on a thread of its own: it keeps the
// emulated clock in step with the wall clock, sleeping to each retrace, feeds
// the sound device as the card makes its sound, posts each retrace's picture
// for the window's thread and takes the keys the window collected. Nothing
// here waits for a present. Between two retraces the machine runs at once, so
// a frame's sound reaches the ring at the frame's start, ahead of the device.
#include <vector>

#include "machine/Machine.h"
#include "pacing/Pacer.h"
#include "screen/Picture.h"
#include "sdl/AudioOut.h"
#include "screen/Mailbox.h"
#include "sdl/InputMailbox.h"

namespace host {

class MachineThread final : public machine::MachineListener {
 public:
  MachineThread(machine::Machine& machine, AudioOut& audio, FrameMailbox& pictures, InputMailbox& input, bool stats)
      : machine_(machine),
        audio_(audio),
        pictures_(pictures),
        input_(input),
        stats_(stats),
        pacer_(WallSeconds, SleepSeconds) {}

  bool WantsAudio() const override { return audio_.IsOpen(); }
  void OnAudio(const machine::AudioChunk& chunk) override { audio_.Push(chunk); }
  void OnRetrace(const machine::RetraceFrame& frame) override;

  // For --stats: the wall time each retrace's deadline was met, and how often the pacer counted afresh.
  const std::vector<double>& FrameTimes() const { return frameTimes_; }
  int Resyncs() const { return pacer_.Resyncs(); }

 private:
  void Pace(machine::Ticks now) { pacer_.WaitFor(static_cast<double>(now) / machine::PitHz); }

  machine::Machine& machine_;
  AudioOut& audio_;
  FrameMailbox& pictures_;
  InputMailbox& input_;
  const bool stats_;
  Pacer pacer_;
  Picture picture_;
  std::vector<double> frameTimes_;
};

}  // namespace host
