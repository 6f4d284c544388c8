#include "capture/PartialFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace host {

PartialFile::PartialFile(std::string path) : path_(std::move(path)), temporary_(path_ + ".partial-XXXXXX") {
  struct stat existing {};
  if (lstat(path_.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
    direct_ = true;
    temporary_.clear();
    file_ = std::fopen(path_.c_str(), "wb");
    if (!file_) problem_ = "cannot write " + path_ + ": " + std::strerror(errno);
    return;
  }
  const int fd = mkstemp(temporary_.data());
  if (fd < 0) {
    problem_ = "cannot write " + path_ + ": " + std::strerror(errno);
    temporary_.clear();
    return;
  }
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  file_ = fdopen(fd, "wb");
  if (!file_) {
    problem_ = "cannot write " + path_ + ": " + std::strerror(errno);
    close(fd);
  }
}

PartialFile::~PartialFile() { Abandon(); }

std::string PartialFile::Complete() {
  if (file_ && std::fclose(file_) != 0 && problem_.empty())
    problem_ = "cannot write " + path_ + ": " + std::strerror(errno);
  file_ = nullptr;
  if (problem_.empty() && !direct_ && std::rename(temporary_.c_str(), path_.c_str()) != 0)
    problem_ = "cannot put " + path_ + " in place: " + std::strerror(errno);
  if (problem_.empty()) temporary_.clear();
  Abandon();
  return problem_;
}

void PartialFile::Abandon() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  if (!temporary_.empty()) unlink(temporary_.c_str());
  temporary_.clear();
}

std::string WriteWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  PartialFile file(path);
  if (!file.Problem().empty()) return file.Problem();
  if (std::fwrite(bytes.data(), 1, bytes.size(), file.Stream()) != bytes.size() || std::fflush(file.Stream()) != 0) {
    const std::string why = std::strerror(errno);
    file.Abandon();
    return "cannot write " + path + ": " + why;
  }
  return file.Complete();
}

bool IsSameFile(const std::string& a, const std::string& b) {
  struct stat first {
  }, second{};
  return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

}  // namespace host
