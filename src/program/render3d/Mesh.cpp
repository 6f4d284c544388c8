/*
 * Unpacks the carried little-endian mesh into the per-attribute work arrays, then derives the
 * vertex normals and seeds the face order that the first depth sort starts from. Positions and
 * faces are filled before ComputeVertexNormals runs, because it reads both.
 */
#include "render3d/Mesh.h"

#include "render3d/Shading.h"

namespace render3d {
namespace {

// index counts 16-bit words, so byte 2*index is the low byte; the int16 cast makes the word
// signed.
std::int16_t MeshWord(int index) {
  return static_cast<std::int16_t>(ObjectMesh[2 * index] | ObjectMesh[2 * index + 1] << 8);
}

}  // namespace

std::uint16_t VertexCount;
std::uint16_t FaceCount;
std::uint16_t Faces[MaxFaces][3];
std::int16_t DepthKeys[MaxFaces];
std::uint16_t FaceOrder[MaxFaces];
std::uint16_t VertexLight[MaxVertices];
std::int16_t ScreenX[MaxVertices];
std::int16_t ScreenY[MaxVertices];
std::int16_t VertexDepth[MaxVertices];
std::int16_t ObjectX[MaxVertices];
std::int16_t ObjectY[MaxVertices];
std::int16_t ObjectZ[MaxVertices];
std::int16_t NormalX[MaxVertices];
std::int16_t NormalY[MaxVertices];
std::int16_t NormalZ[MaxVertices];

void PrepareObject() {
  VertexCount = MeshVertices;
  FaceCount = MeshFaces;
  // Faces follow the three coordinate blocks, so face 0's first corner is word 1080.
  constexpr int FaceBlock = 3 * MeshVertices;
  for (int f = 0; f < MeshFaces; ++f)
    for (int corner = 0; corner < 3; ++corner)
      Faces[f][corner] = static_cast<std::uint16_t>(MeshWord(FaceBlock + 3 * f + corner));
  for (int v = 0; v < MeshVertices; ++v) {
    ObjectX[v] = MeshWord(v);
    ObjectY[v] = MeshWord(MeshVertices + v);
    ObjectZ[v] = MeshWord(2 * MeshVertices + v);
  }
  // This must follow both loops, since normals come from the positions and corners just stored.
  ComputeVertexNormals();
  // The whole capacity: the first sort starts from the order 0, 1, 2, ...
  for (int slot = 1; slot < MaxFaces; ++slot) FaceOrder[slot] = static_cast<std::uint16_t>(slot - 1);
}

}  // namespace render3d
