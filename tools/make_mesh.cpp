// Makes assets/mesh.bin: the word KYMATIC as flat letter outlines in the x-z
// plane, extruded along y into a solid. Little-endian signed 16-bit words:
// x, y, z of 360 vertices (0 to 179 on the cap at y = -75, vertex v + 180
// above vertex v), 696 faces of three vertex numbers (0 to 167 the cap at
// y = -75, 168 to 527 the walls in pairs sharing a diagonal, 528 to 695 the
// cap at y = +75), then 360 vertex normals of length 256 as x, y, z blocks.
// Every face is wound so that (P[c] - P[b]) x (P[a] - P[b]) points out of the
// solid.
//
//   make_mesh OUTPUT
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <vector>

#include "WriteOutput.h"

namespace {

struct Point {
  double x, z;
};

// The point a ring or a face names by its index.
const Point& At(const std::vector<Point>& points, int index) { return points[static_cast<std::size_t>(index)]; }
using Outline = std::vector<Point>;  // outer outlines counter-clockwise (z up), holes clockwise

struct Letter {
  double width;
  std::vector<Outline> outlines;  // the first is the outer one, any others are holes
};

constexpr int CapVertices = 180;
constexpr int CapFaces = 168;
constexpr int HalfDepth = 75;  // the caps lie at y = -75 and y = +75
constexpr double Gap = 40;     // between letters

// The letters, drawn in a box from x = 0, with strokes about 110 wide.
// Straight letters need few points; the C spends the rest on its curve.
std::vector<Letter> Letters(int curvePoints) {
  std::vector<Letter> letters;
  letters.push_back({300,
                     {{{0, -330},
                       {110, -330},
                       {110, -90},
                       {185, -330},
                       {300, -330},
                       {195, 0},
                       {300, 330},
                       {185, 330},
                       {110, 90},
                       {110, 330},
                       {0, 330}}}});  // K
  letters.push_back({300,
                     {{{95, -330},
                       {205, -330},
                       {205, -20},
                       {300, 330},
                       {185, 330},
                       {150, 140},
                       {115, 330},
                       {0, 330},
                       {95, -20}}}});  // Y
  letters.push_back({360,
                     {{{0, -330},
                       {100, -330},
                       {100, 140},
                       {180, -90},
                       {260, 140},
                       {260, -330},
                       {360, -330},
                       {360, 330},
                       {245, 330},
                       {180, 130},
                       {115, 330},
                       {0, 330}}}});  // M
  letters.push_back(
      {380,
       {{{0, -330}, {95, -330}, {123, -200}, {257, -200}, {285, -330}, {380, -330}, {240, 330}, {140, 330}},
        {{146, -90}, {178, 80}, {202, 80}, {234, -90}}}});  // A, with its hole
  letters.push_back(
      {300, {{{95, -330}, {205, -330}, {205, 220}, {300, 220}, {300, 330}, {0, 330}, {0, 220}, {95, 220}}}});  // T
  letters.push_back({110, {{{0, -330}, {110, -330}, {110, 330}, {0, 330}}}});                                  // I
  // C: an elliptic band open to the right, outer edge counter-clockwise from
  // the upper end over the top, inner edge back.
  Outline c;
  constexpr double Open = 42 * std::numbers::pi / 180;
  const double centre = 175;
  for (int i = 0; i < curvePoints; ++i) {
    const double angle = Open + (2 * std::numbers::pi - 2 * Open) * i / (curvePoints - 1);
    c.push_back({centre + 175 * std::cos(angle), 330 * std::sin(angle)});
  }
  for (int i = curvePoints - 1; i >= 0; --i) {
    const double angle = Open + (2 * std::numbers::pi - 2 * Open) * i / (curvePoints - 1);
    c.push_back({centre + 65 * std::cos(angle), 220 * std::sin(angle)});
  }
  letters.push_back({centre + 175 * std::cos(Open), {c}});
  return letters;
}

double Cross(Point o, Point a, Point b) { return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x); }

bool InTriangle(Point p, Point a, Point b, Point c) {
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

bool Same(Point a, Point b) { return a.x == b.x && a.z == b.z; }

// Ear clipping of one counter-clockwise ring of vertex numbers; of the ears
// it takes the one whose smallest angle is largest, for well-shaped faces.
std::vector<std::array<int, 3>> Triangulate(std::vector<int> ring, const std::vector<Point>& points) {
  std::vector<std::array<int, 3>> triangles;
  while (ring.size() > 3) {
    int best = -1;
    double bestQuality = -1;
    const std::size_t n = ring.size();
    for (std::size_t i = 0; i < n; ++i) {
      const Point a = At(points, ring[(i + n - 1) % n]), b = At(points, ring[i]), c = At(points, ring[(i + 1) % n]);
      if (Cross(a, b, c) <= 0) continue;  // reflex or flat
      bool empty = true;
      for (std::size_t j = 0; j < n && empty; ++j) {
        const Point p = At(points, ring[j]);
        if (Same(p, a) || Same(p, b) || Same(p, c)) continue;
        empty = !InTriangle(p, a, b, c);
      }
      if (!empty) continue;
      const auto angle = [](Point o, Point u, Point v) {
        const double ux = u.x - o.x, uz = u.z - o.z, vx = v.x - o.x, vz = v.z - o.z;
        return std::acos(std::clamp((ux * vx + uz * vz) / std::hypot(ux, uz) / std::hypot(vx, vz), -1.0, 1.0));
      };
      const double quality = std::min({angle(a, b, c), angle(b, c, a), angle(c, a, b)});
      if (quality > bestQuality) {
        bestQuality = quality;
        best = static_cast<int>(i);
      }
    }
    if (best < 0) {
      std::fprintf(stderr, "make_mesh: an outline cannot be cut into triangles\n");
      std::exit(1);
    }
    const std::size_t i = static_cast<std::size_t>(best);
    triangles.push_back({ring[(i + n - 1) % n], ring[i], ring[(i + 1) % n]});
    ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
  }
  triangles.push_back({ring[0], ring[1], ring[2]});
  return triangles;
}

// One ring for an outline with holes: each hole joined to the outer ring by
// a cut there and back between its rightmost point and the nearest outer point
// it can see.
std::vector<int> Bridge(std::vector<int> outer, const std::vector<std::vector<int>>& holes,
                        const std::vector<Point>& points) {
  for (const auto& hole : holes) {
    std::size_t h = 0;
    for (std::size_t i = 1; i < hole.size(); ++i)
      if (At(points, hole[i]).x > At(points, hole[h]).x) h = i;
    std::size_t o = 0;
    double nearest = 1e18;
    for (std::size_t i = 0; i < outer.size(); ++i) {
      const Point p = At(points, outer[i]), q = At(points, hole[h]);
      if (p.x < q.x) continue;
      const double d = std::hypot(p.x - q.x, p.z - q.z);
      if (d < nearest) {
        nearest = d;
        o = i;
      }
    }
    std::vector<int> joined(outer.begin(), outer.begin() + static_cast<std::ptrdiff_t>(o) + 1);
    for (std::size_t k = 0; k <= hole.size(); ++k) joined.push_back(hole[(h + k) % hole.size()]);
    joined.insert(joined.end(), outer.begin() + static_cast<std::ptrdiff_t>(o), outer.end());
    outer = joined;
  }
  return outer;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_mesh OUTPUT\n");
    return 2;
  }
  // The straight letters' points; the C takes what is left of the 180, half on each edge.
  const std::vector<Letter> draft = Letters(2);
  int straight = 0;
  for (std::size_t i = 0; i + 1 < draft.size(); ++i)
    for (const Outline& outline : draft[i].outlines) straight += static_cast<int>(outline.size());
  const std::vector<Letter> letters = Letters((CapVertices - straight) / 2);

  double totalWidth = Gap * (static_cast<double>(letters.size()) - 1);
  for (const Letter& letter : letters) totalWidth += letter.width;
  std::vector<Point> points;
  std::vector<std::array<int, 3>> capFaces;
  std::vector<std::pair<int, int>> edges;  // each outline edge in its direction
  double left = -totalWidth / 2;
  for (const Letter& letter : letters) {
    std::vector<std::vector<int>> rings;
    for (const Outline& outline : letter.outlines) {
      std::vector<int> ring;
      for (const Point& p : outline) {
        ring.push_back(static_cast<int>(points.size()));
        points.push_back({std::round(left + p.x), std::round(p.z)});
      }
      for (std::size_t i = 0; i < ring.size(); ++i) edges.emplace_back(ring[i], ring[(i + 1) % ring.size()]);
      rings.push_back(ring);
    }
    const std::vector<std::vector<int>> holes(rings.begin() + 1, rings.end());
    for (const auto& t : Triangulate(Bridge(rings[0], holes, points), points)) capFaces.push_back(t);
    left += letter.width + Gap;
  }
  if (points.size() != CapVertices || capFaces.size() != CapFaces || edges.size() != CapVertices) {
    std::fprintf(stderr, "make_mesh: %zu points and %zu cap faces; the mesh needs 180 and 168\n", points.size(),
                 capFaces.size());
    return 1;
  }

  // Vertices: the lower cap, then the upper one.
  std::vector<std::array<double, 3>> vertices;
  for (const Point& p : points) vertices.push_back({p.x, -HalfDepth, p.z});
  for (const Point& p : points) vertices.push_back({p.x, HalfDepth, p.z});

  // Counter-clockwise in (x, z) seen from +y is clockwise seen from -y: the
  // lower cap takes the corners as they are, the upper one reversed.
  std::vector<std::array<int, 3>> faces;
  for (const auto& t : capFaces) faces.push_back({t[0], t[1], t[2]});
  for (const auto& [a, b] : edges) {
    faces.push_back({b, a, a + CapVertices});
    faces.push_back({b + CapVertices, b, a + CapVertices});
  }
  for (const auto& t : capFaces) faces.push_back({t[2] + CapVertices, t[1] + CapVertices, t[0] + CapVertices});

  // The stored normals: each vertex's faces' unit normals summed, at length 256.
  std::vector<std::array<double, 3>> normals(vertices.size(), {0, 0, 0});
  for (const auto& f : faces) {
    const auto& a = vertices[static_cast<std::size_t>(f[0])];
    const auto& b = vertices[static_cast<std::size_t>(f[1])];
    const auto& c = vertices[static_cast<std::size_t>(f[2])];
    const double e1[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    const double e2[3] = {c[0] - b[0], c[1] - b[1], c[2] - b[2]};
    const double n[3] = {e1[2] * e2[1] - e1[1] * e2[2], e1[0] * e2[2] - e1[2] * e2[0], e1[1] * e2[0] - e1[0] * e2[1]};
    const double length = std::hypot(n[0], n[1], n[2]);
    for (const int v : f)
      for (std::size_t k = 0; k < 3; ++k) normals[static_cast<std::size_t>(v)][k] += n[k] / length;
  }

  std::vector<std::uint8_t> out;
  const auto word = [&out](double value) {
    const auto bits = static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(value)));
    out.push_back(static_cast<std::uint8_t>(bits));
    out.push_back(static_cast<std::uint8_t>(bits >> 8));
  };
  for (std::size_t axis = 0; axis < 3; ++axis)
    for (const auto& v : vertices) word(v[axis]);
  for (const auto& f : faces)
    for (const int v : f) word(v);
  for (std::size_t axis = 0; axis < 3; ++axis)
    for (const auto& n : normals) word(std::trunc(256 * n[axis] / std::hypot(n[0], n[1], n[2])));

  return tools::WriteOutput("make_mesh", argv[1], out.data(), out.size());
}
