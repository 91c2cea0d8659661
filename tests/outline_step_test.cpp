/*
 * Tests the STEP export of a closed outline, from choosing where the ring splits into pieces to
 * the finished file. SplitAtCorners picks the piece starts, DensifyPolylinePiece adds points along
 * one piece, and AddBSplineCurve writes a curve into the step writer's shared list of lines.
 * ExportOutlineStep writes a whole file holding either an extruded solid or bare curves. The
 * writer, the text table gTexts and gExportError are globals that persist between tests, so tests
 * reset or restore them. When the external checkers are built, the files are read back and their
 * solids, edges, lengths, areas and volumes are compared with the outline.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/recompute.h"
#include "export/export_file.h"
#include "export/outline_step.h"
#include "export/step_writer.h"
#include "tests/support/default_design.h"
#include "tests/support/export_files.h"
#include "tests/support/imported_design.h"
#include "tests/support/ring_checks.h"
#include "text/texts.h"

namespace {

// "#n". Appended rather than "#" + a temporary, on which GCC 12 warns
// falsely (-Wrestrict).
std::string EntityRef(size_t n) {
  std::string ref = "#";
  ref += std::to_string(n);
  return ref;
}

// Copies the ring into separate x and y arrays and calls SplitAtCorners. It returns the piece
// count m and fills ring size + 1 entries, where entry m repeats the first start to close the
// loop. Only the m piece starts are kept, so a circle of 90 points gives {0, 30, 60}.
std::vector<int64_t> Breaks(const PointList& ring) {
  std::vector<double> x, y;
  for (const OutlinePoint& p : ring) {
    x.push_back(p.x);
    y.push_back(p.y);
  }
  std::vector<int64_t> breaks;
  int64_t m = SplitAtCorners(x.data(), y.data(), static_cast<int64_t>(ring.size()), breaks);
  EXPECT_EQ(breaks.size(), ring.size() + 1);
  EXPECT_EQ(breaks[static_cast<size_t>(m)], breaks[0]);
  breaks.resize(static_cast<size_t>(m));
  return breaks;
}

// A teardrop of 100 points whose only sharp turn is its tip, point 50.
PointList Teardrop() {
  // The tip sits below the unit circle, and straight sides lead from it to the circle's points at
  // -30 and 210 degrees. The walk has 1 tip + 7 side points + 85 arc points + 7 side points = 100.
  // Rotating it by 50 puts the tip at index 50.
  OutlinePoint tip{0, -2};
  double a0 = -M_PI / 6, a1 = 7 * M_PI / 6;
  OutlinePoint A{std::cos(a0), std::sin(a0)}, B{std::cos(a1), std::sin(a1)};
  PointList walk{tip};
  for (int j = 1; j <= 7; ++j) walk.push_back({tip.x + (A.x - tip.x) * j / 8, tip.y + (A.y - tip.y) * j / 8});
  for (int j = 0; j <= 84; ++j) {
    double a = a0 + (a1 - a0) * j / 84;
    walk.push_back({std::cos(a), std::sin(a)});
  }
  for (int j = 1; j <= 7; ++j) walk.push_back({B.x + (tip.x - B.x) * j / 8, B.y + (tip.y - B.y) * j / 8});
  PointList ring(100);
  for (int i = 0; i < 100; ++i) ring[static_cast<size_t>(i)] = walk[static_cast<size_t>((i + 50) % 100)];
  return ring;
}

TEST(SplitAtCorners, ThirdsCornersAndThePieceCap) {
  // A smooth ring with no corners is cut into thirds; at 900 points the starts come every 200
  // points instead, so the last piece holds 100.
  EXPECT_EQ(Breaks(CircleOutline(20, 90)), (std::vector<int64_t>{0, 30, 60}));
  EXPECT_EQ(Breaks(CircleOutline(20, 450)), (std::vector<int64_t>{0, 150, 300}));
  EXPECT_EQ(Breaks(CircleOutline(20, 900)), (std::vector<int64_t>{0, 200, 400, 600, 800}));
  // The one corner at the tip is a piece start, and the other two follow at near thirds: 50 to 83
  // and 83 to 16 are 33 points each, 16 to 50 is 34.
  EXPECT_EQ(Breaks(Teardrop()), (std::vector<int64_t>{50, 83, 16}));
  // Only points 1 to 4 are corners; point 0 lies on a side of the square and starts no piece.
  EXPECT_EQ(Breaks(SquareOutline(40)), (std::vector<int64_t>{1, 2, 3, 4}));
  // An edge of no length makes both of its ends corners.
  PointList ring = CircleOutline(20, 90);
  ring.insert(ring.begin() + 10, ring[10]);
  EXPECT_EQ(Breaks(ring), (std::vector<int64_t>{10, 11, 70}));
}

TEST(DensifyPolylinePiece, EdgesAreCutAtTheStepAndTheEndIsKept) {
  double x[4] = {0, 0.25, 0.30, 5};
  double y[4] = {0, 0, 0, 5};
  std::vector<double> cx(2), cy(2);
  // The fifth argument is the piece's point count: 3 points from index 0 (0, 0.25 and 0.30). The
  // 0.25 mm edge is cut into 3 pieces no longer than the step 0.1, and the 0.05 mm edge stays
  // whole, giving 5 points.
  int64_t count = DensifyPolylinePiece(x, y, 4, 0, 3, cx, cy, 0.1);
  ASSERT_EQ(count, 5);
  // The output arrays start with room for 2 points and must be enlarged by the call itself.
  EXPECT_GE(cx.size(), 5u);
  EXPECT_DOUBLE_EQ(cx[1], 0.25 / 3);
  EXPECT_DOUBLE_EQ(cx[2], 0.5 / 3);
  // Original points are copied exactly, so plain equality holds where the cut points need a
  // tolerance.
  EXPECT_EQ(cx[3], 0.25);
  EXPECT_EQ(cx[4], 0.30);
  // A piece across the ring's seam, from point 3 over 0 to 1.
  count = DensifyPolylinePiece(x, y, 4, 3, 3, cx, cy, 10);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(cx[0], 5);
  EXPECT_EQ(cx[1], 0);
  EXPECT_EQ(cx[2], 0.25);
}

TEST(AddBSplineCurve, DegreeMultiplicitiesAndKnots) {
  int64_t shape, context;
  // After a fresh model the first control point is #14, so the model's opening entities take the
  // first 13 lines; StepLine counts from 0.
  BeginStepModel("b", shape, context);
  double cx[5] = {0, 1, 2, 3, 4}, cy[5] = {0, 0, 1, 1, 0};
  int64_t curve = AddBSplineCurve(cx, cy, 5, 2.0);
  EXPECT_EQ(curve, 19);
  EXPECT_EQ(StepLine(13), "#14=CARTESIAN_POINT('',(0.000000,0.000000,2.000000));");
  // The curve is cubic and clamped: multiplicities 4 + 1 + 4 = 9 over the knots 0, 1 and 2 give 9
  // - 3 - 1 = 5 control points, one per input point. The last argument is the z of each point.
  EXPECT_EQ(StepLine(18), "#19=B_SPLINE_CURVE_WITH_KNOTS('',3,(#14,#15,#16,#17,#18),.UNSPECIFIED.,.F.,.F.,"
                          "(4,1,4),(0.0,1.0,2.0),.UNSPECIFIED.);");
  AddBSplineCurve(cx, cy, 3, 0.0);
  // With only 3 points the degree drops to 2, and multiplicities 3 + 3 give 6 - 2 - 1 = 3 control
  // points.
  EXPECT_EQ(StepLine(StepLineCount() - 1), "#23=B_SPLINE_CURVE_WITH_KNOTS('',2,(#20,#21,#22),.UNSPECIFIED.,.F.,.F.,"
                                           "(3,3),(0.0,1.0),.UNSPECIFIED.);");
  // Starting another model leaves the shared writer fresh for the tests that follow.
  BeginStepModel("b", shape, context);
}

// Only the valid flag and the outline are set; every other field of the result keeps its default.
DesignResult ResultOf(const PointList& outline) {
  DesignResult result;
  result.valid = 1;
  result.outlinePoints = outline;
  return result;
}

// Returns the lines between "DATA;" and "ENDSEC;", so lines[i] holds entity #(i + 1). The result
// is empty when there is no DATA section, and reading stops at the last complete line.
std::vector<std::string> DataLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = bytes.find("DATA;\n");
  if (start == std::string::npos) return lines;
  start += 6;
  while (true) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) break;
    std::string line = bytes.substr(start, end - start);
    if (line == "ENDSEC;") break;
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

TEST(OutlineStep, SquareSolidLayout) {
  std::string path = ExportTestPath("my'part.v2.stp");
  // The result is the number of points kept after thinning with tolerance 0.001 (the last
  // argument); the square's fifth point lies on a side and is dropped, leaving 4.
  ASSERT_EQ(ExportOutlineStep(path, ResultOf(SquareOutline(40)), STEP_AS_SOLID, 10, 0.001), 4);
  std::string bytes = ReadFileBytes(path);
  std::vector<std::string> lines = DataLines(bytes);
  ASSERT_GT(lines.size(), 20u);
  // The product name is the file name with its extension removed and the apostrophe left out.
  EXPECT_EQ(lines[3], "#4=PRODUCT('mypart.v2','mypart.v2','',(#3));");
  EXPECT_EQ(lines[13], "#14=DIRECTION('',(0.,0.,1.));");
  EXPECT_EQ(lines[14], "#15=DIRECTION('',(1.,0.,0.));");
  EXPECT_EQ(lines[15], "#16=CARTESIAN_POINT('',(0.000000,0.000000,0.000000));");
  EXPECT_EQ(lines[16], "#17=AXIS2_PLACEMENT_3D('',#16,#14,#15);");
  // The extrusion vector's length is the requested height of 10.
  EXPECT_EQ(lines[19], "#20=VECTOR('',#18,10.000000);");
  size_t n = lines.size();
  // The last three entities chain the solid into its shape representation and then into the shape
  // definition; each refers to the entity just before it.
  std::string last = EntityRef(n) + "=SHAPE_DEFINITION_REPRESENTATION(#8," + EntityRef(n - 1) + ");";
  EXPECT_EQ(lines[n - 1], last);
  EXPECT_EQ(lines[n - 2].rfind(EntityRef(n - 1) + "=ADVANCED_BREP_SHAPE_REPRESENTATION('mypart.v2',(#17," +
                                   EntityRef(n - 2) + "),#13);", 0), 0u);
  EXPECT_EQ(lines[n - 3], EntityRef(n - 2) + "=MANIFOLD_SOLID_BREP('Outline'," + EntityRef(n - 3) + ");");
  // A box has 4 side faces plus top and bottom, 4 edges on each of the two caps plus 4 upright
  // ones, and 4 corners on each cap.
  EXPECT_EQ(CountOf(bytes, "=ADVANCED_FACE("), 6u);
  EXPECT_EQ(CountOf(bytes, "=PLANE("), 6u);
  EXPECT_EQ(CountOf(bytes, "=EDGE_CURVE("), 12u);
  EXPECT_EQ(CountOf(bytes, "=VERTEX_POINT("), 8u);
  // The first side plane: left side from (-20, 20) down to (-20, -20).
  EXPECT_NE(bytes.find("DIRECTION('',(-1.000000,0.000000,0.))"), std::string::npos);
  EXPECT_NE(bytes.find("DIRECTION('',(0.000000,-1.000000,0.))"), std::string::npos);
  EXPECT_NE(bytes.find("FILE_DESCRIPTION(('Outline with pattern'),'2;1');"), std::string::npos);
}

TEST(OutlineStep, CurveFormHoldsTrimmedLinesAndCurvesOnly) {
  std::string path = ExportTestPath("curves.stp");
  ASSERT_EQ(ExportOutlineStep(path, ResultOf(SquareOutline(40)), STEP_AS_CURVE, 0, 0.001), 4);
  std::string bytes = ReadFileBytes(path);
  // With curves only there is no placement, so neither axis direction is written.
  EXPECT_EQ(bytes.find("(0.,0.,1.)"), std::string::npos);
  EXPECT_EQ(bytes.find("(1.,0.,0.)"), std::string::npos);
  EXPECT_EQ(CountOf(bytes, "=LINE("), 4u);
  EXPECT_EQ(CountOf(bytes, "=TRIMMED_CURVE('',#"), 4u);
  // Each trimmed line is 40 mm long, the side of the square, and runs over the parameters 0 to 1.
  EXPECT_NE(bytes.find("#16=VECTOR('',#14,40.000000);"), std::string::npos);
  EXPECT_NE(bytes.find(",(PARAMETER_VALUE(0.)),(PARAMETER_VALUE(1.)),.T.,.PARAMETER.);"), std::string::npos);
  std::vector<std::string> lines = DataLines(bytes);
  size_t n = lines.size();
  // The name must start right after "#" and the digits of n - 2, which shows the third-to-last
  // line is entity #(n - 2).
  EXPECT_EQ(lines[n - 3].find("=GEOMETRIC_CURVE_SET('Outline',(#"), std::to_string(n - 2).size() + 1);
  EXPECT_EQ(lines[n - 2], EntityRef(n - 1) + "=GEOMETRICALLY_BOUNDED_WIREFRAME_SHAPE_REPRESENTATION('" +
                              "curves',(" + EntityRef(n - 2) + "),#13);");
}

TEST(OutlineStep, CircleSolidCutsItsThreePiecesIntoCurvesOfSixteenControlPoints) {
  // Each third of 30 edges of 1.396 mm densifies to 30 * 14 + 1 = 421
  // control points: 28 curves of 16, sharing their ends.
  std::string path = ExportTestPath("circle.stp");
  // Each of the 84 curves is extruded into one side surface and appears on both caps, giving 168
  // curves and 168 vertices. The 84 sides plus the two caps make 86 faces. The knot vector 4 + 12
  // ones + 4 = 20 gives 20 - 4 = 16 control points per curve.
  ASSERT_EQ(ExportOutlineStep(path, ResultOf(CircleOutline(20, 90)), STEP_AS_SOLID, 5, 0.001), 90);
  std::string bytes = ReadFileBytes(path);
  EXPECT_EQ(CountOf(bytes, "=SURFACE_OF_LINEAR_EXTRUSION("), 84u);
  EXPECT_EQ(CountOf(bytes, "=B_SPLINE_CURVE_WITH_KNOTS('',3,"), 168u);
  EXPECT_EQ(CountOf(bytes, "(4,1,1,1,1,1,1,1,1,1,1,1,1,4)"), 168u);
  EXPECT_EQ(CountOf(bytes, "=ADVANCED_FACE("), 86u);
  EXPECT_EQ(CountOf(bytes, "=VERTEX_POINT("), 168u);
}

TEST(OutlineStep, DutchNamesInTheDutchBuild) {
  // The global text table is set back before the ASSERT below, so a failed export cannot leave
  // Dutch texts for later tests.
  gTexts = gTextsNl;
  std::string path = ExportTestPath("omtrek.stp");
  int64_t count = ExportOutlineStep(path, ResultOf(SquareOutline(10)), STEP_AS_SOLID, 1, 0.001);
  gTexts = gTextsEn;
  ASSERT_EQ(count, 4);
  std::string bytes = ReadFileBytes(path);
  EXPECT_NE(bytes.find("MANIFOLD_SOLID_BREP('Omtrek',"), std::string::npos);
  EXPECT_NE(bytes.find("FILE_DESCRIPTION(('Omtrek met patroon'),"), std::string::npos);
}

TEST(OutlineStep, RefusedOutlinesAndHeightsWriteNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  std::string path = ExportTestPath("refused.stp");
  DesignResult invalid = ResultOf(SquareOutline(10));
  invalid.valid = 0;
  EXPECT_EQ(ExportOutlineStep(path, invalid, STEP_AS_CURVE, 0, 0.001), 0);
  // Two points give no closed outline and the no-outline error.
  EXPECT_EQ(ExportOutlineStep(path, ResultOf({{0, 1}, {-1, 0}}), STEP_AS_CURVE, 0, 0.001), 0);
  EXPECT_EQ(gExportError, Tx(TX_EXPORT_NO_OUTLINE));
  // Heights that would write as 0.000000 give no solid either.
  for (double height : {0.0, -1.0, nan, inf, -inf, 1e-300, 4.9e-7}) {
    gExportError.clear();
    EXPECT_EQ(ExportOutlineStep(path, ResultOf(SquareOutline(10)), STEP_AS_SOLID, height, 0.001), 0) << height;
    EXPECT_EQ(gExportError, Tx(TX_EXPORT_STEP_HEIGHT));
  }
  // One unit of the sixth decimal is the thinnest solid written.
  ASSERT_EQ(ExportOutlineStep(path, ResultOf(SquareOutline(10)), STEP_AS_SOLID, 5.1e-7, 0.001), 4);
  EXPECT_NE(ReadFileBytes(path).find("VECTOR('',#18,0.000001);"), std::string::npos);
  // Removing the file here means the FileExists check below shows that none of the refused exports
  // in between wrote anything.
  std::remove(path.c_str());
  // The height does not matter for curves.
  EXPECT_EQ(ExportOutlineStep(ExportTestPath("c.stp"), ResultOf(SquareOutline(10)), STEP_AS_CURVE, nan, 0.001), 4);
  // Collinear points thin to a line of two points.
  EXPECT_EQ(ExportOutlineStep(path, ResultOf({{0, 0}, {1, 0}, {2, 0}, {3, 0}}), STEP_AS_SOLID, 1, 0.001), 0);
  EXPECT_EQ(gExportError, Tx(TX_EXPORT_NO_OUTLINE));
  // A repeated corner left in by a zero tolerance is an edge of no length.
  PointList doubled = SquareOutline(10);
  doubled.insert(doubled.begin() + 2, doubled[1]);
  // With tolerance 0 the repeated corner stays in, and both the solid and the curve forms refuse
  // it.
  EXPECT_EQ(ExportOutlineStep(path, ResultOf(doubled), STEP_AS_SOLID, 1, 0.0), 0);
  EXPECT_EQ(ExportOutlineStep(path, ResultOf(doubled), STEP_AS_CURVE, 1, 0.0), 0);
  // After a refusal the shared writer holds no lines at all.
  EXPECT_EQ(StepLineCount(), 0);
  PointList broken = SquareOutline(10);
  broken[2].x = nan;
  EXPECT_EQ(ExportOutlineStep(path, ResultOf(broken), STEP_AS_CURVE, 1, 0.001), 0);
  EXPECT_FALSE(FileExists(path));
  gExportError.clear();
  // A directory that does not exist gives the cannot-write error instead of an outline error.
  EXPECT_EQ(ExportOutlineStep(ExportTestPath("no/such/dir.stp"), ResultOf(SquareOutline(10)), STEP_AS_SOLID, 1, 0.001), 0);
  EXPECT_EQ(gExportError, Tx(TX_EXPORT_CANNOT_WRITE));
}

// Read back by OpenCASCADE, as a CAD program would.
class OutlineStepReader : public ::testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP in SetUp skips the whole test body when no checker path is known.
    if (StepCheckerPath().empty()) GTEST_SKIP() << "the OpenCASCADE checker was not built";
  }
  // Exports with tolerance 0.001 to one shared path, runs the checker on it, and returns the
  // checker's named values; a missing name reads as 0 through operator[].
  std::map<std::string, double> Check(const PointList& outline, int64_t solid, double height) {
    std::string path = ExportTestPath("read.stp");
    EXPECT_GT(ExportOutlineStep(path, ResultOf(outline), solid, height, 0.001), 0);
    std::map<std::string, double> values;
    EXPECT_TRUE(CheckStepFile(path, values));
    return values;
  }
};

TEST_F(OutlineStepReader, SquareSolidIsOneValidClosedBox) {
  std::map<std::string, double> v = Check(SquareOutline(40), STEP_AS_SOLID, 10);
  EXPECT_EQ(v["solids"], 1);
  EXPECT_EQ(v["faces"], 6);
  EXPECT_EQ(v["edges"], 12);
  EXPECT_EQ(v["free_edges"], 0);
  EXPECT_EQ(v["valid"], 1);
  // A 40 by 40 square extruded 10 high holds 16000 cubic units.
  EXPECT_NEAR(v["volume"], 16000, 16000 * 1e-6);
}

TEST_F(OutlineStepReader, CurvedSolidsHoldTheOutlineAreaTimesHeight) {
  for (const PointList& outline : {CircleOutline(20, 90), CircleOutline(15, 900), WavyOutline(30, 2, 12, 3000)}) {
    PointList thinned = outline;
    std::map<std::string, double> v = Check(outline, STEP_AS_SOLID, 7);
    // The solid must hold the outline's area times the height of 7, to within 0.1 percent.
    double expected = SignedArea(outline) * 7;
    EXPECT_EQ(v["solids"], 1);
    EXPECT_EQ(v["valid"], 1);
    EXPECT_EQ(v["free_edges"], 0);
    EXPECT_NEAR(v["volume"], expected, expected * 1e-3) << outline.size();
  }
}

TEST_F(OutlineStepReader, CurveFormGivesFiniteEdgesAlongThePerimeter) {
  PointList hexagon;
  // Six points on a circle of radius 10, starting at +y and spaced 60 degrees apart.
  for (int i = 0; i < 6; ++i) hexagon.push_back({10 * std::cos(M_PI / 2 + i * M_PI / 3), 10 * std::sin(M_PI / 2 + i * M_PI / 3)});
  for (const PointList& outline : {SquareOutline(40), hexagon}) {
    std::map<std::string, double> v = Check(outline, STEP_AS_CURVE, 0);
    EXPECT_EQ(v["unbounded_edges"], 0);
    // SquareOutline gives 5 points but 4 edges, because its extra point lies on a side; the
    // hexagon gives 6.
    EXPECT_EQ(v["edges"], static_cast<double>(outline.size() == 5 ? 4 : 6));
    double perimeter = RingPerimeter(outline);
    EXPECT_NEAR(v["length"], perimeter, perimeter * 1e-6);
  }
  // B-spline pieces cut the polygon's corners a little (here under 4 degrees each).
  PointList circle = CircleOutline(20, 90);
  std::map<std::string, double> v = Check(circle, STEP_AS_CURVE, 0);
  EXPECT_EQ(v["unbounded_edges"], 0);
  // The 90-point circle is written as 3 pieces of 28 B-spline curves, one edge each.
  EXPECT_EQ(v["edges"], 84);
  EXPECT_NEAR(v["length"], RingPerimeter(circle), RingPerimeter(circle) * 1e-4);
}

struct SweepDesign {
  const char* name;
  DesignParams params;
};

// Returns a copy of p with the pattern fields replaced; the caller's design is left unchanged.
DesignParams Pattern(DesignParams p, int64_t figure, int64_t direction, int64_t count, double fillet) {
  p.figureKind = figure;
  p.direction = direction;
  p.count = count;
  p.fillet = fillet;
  return p;
}

// Starts from the default design, so every field not set here keeps its default value.
DesignParams Shape(int64_t kind, double width, double height, double corner) {
  DesignParams p = DefaultDesign();
  p.shapeKind = kind;
  p.width = width;
  p.height = height;
  p.cornerRadius = corner;
  return p;
}

// Every shape kind (imported ones with sharp corners), figure and
// direction, counts 1 to 500, fillets.
std::vector<SweepDesign> OutlineSweep() {
  const DesignParams circle = Shape(SHAPE_CIRCLE, 60, 60, 0);
  const DesignParams ellipse = Shape(SHAPE_ELLIPSE, 80, 45, 0);
  const DesignParams rounded = Shape(SHAPE_RECTANGLE, 70, 45, 8);
  const DesignParams sharp = Shape(SHAPE_RECTANGLE, 60, 40, 0);
  // The triangle and the star come in through the import path and keep sharp corners, unlike the
  // built-in shapes.
  const DesignParams triangle = ImportedDesignInBox({{0, 34.666667}, {-30, -17.333333}, {30, -17.333333}});
  const DesignParams star = NormalizedImportedDesign(
      {{0, 30}, {-7, 10}, {-28, 9}, {-11, -4}, {-18, -24}, {0, -12}, {18, -24}, {11, -4}, {28, 9}, {7, 10}});
  const int64_t out = DIRECTION_OUTWARD, in = DIRECTION_INWARD;
  return {
      {"triangle, no figures", Pattern(triangle, FIGURE_NONE, out, 1, 0)},
      {"triangle, 12 outward rectangles", Pattern(triangle, FIGURE_RECTANGLE, out, 12, 0)},
      {"star, 30 inward sines", Pattern(star, FIGURE_SINE, in, 30, 0)},
      {"star, 10 outward squares", Pattern(star, FIGURE_SQUARE, out, 10, 0)},
      {"circle, 40 outward rectangles", Pattern(circle, FIGURE_RECTANGLE, out, 40, 0)},
      {"circle, 24 outward squares", Pattern(circle, FIGURE_SQUARE, out, 24, 0)},
      {"circle, 500 outward rectangles", Pattern(circle, FIGURE_RECTANGLE, out, 500, 0)},
      {"circle, 40 inward rectangles, fillet 0.3", Pattern(circle, FIGURE_RECTANGLE, in, 40, 0.3)},
      {"circle, 1 inward triangle", Pattern(circle, FIGURE_TRIANGLE, in, 1, 0)},
      {"circle, 3 outward trapezoids, fillet 1", Pattern(circle, FIGURE_TRAPEZOID, out, 3, 1)},
      {"circle, no figures", Pattern(circle, FIGURE_NONE, out, 1, 0)},
      {"ellipse, 40 outward half circles", Pattern(ellipse, FIGURE_HALF_CIRCLE, out, 40, 0)},
      {"ellipse, 60 inward triangles, fillet 0.3", Pattern(ellipse, FIGURE_TRIANGLE, in, 60, 0.3)},
      {"rounded rectangle, 40 inward squares, fillet 0.3", Pattern(rounded, FIGURE_SQUARE, in, 40, 0.3)},
      {"rounded rectangle, 12 inward half circles", Pattern(rounded, FIGURE_HALF_CIRCLE, in, 12, 0)},
      {"sharp rectangle, 7 outward trapezoids", Pattern(sharp, FIGURE_TRAPEZOID, out, 7, 0)},
      {"sharp rectangle, 100 inward rectangles, fillet 0.3", Pattern(sharp, FIGURE_RECTANGLE, in, 100, 0.3)},
  };
}

// What a CAD user does next: one closed wire of the curves at the reader's
// default precision, a face of the outline's area, a solid of area x height
// by the default integration.
TEST_F(OutlineStepReader, SweepCurvesJoinIntoTheOutlineFaceAndSolidsHoldItsVolume) {
  // This test needs the separate wire checker as well, and skips on its own when that is missing.
  if (StepWireCheckerPath().empty()) GTEST_SKIP() << "the OpenCASCADE wire checker was not built";
  const double height = 10;
  for (const SweepDesign& design : OutlineSweep()) {
    DesignResult result;
    RecomputeOutline(design.params, result);
    // Each design must first recompute to a valid outline, or there is nothing to export.
    ASSERT_EQ(result.valid, 1) << design.name << ": " << result.message;
    const double area = SignedArea(result.outlinePoints);
    for (int64_t solid : {STEP_AS_CURVE, STEP_AS_SOLID}) {
      std::string path = ExportTestPath("sweep.stp");
      ASSERT_GT(ExportOutlineStep(path, result, solid, height, 0.001), 0) << design.name;
      std::map<std::string, double> v;
      ASSERT_TRUE(CheckStepWire(path, v)) << design.name;
      SCOPED_TRACE(std::string(design.name) + (solid ? " (solid)" : " (curves)"));
      // Every edge must join the one wire; otherwise some curves would be left out of the face.
      EXPECT_EQ(v["wire_edges"], v["edges"]);
      EXPECT_EQ(v["wire_closed"], 1);
      EXPECT_NEAR(v["face_area"], area, area * 1e-3);
      if (solid) {
        EXPECT_NEAR(v["default_volume"], area * height, area * height * 5e-3);
      }
    }
  }
}

}  // namespace
