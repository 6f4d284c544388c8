#include "terminal/StopSignal.h"

#include <csignal>

namespace host {
namespace {

volatile std::sig_atomic_t signalled = 0;

void OnSignal(int number) {
  signalled = 1;
  std::signal(number, SIG_DFL);
}

}  // namespace

void CatchStopSignals() {
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
}

bool StopSignalled() { return signalled != 0; }

}  // namespace host
