// The emulated PC's devices, driven through the port bus as a program drives them.
#include <gtest/gtest.h>

#include <cstring>

#include "display/VgaAccess.h"
#include "machine/Machine.h"
#include "pc/Platform.h"

namespace {

using machine::Machine;
using machine::Ticks;

class Devices : public ::testing::Test {
 protected:
  Machine machine;
  pc::PlatformScope scope{machine};
};

struct Recording : machine::PortDevice {
  std::uint8_t In8(std::uint16_t port) override { return static_cast<std::uint8_t>(port); }
  void Out8(std::uint16_t port, std::uint8_t value) override { writes.emplace_back(port, value); }
  std::vector<std::pair<std::uint16_t, std::uint8_t>> writes;
};

TEST_F(Devices, UnclaimedPortsFloatAndSplitWordsReachEachOwner) {
  EXPECT_EQ(pc::In8(0x300), 0xFF);
  pc::Out8(0x300, 0x12);  // goes nowhere
  Recording device;
  machine.Ports().Attach(0x310, 0x310, device);
  // A word access across two owners is two byte accesses, low port first.
  EXPECT_EQ(pc::In16(0x30F), 0x10FF);
  pc::Out16(0x310, 0xBEEF);
  ASSERT_EQ(device.writes.size(), 1u);
  EXPECT_EQ(device.writes[0], std::make_pair(std::uint16_t{0x310}, std::uint8_t{0xEF}));
}

TEST_F(Devices, DacTakesThreeComponentsPerEntryAndMovesOn) {
  pc::Out8(0x3C8, 254);
  for (const int v : {1, 2, 3, 4, 5, 0xFF, 7, 8, 9}) pc::Out8(0x3C9, static_cast<std::uint8_t>(v));
  const auto& dac = machine.Video().Colours();
  EXPECT_EQ(dac[254 * 3], 1);
  EXPECT_EQ(dac[255 * 3 + 2], 0x3F);  // six bits kept
  EXPECT_EQ(dac[0], 7);               // the index wrapped from 255 to 0
  EXPECT_EQ(dac[2], 9);
  pc::Out8(0x3C7, 254);
  EXPECT_EQ(pc::In8(0x3C9), 1);
}

TEST_F(Devices, RetraceBitFollowsTheClock) {
  using machine::RetraceEnd;
  using machine::RetraceStart;
  EXPECT_EQ(RetraceStart(1), 17024u);  // 70.086 Hz: 1,193,182 x 359,200 / 25,175,000 ticks a frame
  EXPECT_NEAR(static_cast<double>(RetraceEnd(1) - RetraceStart(1)), 75.8, 1.0);  // 2 lines: 63.6 us
  EXPECT_TRUE(machine::Vga::InRetrace(RetraceStart(3)));
  EXPECT_TRUE(machine::Vga::InRetrace(RetraceEnd(3) - 1));
  EXPECT_FALSE(machine::Vga::InRetrace(RetraceEnd(3)));
  EXPECT_FALSE(machine::Vga::InRetrace(RetraceStart(4) - 1));
}

TEST_F(Devices, WaitRetraceReturnsAtTheStartOfTheNextRetrace) {
  // At power-on retrace 0 is under way: the wait lets it run out first.
  display::WaitRetrace();
  EXPECT_EQ(machine.Now(), machine::RetraceStart(1));
  display::WaitRetrace();
  EXPECT_EQ(machine.Now(), machine::RetraceStart(2));
  machine.WaitUntil(machine::RetraceStart(2) + 5000);
  display::WaitRetrace();
  EXPECT_EQ(machine.Now(), machine::RetraceStart(3));
  display::WaitFrames(140);
  EXPECT_EQ(machine.Now(), machine::RetraceStart(143));
}

// Each bus access takes a tick. A third back-to-back read of an unchanged
// status is a poll, whoever makes it: the clock goes on to the edge.
TEST_F(Devices, RepeatedStatusReadsAreAPollThatEndsAtTheEdge) {
  display::WaitRetrace();
  const machine::Ticks start = machine.Now();
  pc::Out8(0x3C8, 0);
  EXPECT_EQ(pc::In8(0x3DA), 0x09);  // read as it stands, a tick after the write
  EXPECT_EQ(pc::In8(0x3DA), 0x09);
  EXPECT_EQ(machine.Now(), start + 3);
  EXPECT_EQ(pc::In8(0x3DA), 0x00);  // read again: polled on to the retrace's end
  EXPECT_EQ(machine.Now(), machine::RetraceEnd(1));
  // A wait that starts right after that sees the bit clear at once and waits one edge only.
  display::WaitRetrace();
  EXPECT_EQ(machine.Now(), machine::RetraceStart(2));
  // Border resets between waits move nothing.
  display::ResetBorder();
  display::ResetBorder();
  EXPECT_EQ(machine.Now(), machine::RetraceStart(2) + 6);
  display::WaitRetrace();
  EXPECT_EQ(machine.Now(), machine::RetraceStart(3));
}

TEST_F(Devices, AttributeControllerFlipFlopAndOverscan) {
  pc::In8(0x3DA);
  pc::Out8(0x3C0, 0x11);  // overscan, with the palette address source clear: picture off
  EXPECT_FALSE(machine.Video().PictureEnabled());
  pc::Out8(0x3C0, 0x2A);
  EXPECT_EQ(machine.Video().Overscan(), 0x2A);
  display::ResetBorder();
  EXPECT_EQ(machine.Video().Overscan(), 0);
  EXPECT_TRUE(machine.Video().PictureEnabled());
  // Without the status read the next write would be taken as data: the read resets it.
  pc::Out8(0x3C0, 0x31);
  pc::In8(0x3DA);
  pc::Out8(0x3C0, 0x31);
  pc::Out8(0x3C0, 0x05);
  EXPECT_EQ(machine.Video().Overscan(), 5);
}

int interruptCount = 0;
void CountingHandler() {
  ++interruptCount;
  pc::Out8(0x20, 0x20);
}
void ForgetfulHandler() { ++interruptCount; }  // never ends the interrupt

TEST_F(Devices, TimerInterruptsAtTheProgrammedRate) {
  interruptCount = 0;
  pc::SetVector(8, CountingHandler);
  pc::Out8(0x43, 0x36);
  pc::Out8(0x40, 0xA9);
  pc::Out8(0x40, 0x04);  // divisor 1193: 1000.15 a second
  machine.WaitUntil(machine::PitHz);
  EXPECT_EQ(interruptCount, 1000);
  // Divisor 0 counts 65,536: 18.2 a second.
  pc::Out8(0x43, 0x36);
  pc::Out8(0x40, 0);
  pc::Out8(0x40, 0);
  machine.WaitUntil(2 * machine::PitHz);
  EXPECT_EQ(interruptCount, 1018);
}

TEST_F(Devices, DisabledInterruptsHoldOneRequestUntilEnabled) {
  interruptCount = 0;
  pc::SetVector(8, CountingHandler);
  pc::DisableInterrupts();
  machine.WaitUntil(5 * 65536 + 1);  // five timer periods pass; the controller holds one request
  EXPECT_EQ(interruptCount, 0);
  pc::EnableInterrupts();
  EXPECT_EQ(interruptCount, 1);
  EXPECT_EQ(machine.Now(), 5u * 65536 + 2);  // and one bus cycle for the handler's end of interrupt
}

TEST_F(Devices, AnInterruptNotEndedBlocksTheNext) {
  interruptCount = 0;
  pc::SetVector(8, ForgetfulHandler);
  machine.WaitUntil(3 * 65536);
  EXPECT_EQ(interruptCount, 1);
  pc::Out8(0x20, 0x20);
  EXPECT_EQ(interruptCount, 2);  // the held request comes in as soon as the first one ends
  machine.WaitUntil(6 * 65536);
  EXPECT_EQ(interruptCount, 2);
}

TEST_F(Devices, BiosTimerCountsTicksSinceMidnight) {
  machine.WaitUntil(10 * machine::PitHz);
  std::uint32_t ticks;
  std::memcpy(&ticks, pc::Segment(0x40) + 0x6C, 4);
  EXPECT_EQ(ticks, 182u);  // 18.2 a second
  // A handler that chains to the vector it found keeps the BIOS counting.
  static pc::InterruptHandler bios;
  bios = pc::GetVector(8);
  pc::SetVector(8, [] { pc::ChainInterrupt(bios); });
  machine.WaitUntil(20 * machine::PitHz);
  std::memcpy(&ticks, pc::Segment(0x40) + 0x6C, 4);
  EXPECT_EQ(ticks, 364u);
}

}  // namespace
