#pragma once
// MS-DOS as the program meets it: its program prefix with the command tail,
// the conventional-memory arena (services 48h, 49h, 4Ah), read-only files on
// the host's current directory (3Dh, 3Fh, 42h, 3Eh) and the print-string
// service (09h), and host files the host lets the program create and write
// (3Ch, 40h). Terminating (4Ch) belongs to the machine, which owns the run.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "machine/Bios.h"
#include "machine/Memory.h"

namespace machine {

// A file the host serves under a DOS name in the program's current directory:
// a host file, or bytes the host holds (carried in the executable).
struct ServedFile {
  std::string name;      // as the program opens it; DOS names are case-blind
  std::string hostPath;  // a host file; or, if empty, the bytes below
  const std::uint8_t* bytes = nullptr;
  std::size_t size = 0;
  // The program may create the host file (which empties it) and write it.
  // Only such files are ever written: DOS creates nothing else on the host.
  bool writable = false;
};

struct DosConfig {
  // MS-DOS 6.22 with HIMEM, EMM386 and DOS=HIGH,UMB, a mouse and a CD-ROM
  // driver loaded: the program's prefix lands at 0B40h, and the largest
  // block free to it is 9,4C0h paragraphs (609,280 bytes, 595 KB).
  std::uint16_t programPrefixSegment = 0x0B40;
  // The characters typed after the program's name, leading blank included.
  std::string commandTail;
  // Served in place of whatever the host's current directory holds under these names.
  std::vector<ServedFile> served;
};

class Dos {
 public:
  static constexpr std::uint16_t ArenaEnd = 0xA000;   // 640 KiB
  static constexpr std::size_t MaxCommandTail = 126;  // 127 bytes with the closing CR

  Dos(Memory& memory, Bios& bios, DosConfig config);
  ~Dos();
  Dos(const Dos&) = delete;
  Dos& operator=(const Dos&) = delete;

  std::uint16_t ProgramPrefix() const { return config_.programPrefixSegment; }
  // The tail as the program prefix holds it: at most 126 characters.
  const std::string& CommandTail() const { return config_.commandTail; }

  // Memory services in paragraphs. On failure *largest tells the most that could be had.
  bool ResizeBlock(std::uint16_t segment, std::uint16_t paragraphs, std::uint16_t* largest);
  bool Allocate(std::uint16_t paragraphs, std::uint16_t* segment, std::uint16_t* largest);
  bool Free(std::uint16_t segment);
  std::uint16_t LargestFreeBlock() const;

  // File services. A handle from Open; Read gives the bytes it read (fewer at
  // the end of the file); Seek moves from the start (0), the current place (1)
  // or the end (2) and gives the new place.
  std::optional<std::uint16_t> Open(const char* name);
  std::optional<std::uint16_t> Create(const char* name);
  std::uint16_t Write(std::uint16_t handle, const std::uint8_t* source, std::uint16_t count);
  std::uint16_t Read(std::uint16_t handle, std::uint8_t* destination, std::uint16_t count);
  std::optional<std::uint32_t> Seek(std::uint16_t handle, std::uint8_t origin, std::int32_t offset);
  bool Close(std::uint16_t handle);
  void CloseAll();
  // The first host file that could not be created, written or closed whole: "cannot write PATH".
  const std::string& HostFileProblem() const { return hostFileProblem_; }
  int OpenFiles() const { return static_cast<int>(files_.size()); }

  // Service 09h: the characters up to the '$' through the BIOS teletype.
  void Print(const char* text);

 private:
  struct Block {
    std::uint16_t segment;  // first paragraph of the block; its arena header is the one before
    std::uint16_t paragraphs;
    bool used;
  };
  std::vector<Block>::iterator FindBlock(std::uint16_t segment);
  void SplitAfter(std::vector<Block>::iterator block, std::uint16_t keep);
  void MergeFreeBlocks();
  struct OpenFile {
    std::FILE* file;
    std::string writtenPath;  // the host file, when the program created it
  };
  std::FILE* OpenHostFile(const char* name) const;
  const ServedFile* FindServed(const char* name) const;
  std::uint16_t AddHandle(OpenFile file);
  void CannotWrite(const std::string& path);

  Memory& memory_;
  Bios& bios_;
  DosConfig config_;
  std::vector<Block> arena_;
  std::map<std::uint16_t, OpenFile> files_;
  std::string hostFileProblem_;
};

}  // namespace machine
