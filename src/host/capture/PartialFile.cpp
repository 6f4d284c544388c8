/*
 * Writes a file beside its final name and renames it into place on Complete, or writes directly
 * when the name exists and is not a regular file. problem_ holds the first failure, and the
 * temporary name stays in temporary_ until a rename succeeds, so that Abandon, also run by the
 * destructor, can remove it.
 */
#include "capture/PartialFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace host {

namespace {

// A new file at `path` + ".partial-" + six random letters and digits, made
// only if no file has that name, with the mode a new file gets (0666 less
// the umask, which open applies: no global state is touched, so writer
// threads may make theirs at the same time). Returns its descriptor, or -1.
int CreateUnique(const std::string& path, std::string& made) {
  static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static thread_local std::mt19937 random{std::random_device{}()};
  // Indices 0 to 61: sizeof counts the terminating zero.
  std::uniform_int_distribution<std::size_t> pick(0, sizeof Letters - 2);
  for (int attempt = 0; attempt < 100; ++attempt) {
    made = path + ".partial-";
    for (int i = 0; i < 6; ++i) made += Letters[pick(random)];
    const int fd = open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // Only a name clash tries again; any other error returns -1 with errno set by open.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

PartialFile::PartialFile(std::string path) : path_(std::move(path)) {
  struct stat existing {};
  // lstat does not follow links, so a link counts as not regular and is written through.
  if (lstat(path_.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
    direct_ = true;
    temporary_.clear();
    file_ = std::fopen(path_.c_str(), "wb");
    if (!file_) problem_ = "cannot write " + path_ + ": " + std::strerror(errno);
    return;
  }
  const int fd = CreateUnique(path_, temporary_);
  if (fd < 0) {
    problem_ = "cannot write " + path_ + ": " + std::strerror(errno);
    temporary_.clear();
    return;
  }
  file_ = fdopen(fd, "wb");
  if (!file_) {
    problem_ = "cannot write " + path_ + ": " + std::strerror(errno);
    // temporary_ is kept, so Abandon still removes the empty file.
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
  // Cleared only after a rename, so the Abandon below removes the temporary file on any failure.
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
    // errno is taken before Abandon, whose close and unlink may change it.
    const std::string why = std::strerror(errno);
    file.Abandon();
    return "cannot write " + path + ": " + why;
  }
  return file.Complete();
}

bool IsSameFile(const std::string& a, const std::string& b) {
  struct stat first {
  }, second{};
  // stat follows links, so a link and its target count as the same file.
  return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

}  // namespace host
