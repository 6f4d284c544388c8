#pragma once
// The recording's pictures as PNG files: made on worker threads, one picture
// each, and written by the caller's thread in the order they came, so that a
// failed write loses exactly that frame and every one after it.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "screen/Picture.h"

namespace host {

class PngQueue {
 public:
  PngQueue();
  ~PngQueue();
  PngQueue(const PngQueue&) = delete;
  PngQueue& operator=(const PngQueue&) = delete;

  // Takes a copy of the picture of retrace `retrace` for `path`, and writes
  // those before it that are ready. Waits while many are still being made.
  void Add(std::string path, const Picture& picture, std::uint64_t retrace);
  // Writes all that are left; returns the first problem, or an empty string.
  std::string Finish();

 private:
  struct Job {
    std::string path;
    Picture picture;
    std::uint64_t retrace = 0;
    std::vector<std::uint8_t> png;
    bool made = false;
  };

  void Encode();
  // Writes the oldest jobs that are made; with `wait`, waits for the oldest first.
  void WriteMade(bool wait);

  std::mutex mutex_;
  std::condition_variable work_, made_;
  std::deque<std::shared_ptr<Job>> jobs_;  // in order; the oldest first
  std::size_t next_ = 0;                   // the first job no worker has taken
  bool stopping_ = false;
  std::string problem_;
  std::size_t limit_;
  std::vector<std::thread> workers_;
};

}  // namespace host
