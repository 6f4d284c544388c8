/*
 * Builds a default machine configuration that carries only the command tail and the sound card's
 * port from the options.
 */
#include "cli/Options.h"

namespace host {

machine::MachineConfig MachineConfigFor(const Options& options) {
  machine::MachineConfig config;
  config.dos.commandTail = options.commandTail;
  config.cardPort = options.cardPort;
  return config;
}

}  // namespace host
