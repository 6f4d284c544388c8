#pragma once
// Scripted input for a headless run: "T:KEY" items separated by blanks or
// commas, T in seconds since the program started; "T:+NAME" and "T:-NAME"
// press and release LShift, RShift or Ctrl.
#include <optional>
#include <string>
#include <vector>

#include "machine/Clock.h"
#include "machine/Machine.h"

namespace host {

// Decimal seconds ("12", "6.5") to clock ticks, rounded to the nearest tick.
std::optional<machine::Ticks> ParseSeconds(const std::string& text);

// The events of a script in time order, or an error message in *error.
std::vector<machine::InputEvent> ParseKeyScript(const std::string& script, std::string* error);

}  // namespace host
