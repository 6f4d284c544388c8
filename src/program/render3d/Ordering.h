#pragma once
// The painter's method: faces sorted by depth each frame, drawn far to near,
// those turned away dropped.
namespace render3d {

// Insertion sort with a sentinel on the previous frame's order.
void SortFaces();
// The faces facing the eye, farthest first, each with its corners' light plus
// the face's parity as colours.
void DrawObject();
// The corners run counter-clockwise on the screen; faces seen edge-on count too.
bool IsFrontFacing(int face);

}  // namespace render3d
