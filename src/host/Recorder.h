#pragma once
// --record DIR: a PNG for each retrace in mode 13h, and the text screen at the end.
#include <optional>
#include <string>

#include "host/Options.h"
#include "machine/Machine.h"

namespace host {

class Recorder final : public machine::MachineObserver {
 public:
  Recorder(const machine::Machine& machine, std::string directory, std::optional<FrameList> frames);

  // Makes DIR/frames; returns what went wrong, or an empty string.
  std::string Prepare();
  void OnRetrace(std::uint64_t retrace) override;
  // DIR/text.bin (4000 bytes of cells, cursor row, cursor column) and DIR/screen.txt.
  std::string WriteTextScreen();
  // The first write that failed, if any.
  const std::string& Problem() const { return problem_; }

 private:
  const machine::Machine& machine_;
  std::string directory_;
  std::optional<FrameList> frames_;
  std::string problem_;
};

// A 6-bit DAC value as an 8-bit PNG palette value.
constexpr std::uint8_t DacTo8Bit(std::uint8_t value) { return static_cast<std::uint8_t>((value * 255 + 31) / 63); }

}  // namespace host
