#pragma once
// Test helper: the DAC and the video mode at each retrace of a run.
#include <cstdint>
#include <map>

#include "machine/Machine.h"

struct DacRecorder : machine::MachineListener {
  explicit DacRecorder(machine::Machine& machine) : pc(machine) { pc.AddListener(*this); }
  ~DacRecorder() override { pc.RemoveListener(*this); }
  void OnRetrace(const machine::RetraceFrame& frame) override {
    dac[frame.retrace] = *frame.dac;
    graphics[frame.retrace] = frame.mode == machine::VideoMode::Graphics320x200;
  }
  machine::Machine& pc;
  std::map<std::uint64_t, machine::Dac> dac;
  std::map<std::uint64_t, bool> graphics;
};
