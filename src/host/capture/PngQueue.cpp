#include "capture/PngQueue.h"

#include <algorithm>
#include <new>

#include "capture/PartialFile.h"
#include "capture/PngWriter.h"

namespace host {

PngQueue::PngQueue() {
  const unsigned workers = std::max(1u, std::thread::hardware_concurrency());
  limit_ = 4 * workers;
  for (unsigned i = 0; i < workers; ++i) workers_.emplace_back([this] { Encode(); });
}

PngQueue::~PngQueue() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  work_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void PngQueue::Add(std::string path, const Picture& picture, std::uint64_t retrace) {
  if (!problem_.empty()) return;
  auto job = std::make_shared<Job>();
  job->path = std::move(path);
  job->picture = picture;
  job->retrace = retrace;
  {
    const std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  work_.notify_one();
  WriteMade(false);
  while (jobs_.size() >= limit_ && problem_.empty()) WriteMade(true);
}

std::string PngQueue::Finish() {
  while (!jobs_.empty() && problem_.empty()) WriteMade(true);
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

void PngQueue::WriteMade(bool wait) {
  for (;;) {
    std::shared_ptr<Job> job;
    {
      std::unique_lock lock(mutex_);
      if (jobs_.empty()) return;
      if (wait) made_.wait(lock, [this] { return jobs_.front()->made; });
      if (!jobs_.front()->made) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
      --next_;
    }
    wait = false;
    problem_ = job->png.empty() ? "out of memory making " + job->path : WriteWholeFile(job->path, job->png);
    if (!problem_.empty()) {
      problem_ += "; the frames from retrace " + std::to_string(job->retrace) + " on are missing";
      return;
    }
  }
}

}  // namespace host
