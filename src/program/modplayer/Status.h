#pragma once
// The line gusplay keeps on the text screen while it plays, on the cursor's
// row, as a DOS player writes its status into text memory:
// "position 3/12  pattern 5  row 17  speed  6   50 ticks/s  0:42.1".
#include "modplayer/SongWatch.h"

namespace modplayer {

// `text` on the cursor's row, the rest of the row blank; the cursor stays.
void ShowStatus(const char* text);
// The status after `tick`.
void ShowTickStatus(const TickRecord& tick);

}  // namespace modplayer
