/*
 * Hands the newest picture from the machine's thread to the window's thread by swapping buffers
 * under one mutex. Take waits on the condition variable until a post arrives or Close is called.
 */
#include "sdl/FrameMailbox.h"

#include <utility>

namespace host {

void FrameMailbox::Post(Picture& picture) {
  {
    const std::lock_guard lock(mutex_);
    std::swap(newest_, picture);
    // A post made over a picture nobody has taken counts that picture as skipped; three posts
    // before one Take give posted 3 and skipped 2.
    if (fresh_) ++skipped_;
    fresh_ = true;
    ++posted_;
  }
  changed_.notify_one();
}

void FrameMailbox::Close() {
  {
    const std::lock_guard lock(mutex_);
    closed_ = true;
  }
  changed_.notify_one();
}

FrameMailbox::Mail FrameMailbox::Take(Picture& into, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, timeout, [this] { return fresh_ || closed_; });
  if (fresh_) {
    std::swap(into, newest_);
    fresh_ = false;
    return Mail::Picture;
  }
  return closed_ ? Mail::Closed : Mail::Nothing;
}

std::uint64_t FrameMailbox::Posted() const {
  const std::lock_guard lock(mutex_);
  return posted_;
}

std::uint64_t FrameMailbox::Skipped() const {
  const std::lock_guard lock(mutex_);
  return skipped_;
}

}  // namespace host
