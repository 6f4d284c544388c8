#pragma once
// gusplay's DOS program: the invitation's loader, player and card layer, and
// nothing of its pictures. It plays korvo2.mod until Escape, or with /L until
// the song has come back round, and writes the row trace into ROWS.TRC with
// /R and the channel trace into CHANNELS.TRC with /C. A digit on its command
// line chooses the card's port, as the invitation reads it.
namespace modplayer {

// The exit code when a trace cannot be created.
inline constexpr unsigned char CannotCreateExit = 5;  // DOS's "access denied"

void PlayModule();

}  // namespace modplayer
