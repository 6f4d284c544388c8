#pragma once
// A file written under a temporary name beside its own, NAME.partial-XXXXXX,
// and renamed into place when complete: a run that fails never leaves a
// half-written file under NAME, and a NAME that was there survives it. A
// killed run leaves the partial file, named for what it is. A name that is
// there and is no regular file (/dev/null, a device, a FIFO) or is a link
// (/dev/stdout, a user's link to elsewhere) is written directly, through
// the link: it is never replaced, only written to.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace host {

class PartialFile {
 public:
  // Creates the temporary file (never opening one that exists), with the
  // permissions a new file gets; Problem() tells if that failed.
  explicit PartialFile(std::string path);
  ~PartialFile();  // a file not completed is removed
  PartialFile(const PartialFile&) = delete;
  PartialFile& operator=(const PartialFile&) = delete;

  std::FILE* Stream() const { return file_; }
  const std::string& Path() const { return path_; }
  // Where the bytes go until the file is complete: the partial file, or the name itself.
  const std::string& TemporaryPath() const { return direct_ ? path_ : temporary_; }
  const std::string& Problem() const { return problem_; }
  // Closes the file and renames it into place; returns what went wrong, if
  // anything (the temporary file is then removed).
  std::string Complete();
  // Closes and removes the temporary file.
  void Abandon();

 private:
  std::string path_, temporary_;
  std::FILE* file_ = nullptr;
  bool direct_ = false;
  std::string problem_;
};

// The bytes as a whole file at `path`, through a partial file. Returns what went wrong, if anything.
std::string WriteWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

// Whether both names lead to the same file (the same device and inode); false if either is not there.
bool IsSameFile(const std::string& a, const std::string& b);

}  // namespace host
