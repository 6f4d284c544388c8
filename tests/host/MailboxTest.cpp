// What passes between the window's thread and the machine's: pictures one
// way, keys and the close button the other.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "cli/KeyNames.h"
#include "screen/Mailbox.h"
#include "sdl/InputMailbox.h"

namespace {

using Mail = host::FrameMailbox::Mail;
constexpr std::chrono::milliseconds NoWait{0};

host::Picture Numbered(int number) {
  host::Picture picture;
  picture.width = number;
  picture.pixels.assign(64000, static_cast<std::uint8_t>(number));
  return picture;
}

TEST(FrameMailbox, TheMachineNeverWaitsAndTheWindowGetsTheNewestPicture) {
  host::FrameMailbox mailbox;
  host::Picture taken;
  EXPECT_EQ(mailbox.Take(taken, NoWait), Mail::Nothing);
  // A window held by a present for 100 frames: every post returns at once.
  for (int number = 1; number <= 100; ++number) {
    host::Picture picture = Numbered(number);
    mailbox.Post(picture);
  }
  ASSERT_EQ(mailbox.Take(taken, NoWait), Mail::Fresh);
  EXPECT_EQ(taken.width, 100);
  EXPECT_EQ(taken.pixels[63999], 100);
  EXPECT_EQ(mailbox.Take(taken, NoWait), Mail::Nothing);  // shown once, not again
  EXPECT_EQ(mailbox.Posted(), 100u);
  EXPECT_EQ(mailbox.Skipped(), 99u);
}

TEST(FrameMailbox, ThePictureBeforeTheEndIsShownBeforeTheWindowHearsOfTheEnd) {
  host::FrameMailbox mailbox;
  host::Picture picture = Numbered(7), taken;
  mailbox.Post(picture);
  mailbox.Close();
  ASSERT_EQ(mailbox.Take(taken, NoWait), Mail::Fresh);
  EXPECT_EQ(taken.width, 7);
  EXPECT_EQ(mailbox.Take(taken, std::chrono::milliseconds{1000}), Mail::Closed);  // at once, not after the timeout
}

TEST(FrameMailbox, AWaitingWindowWakesForAPictureFromTheMachinesThread) {
  host::FrameMailbox mailbox;
  std::thread machine([&] {
    for (int number = 1; number <= 50; ++number) {
      host::Picture picture = Numbered(number);
      mailbox.Post(picture);
      std::this_thread::sleep_for(std::chrono::milliseconds{1});
    }
    mailbox.Close();
  });
  host::Picture taken;
  int last = 0, pictures = 0;
  for (Mail mail; (mail = mailbox.Take(taken, std::chrono::milliseconds{5000})) != Mail::Closed;) {
    ASSERT_EQ(mail, Mail::Fresh);
    EXPECT_GT(taken.width, last);             // in order, never an older one again
    EXPECT_EQ(taken.pixels[0], taken.width);  // whole: not a picture half drawn over
    last = taken.width;
    ++pictures;
  }
  machine.join();
  EXPECT_EQ(last, 50);
  EXPECT_EQ(static_cast<std::uint64_t>(pictures), mailbox.Posted() - mailbox.Skipped());
}

struct InputSeen : machine::MachineListener {
  void OnInput(const machine::InputEvent& event) override { times.push_back(event.time); }
  std::vector<machine::Ticks> times;
};

TEST(InputMailbox, KeysArriveOnceAtTheMachinesTimeAndTheCloseButtonStopsIt) {
  machine::Machine machine;
  InputSeen seen;
  machine.AddListener(seen);
  host::InputMailbox input;
  machine.WaitUntil(5000);
  machine::InputEvent right;
  right.key = *host::KeystrokeForName("Right");
  input.Post(right);
  input.Deliver(machine);
  input.Deliver(machine);  // nothing new
  machine.WaitUntil(6000);
  EXPECT_EQ(seen.times, std::vector<machine::Ticks>{5000});
  EXPECT_EQ(machine.Keys().Take(), right.key);

  input.RequestStop();
  machine.WaitUntil(7000);  // not before the machine's thread takes its mail
  input.Deliver(machine);
  EXPECT_THROW(machine.WaitUntil(8000), machine::RunEnded);
}

}  // namespace
