#pragma once
// The recording's pictures as PNG files: made on worker threads, one picture
// each, and written by a thread of their own in the order they came, so that
// a failed write loses exactly that frame and every one after it; the
// caller's thread (the machine's) only hands them over. A picture
// that has come before (pixels and palette the same to the byte: the show
// repeats itself) is not encoded again; its file is the earlier one's bytes.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "screen/Picture.h"

namespace host {

class PngQueue {
 public:
  PngQueue();
  ~PngQueue();
  PngQueue(const PngQueue&) = delete;
  PngQueue& operator=(const PngQueue&) = delete;

  // Takes a copy of the picture of retrace `retrace` for `path`. Waits while
  // many are still to be made or written.
  void Add(std::string path, const Picture& picture, std::uint64_t retrace);
  // Writes all that are left; returns the first problem, or an empty string.
  std::string Finish();

  // The pictures kept to be found again, with their PNGs, take at most this
  // much memory (the least recently seen go first): the main part's 305
  // retraces between repeats fit about four times over.
  static constexpr std::size_t RememberedBytes = 64u << 20;
  // Pictures found again, and so not encoded.
  std::uint64_t Repeats() const { return repeats_; }

 private:
  struct Job {
    std::string path;
    Picture picture;
    std::uint64_t retrace = 0;
    std::vector<std::uint8_t> png;
    bool made = false;
    std::shared_ptr<const Job> same;  // an earlier job with this picture: its PNG is this one's
    std::uint64_t hash = 0;           // of the picture, while it is remembered
  };

  // An earlier job with the same picture, if one is remembered; else
  // remembers this one. Only the caller's thread looks.
  std::shared_ptr<const Job> Remembered(const std::shared_ptr<Job>& job);
  void Encode();
  // The writer's thread: the oldest job as soon as it is made, until Finish or a failed write.
  void WriteMade();
  bool Failed();

  std::mutex mutex_;
  std::condition_variable work_, made_, room_;
  std::deque<std::shared_ptr<Job>> jobs_;  // in order; the oldest first
  std::size_t next_ = 0;                   // the first job no worker has taken
  bool stopping_ = false, finishing_ = false;
  std::string problem_;  // the first failed write; the writer stops there
  std::size_t limit_;
  std::vector<std::thread> workers_;
  std::thread writer_;
  // What Remembered keeps: the jobs by their pictures' hashes, the most recently seen first.
  std::list<std::shared_ptr<Job>> remembered_;
  std::unordered_multimap<std::uint64_t, std::list<std::shared_ptr<Job>>::iterator> byHash_;
  std::size_t rememberedBytes_ = 0;
  std::uint64_t repeats_ = 0;
};

}  // namespace host
