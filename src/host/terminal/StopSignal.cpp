#include "terminal/StopSignal.h"

#include <csignal>

namespace host {
namespace {

volatile std::sig_atomic_t signalled = 0;
void (*volatile lastWords)() = nullptr;

void OnSignal(int number) {
  if (signalled) {
    // The second: the process ends at once, after the last words.
    if (lastWords) lastWords();
    std::signal(number, SIG_DFL);
    std::raise(number);
    return;
  }
  signalled = 1;
}

}  // namespace

void CatchStopSignals() {
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
}

bool StopSignalled() { return signalled != 0; }

void SetLastWords(void (*words)()) { lastWords = words; }

}  // namespace host
