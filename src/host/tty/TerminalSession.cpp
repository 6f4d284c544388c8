#include "tty/TerminalSession.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "terminal/StopSignal.h"

namespace host {
namespace {

// Alternate screen, cursor hidden, no autowrap; and their undoing.
constexpr char EnterScreen[] = "\x1b[?1049h\x1b[?25l\x1b[?7l\x1b[2J";
constexpr char LeaveScreen[] = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";
// The kitty keyboard protocol: disambiguate (1), report press, repeat and
// release (2), report every key as an escape code, modifiers alone too (8).
constexpr char PushKittyKeys[] = "\x1b[>11u";
constexpr char PopKittyKeys[] = "\x1b[<u";

// What the signal handlers need, set before they are installed: only
// async-signal-safe calls (write, tcsetattr, signal, raise) use it.
int screenFd = -1;
bool raw = false;
termios saved{};
volatile std::sig_atomic_t redraw = 0;

// All of `size` bytes to `fd`, waiting while a non-blocking terminal is full;
// false when it is gone. Only async-signal-safe calls: the handlers use it too.
bool WriteAll(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno == EAGAIN) {
      pollfd ready{fd, POLLOUT, 0};
      poll(&ready, 1, 100);
      continue;
    }
    if (written <= 0) return false;
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

void Undo() {
  if (screenFd < 0) return;
  if (raw) WriteAll(screenFd, PopKittyKeys, sizeof PopKittyKeys - 1);
  WriteAll(screenFd, LeaveScreen, sizeof LeaveScreen - 1);
  if (raw) tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
}

void Redo() {
  if (screenFd < 0) return;
  if (raw) {
    termios keys = saved;
    keys.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    keys.c_cc[VMIN] = 0;
    keys.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &keys);
  }
  WriteAll(screenFd, EnterScreen, sizeof EnterScreen - 1);
  if (raw) WriteAll(screenFd, PushKittyKeys, sizeof PushKittyKeys - 1);
}

void OnCrash(int number) {
  const int saved_errno = errno;
  Undo();
  std::signal(number, SIG_DFL);
  std::raise(number);
  errno = saved_errno;
}

void OnSuspend(int) {
  const int saved_errno = errno;
  Undo();
  std::signal(SIGTSTP, SIG_DFL);
  std::raise(SIGTSTP);
  errno = saved_errno;
}

void OnContinue(int) {
  const int saved_errno = errno;
  std::signal(SIGTSTP, OnSuspend);
  Redo();
  redraw = 1;
  errno = saved_errno;
}

void OnResize(int) { redraw = 1; }

constexpr int CrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

}  // namespace

TerminalSession::TerminalSession(int fd, bool readKeys) : fd_(fd), readKeys_(readKeys && isatty(STDIN_FILENO)) {
  screenFd = fd_;
  raw = readKeys_ && tcgetattr(STDIN_FILENO, &saved) == 0;
  readKeys_ = raw;
  CatchStopSignals();
  SetLastWords(Undo);
  for (const int number : CrashSignals) std::signal(number, OnCrash);
  std::signal(SIGTSTP, OnSuspend);
  std::signal(SIGCONT, OnContinue);
  std::signal(SIGWINCH, OnResize);
  // A terminal that goes away (a pipe's reader gone) fails the writes, and
  // the run ends as a closed window does, the keyboard given back first.
  std::signal(SIGPIPE, SIG_IGN);
  Redo();
  active_ = true;
}

TerminalSession::~TerminalSession() { Restore(); }

void TerminalSession::Restore() {
  if (!active_) return;
  active_ = false;
  std::signal(SIGTSTP, SIG_DFL);
  std::signal(SIGCONT, SIG_DFL);
  std::signal(SIGWINCH, SIG_DFL);
  Undo();
  for (const int number : CrashSignals) std::signal(number, SIG_DFL);
  SetLastWords(nullptr);
  screenFd = -1;
}

TerminalSize TerminalSession::Size() const {
  TerminalSize said;
  winsize size{};
  if (ioctl(fd_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
    said.columns = size.ws_col;
    said.rows = size.ws_row;
    said.pixelWidth = size.ws_xpixel;
    said.pixelHeight = size.ws_ypixel;
    return said;
  }
  const char* columns = std::getenv("COLUMNS");
  const char* lines = std::getenv("LINES");
  if (columns && std::atoi(columns) > 0) said.columns = std::atoi(columns);
  if (lines && std::atoi(lines) > 0) said.rows = std::atoi(lines);
  return said;
}

bool TerminalSession::TakeRedraw() {
  if (!redraw) return false;
  redraw = 0;
  return true;
}

bool TerminalSession::Write(const std::string& bytes) {
  if (WriteAll(fd_, bytes.data(), bytes.size())) return true;
  gone_ = true;
  return false;
}

std::string TerminalSession::ReadKeys() {
  std::string typed;
  if (!readKeys_) return typed;
  char buffer[256];
  for (;;) {
    pollfd ready{STDIN_FILENO, POLLIN, 0};
    if (poll(&ready, 1, 0) <= 0) break;
    const ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
    if (count <= 0) break;
    typed.append(buffer, static_cast<std::size_t>(count));
  }
  return typed;
}

}  // namespace host
