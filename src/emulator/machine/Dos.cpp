#include "machine/Dos.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>

namespace machine {

Dos::Dos(Memory& memory, Bios& bios, DosConfig config) : memory_(memory), bios_(bios), config_(std::move(config)) {
  config_.commandTail.resize(std::min(config_.commandTail.size(), MaxCommandTail));
  const std::uint16_t psp = config_.programPrefixSegment;
  // DOS hands a program every paragraph from its prefix to the top of the arena.
  arena_.push_back({psp, static_cast<std::uint16_t>(ArenaEnd - psp), true});

  std::uint8_t* prefix = memory_.At(psp);
  prefix[0] = 0xCD;  // INT 20h, the old way out
  prefix[1] = 0x20;
  prefix[2] = ArenaEnd & 0xFF;  // the segment just past the program's memory
  prefix[3] = ArenaEnd >> 8;
  const std::size_t length = config_.commandTail.size();
  prefix[0x80] = static_cast<std::uint8_t>(length);
  std::memcpy(prefix + 0x81, config_.commandTail.data(), length);
  prefix[0x81 + length] = 0x0D;
}

Dos::~Dos() { CloseAll(); }

std::vector<Dos::Block>::iterator Dos::FindBlock(std::uint16_t segment) {
  return std::find_if(arena_.begin(), arena_.end(),
                      [segment](const Block& block) { return block.used && block.segment == segment; });
}

// Cuts a block to `keep` paragraphs; the rest, less one paragraph for the new
// arena header, becomes a free block.
void Dos::SplitAfter(std::vector<Block>::iterator block, std::uint16_t keep) {
  if (block->paragraphs == keep) return;
  const Block rest{static_cast<std::uint16_t>(block->segment + keep + 1),
                   static_cast<std::uint16_t>(block->paragraphs - keep - 1), false};
  block->paragraphs = keep;
  arena_.insert(block + 1, rest);
}

void Dos::MergeFreeBlocks() {
  for (std::size_t i = 0; i + 1 < arena_.size();) {
    if (!arena_[i].used && !arena_[i + 1].used) {
      arena_[i].paragraphs = static_cast<std::uint16_t>(arena_[i].paragraphs + 1 + arena_[i + 1].paragraphs);
      arena_.erase(arena_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    } else {
      ++i;
    }
  }
}

std::uint16_t Dos::LargestFreeBlock() const {
  std::uint16_t largest = 0;
  for (const Block& block : arena_)
    if (!block.used) largest = std::max(largest, block.paragraphs);
  return largest;
}

bool Dos::ResizeBlock(std::uint16_t segment, std::uint16_t paragraphs, std::uint16_t* largest) {
  auto block = FindBlock(segment);
  if (block == arena_.end()) {
    *largest = 0;
    return false;
  }
  const auto next = block + 1;
  const bool freeAfter = next != arena_.end() && !next->used;
  const std::uint32_t available = block->paragraphs + (freeAfter ? next->paragraphs + 1u : 0u);
  if (paragraphs > available) {
    *largest = static_cast<std::uint16_t>(available);
    return false;
  }
  if (freeAfter) {
    block->paragraphs = static_cast<std::uint16_t>(available);
    arena_.erase(next);
  }
  SplitAfter(block, paragraphs);
  return true;
}

bool Dos::Allocate(std::uint16_t paragraphs, std::uint16_t* segment, std::uint16_t* largest) {
  for (auto block = arena_.begin(); block != arena_.end(); ++block) {
    if (block->used || block->paragraphs < paragraphs) continue;
    block->used = true;
    *segment = block->segment;
    SplitAfter(block, paragraphs);  // may move the arena's entries
    return true;
  }
  *largest = LargestFreeBlock();
  return false;
}

bool Dos::Free(std::uint16_t segment) {
  auto block = FindBlock(segment);
  if (block == arena_.end()) return false;
  block->used = false;
  MergeFreeBlocks();
  return true;
}

namespace {

std::string Lowercase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

}  // namespace

const ServedFile* Dos::FindServed(const char* name) const {
  const std::string lower = Lowercase(name);
  const auto served = std::find_if(config_.served.begin(), config_.served.end(),
                                   [&lower](const ServedFile& file) { return Lowercase(file.name) == lower; });
  return served == config_.served.end() ? nullptr : &*served;
}

// DOS names are case-blind; the host's may not be. A served name wins, then
// an exact match, then any entry of the directory that differs only in case.
// Only regular files open: a directory or a device is "file not found".
std::FILE* Dos::OpenHostFile(const char* name) const {
  const std::string wanted(name);
  const std::string lower = Lowercase(wanted);
  std::string path = wanted;
  std::error_code error;
  if (const ServedFile* served = FindServed(name)) {
    if (served->hostPath.empty()) return fmemopen(const_cast<std::uint8_t*>(served->bytes), served->size, "rb");
    path = served->hostPath;
  } else if (!std::filesystem::exists(wanted, error) && wanted.find_first_of("/\\") == std::string::npos) {
    for (const auto& entry : std::filesystem::directory_iterator(".", error))
      if (Lowercase(entry.path().filename().string()) == lower) path = entry.path().string();
  }
  return std::filesystem::is_regular_file(path, error) ? std::fopen(path.c_str(), "rb") : nullptr;
}

std::uint16_t Dos::AddHandle(OpenFile file) {
  std::uint16_t handle = 5;  // 0 to 4 are the standard devices
  while (files_.count(handle)) ++handle;
  files_[handle] = std::move(file);
  return handle;
}

void Dos::CannotWrite(const std::string& path) {
  if (hostFileProblem_.empty()) hostFileProblem_ = "cannot write " + path;
}

std::optional<std::uint16_t> Dos::Open(const char* name) {
  std::FILE* file = OpenHostFile(name);
  if (!file) return std::nullopt;
  return AddHandle({file, {}});
}

// Only a file the host named for writing is created; any other name is
// refused as a write-protected disk would refuse it.
std::optional<std::uint16_t> Dos::Create(const char* name) {
  const ServedFile* served = FindServed(name);
  if (!served || !served->writable || served->hostPath.empty()) return std::nullopt;
  std::FILE* file = std::fopen(served->hostPath.c_str(), "wb");
  if (!file) {
    CannotWrite(served->hostPath);
    return std::nullopt;
  }
  return AddHandle({file, served->hostPath});
}

std::uint16_t Dos::Read(std::uint16_t handle, std::uint8_t* destination, std::uint16_t count) {
  const auto file = files_.find(handle);
  if (file == files_.end()) return 0;
  return static_cast<std::uint16_t>(std::fread(destination, 1, count, file->second.file));
}

std::uint16_t Dos::Write(std::uint16_t handle, const std::uint8_t* source, std::uint16_t count) {
  const auto file = files_.find(handle);
  if (file == files_.end() || file->second.writtenPath.empty()) return 0;
  const std::size_t written = std::fwrite(source, 1, count, file->second.file);
  if (written < count) CannotWrite(file->second.writtenPath);
  return static_cast<std::uint16_t>(written);
}

std::optional<std::uint32_t> Dos::Seek(std::uint16_t handle, std::uint8_t origin, std::int32_t offset) {
  const auto file = files_.find(handle);
  if (file == files_.end() || origin > 2) return std::nullopt;
  static constexpr int Whence[3] = {SEEK_SET, SEEK_CUR, SEEK_END};
  if (std::fseek(file->second.file, offset, Whence[origin]) != 0) return std::nullopt;
  return static_cast<std::uint32_t>(std::ftell(file->second.file));
}

bool Dos::Close(std::uint16_t handle) {
  const auto file = files_.find(handle);
  if (file == files_.end()) return false;
  // What the host still held back is written now; a full disk shows here.
  if (std::fclose(file->second.file) != 0 && !file->second.writtenPath.empty()) CannotWrite(file->second.writtenPath);
  files_.erase(file);
  return true;
}

void Dos::CloseAll() {
  while (!files_.empty()) Close(files_.begin()->first);
}

void Dos::Print(const char* text) {
  // A string without its '$' runs on through memory; stop at a segment's end.
  for (int i = 0; i < 0x10000 && text[i] != '$'; ++i) bios_.WriteTeletype(static_cast<std::uint8_t>(text[i]));
}

}  // namespace machine
