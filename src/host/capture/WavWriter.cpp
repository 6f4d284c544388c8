/*
 * Buffers samples as little-endian bytes and flushes them in 64 KiB writes placed after the
 * header. Three counts are kept: the bytes taken (dataBytes_), the bytes on disk (writtenBytes_)
 * and the bytes the on-disk header claims (headerBytes_). On a seekable file each write goes to
 * its own offset with pwrite, and the header is rewritten in place. On a pipe, writes go in order,
 * and the header is written once with the largest sizes. Close flushes, cuts the file to whole
 * frames, writes the final header, and has PartialFile put the file in place or remove it.
 */
#include "capture/WavWriter.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace host {
namespace {

// A PCM header with a 16-byte fmt chunk is always 44 bytes.
constexpr std::uint32_t HeaderBytes = 44;

void Put32(std::uint8_t* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}
void Put16(std::uint8_t* at, std::uint16_t value) {
  at[0] = static_cast<std::uint8_t>(value);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace

WavWriter::WavWriter(const std::string& path, std::uint32_t rate) : file_(path), rate_(rate) {
  problem_ = file_.Problem();
  buffer_.reserve(BufferBytes + 4096);
  if (!problem_.empty()) return;
  // A pipe takes the header once, at the start, with the largest sizes: a stream's length is not known.
  seekable_ = lseek(fileno(file_.Stream()), 0, SEEK_CUR) >= 0;
  if (!seekable_) writtenBytes_ = MaxDataBytes;
  WriteHeader();
  // Reset so that writtenBytes_ counts only the sound actually written, which the loss message in
  // Flush reports.
  if (!seekable_) writtenBytes_ = 0;
}

void WavWriter::WriteHeader() {
  constexpr std::uint16_t Channels = 2, Bits = 16;
  std::uint8_t header[HeaderBytes];
  std::memcpy(header, "RIFF", 4);
  // Even at MaxDataBytes, 36 + writtenBytes_ is 0xFFFFFFFC and still fits in 32 bits.
  Put32(header + 4, 36 + writtenBytes_);
  std::memcpy(header + 8, "WAVEfmt ", 8);
  Put32(header + 16, 16);
  Put16(header + 20, 1);  // PCM
  Put16(header + 22, Channels);
  Put32(header + 24, rate_);
  // At 48 kHz this is 48000 * 2 * 16 / 8 = 192000 bytes a second, with 4-byte frames.
  Put32(header + 28, rate_ * Channels * Bits / 8);
  Put16(header + 32, Channels * Bits / 8);
  Put16(header + 34, Bits);
  std::memcpy(header + 36, "data", 4);
  Put32(header + 40, writtenBytes_);
  if (WriteAt(header, sizeof header, 0) != static_cast<ssize_t>(sizeof header) && problem_.empty())
    problem_ = "cannot write " + file_.Path() + ": " + std::strerror(errno);
  headerBytes_ = writtenBytes_;
}

ssize_t WavWriter::WriteAt(const std::uint8_t* bytes, std::size_t count, std::uint32_t offset) {
  const int fd = fileno(file_.Stream());
  // A pipe ignores the offset, so this depends on every write going out in order.
  return seekable_ ? pwrite(fd, bytes, count, offset) : write(fd, bytes, count);
}

void WavWriter::Flush() {
  std::size_t done = 0;
  while (done < buffer_.size()) {
    const ssize_t written = WriteAt(buffer_.data() + done, buffer_.size() - done, HeaderBytes + writtenBytes_);
    // An interrupted write is retried. A write of 0 bytes is reported as a full disk.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      char from[32];
      // The loss point is rounded down to a whole frame: 192002 bytes at 48000 Hz gives 192000 / 4
      // / 48000 = 1.000 s.
      std::snprintf(from, sizeof from, "%.3f", writtenBytes_ / 4 * 4 / 4.0 / rate_);
      problem_ = "cannot write " + file_.Path() + " (" + (written < 0 ? std::strerror(errno) : "the disk is full") +
                 "): the sound from " + from + " s on is missing";
      return;
    }
    done += static_cast<std::size_t>(written);
    writtenBytes_ += static_cast<std::uint32_t>(written);
  }
  buffer_.clear();
  // At 48 kHz that is 192000 bytes, so with 64 KiB flushes the header is rewritten every third
  // flush (196608 bytes).
  if (seekable_ && writtenBytes_ - headerBytes_ >= rate_ * 4) WriteHeader();  // each second of sound
}

void WavWriter::Write(const std::int16_t* samples, std::size_t count) {
  if (!problem_.empty() || count == 0) return;
  // Sound past MaxDataBytes is quietly dropped, since the header could not count it.
  count = std::min<std::size_t>(count, (MaxDataBytes - dataBytes_) / 2);
  // Little-endian 16-bit samples, as WAV files hold them.
  const std::size_t at = buffer_.size();
  buffer_.resize(at + count * 2);
  for (std::size_t i = 0; i < count; ++i) Put16(&buffer_[at + 2 * i], static_cast<std::uint16_t>(samples[i]));
  dataBytes_ += static_cast<std::uint32_t>(count * 2);
  if (buffer_.size() >= BufferBytes) Flush();
}

std::string WavWriter::Close() {
  // With no stream there is nothing to finish, and problem_ is returned as it is.
  if (!file_.Stream()) return problem_;
  if (problem_.empty()) Flush();
  // After a failed write the file ends with the last whole frame on disk, and says so.
  const std::string lost = problem_;
  // Cleared so that the truncation and the header rewrite still run after a lost write.
  problem_.clear();
  // A partial frame on disk is dropped, for example 192002 becomes 192000, and ftruncate cuts off
  // its bytes.
  writtenBytes_ = writtenBytes_ / 4 * 4;
  if (seekable_) {
    if (ftruncate(fileno(file_.Stream()), HeaderBytes + writtenBytes_) != 0)
      problem_ = "cannot write " + file_.Path() + ": " + std::strerror(errno);
    WriteHeader();
  }
  if (problem_.empty()) problem_ = file_.Complete();
  if (!problem_.empty()) file_.Abandon();
  // An earlier write loss is reported in preference to a later close error.
  if (!lost.empty()) problem_ = lost;
  return problem_;
}

}  // namespace host
