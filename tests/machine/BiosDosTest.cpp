// The BIOS keyboard and video services and DOS, as the program calls them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "cli/KeyNames.h"
#include "machine/Machine.h"
#include "pc/Platform.h"

namespace {

using machine::InputEvent;
using machine::Keystroke;
using machine::Machine;
using machine::ShiftKey;

// Builds a key press at `time` from a key name. The name must be one that KeystrokeForName knows,
// because its result is dereferenced without a check.
InputEvent Press(machine::Ticks time, const char* name) {
  InputEvent event;
  event.time = time;
  event.key = *host::KeystrokeForName(name);
  return event;
}

// Builds a Hold or a Release for one shift key. The keystroke field is left at its default, so the
// event carries only the shift change.
InputEvent Shift(machine::Ticks time, ShiftKey key, bool down) {
  InputEvent event;
  event.time = time;
  event.kind = down ? InputEvent::Kind::Hold : InputEvent::Kind::Release;
  event.shift = key;
  return event;
}

// Extended keys (arrows, F12) give character 0. Keypad digits share the arrows' scan codes but
// carry the digit. Names are case-sensitive, and a bare modifier has no keystroke.
TEST(Keyboard, KeysGiveTheirBiosCodes) {
  struct Case {
    const char* name;
    Keystroke key;
  };
  for (const Case& c :
       {Case{"Left", {0x4B, 0}}, Case{"Up", {0x48, 0}}, Case{"Right", {0x4D, 0}}, Case{"Down", {0x50, 0}},
        Case{"Escape", {0x01, 27}}, Case{"Enter", {0x1C, 13}}, Case{"F12", {0x86, 0}}, Case{"A", {0x1E, 'a'}},
        Case{"0", {0x0B, '0'}}, Case{"KP8", {0x48, '8'}}, Case{"KP0", {0x52, '0'}}}) {
    EXPECT_EQ(host::KeystrokeForName(c.name), c.key) << c.name;
  }
  EXPECT_FALSE(host::KeystrokeForName("Shift"));
  EXPECT_FALSE(host::KeystrokeForName("left"));
}

// Scan codes 1 to 16 are pressed. The sixteenth is dropped, the other fifteen come back in press
// order, and then Take gives nothing.
TEST(Keyboard, BufferHoldsFifteenAndDropsTheRest) {
  Machine machine;
  for (int i = 0; i < 16; ++i) machine.Keys().Press({static_cast<std::uint8_t>(i + 1), 0});
  EXPECT_EQ(machine.Keys().Waiting(), 15);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(machine.Keys().Take()->scan, i + 1);
  EXPECT_FALSE(machine.Keys().Take());
}

// What service 00h gives for a key pressed with Ctrl held.
TEST(Keyboard, CtrlChangesArrowsAndLettersAsTheBiosDoes) {
  // `stored` says whether Press keeps the key while Ctrl is held. Up and Down under Ctrl are
  // refused, so `given` is only checked for stored keys. For example, Ctrl+A becomes character
  // 0x01 and Left becomes scan 0x73.
  const struct {
    const char* key;
    bool stored;
    Keystroke given;
  } cases[] = {
      {"Left", true, {0x73, 0}}, {"Right", true, {0x74, 0}},     {"Up", false, {}},       {"Down", false, {}},
      {"A", true, {0x1E, 0x01}}, {"Escape", true, {0x01, 0x1B}}, {"F1", true, {0x3B, 0}},
  };
  // A fresh machine for each case keeps the buffer and the Ctrl flag from carrying over.
  for (const auto& c : cases) {
    Machine machine;
    machine.Keys().SetHeld(ShiftKey::Ctrl, true);
    EXPECT_EQ(machine.Keys().Press(*host::KeystrokeForName(c.key)), c.stored) << c.key;
    if (c.stored) {
      EXPECT_EQ(*machine.Keys().Take(), c.given) << c.key;
    }
  }
}

// The events are scheduled out of order; they must still take effect by time. At 2000 left Shift
// goes down, and Q at 3000 reads as 'Q'. By 5000, left Shift is up and Ctrl and right Shift are
// down, so Right reads as 0x74.
TEST(Keyboard, ScriptedInputArrivesAtItsTime) {
  Machine machine;
  const pc::PlatformScope scope(machine);
  machine.ScheduleInput(Press(5000, "Right"));
  machine.ScheduleInput(Shift(2000, ShiftKey::LeftShift, true));
  machine.ScheduleInput(Press(3000, "Q"));
  machine.ScheduleInput(Shift(4000, ShiftKey::LeftShift, false));
  machine.ScheduleInput(Shift(4000, ShiftKey::Ctrl, true));
  machine.ScheduleInput(Shift(4000, ShiftKey::RightShift, true));
  // At time 0 nothing is due yet, since the earliest event is at 2000.
  EXPECT_FALSE(pc::BiosKeystrokeWaiting());
  // A blocking read lets the clock run on to the keystroke.
  EXPECT_EQ(pc::BiosReadKeystroke(), (Keystroke{0x10, 'Q'}));  // a letter with Shift held
  EXPECT_EQ(machine.Now(), 3000u);
  // Flag byte 0040:0017 holds only left Shift (bit 1) at time 3000.
  EXPECT_EQ(pc::Segment(0x40)[0x17], 0x02);
  EXPECT_EQ(pc::BiosReadKeystroke(), (Keystroke{0x74, 0}));  // Right under Ctrl
  EXPECT_EQ(pc::Segment(0x40)[0x17], 0x05);                  // right Shift bit 0, Ctrl bit 2
  EXPECT_FALSE(pc::BiosKeystrokeWaiting());
}

TEST(Bios, ModeSetClearsTheScreenAndLoadsTheDefaultColours) {
  Machine machine;
  const pc::PlatformScope scope(machine);
  // A byte put in graphics memory before the mode set, to prove the set clears it.
  pc::Segment(0xA000)[100] = 7;
  pc::BiosSetVideoMode(0x13);
  EXPECT_EQ(machine.Video().Mode(), machine::VideoMode::Graphics320x200);
  EXPECT_EQ(pc::Segment(0xA000)[100], 0);
  const auto& dac = machine.Video().Colours();
  // The DAC holds 6-bit values from 0 to 63. Entry 1 is blue 42, entries 16 to 31 rise to grey 63,
  // entry 32 starts the hue wheel at full blue, and 255 is black.
  EXPECT_EQ(dac[1 * 3 + 2], 42);   // blue
  EXPECT_EQ(dac[15 * 3], 63);      // white
  EXPECT_EQ(dac[31 * 3], 63);      // the last grey
  EXPECT_EQ(dac[32 * 3 + 2], 63);  // the hue wheel starts at blue
  EXPECT_EQ(dac[255 * 3], 0);
  pc::BiosSetVideoMode(0x03);
  EXPECT_EQ(machine.Video().Mode(), machine::VideoMode::Text80x25);
  // Mode 3 fills all 2000 cells with a space on attribute 07h.
  for (int cell = 0; cell < 2000; ++cell) {
    ASSERT_EQ(pc::Segment(0xB800)[cell * 2], ' ');
    ASSERT_EQ(pc::Segment(0xB800)[cell * 2 + 1], 0x07);
  }
  // The arguments are page 0, row 22, column 5, as the two checks below show.
  pc::BiosSetCursor(0, 22, 5);
  EXPECT_EQ(machine.Bios().CursorRow(), 22);
  EXPECT_EQ(machine.Bios().CursorColumn(), 5);
}

TEST(Dos, ProgramPrefixHoldsTheCommandTail) {
  machine::MachineConfig config;
  config.dos.commandTail = " /port3 x";
  Machine machine(config);
  const pc::PlatformScope scope(machine);
  const std::uint8_t* prefix = pc::Segment(pc::DosProgramPrefix());
  EXPECT_EQ(pc::DosProgramPrefix(), 0x0B40);
  // The tail " /port3 x" has 9 characters. Its length goes at 0x80 and the text at 0x81, followed
  // by a carriage return, which is why 10 bytes are compared.
  EXPECT_EQ(prefix[0x80], 9);
  EXPECT_EQ(std::memcmp(prefix + 0x81, " /port3 x\r", 10), 0);
  // The screen shows the line that started the program; the cursor waits below it.
  EXPECT_EQ(std::memcmp(pc::Segment(0xB800) + 23 * 160, "C", 1), 0);
  EXPECT_EQ(machine.Bios().CursorRow(), 24);
}

TEST(Dos, MemoryArenaResizesAllocatesAndFrees) {
  Machine machine;
  const pc::PlatformScope scope(machine);
  const std::uint16_t psp = pc::DosProgramPrefix();
  EXPECT_FALSE(pc::DosAllocate(1));  // the program owns everything at first
  ASSERT_TRUE(pc::DosResizeBlock(psp, 0x4B00));
  // What is left, less one paragraph for the free block's arena header.
  const std::uint16_t free = static_cast<std::uint16_t>(0xA000 - psp - 0x4B00 - 1);
  EXPECT_EQ(machine.Dos().LargestFreeBlock(), free);
  EXPECT_FALSE(pc::DosAllocate(free + 1));
  const auto first = pc::DosAllocate(0x1000);
  ASSERT_TRUE(first);
  // The first block sits one paragraph past the program's block, after its header at 0x5640, so it
  // starts at 0x5641.
  EXPECT_EQ(*first, psp + 0x4B00 + 1);
  const auto second = pc::DosAllocate(0x1000);
  ASSERT_TRUE(second);
  // Each block costs its size plus one header paragraph, so the next block starts 0x1001 further
  // on.
  EXPECT_EQ(*second, *first + 0x1001);
  EXPECT_TRUE(pc::DosFree(*first));
  // Freeing the same block twice fails the second time.
  EXPECT_FALSE(pc::DosFree(*first));
  EXPECT_TRUE(pc::DosFree(*second));
  EXPECT_EQ(machine.Dos().LargestFreeBlock(), free);  // the pieces merge again
  // Asking for one paragraph past the end of memory at 0xA000 fails; exactly up to it succeeds.
  EXPECT_FALSE(pc::DosResizeBlock(psp, 0xA000 - psp + 1));
  EXPECT_TRUE(pc::DosResizeBlock(psp, static_cast<std::uint16_t>(0xA000 - psp)));
}

class DosFiles : public ::testing::Test {
 protected:
  // Each process gets its own directory and makes it current, so DOS names resolve against these
  // two files. TearDown restores the old directory before removing this one.
  void SetUp() override {
    directory = std::filesystem::temp_directory_path() / ("dos-files-" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory);
    previous = std::filesystem::current_path();
    std::filesystem::current_path(directory);
    std::ofstream("KORVO2.MOD", std::ios::binary) << "0123456789";
    std::ofstream("other.bin", std::ios::binary) << "abc";
  }
  void TearDown() override {
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(directory);
  }
  std::filesystem::path directory, previous;
};

TEST_F(DosFiles, OpenReadSeekClose) {
  Machine machine;
  const pc::PlatformScope scope(machine);
  const auto handle = pc::DosOpenForReading("korvo2.mod");  // DOS names are case-blind
  ASSERT_TRUE(handle);
  // The first handle given out is 5.
  EXPECT_EQ(*handle, 5);
  std::uint8_t buffer[16] = {};
  EXPECT_EQ(pc::DosRead(*handle, buffer, 4), 4);
  EXPECT_EQ(std::memcmp(buffer, "0123", 4), 0);
  EXPECT_EQ(pc::DosRead(*handle, buffer, 16), 6);  // a short read at the end
  // Seek mode 0 counts from the start and returns the new position. The next read therefore gives
  // '2'.
  EXPECT_EQ(pc::DosSeek(*handle, 0, 2), 2u);
  EXPECT_EQ(pc::DosRead(*handle, buffer, 1), 1);
  EXPECT_EQ(buffer[0], '2');
  EXPECT_TRUE(pc::DosClose(*handle));
  EXPECT_FALSE(pc::DosClose(*handle));
  // A closed handle reads nothing.
  EXPECT_EQ(pc::DosRead(*handle, buffer, 1), 0);
  EXPECT_FALSE(pc::DosOpenForReading("missing.mod"));
  EXPECT_FALSE(pc::DosOpenForReading("."));
  EXPECT_EQ(machine.Dos().OpenFiles(), 0);
}

TEST_F(DosFiles, ModuleOptionServesAnotherFileAsTheModule) {
  machine::MachineConfig config;
  // The served entry maps a DOS name to a host path. The read gives other.bin's 3 bytes, not the
  // 10 of KORVO2.MOD.
  config.dos.served.push_back({"korvo2.mod", (directory / "other.bin").string()});
  Machine machine(config);
  const pc::PlatformScope scope(machine);
  const auto handle = pc::DosOpenForReading("korvo2.mod");
  ASSERT_TRUE(handle);
  std::uint8_t buffer[8];
  EXPECT_EQ(pc::DosRead(*handle, buffer, 8), 3);
  pc::DosClose(*handle);
}

// The program writes only the host files the host named for it; a full disk
// gives a short write, and the run says which file it could not write.
TEST_F(DosFiles, CreateAndWriteOnlyWhatTheHostNamed) {
  machine::MachineConfig config;
  // The entries that end in true are the ones DosCreate accepts. Names match regardless of case,
  // so "rows.trc" finds ROWS.TRC.
  config.dos.served.push_back({"ROWS.TRC", (directory / "rows.tsv").string(), nullptr, 0, true});
  config.dos.served.push_back({"full.trc", "/dev/full", nullptr, 0, true});
  config.dos.served.push_back({"korvo2.mod", (directory / "other.bin").string()});
  Machine machine(config);
  machine.Run([] {
    const auto rows = pc::DosCreate("rows.trc");
    EXPECT_TRUE(rows);
    EXPECT_EQ(pc::DosWrite(*rows, reinterpret_cast<const std::uint8_t*>("row 1\n"), 6), 6);
    // Left open: the run's end closes it as DOS closes a program's files.
    EXPECT_FALSE(pc::DosCreate("korvo2.mod"));  // served to be read only
    EXPECT_FALSE(pc::DosCreate("other.bin"));   // not named by the host at all
    const auto full = pc::DosCreate("FULL.TRC");
    EXPECT_TRUE(full);
    std::uint8_t block[8192] = {};
    // On Linux, /dev/full refuses writes with "no space", so fewer bytes than asked are written.
    // The run records which host path failed.
    EXPECT_LT(pc::DosWrite(*full, block, sizeof block) + 0u, sizeof block);
  });
  EXPECT_EQ(machine.HostFileProblem(), "cannot write /dev/full");
  std::ifstream rows(directory / "rows.tsv");
  // The open handle was closed when the run ended, so the line is on disk. Meanwhile the read-only
  // file stayed untouched.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(rows), {}), "row 1\n");
  std::ifstream other(directory / "other.bin");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(other), {}), "abc");
  EXPECT_EQ(machine.Dos().OpenFiles(), 0);
}

// HLT rests until the next event: the next timer interrupt, run at its own tick.
TEST(Cpu, HaltWaitsForTheNextInterrupt) {
  Machine machine;
  // The counters are static so the captureless lambdas handed to Run and SetVector can reach them.
  static int interrupts = 0;
  static machine::Ticks at = 0;
  static Machine* running = &machine;
  machine.Run([] {
    pc::SetVector(0x08, [] {
      ++interrupts;
      at = running->Now();
      // Sends end-of-interrupt to the interrupt controller at port 20h.
      pc::Out8(0x20, 0x20);
    });
    const machine::Ticks due = running->Timer().NextInterrupt();
    while (interrupts == 0) pc::Halt();
    EXPECT_EQ(at, due);
  });
  EXPECT_EQ(interrupts, 1);
}

TEST(Dos, PrintStringWritesAtTheCursorAndScrolls) {
  Machine machine;
  const pc::PlatformScope scope(machine);
  pc::BiosSetCursor(0, 24, 70);
  // DOS print stops at '$', so "ignored" never appears. The 22 characters start at column 70: 'N'
  // lands at 74, and "ough memory!" wraps to the next row. After the scroll that row is 24, and
  // the cursor ends at column 12.
  pc::DosPrintString("    Not enough memory!$ignored");
  // The line wrapped past column 79 and the screen scrolled up one row.
  const std::uint8_t* text = pc::Segment(0xB800);
  EXPECT_EQ(text[(23 * 80 + 74) * 2], 'N');
  EXPECT_EQ(text[(24 * 80 + 0) * 2], 'o');
  EXPECT_EQ(machine.Bios().CursorRow(), 24);
  EXPECT_EQ(machine.Bios().CursorColumn(), 12);
  EXPECT_EQ(text[(24 * 80 + 12) * 2], ' ');
}

TEST(Dos, TerminateEndsTheRunWithItsCode) {
  Machine machine;
  const machine::RunEnded ended = machine.Run([] { pc::DosTerminate(7); });
  EXPECT_EQ(ended.reason, machine::RunEnded::Reason::Terminated);
  EXPECT_EQ(ended.exitCode, 7);
}

TEST(MachineRun, TimeLimitAndStopEndTheProgramAtItsNextWait) {
  Machine machine;
  machine.SetTimeLimit(machine::PitHz);
  const machine::RunEnded ended = machine.Run([] {
    // The loop never ends by itself. Reading port 3DAh is a wait where the limit can stop the run,
    // and the clock ends exactly at the limit.
    for (;;) pc::In8(0x3DA);
  });
  EXPECT_EQ(ended.reason, machine::RunEnded::Reason::TimeLimit);
  EXPECT_EQ(machine.Now(), machine::PitHz);

  Machine other;
  // A stop requested before Run ends the first blocking keystroke read.
  other.RequestStop();
  EXPECT_EQ(other.Run([] { pc::BiosReadKeystroke(); }).reason, machine::RunEnded::Reason::Stopped);
}

}  // namespace
