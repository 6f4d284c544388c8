#pragma once
// A video file made through ffmpeg's libraries: pictures scaled and converted
// to Y'CbCr here, encoded and multiplexed in this process, the sound beside
// them at 48 kHz. The container follows the file's name: .mp4 and .mkv hold
// H.264 and AAC, .webm VP9 and Opus. The file is written as a PartialFile
// and put in place when complete.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "capture/PartialFile.h"
#include "screen/Picture.h"
#include "video/YuvScaler.h"

struct AVFormatContext;
struct AVCodecContext;
struct AVStream;
struct AVFrame;
struct AVPacket;

namespace host {

// What a file name's ending asks for.
struct VideoContainer {
  const char* extension;
  const char* format;  // the muxer's name
  const char* videoCodec;
  const char* audioCodec;
  const char* says;  // the codecs, as a message names them
};
// The container for `path`, or nullptr when its ending is none of ours.
const VideoContainer* ContainerFor(const std::string& path);
// The endings and their codecs, for a message.
std::string SupportedContainers();

// Frames a second as a fraction.
struct FrameRate {
  int num, den;
};

class VideoEncoder {
 public:
  VideoEncoder() = default;
  ~VideoEncoder();  // an encoder not closed leaves no file
  VideoEncoder(const VideoEncoder&) = delete;
  VideoEncoder& operator=(const VideoEncoder&) = delete;

  // Creates the temporary file and starts both encoders; returns what went
  // wrong, if anything. In the `background` the encoders' threads work at a
  // low priority, for a run the wall clock paces.
  std::string Open(const std::string& path, int width, int height, FrameRate rate, bool background);
  // Each picture is the next frame. False once anything has failed.
  bool AddPicture(const Picture& picture);
  // Interleaved stereo at 48 kHz.
  bool AddSound(const std::int16_t* samples, std::size_t frames);
  // Flushes the encoders and completes the file under its own name; returns
  // what went wrong, if anything (the temporary file is then removed).
  std::string Close();
  // Ends the encoders and removes the partial file.
  void Abandon();
  bool Failed() const { return !problem_.empty(); }

 private:
  std::string AddStream(const char* codecName, bool video, int width, int height, FrameRate rate);
  bool Encode(AVCodecContext* codec, AVStream* stream, const AVFrame* frame);
  bool EncodeSoundFrame();
  void Fail(const std::string& what, int error);
  void Release();

  std::string path_;
  std::unique_ptr<PartialFile> file_;
  bool background_ = false;
  AVFormatContext* format_ = nullptr;
  AVCodecContext *videoCodec_ = nullptr, *audioCodec_ = nullptr;
  AVStream *videoStream_ = nullptr, *audioStream_ = nullptr;
  AVFrame *picture_ = nullptr, *sound_ = nullptr;
  AVPacket* packet_ = nullptr;
  std::int64_t framesSent_ = 0, samplesSent_ = 0;
  std::vector<std::int16_t> soundPending_;  // interleaved, less than a sound frame
  std::unique_ptr<YuvScaler> scaler_;
  std::string problem_;
};

}  // namespace host
