#pragma once
#include "machine/Clock.h"

namespace machine {

// What a device needs of the machine's clock: the time now, and a way to let
// the program's wait run on to a later time.
class Timeline {
 public:
  virtual ~Timeline() = default;
  virtual Ticks Now() const = 0;
  virtual void WaitUntil(Ticks time) = 0;
};

}  // namespace machine
