#include "host/RunReport.h"

#include <ostream>

#include "host/TextScreen.h"

namespace host {

int ReportEnd(const machine::Machine& machine, const machine::RunEnded& ended, std::ostream& out,
              std::ostream& err, bool terminal) {
  out << RenderForStdout(TextScreen::Of(machine), terminal) << std::flush;
  if (ended.reason == machine::RunEnded::Reason::Terminated) return ended.exitCode;
  if (ended.reason != machine::RunEnded::Reason::TimeLimit) return 0;
  err << "invite: stopped after " << static_cast<double>(machine.Now()) / machine::PitHz
      << " emulated seconds; the program had not ended\n";
  return 3;
}

}  // namespace host
