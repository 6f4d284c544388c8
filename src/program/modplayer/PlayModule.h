#pragma once
// gusplay's DOS program: the invitation's loader, player and card layer, and
// nothing of its pictures. It plays korvo2.mod until Escape.
namespace modplayer {

void PlayModule();

}  // namespace modplayer
