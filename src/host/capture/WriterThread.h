#pragma once
// A recording's writer on a thread of its own, for a run the wall clock
// paces: the machine's thread only copies each retrace's screen and each
// chunk of sound into a queue and never waits for a file or a process. The
// queue holds at most MaxQueuedBytes; past that, what comes is dropped,
// counted, and said when the recording finishes.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "machine/Machine.h"

namespace host {

// Lowers the calling thread's priority (nice 10): what it does, and the
// threads it starts from then on, yield the CPU to the machine's thread and
// the sound device's when the cores are busy.
void WorkInBackground();

class WriterThread final : public machine::MachineListener {
 public:
  // About a minute of pictures in mode 13h (64,768 bytes each), or an hour of the card's sound.
  static constexpr std::size_t MaxQueuedBytes = std::size_t{256} << 20;

  explicit WriterThread(machine::MachineListener& writer, std::size_t maxQueuedBytes = MaxQueuedBytes);
  ~WriterThread() override;
  WriterThread(const WriterThread&) = delete;
  WriterThread& operator=(const WriterThread&) = delete;

  bool WantsAudio() const override { return wantsAudio_; }
  void OnRetrace(const machine::RetraceFrame& frame) override;
  void OnAudio(const machine::AudioChunk& chunk) override;
  // Hands the writer all that is queued and ends the thread. Returns what was
  // dropped because the writer fell behind, or an empty string.
  std::string Finish();

 private:
  struct Item {
    machine::RetraceFrame frame;  // its screen and DAC point into the two below
    std::vector<std::uint8_t> screen;
    machine::Dac dac;
    machine::AudioChunk sound;
    bool isPicture = false;
  };
  void Queue(Item&& item, std::size_t bytes);
  void Run();

  machine::MachineListener& writer_;
  const bool wantsAudio_;
  const std::size_t maxQueuedBytes_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Item> queue_;
  std::size_t queuedBytes_ = 0;
  bool ending_ = false;
  // What the full queue turned away.
  std::uint64_t droppedPictures_ = 0, firstDropped_ = 0, lastDropped_ = 0;
  double droppedSoundSeconds_ = 0;
  std::thread thread_;
};

}  // namespace host
