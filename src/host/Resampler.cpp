/*
 * Wraps a two-channel libsamplerate converter: Push turns each chunk's interleaved 16-bit samples
 * into floats and runs them through at OutputRate over the chunk's rate, and Finish drains what
 * the filter holds. input_ and output_ are reused between calls.
 */
#include "host/Resampler.h"

#include <samplerate.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace host {

Resampler::Resampler() {
  int error = 0;
  state_ = src_new(SRC_SINC_MEDIUM_QUALITY, 2, &error);
  if (!state_) throw std::runtime_error(src_strerror(error));
}

Resampler::~Resampler() { src_delete(state_); }

void Resampler::Push(const machine::AudioChunk& chunk, std::vector<std::int16_t>& out, double nudge) {
  if (chunk.samples.empty()) return;
  nudge_ = nudge;
  // A chunk at 44100 Hz gives 48000/44100, about 1.088 output frames per input frame.
  const double ratio = OutputRate / chunk.Rate();
  if (ratio != ratio_) {
    src_set_ratio(state_, ratio);  // a step to the new rate, not a glide
    ratio_ = ratio;
  }
  input_.resize(chunk.samples.size());
  src_short_to_float_array(chunk.samples.data(), input_.data(), static_cast<int>(input_.size()));
  // Samples are interleaved left and right, so frames are half the sample count.
  Process(input_.data(), static_cast<long>(input_.size() / 2), false, out);
}

void Resampler::Finish(std::vector<std::int16_t>& out) {
  // No chunk ever came in, so the filter holds nothing.
  if (ratio_ == 0) return;
  Process(nullptr, 0, true, out);
}

void Resampler::Process(const float* input, long frames, bool last, std::vector<std::int16_t>& out) {
  // Room for the expected output plus 64 frames, two floats each: 1000 frames at 1.088 give 1152
  // frames, 2304 floats.
  output_.resize(static_cast<std::size_t>(frames * ratio_ * nudge_ + 64) * 2);
  SRC_DATA data{};
  data.data_in = input;
  data.input_frames = frames;
  data.end_of_input = last ? 1 : 0;
  data.src_ratio = ratio_ * nudge_;
  do {
    data.data_out = output_.data();
    data.output_frames = static_cast<long>(output_.size() / 2);
    if (const int error = src_process(state_, &data)) throw std::runtime_error(src_strerror(error));
    for (long i = 0; i < data.output_frames_gen * 2; ++i)
      out.push_back(static_cast<std::int16_t>(std::lround(std::clamp(output_[static_cast<std::size_t>(i)] * 32768.0f, -32768.0f, 32767.0f))));
    if (data.input_frames_used == 0 && data.output_frames_gen == 0) break;
    data.data_in += data.input_frames_used * 2;
    data.input_frames -= data.input_frames_used;
  } while (data.input_frames > 0 || (last && data.output_frames_gen > 0));
}

}  // namespace host
