// A recording's writer on a thread of its own: everything reaches it in the
// machine's order, each picture whole; a writer that falls behind past the
// bound loses what came meanwhile, and the loss is said to the retrace.
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "capture/WriterThread.h"

namespace {

struct SlowWriter final : machine::MachineListener {
  bool WantsAudio() const override { return true; }
  void OnRetrace(const machine::RetraceFrame& frame) override {
    std::unique_lock lock(mutex);
    opened.wait(lock, [this] { return open; });
    retraces.push_back(frame.retrace);
    firstBytes.push_back(frame.screen[0]);
    colours.push_back((*frame.dac)[3]);
  }
  void OnAudio(const machine::AudioChunk& chunk) override {
    std::unique_lock lock(mutex);
    opened.wait(lock, [this] { return open; });
    samples += chunk.samples.size();
  }
  void Open() {
    {
      const std::lock_guard lock(mutex);
      open = true;
    }
    opened.notify_all();
  }
  std::mutex mutex;
  std::condition_variable opened;
  bool open = true;
  std::vector<std::uint64_t> retraces;
  std::vector<std::uint8_t> firstBytes, colours;
  std::size_t samples = 0;
};

// The machine's side: ten retraces in mode 13h, each with its own screen and DAC, and the sound between.
void Play(host::WriterThread& thread) {
  std::vector<std::uint8_t> screen(320 * 200);
  machine::Dac dac{};
  for (std::uint64_t retrace = 0; retrace < 10; ++retrace) {
    screen[0] = static_cast<std::uint8_t>(retrace);
    dac[3] = static_cast<std::uint8_t>(retrace + 20);
    thread.OnRetrace({retrace, retrace * 17000, machine::VideoMode::Graphics320x200, screen.data(), &dac, 0, 0});
    screen[0] = 0xEE;  // the machine draws on at once: the queued copy must not see it
    thread.OnAudio(machine::AudioChunk{20, std::vector<std::int16_t>(882, 1)});
  }
}

TEST(WriterThread, EverythingArrivesInOrderAndWhole) {
  SlowWriter writer;
  host::WriterThread thread(writer);
  Play(thread);
  EXPECT_EQ(thread.Finish(), "");
  ASSERT_EQ(writer.retraces.size(), 10u);
  for (std::uint8_t i = 0; i < 10; ++i) {
    EXPECT_EQ(writer.retraces[i], i);
    EXPECT_EQ(writer.firstBytes[i], i);
    EXPECT_EQ(writer.colours[i], i + 20);
  }
  EXPECT_EQ(writer.samples, 8820u);
}

TEST(WriterThread, AWriterBehindThePastBoundLosesWhatCameAndSaysSo) {
  SlowWriter writer;
  writer.open = false;  // a disk that does not take anything for now
  host::WriterThread thread(writer, 3 * (320 * 200 + 768) + 10 * 1764);
  Play(thread);
  writer.Open();
  const std::string dropped = thread.Finish();
  EXPECT_NE(dropped.find("pictures (retraces"), std::string::npos) << dropped;
  // The writer takes the first picture at once or a little later, and the bound frees as it
  // does: three or four arrive, whichever the timing, and the message counts all the others,
  // from the first one missing to the last.
  ASSERT_GE(writer.retraces.size(), 3u);
  ASSERT_LE(writer.retraces.size(), 4u);
  std::vector<std::uint64_t> missing;
  for (std::uint64_t retrace = 0; retrace < 10; ++retrace)
    if (std::find(writer.retraces.begin(), writer.retraces.end(), retrace) == writer.retraces.end())
      missing.push_back(retrace);
  EXPECT_NE(dropped.find(std::to_string(missing.size()) + " pictures (retraces " + std::to_string(missing.front()) +
                         " to " + std::to_string(missing.back()) + ")"),
            std::string::npos)
      << dropped;
}

}  // namespace
