// The main part's frame loop and keys, watched retrace by retrace.
#include <gtest/gtest.h>

#include <map>

#include "cli/KeyNames.h"
#include "control/MainPart.h"
#include "display/Composition.h"
#include "display/VgaAccess.h"
#include "machine/Machine.h"
#include "pc/Platform.h"
#include "render3d/Rotation.h"
#include "support/BusTiming.h"
#include "support/TextAssetsSnapshot.h"
#include "text/Pages.h"

namespace {

using machine::InputEvent;
using machine::RetraceStart;

struct FrameState {
  int page;
  bool rewind;
  std::array<std::uint8_t, 3> angles;
};

// Runs the main part as after the title (mode 13h, black DAC), with input
// given by loop frame: frame 1 is the first frame after the fade-in. Retrace
// 64 + k starts loop frame k.
class MainPartRun : public ::testing::Test, public machine::MachineListener {
 protected:
  static constexpr std::uint64_t FadeInRetraces = 64;

  void SetUp() override {
    control::PageRewind = false;
    text::CurrentPage = 0;
    std::fill(std::begin(display::FrameBuffer), std::end(display::FrameBuffer), 0);
    machine.AddListener(*this);
  }
  void OnRetrace(const machine::RetraceFrame& frame) override {
    const std::uint64_t retrace = frame.retrace;
    if (retrace > FadeInRetraces)
      states[static_cast<int>(retrace - FadeInRetraces - 1)] = {text::CurrentPage, control::PageRewind,
                                                                render3d::RotationAngles};
  }
  // Input that arrives while loop frame k waits for its retrace: read at the frame's end.
  static machine::Ticks Before(int frame) {
    return RetraceStart(FadeInRetraces + static_cast<std::uint64_t>(frame)) - 8000;
  }
  void Press(int frame, const char* key) {
    InputEvent event;
    event.time = Before(frame);
    event.key = *host::KeystrokeForName(key);
    machine.ScheduleInput(event);
  }
  void Hold(int frame, machine::ShiftKey key, bool down) {
    InputEvent event;
    event.time = Before(frame);
    event.kind = down ? InputEvent::Kind::Hold : InputEvent::Kind::Release;
    event.shift = key;
    machine.ScheduleInput(event);
  }
  // The page left by loop frame k's keys, shown by frame k + 1.
  int PageAfter(int frame) const { return states.at(frame).page; }
  void Run() {
    machine.SetTimeLimit(60 * machine::PitHz);
    const machine::RunEnded ended = machine.Run([] {
      display::SetGraphicsMode();
      display::BlackPalette();
      control::MainPart();
      pc::DosTerminate(0);
    });
    ASSERT_EQ(ended.reason, machine::RunEnded::Reason::Terminated);
  }

  TextAssetsSnapshot snapshot;
  machine::Machine machine;
  std::map<int, FrameState> states;  // by loop frame: the state it left (0: the set-up's)
};

TEST_F(MainPartRun, ArrowKeysTurnPagesOnePerFrameAndStopAtPageZero) {
  Press(1, "Right");
  Press(1, "Down");
  Press(1, "Right");  // three at once: one per frame
  Press(5, "Left");
  Press(6, "Up");
  Press(7, "Up");
  Press(8, "Up");   // Up on page 0 keeps page 0
  Press(9, "KP6");  // keypad digits and letters are consumed and ignored
  Press(9, "A");
  Press(9, "Escape");
  Run();
  const int expected[] = {1, 2, 3, 3, 2, 1, 0, 0, 0, 0};
  for (int frame = 1; frame <= 10; ++frame) EXPECT_EQ(PageAfter(frame), expected[frame - 1]) << frame;
  // Escape is read at the end of frame 11, then 64 retraces of fade-out.
  EXPECT_EQ(machine.Now(), RetraceStart(FadeInRetraces + 11 + 64) + DacUploadCycles);
}

TEST_F(MainPartRun, RightOnTheLastPageRunsThePagesBack) {
  for (int frame = 1; frame <= 12; ++frame) Press(frame, "Right");  // the 12th is past page 11
  Press(12, "Right");                                               // waits while the pages run back
  Press(12, "Escape");
  Run();
  EXPECT_EQ(PageAfter(11), 11);
  EXPECT_EQ(PageAfter(12), 11);  // the key's frame paints page 11 again
  EXPECT_TRUE(states.at(12).rewind);
  for (int step = 1; step <= 11; ++step) EXPECT_EQ(PageAfter(12 + step), 11 - step);
  EXPECT_EQ(PageAfter(24), 0);  // the twelfth frame paints page 0 once more
  EXPECT_FALSE(states.at(24).rewind);
  EXPECT_EQ(PageAfter(25), 1);  // keys are read again from the thirteenth frame
  EXPECT_EQ(machine.Now(), RetraceStart(FadeInRetraces + 26 + 64) + DacUploadCycles);  // Escape in the fourteenth
}

TEST_F(MainPartRun, EscapeTypedBeforeTheMainPartStillShowsOneFrame) {
  InputEvent escape;
  escape.time = 100;
  escape.key = {0x01, 27};
  machine.ScheduleInput(escape);
  Run();
  // The fade-in, one frame of the loop, the fade-out.
  EXPECT_EQ(machine.Now(), RetraceStart(FadeInRetraces + 1 + 64) + DacUploadCycles);
}

TEST_F(MainPartRun, ShiftAndCtrlStepTheAngles) {
  Hold(1, machine::ShiftKey::RightShift, true);
  Hold(1, machine::ShiftKey::Ctrl, true);
  Hold(5, machine::ShiftKey::RightShift, false);
  Hold(6, machine::ShiftKey::LeftShift, true);
  Hold(8, machine::ShiftKey::LeftShift, false);
  Press(10, "Escape");
  Run();
  EXPECT_EQ(states.at(0).angles, (std::array<std::uint8_t, 3>{96, 0, 0}));
  // Right Shift held at the ends of frames 1 to 4 and Ctrl of 1 to 10: 4 steps a frame, accumulating.
  EXPECT_EQ(states.at(4).angles[0], 96 + 4 * 4);
  EXPECT_EQ(states.at(9).angles[0], 96 + 4 * 4);
  EXPECT_EQ(states.at(9).angles[2], 9 * 4);
  // Left Shift adds 4 to the clock's value while held, without accumulating.
  EXPECT_EQ(states.at(5).angles[1], 0);
  EXPECT_EQ(states.at(6).angles[1], 4);
  EXPECT_EQ(states.at(7).angles[1], 4);
  EXPECT_EQ(states.at(8).angles[1], 0);
}

}  // namespace
