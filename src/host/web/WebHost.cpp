#include "web/WebHost.h"

#include <emscripten.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/KeyNames.h"
#include "machine/Keyboard.h"
#include "machine/Machine.h"
#include "pacing/Pacer.h"
#include "screen/Picture.h"

namespace {

// The page's side, in page.js.
EM_JS(void, ShowPicture, (const std::uint8_t* rgba, int width, int height, double retrace),
      { Page.show(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height, retrace); });
EM_JS(void, PlaySound, (const std::int16_t* samples, int count, double rate),
      { Page.play(HEAP16.subarray(samples >> 1, (samples >> 1) + count), rate); });
EM_JS(double, PageSeconds, (), { return Page.seconds(); });
EM_JS(void, ShowEnd, (int status, const char* problem), { Page.finish(status, UTF8ToString(problem)); });

machine::Machine* RunningMachine = nullptr;

void Show(const host::Picture& picture, std::uint64_t retrace) {
  static std::vector<std::uint32_t> rgba;
  host::ConvertPicture(picture, host::PixelLayout::RgbaBytes, rgba);
  ShowPicture(reinterpret_cast<const std::uint8_t*>(rgba.data()), picture.width, picture.height,
              static_cast<double>(retrace));
}

class PageOutput final : public machine::MachineListener {
 public:
  PageOutput(machine::Machine& machine, std::optional<std::uint64_t> stopAt)
      : machine_(machine), stopAt_(stopAt), pacer_(PageSeconds, [this](double seconds) {
          // Whole milliseconds, rounded up: the pacer then finds its
          // deadline met rather than spinning on the page's clock.
          emscripten_sleep(static_cast<unsigned>(std::ceil(seconds * 1000)));
          yielded_ = true;
        }) {}

  bool WantsAudio() const override { return !stopAt_; }
  // What the card made since the last retrace, to the page.
  void PlayGathered() {
    if (!sound_.empty()) PlaySound(sound_.data(), static_cast<int>(sound_.size()), soundRate_);
    sound_.clear();
  }

  // The card's sound comes at every timer interrupt, a thousand times a
  // second: it goes to the page once a retrace, in one piece for each rate.
  void OnAudio(const machine::AudioChunk& chunk) override {
    if (chunk.Rate() != soundRate_) PlayGathered();
    soundRate_ = chunk.Rate();
    sound_.insert(sound_.end(), chunk.samples.begin(), chunk.samples.end());
  }
  void OnRetrace(const machine::RetraceFrame& frame) override {
    PlayGathered();
    if (stopAt_ && frame.retrace < *stopAt_) return;
    host::TakePicture(frame, picture_);
    Show(picture_, frame.retrace);
    if (stopAt_) {
      machine_.RequestStop();
      return;
    }
    // The browser paints and takes keys only while the machine waits.
    yielded_ = false;
    pacer_.WaitFor(static_cast<double>(frame.time) / machine::PitHz);
    if (!yielded_) emscripten_sleep(0);
  }

 private:
  machine::Machine& machine_;
  std::optional<std::uint64_t> stopAt_;
  std::vector<std::int16_t> sound_;
  double soundRate_ = 0;
  host::Pacer pacer_;
  bool yielded_ = false;
  host::Picture picture_;
};

}  // namespace

// A key from the page: kind 0 a keystroke, 1 a Shift or Ctrl key held, 2 released.
extern "C" EMSCRIPTEN_KEEPALIVE void PageKey(const char* name, int kind) {
  if (!RunningMachine) return;
  machine::InputEvent event;
  event.time = RunningMachine->Now();
  if (kind == 0) {
    const auto key = host::KeystrokeForName(name);
    if (!key) return;
    event.key = *key;
  } else {
    const auto shift = host::ShiftKeyForName(name);
    if (!shift) return;
    event.kind = kind == 1 ? machine::InputEvent::Kind::Hold : machine::InputEvent::Kind::Release;
    event.shift = *shift;
  }
  RunningMachine->ScheduleInput(event);
}

namespace host {

int RunInPage(const machine::MachineConfig& config, const std::vector<machine::InputEvent>& keys,
              std::optional<std::uint64_t> stopAt, void (*program)()) {
  machine::Machine machine(config);
  for (const machine::InputEvent& event : keys) machine.ScheduleInput(event);
  PageOutput page(machine, stopAt);
  machine.AddListener(page);
  RunningMachine = &machine;
  const machine::RunEnded ended = machine.Run(program);
  page.PlayGathered();
  RunningMachine = nullptr;
  if (ended.reason != machine::RunEnded::Reason::Stopped) {
    // The end screen, as the next retrace would show it.
    host::Picture picture;
    host::TakeTextPicture(machine, machine.NextRetrace(), picture);
    Show(picture, machine.NextRetrace());
  }
  ShowEnd(ended.exitCode, "");
  return ended.exitCode;
}

void ShowProblem(int status, const std::string& problem) { ShowEnd(status, problem.c_str()); }

}  // namespace host
