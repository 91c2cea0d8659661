// What a CAD user does next with a vase STEP file, timed in OpenCASCADE:
// the full argument check (what FreeCAD's geometry check runs) and a cut
// with a box, on the solid as read back from our file.
#include <benchmark/benchmark.h>

#include <BOPAlgo_ArgumentAnalyzer.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <Bnd_Box.hxx>
#include <STEPControl_Reader.hxx>
#include <TopoDS_Shape.hxx>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "engine/recompute.h"
#include "export/vase_step.h"
#include "tests/support/default_design.h"
#include "tests/support/vase_designs.h"
#include "text/texts.h"
#include "vase/vase_params.h"

namespace {

// The design written as a STEP vase and read back; empty when either fails.
TopoDS_Shape ReadBackVase(const DesignParams& params, VaseParams vase) {
  gTexts = gTextsEn;
  DesignResult result;
  RecomputeOutline(params, result);
  SetVaseDepths(vase, params, result);
  const char* tmp = std::getenv("TMPDIR");
  const std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/ribbelo_occt_bench_" +
                           std::to_string(getpid()) + ".stp";
  TopoDS_Shape shape;
  if (ExportVaseStep(path, result.outlinePoints, result.baseLinePoints, vase, VASE_STEP_TOLERANCE) > 0) {
    STEPControl_Reader reader;
    if (reader.ReadFile(path.c_str()) == IFSelect_RetDone) {
      reader.TransferRoots();
      shape = reader.OneShape();
    }
  }
  std::remove(path.c_str());
  return shape;
}

// Rounded rectangle 70 x 45 with 40 inward squares, hollow, 100 mm, straight.
TopoDS_Shape SquaresVase() {
  VaseParams v;
  v.hollow = VASE_HOLLOW;
  v.height = 100;
  return ReadBackVase(InwardSquaresRectangle(), v);
}

// The default design as a hollow vase 40 mm high, twisted 30 degrees in 12 steps.
TopoDS_Shape TwistedVase() {
  VaseParams v;
  v.hollow = VASE_HOLLOW;
  v.height = 40;
  v.twist = 30;
  v.steps = 12;
  return ReadBackVase(DefaultDesign(), v);
}

// An ellipse 80 x 45 with 40 outward half circles, hollow, wall 1.2 following
// the pattern, 100 mm, twisted -45 degrees in 90 steps: 249 faces, 28 MB.
TopoDS_Shape TwistedEllipseVase() {
  VaseParams v;
  v.hollow = VASE_HOLLOW;
  v.wallThickness = 1.2;
  v.innerWallMode = INNER_WALL_FOLLOW_PATTERN;
  v.height = 100;
  v.twist = -45;
  v.steps = 90;
  return ReadBackVase(OutwardHalfCirclesEllipse(), v);
}

// Argument 1 runs the check on all cores, as FreeCAD's geometry check does;
// each thread then keeps its own caches of the faces, so memory grows too.
void ArgumentCheck(benchmark::State& state, const TopoDS_Shape& shape) {
  if (shape.IsNull()) {
    state.SkipWithError("the vase could not be written or read");
    return;
  }
  int faulty = 0;
  for (auto _ : state) {
    BOPAlgo_ArgumentAnalyzer check;
    check.SetShape1(BRepBuilderAPI_Copy(shape).Shape());
    check.ArgumentTypeMode() = true;
    check.SelfInterMode() = true;
    check.SmallEdgeMode() = true;
    check.RebuildFaceMode() = true;
    check.ContinuityMode() = true;
    check.TangentMode() = true;
    check.MergeVertexMode() = true;
    check.MergeEdgeMode() = true;
    check.CurveOnSurfaceMode() = true;
    check.SetRunParallel(state.range(0) != 0);
    check.Perform();
    faulty = check.HasFaulty() ? 1 : 0;
  }
  state.counters["faulty"] = faulty;
}

// A box over one corner of the upper half, through the walls.
void BoxCut(benchmark::State& state, const TopoDS_Shape& shape) {
  if (shape.IsNull()) {
    state.SkipWithError("the vase could not be written or read");
    return;
  }
  Bnd_Box bounds;
  BRepBndLib::Add(shape, bounds);
  double x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
  bounds.Get(x0, y0, z0, x1, y1, z1);
  const TopoDS_Shape box =
      BRepPrimAPI_MakeBox(gp_Pnt(0.1, 0.2, (z0 + z1) / 2 + 0.3), gp_Pnt(x1 + 10, y1 + 10, z1 + 10)).Shape();
  int done = 0;
  for (auto _ : state) {
    BRepAlgoAPI_Cut cut(shape, box);
    done = cut.IsDone() && !cut.HasErrors() ? 1 : 0;
  }
  state.counters["done"] = done;
}

void BM_ArgumentCheckSquaresVase(benchmark::State& state) { ArgumentCheck(state, SquaresVase()); }
BENCHMARK(BM_ArgumentCheckSquaresVase)->Unit(benchmark::kSecond)->Iterations(1)->Arg(0)->Arg(1);
void BM_ArgumentCheckTwistedVase(benchmark::State& state) { ArgumentCheck(state, TwistedVase()); }
BENCHMARK(BM_ArgumentCheckTwistedVase)->Unit(benchmark::kSecond)->Iterations(1)->Arg(0)->Arg(1);
// On all cores only, as FreeCAD runs it: a single core takes many times as long.
void BM_ArgumentCheckTwistedEllipseVase(benchmark::State& state) { ArgumentCheck(state, TwistedEllipseVase()); }
BENCHMARK(BM_ArgumentCheckTwistedEllipseVase)->Unit(benchmark::kSecond)->Iterations(1)->Arg(1);
void BM_BoxCutSquaresVase(benchmark::State& state) { BoxCut(state, SquaresVase()); }
BENCHMARK(BM_BoxCutSquaresVase)->Unit(benchmark::kSecond)->Iterations(1);
void BM_BoxCutTwistedVase(benchmark::State& state) { BoxCut(state, TwistedVase()); }
BENCHMARK(BM_BoxCutTwistedVase)->Unit(benchmark::kSecond)->Iterations(1);
void BM_BoxCutTwistedEllipseVase(benchmark::State& state) { BoxCut(state, TwistedEllipseVase()); }
BENCHMARK(BM_BoxCutTwistedEllipseVase)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
