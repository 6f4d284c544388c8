// The start of a headless run, from exec to exit: invite --headless --keys
// 0:Escape, output thrown away; the median wall time of 50 runs.
//   ./build/bench/start_bench [PATH TO invite]
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "Timing.h"

// posix_spawn is given this, so each child inherits this process's environment.
extern char** environ;

int main(int argc, char** argv) {
  constexpr int Runs = 50;
  const char* invite = argc > 1 ? argv[1] : INVITE_PATH;
  char* arguments[] = {const_cast<char*>(invite), const_cast<char*>("--headless"), const_cast<char*>("--keys"),
                       const_cast<char*>("0:Escape"), nullptr};
  // The file actions apply only in the child: its stdout and stderr go to /dev/null, while this
  // program's own output stays.
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<double> times;
  // Each run is timed from before the spawn to after waitpid, covering exec, start-up and exit.
  // The child's exit status is not examined.
  for (int run = 0; run < Runs; ++run) {
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, invite, &quiet, nullptr, arguments, environ) != 0) {
      std::perror(invite);
      return 2;
    }
    int status = 0;
    waitpid(child, &status, 0);
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::printf("start_bench: %s --headless --keys 0:Escape: median %.2f ms, fastest %.2f ms (%d runs)\n", invite,
              MedianOf(times), *std::min_element(times.begin(), times.end()), Runs);
  return 0;
}
