// One frame of the main part, from the rotation to the composition, each stage
// of it, and the memory floor beside them.
//   ./build/bench/frame_bench
#include <benchmark/benchmark.h>

#include <cstring>

#include "display/Composition.h"
#include "machine/Machine.h"
#include "pc/Platform.h"
#include "render3d/Mesh.h"
#include "render3d/Ordering.h"
#include "render3d/Rotation.h"
#include "render3d/Shading.h"
#include "text/Pages.h"

namespace {

// The main part's state after its set-up, at a turning view; the angles
// move each iteration as the clock and keys move them.
struct Scene {
  Scene() : scope(machine) {
    text::PrepareTextAssets();
    render3d::PrepareObject();
    text::RenderPage();
    render3d::RotationAngles = {96, 0, 0};
  }
  void Turn() {
    render3d::RotationAngles[0] = static_cast<std::uint8_t>(render3d::RotationAngles[0] + 1);
    render3d::RotationAngles[1] = static_cast<std::uint8_t>(render3d::RotationAngles[1] + 1);
  }
  machine::Machine machine;
  pc::PlatformScope scope;
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

void Frame(benchmark::State& state) {
  Scene& scene = TheScene();
  for (auto _ : state) {
    scene.Turn();
    render3d::BuildRotation();
    render3d::ShadeVertices();
    render3d::ProjectVertices();
    render3d::SortFaces();
    render3d::DrawObject();
    display::ComposeFrame();
  }
}
BENCHMARK(Frame);

// Each stage alone, on a frame that the stages before it have prepared.
template <void (*Stage)()>
void StageOnly(benchmark::State& state) {
  Scene& scene = TheScene();
  for (auto _ : state) {
    state.PauseTiming();
    scene.Turn();
    render3d::BuildRotation();
    render3d::ShadeVertices();
    render3d::ProjectVertices();
    render3d::SortFaces();
    state.ResumeTiming();
    Stage();
  }
}
BENCHMARK(StageOnly<render3d::BuildRotation>)->Name("BuildRotation");
BENCHMARK(StageOnly<render3d::ShadeVertices>)->Name("ShadeVertices");
BENCHMARK(StageOnly<render3d::ProjectVertices>)->Name("ProjectVertices");
BENCHMARK(StageOnly<render3d::SortFaces>)->Name("SortFaces");
BENCHMARK(StageOnly<render3d::DrawObject>)->Name("DrawObject");
BENCHMARK(StageOnly<display::ComposeFrame>)->Name("ComposeFrame");

// The floor a frame stands on: clearing a 64,000-byte frame and copying two.
void MemoryFloor(benchmark::State& state) {
  static std::uint8_t frame[64000], copies[2][64000];
  for (auto _ : state) {
    std::memset(frame, 0, sizeof frame);
    std::memcpy(copies[0], frame, sizeof frame);
    std::memcpy(copies[1], copies[0], sizeof frame);
    benchmark::DoNotOptimize(copies);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(MemoryFloor);

}  // namespace

BENCHMARK_MAIN();
