#pragma once
// The newest picture, from the thread that runs the machine to the thread
// that presents it. The machine never waits for a present (a compositor or a
// software renderer may hold one for 150 ms, and the machine feeds the sound
// device); the window shows the newest picture and skips those it was too
// busy for.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "screen/Picture.h"

namespace host {

class FrameMailbox {
 public:
  enum class Mail { Picture, Nothing, Closed };

  // The machine's side: `picture` goes in, and comes back holding an older
  // picture's buffers to be drawn over (no allocation per frame).
  void Post(Picture& picture);
  // The machine's side, when the run has ended: the window stops waiting.
  void Close();

  // The window's side: waits up to `timeout` for a picture newer than the
  // last one taken. Picture: it is in `into`; Nothing: none came in time;
  // Closed: none will come.
  Mail Take(Picture& into, std::chrono::milliseconds timeout);
  // Pictures posted, and those the window never took.
  std::uint64_t Posted() const;
  std::uint64_t Skipped() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  Picture newest_;
  bool fresh_ = false, closed_ = false;
  std::uint64_t posted_ = 0, skipped_ = 0;
};

}  // namespace host
