#pragma once
// Test helper: the DAC and the video mode at each retrace of a run.
#include <cstdint>
#include <map>

#include "machine/Machine.h"

struct DacRecorder : machine::MachineListener {
  explicit DacRecorder(machine::Machine& watched) : machine(watched) { machine.AddListener(*this); }
  ~DacRecorder() override { machine.RemoveListener(*this); }
  void OnRetrace(const machine::RetraceFrame& frame) override {
    dac[frame.retrace] = *frame.dac;
    graphics[frame.retrace] = frame.mode == machine::VideoMode::Graphics320x200;
  }
  machine::Machine& machine;
  std::map<std::uint64_t, machine::Dac> dac;
  std::map<std::uint64_t, bool> graphics;
};
