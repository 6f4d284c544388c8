#pragma once
// Test helper: a fresh PC with a module served as korvo2.mod, the card
// initialised and the player's records back at their power-on zeros.
#include <cstring>
#include <memory>
#include <vector>

#include "machine/Machine.h"
#include "music/Card.h"
#include "music/Module.h"
#include "music/Player.h"
#include "pc/Platform.h"
#include "support/ModuleBuilder.h"

struct MusicMachine {
  // `served`: more files DOS serves beside the module.
  explicit MusicMachine(const ModuleBuilder& module, std::vector<machine::ServedFile> served = {})
      : MusicMachine(module.Bytes(), std::move(served)) {}
  explicit MusicMachine(std::vector<std::uint8_t> file, std::vector<machine::ServedFile> served = {})
      : bytes(std::move(file)) {
    machine::MachineConfig config;
    config.dos.served = std::move(served);
    config.dos.served.push_back({"korvo2.mod", "", bytes.data(), bytes.size()});
    machine = std::make_unique<machine::Machine>(config);
    scope = std::make_unique<pc::PlatformScope>(*machine);
    std::memset(music::Channels, 0, sizeof music::Channels);
    std::memset(&music::Player, 0, sizeof music::Player);
    music::GusBasePort = 0x220;
    music::InitCard();
    music::SetPlayerDefaults();
    machine->Dos().ResizeBlock(machine->Dos().ProgramPrefix(), 0x4B00, &largest);
  }
  bool Load() { return music::LoadModule("korvo2.mod"); }
  // Lets the clock run through `count` timer interrupts, each at its own tick.
  void Interrupts(int count) {
    for (int i = 0; i < count; ++i) machine->WaitUntil(machine->Timer().NextInterrupt());
  }

  std::vector<std::uint8_t> bytes;
  std::uint16_t largest = 0;
  std::unique_ptr<machine::Machine> machine;
  std::unique_ptr<pc::PlatformScope> scope;
};
