/*
 * Encodes the emulator's pictures and sound into one video file. Open picks the container from the
 * file's ending, adds a video and an audio stream, opens both encoders and writes the header to a
 * temporary file. AddPicture and AddSound then feed frames; each is sent to its encoder, and every
 * packet that comes back is written interleaved through Encode. Close pads the last sound frame,
 * flushes both encoders, writes the trailer and either puts the file under its name or removes it.
 * The first failure is kept in problem_, and every later call that checks Failed() stops there.
 */
#include "video/VideoEncoder.h"

#include "capture/WriterThread.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
}
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <thread>

namespace host {
namespace {

// Searched in order by ContainerFor; each ending must be written in lower case, because EndsWith
// lowers only the name's characters.
constexpr VideoContainer Containers[] = {
    {".mp4", "mp4", "libx264", "aac", "H.264 and AAC"},
    {".mkv", "matroska", "libx264", "aac", "H.264 and AAC"},
    {".webm", "webm", "libvpx-vp9", "libopus", "VP9 and Opus"},
};

// The audio stream's sample rate and time base (1/48000), and the reason a sound frame's pts
// counts samples.
constexpr int SoundRate = 48000;

// Case-insensitive on the name only: "Show.MKV" matches ".mkv", but an ending with a capital
// letter could never match.
bool EndsWith(const std::string& text, const char* ending) {
  const std::size_t length = std::strlen(ending);
  if (text.size() < length) return false;
  // Compares the last `length` characters of `text` with `ending`, character by character.
  return std::equal(ending, ending + length, text.end() - static_cast<std::ptrdiff_t>(length),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(b)) == a; });
}

// av_strerror fills the zeroed buffer with ffmpeg's words for `error`.
std::string ErrorText(int error) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(error, text, sizeof text);
  return text;
}

// The encoders' settings, chosen by measurement (bench/video_bench.sh): the
// pictures are flat colours with hard edges, and the text pages move every row each frame.
void Tune(const char* codecName, AVCodecContext* codec, AVDictionary** options) {
  // Only the codec names in Containers reach here; any name not matched below takes the Opus bit
  // rate.
  if (std::strcmp(codecName, "libx264") == 0) {
    // The smallest file measured at no less than today's quality and faster than real time on 2 cores:
    // against the frames before encoding, SSIM 0.9942 at 12 Mbit/s, 1.3x real time at 1440 x 1080.
    av_dict_set(options, "preset", "superfast", 0);
    // Constant quality, so the bit rate follows how much each picture changes.
    av_dict_set(options, "crf", "18", 0);
  } else if (std::strcmp(codecName, "libvpx-vp9") == 0) {
    // A zero bit rate together with crf selects VP9's constant-quality mode.
    codec->bit_rate = 0;  // constant quality
    // The quickest VP9 there is, still a little slower than real time here: SSIM 0.986 at 11 Mbit/s.
    av_dict_set(options, "crf", "32", 0);
    av_dict_set(options, "deadline", "realtime", 0);
    av_dict_set(options, "cpu-used", "8", 0);
    av_dict_set(options, "row-mt", "1", 0);
    av_dict_set(options, "tile-columns", "2", 0);
    // hardware_concurrency may return 0, so at least one thread is asked for.
    codec->thread_count = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  } else if (std::strcmp(codecName, "aac") == 0) {
    // 192 kbit/s for AAC.
    codec->bit_rate = 192000;
  } else {
    codec->bit_rate = 160000;  // Opus
  }
}

// The sample format the encoder takes that we fill: planar or interleaved float, or 16-bit.
AVSampleFormat SampleFormatFor(const AVCodec* codec) {
  // Takes the first usable format in the order the encoder lists them; a missing list or none of
  // the three gives AV_SAMPLE_FMT_NONE, which AddStream reports as an error.
  for (const AVSampleFormat* format = codec->sample_fmts; format && *format != AV_SAMPLE_FMT_NONE; ++format)
    if (*format == AV_SAMPLE_FMT_FLTP || *format == AV_SAMPLE_FMT_FLT || *format == AV_SAMPLE_FMT_S16) return *format;
  return AV_SAMPLE_FMT_NONE;
}

}  // namespace

// For example "clip.webm" gives the VP9 and Opus entry, and "clip.avi" gives nullptr.
const VideoContainer* ContainerFor(const std::string& path) {
  for (const VideoContainer& container : Containers)
    if (EndsWith(path, container.extension)) return &container;
  return nullptr;
}

std::string SupportedContainers() {
  std::string list;
  for (const VideoContainer& container : Containers) {
    if (!list.empty()) list += ", ";
    // Builds ".mp4 (H.264 and AAC), .mkv (H.264 and AAC), .webm (VP9 and Opus)".
    list += std::string(container.extension) + " (" + container.says + ")";
  }
  return list;
}

// Frees the ffmpeg objects; Release is safe to repeat because it nulls each pointer.
VideoEncoder::~VideoEncoder() { Release(); }

// The order matters: the output context must exist before AddStream, both streams before avio_open
// and the header, and the audio codec context before the sound frame takes its format and layout.
std::string VideoEncoder::Open(const std::string& path, int width, int height, FrameRate rate, bool background) {
  path_ = path;
  background_ = background;
  av_log_set_level(AV_LOG_QUIET);  // what fails is said by the messages here, once
  const VideoContainer* container = ContainerFor(path);
  if (!container) return "cannot tell what video to make of " + path + ": its name ends in " + SupportedContainers();
  // 4:2:0 chroma has half the luma's width and height, and YuvScaler steps two rows and two
  // columns at a time.
  if (width % 2 || height % 2) return "a video's width and height are even numbers";
  struct stat existing {};
  // A missing path passes; only an existing entry that is not a regular file, such as a directory,
  // is refused.
  if (stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode))
    return path + " is there and is not a file; the video would replace it";
  // The partial file is made here; the muxer then opens it by name to write.
  file_ = std::make_unique<PartialFile>(path);
  if (!file_->Problem().empty()) return file_->Problem();
  // "file:" keeps a name with a colon from being taken for another protocol.
  const std::string url = "file:" + file_->TemporaryPath();
  if (avformat_alloc_output_context2(&format_, nullptr, container->format, url.c_str()) < 0 || !format_)
    return "this ffmpeg cannot write " + std::string(container->format) + " files";
  if (std::string problem = AddStream(container->videoCodec, true, width, height, rate); !problem.empty())
    return problem;
  if (std::string problem = AddStream(container->audioCodec, false, 0, 0, rate); !problem.empty()) return problem;
  if (const int error = avio_open(&format_->pb, url.c_str(), AVIO_FLAG_WRITE); error < 0)
    return "cannot write the video " + path + ": " + ErrorText(error);
  AVDictionary* muxing = nullptr;
  // Fragments, each from a key frame, after an index that goes first: the
  // file plays while it downloads, and the partial file of a killed run
  // plays to its last whole fragment (a few seconds before the kill).
  if (std::strcmp(container->format, "mp4") == 0)
    av_dict_set(&muxing, "movflags", "+frag_keyframe+empty_moov+default_base_moof", 0);
  const int error = avformat_write_header(format_, &muxing);
  av_dict_free(&muxing);
  if (error < 0) return "cannot write the video " + path + ": " + ErrorText(error);

  picture_ = av_frame_alloc();
  sound_ = av_frame_alloc();
  packet_ = av_packet_alloc();
  if (!picture_ || !sound_ || !packet_) return "out of memory for the video";
  picture_->format = AV_PIX_FMT_YUV420P;
  picture_->width = width;
  picture_->height = height;
  sound_->format = audioCodec_->sample_fmt;
  // With no frame size from the encoder, 960 samples (48000 / 50, 20 ms) make a frame.
  sound_->nb_samples = audioCodec_->frame_size > 0 ? audioCodec_->frame_size : SoundRate / 50;
  sound_->sample_rate = SoundRate;
  av_channel_layout_copy(&sound_->ch_layout, &audioCodec_->ch_layout);
  if (av_frame_get_buffer(picture_, 0) < 0 || av_frame_get_buffer(sound_, 0) < 0) return "out of memory for the video";
  // Uses the same matrix AddStream wrote into the stream, so the pixels match what the file says.
  scaler_ = std::make_unique<YuvScaler>(width, height, MatrixForHeight(height));
  return {};
}

// Returns an empty string on success; any other value is the message Open passes on.
std::string VideoEncoder::AddStream(const char* codecName, bool video, int width, int height, FrameRate rate) {
  const AVCodec* codec = avcodec_find_encoder_by_name(codecName);
  if (!codec) return std::string("this ffmpeg has no ") + codecName + " encoder";
  AVStream* stream = avformat_new_stream(format_, nullptr);
  // A stream made here belongs to format_ and is freed with it; only the codec context needs
  // freeing on this failure.
  AVCodecContext* context = avcodec_alloc_context3(codec);
  if (!stream || !context) {
    avcodec_free_context(&context);
    return "out of memory for the video";
  }
  (video ? videoStream_ : audioStream_) = stream;
  (video ? videoCodec_ : audioCodec_) = context;
  if (video) {
    context->width = width;
    context->height = height;
    context->pix_fmt = AV_PIX_FMT_YUV420P;
    // The time base is the inverse of the rate, so one tick is one frame: 60 fps gives {1, 60} and
    // the VGA's rate gives {DotsPerFrame, DotClockHz}, and pts can count frames.
    context->time_base = {rate.den, rate.num};
    context->framerate = {rate.num, rate.den};
    // Said in the file as the frames were made, so that players convert them back alike.
    const bool hd = MatrixForHeight(height) == ColourMatrix::Bt709;
    context->color_range = AVCOL_RANGE_MPEG;
    context->colorspace = hd ? AVCOL_SPC_BT709 : AVCOL_SPC_SMPTE170M;
    context->color_primaries = hd ? AVCOL_PRI_BT709 : AVCOL_PRI_SMPTE170M;
    context->color_trc = hd ? AVCOL_TRC_BT709 : AVCOL_TRC_SMPTE170M;
  } else {
    context->sample_fmt = SampleFormatFor(codec);
    if (context->sample_fmt == AV_SAMPLE_FMT_NONE)
      return std::string("the ") + codecName + " encoder takes no sound we make";
    context->sample_rate = SoundRate;
    context->time_base = {1, SoundRate};
    const AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    av_channel_layout_copy(&context->ch_layout, &stereo);
  }
  // Containers that want codec headers up front, rather than repeated in the stream, need the
  // encoder to put them in the extradata.
  if (format_->oformat->flags & AVFMT_GLOBALHEADER) context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  AVDictionary* options = nullptr;
  Tune(codecName, context, &options);
  int error = 0;
  // The encoder's own threads start now and inherit the priority of the thread that opens it.
  if (background_)
    std::thread([&] {
      WorkInBackground();
      // The thread is joined before `error` and `options` are read, so the references the lambda
      // captures stay valid. The priority change stays on this short-lived thread and never
      // reaches the caller's.
      error = avcodec_open2(context, codec, &options);
    }).join();
  else
    error = avcodec_open2(context, codec, &options);
  av_dict_free(&options);
  if (error < 0) return std::string("cannot start the ") + codecName + " encoder: " + ErrorText(error);
  // The muxer may change the stream's time base when it writes the header, so Encode rescales
  // every packet from the codec's time base to the stream's.
  stream->time_base = context->time_base;
  if (video) stream->avg_frame_rate = context->framerate;
  if (avcodec_parameters_from_context(stream->codecpar, context) < 0) return "out of memory for the video";
  return {};
}

void VideoEncoder::Fail(const std::string& what, int error) {
  // Only the first failure is kept; later errors are usually its consequences.
  if (problem_.empty()) problem_ = what + " " + path_ + ": " + ErrorText(error);
}

bool VideoEncoder::Encode(AVCodecContext* codec, AVStream* stream, const AVFrame* frame) {
  if (const int error = avcodec_send_frame(codec, frame); error < 0) {
    Fail("cannot encode the video", error);
    return false;
  }
  // One sent frame may yield zero, one or several packets. EAGAIN means the encoder wants more
  // input. EOF comes only after the flush that a null `frame` asks for.
  for (;;) {
    const int received = avcodec_receive_packet(codec, packet_);
    if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return true;
    if (received < 0) {
      Fail("cannot encode the video", received);
      return false;
    }
    av_packet_rescale_ts(packet_, codec->time_base, stream->time_base);
    packet_->stream_index = stream->index;
    if (const int error = av_interleaved_write_frame(format_, packet_); error < 0) {
      Fail("cannot write the video", error);
      return false;
    }
  }
}

bool VideoEncoder::AddPicture(const Picture& picture) {
  if (Failed()) return false;
  // The encoder may still hold a reference to the previous picture's buffers; this gives the frame
  // buffers of its own before they are overwritten.
  if (const int error = av_frame_make_writable(picture_); error < 0) {
    Fail("cannot encode the video", error);
    return false;
  }
  scaler_->Convert(picture, {{picture_->data[0], picture_->data[1], picture_->data[2]},
                             {picture_->linesize[0], picture_->linesize[1], picture_->linesize[2]}});
  // In frame ticks: the n-th picture sent has pts n.
  picture_->pts = framesSent_++;
  return Encode(videoCodec_, videoStream_, picture_);
}

bool VideoEncoder::EncodeSoundFrame() {
  if (const int error = av_frame_make_writable(sound_); error < 0) {
    Fail("cannot encode the sound of", error);
    return false;
  }
  // Reads nb_samples stereo frames, 2 × count values, from the front of soundPending_; callers
  // make sure that many are pending.
  const int count = sound_->nb_samples;
  const std::int16_t* in = soundPending_.data();
  switch (sound_->format) {
    case AV_SAMPLE_FMT_FLTP: {
      auto* left = reinterpret_cast<float*>(sound_->data[0]);
      auto* right = reinterpret_cast<float*>(sound_->data[1]);
      for (int i = 0; i < count; ++i, in += 2) {
        // Dividing by 32768 maps int16 onto [-1, 1): -32768 becomes -1.0 and 32767 becomes about
        // 0.99997.
        left[i] = in[0] / 32768.0f;
        right[i] = in[1] / 32768.0f;
      }
      break;
    }
    case AV_SAMPLE_FMT_FLT: {
      auto* out = reinterpret_cast<float*>(sound_->data[0]);
      for (int i = 0; i < count * 2; ++i) out[i] = in[i] / 32768.0f;
      break;
    }
    // AV_SAMPLE_FMT_S16, the only other format SampleFormatFor returns: interleaved 16-bit stereo
    // is 4 bytes a frame, copied as is.
    default: std::memcpy(sound_->data[0], in, static_cast<std::size_t>(count) * 4);
  }
  soundPending_.erase(soundPending_.begin(), soundPending_.begin() + count * 2);
  // pts counts samples, matching the audio time base of 1/48000.
  sound_->pts = samplesSent_;
  samplesSent_ += count;
  return Encode(audioCodec_, audioStream_, sound_);
}

bool VideoEncoder::AddSound(const std::int16_t* samples, std::size_t frames) {
  if (Failed()) return false;
  // Each stereo frame is two values. With a 1024-sample AAC frame, 2048 pending values make one
  // encoder frame, and the remainder waits for the next call.
  soundPending_.insert(soundPending_.end(), samples, samples + frames * 2);
  while (soundPending_.size() >= static_cast<std::size_t>(sound_->nb_samples) * 2)
    if (!EncodeSoundFrame()) return false;
  return true;
}

std::string VideoEncoder::Close() {
  // Without an output context, Open failed early or Close already ran; only the recorded problem,
  // if any, is returned.
  if (!format_) return problem_;
  if (!Failed() && !soundPending_.empty()) {  // the last sound frame filled with silence
    // Pads with zeros up to one whole frame, because the encoder is given fixed-size frames only.
    soundPending_.resize(static_cast<std::size_t>(sound_->nb_samples) * 2, 0);
    EncodeSoundFrame();
  }
  // A null frame drains each encoder; the && skips the audio flush once the video flush has
  // failed.
  if (!Failed()) Encode(videoCodec_, videoStream_, nullptr) && Encode(audioCodec_, audioStream_, nullptr);
  if (!Failed())
    if (const int error = av_write_trailer(format_); error < 0) Fail("cannot complete the video", error);
  // Runs even after a failure, so the temporary file is closed before Abandon removes it.
  if (const int error = avio_closep(&format_->pb); error < 0) Fail("cannot write the video", error);
  Release();
  // Complete returns an empty string on success, which keeps Failed() false.
  if (!Failed()) problem_ = file_->Complete();
  if (Failed()) {
    file_->Abandon();
    problem_ += "; nothing was left under that name";
  }
  return problem_;
}

void VideoEncoder::Abandon() {
  Release();
  if (file_) file_->Abandon();
}

// The I/O context is closed before the format context is freed; avformat_free_context does not
// null format_, so that is done here.
void VideoEncoder::Release() {
  if (format_ && format_->pb) avio_closep(&format_->pb);
  avformat_free_context(format_);
  format_ = nullptr;
  avcodec_free_context(&videoCodec_);
  avcodec_free_context(&audioCodec_);
  av_frame_free(&picture_);
  av_frame_free(&sound_);
  av_packet_free(&packet_);
}

}  // namespace host
