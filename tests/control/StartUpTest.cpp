// The whole run from DOS's start of the program to its end.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>

#include "control/StartUp.h"
#include "invite/Invitation.h"
#include "machine/Machine.h"
#include "pc/Platform.h"
#include "support/BusTiming.h"
#include "support/DacRecorder.h"
#include "support/TextAssetsSnapshot.h"

namespace {

TEST(StartUp, RunsTheTitleAndTheMainPartThenLeavesTheEndScreen) {
  const TextAssetsSnapshot carried;  // the run prepares the text layer and the font in place
  machine::Machine machine(app::InvitationMachine({}));
  DacRecorder recorder(machine);
  machine::InputEvent key;
  key.time = 2 * machine::PitHz;
  key.key = {0x01, 27};
  machine.ScheduleInput(key);

  const machine::RunEnded ended = machine.Run(control::RunInvitation);

  EXPECT_EQ(ended.reason, machine::RunEnded::Reason::Terminated);
  // The kept block is 4B00h paragraphs; the rest went back to DOS.
  EXPECT_EQ(machine.Dos().LargestFreeBlock(), 0xA000 - machine.Dos().ProgramPrefix() - control::KeptParagraphs - 1);
  // The title's 268 retraces in mode 13h; Escape, typed during the title,
  // ends the main part after its fade-in and one frame; the fade-out; text mode.
  int graphicsFrames = 0;
  for (const auto& [retrace, graphics] : recorder.graphics) graphicsFrames += graphics;
  EXPECT_EQ(graphicsFrames, 268 + 64 + 1 + 64);
  const std::uint64_t last = recorder.graphics.rbegin()->second ? recorder.graphics.rbegin()->first
                                                                : std::prev(recorder.graphics.end(), 2)->first;
  // The last fade's upload, then the player's stop, within a millisecond.
  EXPECT_GT(machine.Now(), machine::RetraceStart(last) + DacUploadCycles);
  EXPECT_LT(machine.Now(), machine::RetraceStart(last) + machine::PitHz / 1000);
  EXPECT_EQ(ended.exitCode, 0);
  EXPECT_EQ(machine.Video().Mode(), machine::VideoMode::Text80x25);

  const std::uint8_t* text = machine.Ram().At(0xB800);
  EXPECT_EQ(std::memcmp(text, control::EndScreen, control::EndScreenSize), 0);
  for (int cell = 22 * 80; cell < 25 * 80; ++cell) {
    ASSERT_EQ(text[cell * 2], ' ');
    ASSERT_EQ(text[cell * 2 + 1], 0x07);
  }
  EXPECT_EQ(machine.Bios().CursorRow(), 22);
  EXPECT_EQ(machine.Bios().CursorColumn(), 0);
  EXPECT_EQ(machine.Keys().Waiting(), 0);
}

// Without its module the program prints why at the cursor DOS left, puts
// the end screen above it and ends with DOS's error number; no graphics mode.
TEST(StartUp, AMissingModuleEndsWithTheMessageAndTheEndScreen) {
  machine::MachineConfig config;
  config.dos.served.push_back({"korvo2.mod", "/nonexistent/korvo2.mod"});
  machine::Machine machine(config);
  machine.SetTimeLimit(10 * machine::PitHz);
  DacRecorder recorder(machine);
  const machine::RunEnded ended = machine.Run(control::RunInvitation);
  EXPECT_EQ(ended.exitCode, control::FileNotFoundExit);
  for (const auto& [retrace, graphics] : recorder.graphics) EXPECT_FALSE(graphics) << retrace;
  const std::uint8_t* text = machine.Ram().At(0xB800);
  EXPECT_EQ(std::memcmp(text, control::EndScreen, control::EndScreenSize), 0);
  const std::string message = "    File or path not found!";
  for (std::size_t i = 0; i < message.size(); ++i) EXPECT_EQ(text[(24 * 80 + i) * 2], message[i]) << i;
  EXPECT_EQ(machine.Bios().CursorRow(), 22);
  EXPECT_EQ(machine.Bios().CursorColumn(), 0);
}

TEST(EndScreen, UsesOnlyItsSevenAttributes) {
  for (std::size_t i = 1; i < control::EndScreenSize; i += 2) {
    const int a = control::EndScreen[i];
    ASSERT_TRUE(a == 1 || a == 7 || a == 8 || a == 9 || a == 11 || a == 15 || a == 89) << "cell " << i / 2;
  }
}

}  // namespace
