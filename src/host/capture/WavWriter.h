#pragma once
// A 16-bit stereo PCM WAV file, its sizes filled in when it is closed.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace host {

class WavWriter {
 public:
  // The most sound a RIFF header can count: its sizes are 32 bits.
  static constexpr std::uint32_t MaxDataBytes = 0xFFFFFFFFu - 36 - 3;

  // Opens the file; Problem() tells if that failed.
  WavWriter(const std::string& path, std::uint32_t rate);
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  // Writes `count` samples; past MaxDataBytes nothing more is taken.
  void Write(const std::int16_t* samples, std::size_t count);
  std::uint32_t DataBytes() const { return dataBytes_; }
  // Completes the header; returns what went wrong, if anything.
  std::string Close();
  const std::string& Problem() const { return problem_; }

 private:
  void WriteHeader();

  std::string path_;
  std::uint32_t rate_;
  std::FILE* file_ = nullptr;
  std::uint32_t dataBytes_ = 0;
  std::string problem_;
};

}  // namespace host
