// Palette fades and the title sequence, measured at the DAC retrace by retrace.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "display/Fades.h"
#include "display/Title.h"
#include "display/VgaAccess.h"
#include "pc/Platform.h"
#include "support/BusTiming.h"
#include "support/DacRecorder.h"

namespace {

using display::CurrentPalette;
using display::Palette;
using machine::RetraceStart;

class Fades : public ::testing::Test {
 protected:
  void SetUp() override { CurrentPalette.fill(0); }
  machine::Machine machine;
  pc::PlatformScope scope{machine};
  DacRecorder recorder{machine};
};

Palette Ramp() {
  Palette palette;
  for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<std::uint8_t>(i % 64);
  return palette;
}

TEST_F(Fades, FadeInShowsEveryStepFromBlackToTheTarget) {
  const Palette target = Ramp();
  display::BlackPalette();
  display::FadeIn(target);
  // Passes at retraces 1 to 64; the DAC seen at retrace k + 1 holds the state after k - 1 steps.
  EXPECT_EQ(machine.Now(), RetraceStart(64) + DacUploadCycles);
  for (std::uint64_t k = 1; k <= 63; ++k) {
    const auto& shown = recorder.dac.at(k + 1);
    for (std::size_t i = 0; i < target.size(); ++i)
      ASSERT_EQ(shown[i], std::min<int>(target[i], static_cast<int>(k) - 1)) << "retrace " << k + 1 << " byte " << i;
  }
  display::WaitRetrace();
  EXPECT_EQ(recorder.dac.at(65), target);  // 63 shown steps reach every 6-bit goal
  EXPECT_EQ(CurrentPalette, target);
}

TEST_F(Fades, FadeInNeverLowersAndAlwaysTakes64Retraces) {
  Palette target;
  target.fill(20);
  CurrentPalette.fill(20);
  CurrentPalette[5] = 40;
  display::FadeIn(target);
  EXPECT_EQ(machine.Now(), RetraceStart(64) + DacUploadCycles);
  EXPECT_EQ(CurrentPalette[5], 40);
  for (std::uint64_t r = 2; r <= 64; ++r) EXPECT_EQ(recorder.dac.at(r), recorder.dac.at(2));
}

TEST_F(Fades, FadeOutFromFullBrightnessIsBlackAtItsLastRetrace) {
  CurrentPalette.fill(63);
  display::FadeOut();
  EXPECT_EQ(machine.Now(), RetraceStart(64) + DacUploadCycles);
  EXPECT_EQ(recorder.dac.at(64)[0], 1);  // after 62 steps, seen at the 64th retrace's start
  display::ResetBorder();                // no wait: look at the DAC after the 64th upload
  for (const std::uint8_t v : machine.Video().Colours()) ASSERT_EQ(v, 0);
  for (const std::uint8_t v : CurrentPalette) ASSERT_EQ(v, 0);
}

TEST_F(Fades, DirectDacWritesLeaveTheCurrentPalette) {
  const Palette colours = Ramp();
  CurrentPalette.fill(9);
  display::WriteDacPalette(colours);
  EXPECT_EQ(machine.Video().Colours(), colours);
  display::UploadPalette();
  EXPECT_EQ(machine.Video().Colours()[100], 9);
  display::BlackPalette();
  display::UploadPalette();
  for (const std::uint8_t v : machine.Video().Colours()) ASSERT_EQ(v, 0);
}

TEST_F(Fades, TitleFadesInHoldsAndFadesOutOver268Retraces) {
  Palette titlePalette;
  std::copy_n(display::TitlePicture + display::TitlePixelBytes, 768, titlePalette.begin());
  machine::InputEvent key;
  key.time = machine::PitHz;  // typed during the title
  key.key = {0x4D, 0};
  machine.ScheduleInput(key);

  display::ShowTitle();

  EXPECT_EQ(machine.Now(), RetraceStart(268) + DacUploadCycles);
  EXPECT_EQ(recorder.dac.at(2), Palette{});  // the first pass shows black
  EXPECT_NE(recorder.dac.at(3), Palette{});  // the first trace of the picture
  // The hold, and the fade-out's first pass, which shows the palette unchanged.
  for (std::uint64_t r = 65; r <= 206; ++r) ASSERT_EQ(recorder.dac.at(r), titlePalette) << r;
  EXPECT_NE(recorder.dac.at(207), titlePalette);
  EXPECT_EQ(machine.Video().Mode(), machine::VideoMode::Graphics320x200);
  for (const std::uint8_t v : machine.Video().Colours()) ASSERT_EQ(v, 0);
  EXPECT_EQ(CurrentPalette, Palette{});
  EXPECT_EQ(std::memcmp(pc::Segment(0xA000), display::TitlePicture, display::TitlePixelBytes), 0);
  EXPECT_EQ(machine.Keys().Waiting(), 1);  // neither read nor thrown away
}

TEST(TitlePicture, UsesFortyOneEntriesBetween67And118) {
  bool used[256] = {};
  for (std::size_t i = 0; i < display::TitlePixelBytes; ++i) used[display::TitlePicture[i]] = true;
  EXPECT_EQ(std::count(used, used + 256, true), 41);
  for (int entry = 0; entry < 256; ++entry) {
    EXPECT_TRUE(!used[entry] || (entry >= 67 && entry <= 118)) << entry;
  }
  for (std::size_t i = display::TitlePixelBytes; i < display::TitlePictureSize; ++i)
    ASSERT_LE(display::TitlePicture[i], 63);
}

}  // namespace
