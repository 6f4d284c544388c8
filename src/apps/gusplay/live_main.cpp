// gusplay-live: gusplay playing in real time, on the sound device with the
// terminal's keys. gusplay starts it in its own place.
#include "gusplay/LivePlayer.h"
#include "gusplay/PlaySong.h"

int main(int argc, char** argv) { return app::GusplayMain(argc, argv, app::MakeLivePlayer); }
