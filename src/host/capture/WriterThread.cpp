/*
 * Moves a listener's work onto a thread of its own. OnRetrace and OnAudio, called on the caller's
 * thread, copy the picture (its screen bytes and DAC) or the sound chunk into an Item and queue
 * it. Run, on the background thread, takes the items in order and passes them to the wrapped
 * writer. The queue is limited to maxQueuedBytes_: an item that would go past the limit is dropped
 * rather than waited for, and the drops are counted under the mutex. Finish marks the end, lets
 * Run work through what is still queued, joins the thread and describes any drops.
 */
#include "capture/WriterThread.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <utility>

#include "pc/VgaRegisters.h"

namespace host {
namespace {

// The bytes a retrace's screen holds: 320 x 200 colour numbers, or 80 x 25 cells of character and attribute.
std::size_t ScreenBytes(machine::VideoMode mode) {
  return mode == machine::VideoMode::Graphics320x200 ? 320 * 200 : pc::vga::TextColumns * pc::vga::TextRows * 2;
}

}  // namespace

void WorkInBackground() {
  constexpr int BackgroundNice = 10;
  // With PRIO_PROCESS and a thread id, Linux lowers the priority of the calling thread alone, not
  // the whole process.
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), BackgroundNice);
}

// WantsAudio() is read once, here.
WriterThread::WriterThread(machine::MachineListener& writer, std::size_t maxQueuedBytes)
    : writer_(writer), wantsAudio_(writer.WantsAudio()), maxQueuedBytes_(maxQueuedBytes), thread_([this] { Run(); }) {}

// Joins the thread before the members it uses are destroyed.
WriterThread::~WriterThread() { Finish(); }

void WriterThread::OnRetrace(const machine::RetraceFrame& frame) {
  Item item;
  item.isPicture = true;
  item.frame = frame;
  // The item carries its own copies, and Run points the frame back at them before handing it on.
  item.screen.assign(frame.screen, frame.screen + ScreenBytes(frame.mode));
  item.dac = *frame.dac;
  const std::size_t bytes = item.screen.size() + item.dac.size();
  Queue(std::move(item), bytes);
}

void WriterThread::OnAudio(const machine::AudioChunk& chunk) {
  Item item;
  item.sound = chunk;
  const std::size_t bytes = chunk.samples.size() * sizeof(std::int16_t);
  Queue(std::move(item), bytes);
}

void WriterThread::Queue(Item&& item, std::size_t bytes) {
  {
    const std::lock_guard lock(mutex_);
    // The limit counts only queued payload: at 64 MiB, a 64000-byte picture arriving with 67100000
    // bytes queued is dropped, and so is any later item until Run catches up.
    if (queuedBytes_ + bytes > maxQueuedBytes_) {
      if (item.isPicture) {
        if (droppedPictures_++ == 0) firstDropped_ = item.frame.retrace;
        lastDropped_ = item.frame.retrace;
      } else {
        // For example, 4800 samples (2400 stereo frames) at 48000 Hz add 0.05 s.
        droppedSoundSeconds_ += static_cast<double>(item.sound.samples.size() / 2) / item.sound.Rate();
      }
      return;
    }
    queuedBytes_ += bytes;
    queue_.push_back(std::move(item));
  }
  // Notified after the lock is released, so the woken thread does not block on it straight away.
  wake_.notify_one();
}

void WriterThread::Run() {
  WorkInBackground();
  for (;;) {
    Item item;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return ending_ || !queue_.empty(); });
      // This returns only once the queue is empty, so every item queued before Finish is still
      // written.
      if (queue_.empty()) return;  // ending, and all written
      item = std::move(queue_.front());
      queue_.pop_front();
      // This must subtract exactly what Queue added for this item.
      queuedBytes_ -= item.isPicture ? item.screen.size() + item.dac.size() : item.sound.samples.size() * 2;
    }
    // The writer runs without the lock, so Queue is not held up meanwhile.
    if (item.isPicture) {
      item.frame.screen = item.screen.data();
      item.frame.dac = &item.dac;
      writer_.OnRetrace(item.frame);
    } else {
      writer_.OnAudio(item.sound);
    }
  }
}

std::string WriterThread::Finish() {
  {
    const std::lock_guard lock(mutex_);
    ending_ = true;
  }
  wake_.notify_one();
  // A second call, such as the destructor's, skips the join and reports the same drops again.
  if (thread_.joinable()) thread_.join();
  if (droppedPictures_ == 0 && droppedSoundSeconds_ == 0) return {};
  // For example, 67108864 bytes give 65536 KiB, shown as "64 MiB", and 524288 bytes are shown as
  // "512 KiB".
  const std::size_t kib = maxQueuedBytes_ >> 10;
  const std::string behind = kib >= 1024 ? std::to_string(kib >> 10) + " MiB" : std::to_string(kib) + " KiB";
  char text[200];
  std::snprintf(text, sizeof text,
                "the writer fell %s behind: %llu pictures (retraces %llu to %llu) and %.2f s of sound were dropped",
                behind.c_str(), static_cast<unsigned long long>(droppedPictures_),
                static_cast<unsigned long long>(firstDropped_), static_cast<unsigned long long>(lastDropped_),
                droppedSoundSeconds_);
  return text;
}

}  // namespace host
