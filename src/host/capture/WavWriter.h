#pragma once
// A 16-bit stereo PCM WAV file, written as a partial file and put in place
// when closed. Its header is rewritten after each second of sound, so that
// the partial file of a killed run reads as the sound it holds, to within a
// second. A write that fails ends the file where the last whole write did:
// the file is put in place with the sound before it, and the problem says
// from which second on the sound is missing.
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "capture/PartialFile.h"

namespace host {

class WavWriter {
 public:
  // The most sound a RIFF header can count: its sizes are 32 bits.
  static constexpr std::uint32_t MaxDataBytes = 0xFFFFFFFFu - 36 - 3;

  // Opens the file; Problem() tells if that failed. A file not closed is removed.
  WavWriter(const std::string& path, std::uint32_t rate);

  // Writes `count` samples; past MaxDataBytes nothing more is taken.
  void Write(const std::int16_t* samples, std::size_t count);
  std::uint32_t DataBytes() const { return dataBytes_; }
  // Completes the header and puts the file in place; returns what went wrong, if anything.
  std::string Close();
  // Removes the file: the run it was for failed.
  void Abandon() { file_.Abandon(); }
  const std::string& Problem() const { return problem_; }

 private:
  static constexpr std::size_t BufferBytes = 64 * 1024;

  ssize_t WriteAt(const std::uint8_t* bytes, std::size_t count, std::uint32_t offset);
  void Flush();
  void WriteHeader();

  PartialFile file_;
  bool seekable_ = true;  // false for a pipe
  std::uint32_t rate_;
  std::vector<std::uint8_t> buffer_;
  // The sound taken, the sound on disk, and the sound the header on disk counts, in bytes.
  std::uint32_t dataBytes_ = 0, writtenBytes_ = 0, headerBytes_ = 0;
  std::string problem_;
};

}  // namespace host
