#pragma once
// Test helper: the DAC and the video mode at each retrace of a run.
#include <array>
#include <cstdint>
#include <map>

#include "machine/Machine.h"

struct DacRecorder : machine::MachineObserver {
  explicit DacRecorder(machine::Machine& machine) : pc(machine) { pc.SetObserver(this); }
  ~DacRecorder() override { pc.SetObserver(nullptr); }
  void OnRetrace(std::uint64_t retrace) override {
    dac[retrace] = pc.Video().Dac();
    graphics[retrace] = pc.Video().Mode() == machine::VideoMode::Graphics320x200;
  }
  machine::Machine& pc;
  std::map<std::uint64_t, std::array<std::uint8_t, 768>> dac;
  std::map<std::uint64_t, bool> graphics;
};
