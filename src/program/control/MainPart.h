#pragma once
// The main part: the scene fades in, then one frame per retrace until Escape.
namespace control {

// Set while the pages step back by themselves after the last page; no key is read then.
extern bool PageRewind;

void MainPart();

}  // namespace control
