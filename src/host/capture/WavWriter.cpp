#include "capture/WavWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace host {
namespace {

void Put32(std::uint8_t* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}
void Put16(std::uint8_t* at, std::uint16_t value) {
  at[0] = static_cast<std::uint8_t>(value);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace

WavWriter::WavWriter(const std::string& path, std::uint32_t rate) : path_(path), rate_(rate) {
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) {
    problem_ = "cannot write " + path + ": " + std::strerror(errno);
    return;
  }
  WriteHeader();
}

WavWriter::~WavWriter() { Close(); }

void WavWriter::WriteHeader() {
  constexpr std::uint16_t Channels = 2, Bits = 16;
  std::uint8_t header[44];
  std::memcpy(header, "RIFF", 4);
  Put32(header + 4, 36 + dataBytes_);
  std::memcpy(header + 8, "WAVEfmt ", 8);
  Put32(header + 16, 16);
  Put16(header + 20, 1);  // PCM
  Put16(header + 22, Channels);
  Put32(header + 24, rate_);
  Put32(header + 28, rate_ * Channels * Bits / 8);
  Put16(header + 32, Channels * Bits / 8);
  Put16(header + 34, Bits);
  std::memcpy(header + 36, "data", 4);
  Put32(header + 40, dataBytes_);
  std::fseek(file_, 0, SEEK_SET);
  if (std::fwrite(header, 1, sizeof header, file_) != sizeof header) problem_ = "cannot write " + path_;
  std::fseek(file_, 0, SEEK_END);
}

void WavWriter::Write(const std::int16_t* samples, std::size_t count) {
  if (!file_ || !problem_.empty() || count == 0) return;
  count = std::min<std::size_t>(count, (MaxDataBytes - dataBytes_) / 2);
  std::vector<std::uint8_t> bytes(count * 2);
  for (std::size_t i = 0; i < count; ++i) Put16(&bytes[2 * i], static_cast<std::uint16_t>(samples[i]));
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
    char from[32];
    std::snprintf(from, sizeof from, "%.3f", dataBytes_ / 4.0 / rate_);
    problem_ = "cannot write " + path_ + " (" + std::strerror(errno) + "): the sound from " + from + " s on is missing";
    return;
  }
  dataBytes_ += static_cast<std::uint32_t>(bytes.size());
}

std::string WavWriter::Close() {
  if (!file_) return problem_;
  WriteHeader();
  if (std::fclose(file_) != 0 && problem_.empty()) problem_ = "cannot write " + path_;
  file_ = nullptr;
  return problem_;
}

}  // namespace host
