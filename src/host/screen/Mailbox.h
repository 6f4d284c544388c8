#pragma once
// The newest of a run of things (a picture, a terminal's cells), from the
// thread that runs the machine to the thread that shows it. The machine never
// waits for a present (a compositor or a software renderer may hold one for
// 150 ms, a terminal over a slow link longer, and the machine feeds the sound
// device); the shower takes the newest and skips those it was too busy for.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <utility>

#include "screen/Picture.h"

namespace host {

template <typename Thing>
class Mailbox {
 public:
  enum class Mail { Fresh, Nothing, Closed };

  // The machine's side: `thing` goes in, and comes back holding an older
  // one's buffers to be drawn over (no allocation per frame).
  void Post(Thing& thing) {
    {
      const std::lock_guard lock(mutex_);
      std::swap(newest_, thing);
      if (fresh_) ++skipped_;
      fresh_ = true;
      ++posted_;
    }
    changed_.notify_one();
  }
  // The machine's side, when the run has ended: the shower stops waiting.
  void Close() {
    {
      const std::lock_guard lock(mutex_);
      closed_ = true;
    }
    changed_.notify_one();
  }

  // The shower's side: waits up to `timeout` for one newer than the last one
  // taken. Fresh: it is in `into`; Nothing: none came in time; Closed: none will come.
  Mail Take(Thing& into, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, timeout, [this] { return fresh_ || closed_; });
    if (fresh_) {
      std::swap(into, newest_);
      fresh_ = false;
      return Mail::Fresh;
    }
    return closed_ ? Mail::Closed : Mail::Nothing;
  }
  // Those posted, and those the shower never took.
  std::uint64_t Posted() const {
    const std::lock_guard lock(mutex_);
    return posted_;
  }
  std::uint64_t Skipped() const {
    const std::lock_guard lock(mutex_);
    return skipped_;
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  Thing newest_{};
  bool fresh_ = false, closed_ = false;
  std::uint64_t posted_ = 0, skipped_ = 0;
};

using FrameMailbox = Mailbox<Picture>;

}  // namespace host
