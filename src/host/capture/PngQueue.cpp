#include "capture/PngQueue.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>

#include "capture/PartialFile.h"
#include "capture/PngWriter.h"

namespace host {
namespace {

// A hash of the whole picture: four lanes of eight bytes side by side, so
// that the multiplications overlap, folded together at the end.
std::uint64_t PictureHash(const Picture& picture) {
  constexpr std::uint64_t Odd = 0x9E3779B97F4A7C15u;
  std::uint64_t lanes[4] = {static_cast<std::uint64_t>(picture.width), static_cast<std::uint64_t>(picture.height), 1,
                            2};
  const auto mix = [](std::uint64_t& lane, std::uint64_t word) {
    lane = (lane ^ word) * Odd;
    lane ^= lane >> 29;
  };
  const auto words = [&](const std::uint8_t* bytes, std::size_t size) {
    std::size_t i = 0;
    for (; i + 32 <= size; i += 32)
      for (int lane = 0; lane < 4; ++lane) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i + 8 * lane, 8);
        mix(lanes[lane], word);
      }
    for (; i < size; ++i) mix(lanes[0], bytes[i]);
  };
  words(picture.pixels.data(), picture.pixels.size());
  words(picture.palette.data(), picture.palette.size());
  std::uint64_t hash = 0;
  for (const std::uint64_t lane : lanes) mix(hash, lane);
  return hash;
}

bool SamePicture(const Picture& a, const Picture& b) {
  return a.width == b.width && a.height == b.height && a.palette == b.palette && a.pixels == b.pixels;
}

// What a remembered job holds: its picture and its PNG (an estimate before it is made).
std::size_t HeldBytes(const Picture& picture) { return picture.pixels.size() * 5 / 4 + picture.palette.size(); }

}  // namespace

PngQueue::PngQueue() {
  const unsigned workers = std::max(1u, std::thread::hardware_concurrency());
  limit_ = 4 * workers;
  for (unsigned i = 0; i < workers; ++i) workers_.emplace_back([this] { Encode(); });
  writer_ = std::thread([this] { WriteMade(); });
}

PngQueue::~PngQueue() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  work_.notify_all();
  made_.notify_all();
  for (std::thread& worker : workers_) worker.join();
  if (writer_.joinable()) writer_.join();
}

void PngQueue::Add(std::string path, const Picture& picture, std::uint64_t retrace) {
  if (Failed()) return;
  auto job = std::make_shared<Job>();
  job->path = std::move(path);
  job->retrace = retrace;
  job->picture = picture;
  job->same = Remembered(job);
  // A repeat is made already: the earlier job's PNG, written before it, is its file.
  if (job->same) {
    job->picture = {};
    job->made = true;
    ++repeats_;
  }
  const bool repeat = job->made;
  std::unique_lock lock(mutex_);
  jobs_.push_back(std::move(job));
  // A picture for a worker to make; a repeat is made already, and the writer may go on to it.
  if (repeat) {
    made_.notify_all();
  } else {
    work_.notify_one();
  }
  room_.wait(lock, [this] { return jobs_.size() < limit_ || !problem_.empty(); });
}

bool PngQueue::Failed() {
  const std::lock_guard lock(mutex_);
  return !problem_.empty();
}

std::shared_ptr<const PngQueue::Job> PngQueue::Remembered(const std::shared_ptr<Job>& job) {
  job->hash = PictureHash(job->picture);
  const auto [first, last] = byHash_.equal_range(job->hash);
  for (auto at = first; at != last; ++at)
    if (SamePicture((*at->second)->picture, job->picture)) {
      remembered_.splice(remembered_.begin(), remembered_, at->second);  // seen again: the most recent
      return *at->second;
    }
  remembered_.push_front(job);
  byHash_.emplace(job->hash, remembered_.begin());
  rememberedBytes_ += HeldBytes(job->picture);
  while (rememberedBytes_ > RememberedBytes && remembered_.size() > 1) {
    const std::shared_ptr<Job>& oldest = remembered_.back();
    const auto [from, to] = byHash_.equal_range(oldest->hash);
    for (auto at = from; at != to; ++at)
      if (at->second == std::prev(remembered_.end())) {
        byHash_.erase(at);
        break;
      }
    rememberedBytes_ -= HeldBytes(oldest->picture);
    remembered_.pop_back();
  }
  return nullptr;
}

std::string PngQueue::Finish() {
  {
    const std::lock_guard lock(mutex_);
    finishing_ = true;
  }
  made_.notify_all();
  if (writer_.joinable()) writer_.join();
  const std::lock_guard lock(mutex_);
  return problem_;
}

void PngQueue::Encode() {
  for (;;) {
    std::shared_ptr<Job> job;
    {
      std::unique_lock lock(mutex_);
      work_.wait(lock, [this] { return stopping_ || next_ < jobs_.size(); });
      if (next_ >= jobs_.size()) return;  // stopping, nothing left to take
      job = jobs_[next_++];
      if (job->same) continue;  // a repeat: nothing to make
    }
    std::vector<std::uint8_t> png;
    try {
      png = EncodeIndexedPng(job->picture.width, job->picture.height, job->picture.pixels.data(), job->picture.palette);
    } catch (const std::bad_alloc&) {
      // Left empty: the writer reports it.
    }
    {
      const std::lock_guard lock(mutex_);
      job->png = std::move(png);
      job->made = true;
    }
    made_.notify_all();
  }
}

void PngQueue::WriteMade() {
  for (;;) {
    std::shared_ptr<Job> job;
    {
      std::unique_lock lock(mutex_);
      made_.wait(lock, [this] { return stopping_ || (jobs_.empty() ? finishing_ : jobs_.front()->made); });
      if (stopping_ || jobs_.empty()) return;  // the queue is going, or all is written
      job = std::move(jobs_.front());
      jobs_.pop_front();
      // A repeat is made without a worker taking it: it may go before any has.
      if (next_ > 0) --next_;
    }
    room_.notify_one();
    // A repeat's earlier job was written before it, so it is made.
    const std::vector<std::uint8_t>& png = job->same ? job->same->png : job->png;
    std::string problem = png.empty() ? "out of memory making " + job->path : WriteWholeFile(job->path, png);
    if (!problem.empty()) {
      problem += "; the frames from retrace " + std::to_string(job->retrace) + " on are missing";
      {
        const std::lock_guard lock(mutex_);
        problem_ = std::move(problem);
      }
      room_.notify_all();
      return;
    }
  }
}

}  // namespace host
