#pragma once
// Vertex normals, made once, and the light of each vertex, every frame.
namespace render3d {

// Each vertex's normal at length 256: the sum of its faces' normals, each
// scaled to length 512, whatever the face's size.
void ComputeVertexNormals();
// Light 0 to 127 from the normal's rotated z: about 128 times the cosine to
// the viewing axis; no ambient light.
void ShadeVertices();

}  // namespace render3d
