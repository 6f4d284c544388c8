#pragma once
// The object: its carried mesh and the renderer's work arrays.
#include <cstddef>
#include <cstdint>

namespace render3d {

inline constexpr int MeshVertices = 360;
inline constexpr int MeshFaces = 696;
inline constexpr int MaxVertices = 1024;
inline constexpr int MaxFaces = 2048;

// Little-endian 16-bit words: x, y, z blocks of 360 vertices, 696 faces of
// corners a, b, c, then a stored normal block that nothing reads.
inline constexpr std::size_t ObjectMeshSize = 8496;
extern const std::uint8_t ObjectMesh[ObjectMeshSize];

extern std::uint16_t VertexCount;
extern std::uint16_t FaceCount;

// The work arrays, one per attribute, indexed by vertex or face number.
extern std::uint16_t Faces[MaxFaces][3];
extern std::int16_t DepthKeys[MaxFaces];   // slot 0: the sort's sentinel
extern std::uint16_t FaceOrder[MaxFaces];  // slots 1 to FaceCount: nearest last
extern std::uint16_t VertexLight[MaxVertices];
extern std::int16_t ScreenX[MaxVertices];
extern std::int16_t ScreenY[MaxVertices];
extern std::int16_t VertexDepth[MaxVertices];
extern std::int16_t ObjectX[MaxVertices];
extern std::int16_t ObjectY[MaxVertices];
extern std::int16_t ObjectZ[MaxVertices];
extern std::int16_t NormalX[MaxVertices];
extern std::int16_t NormalY[MaxVertices];
extern std::int16_t NormalZ[MaxVertices];

// Copies the mesh into the work arrays, makes the vertex normals and the first face order.
void PrepareObject();

}  // namespace render3d
