/*
 * Replaces this process with a sibling executable found through /proc/self/exe, keeping the
 * arguments.
 */
#include "cli/StartInstead.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace host {

std::string StartInstead(const char* sibling, char** argv) {
  std::error_code error;
  // If the link cannot be read the path is empty, leaving the sibling's bare name, resolved from
  // the working directory.
  const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error).parent_path() / sibling;
  argv[0] = const_cast<char*>(path.c_str());
  execv(path.c_str(), argv);
  return "cannot start " + path.string() + ": " + std::strerror(errno);
}

}  // namespace host
