#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "export/export_file.h"
#include "export/vase_rings.h"
#include "export/vase_step.h"
#include "export/vase_stl.h"
#include "tests/support/default_design.h"
#include "tests/support/export_files.h"
#include "tests/support/vase_designs.h"
#include "tests/support/ring_checks.h"
#include "text/texts.h"
#include "vase/vase_params.h"

namespace {

VaseParams Shaped(double height, int64_t steps) {
  VaseParams vase;
  vase.height = height;
  vase.steps = steps;
  vase.twist = 30;
  vase.topScale = 0.8;
  vase.bulge = 0.15;
  return vase;
}

VaseParams Hollow(VaseParams vase) {
  vase.hollow = VASE_HOLLOW;
  vase.wallThickness = 2;
  vase.bottomThickness = 3;
  vase.innerWallMode = INNER_WALL_FOLLOW_PATTERN;
  return vase;
}

std::string ExportToText(const PointList& outline, const VaseParams& vase, int64_t& faces,
                         const std::string& name = "vase.stp") {
  std::string path = ExportTestPath(name);
  faces = ExportVaseStep(path, outline, {}, vase, VASE_STEP_TOLERANCE);
  return ReadFileBytes(path);
}

TEST(VaseStep, StraightVaseUsesTwoRowsWhateverTheSteps) {
  VaseParams vase;
  vase.height = 50;
  vase.steps = 60;
  int64_t faces = 0;
  std::string text = ExportToText(CircleOutline(20, 90), vase, faces, "my'vase.step");
  // Thirds of 178 spans along the outline, cut into faces of at most 8
  // (what one height span lets OpenCASCADE integrate): 23 each.
  EXPECT_EQ(faces, 71);
  EXPECT_EQ(CountOf(text, "=ADVANCED_FACE("), 71u);
  EXPECT_EQ(CountOf(text, "=B_SPLINE_SURFACE_WITH_KNOTS('',3,1,("), 69u);
  // Two rows in the surfaces and in the vertical edge curves.
  EXPECT_EQ(CountOf(text, "),(2,2),(0.0000000000,"), 69u);
  EXPECT_EQ(CountOf(text, "=B_SPLINE_CURVE_WITH_KNOTS('',1,(#"), 69u);
  EXPECT_NE(text.find("PRODUCT('myvase','myvase','',(#3))"), std::string::npos);
  EXPECT_NE(text.find("ADVANCED_BREP_SHAPE_REPRESENTATION('myvase',("), std::string::npos);
  EXPECT_NE(text.find("MANIFOLD_SOLID_BREP('Vase',"), std::string::npos);
  EXPECT_NE(text.find("FILE_DESCRIPTION(('Vase with pattern'),"), std::string::npos);
  // One shell listing every face.
  size_t shell = text.find("=CLOSED_SHELL('',(");
  ASSERT_NE(shell, std::string::npos);
  std::string list = text.substr(shell, text.find('\n', shell) - shell);
  EXPECT_EQ(CountOf(list, "#"), 71u);
}

TEST(VaseStep, FourColumnPieceOnAStraightVase) {
  // Sides of 0.6 mm: one-edge pieces cut into three, so four columns each.
  VaseParams vase;
  vase.height = 5;
  int64_t faces = 0;
  std::string text = ExportToText(SquareOutline(0.6), vase, faces);
  EXPECT_EQ(faces, 6);
  size_t at = text.find("=B_SPLINE_SURFACE_WITH_KNOTS(");
  ASSERT_NE(at, std::string::npos);
  std::string line = text.substr(at, text.find('\n', at) - at);
  const std::string head = "=B_SPLINE_SURFACE_WITH_KNOTS('',3,1,((#";
  const std::string tail = ")),.UNSPECIFIED.,.F.,.F.,.F.,(4,4),(2,2),(0.0000000000,1.0000000000),"
                           "(0.0000000000,1.0000000000),.UNSPECIFIED.);";
  EXPECT_EQ(line.substr(0, head.size()), head);
  ASSERT_GT(line.size(), tail.size());
  EXPECT_EQ(line.substr(line.size() - tail.size()), tail);
  EXPECT_EQ(CountOf(line, "#"), 8u);
  EXPECT_EQ(CountOf(line, "),(#"), 3u);
}

TEST(VaseStep, HeightDegreeFollowsTheRowCount) {
  int64_t faces = 0;
  std::string one = ExportToText(CircleOutline(20, 90), Shaped(40, 1), faces);
  EXPECT_EQ(CountOf(one, "=B_SPLINE_SURFACE_WITH_KNOTS('',3,1,("), 69u);
  std::string two = ExportToText(CircleOutline(20, 90), Shaped(40, 2), faces);
  EXPECT_EQ(CountOf(two, "=B_SPLINE_SURFACE_WITH_KNOTS('',3,2,("), 69u);
  EXPECT_NE(two.find(",(3,3),(0.0000000000,"), std::string::npos);
  // Two height spans: faces of up to 16 spans along the outline.
  std::string four = ExportToText(CircleOutline(20, 90), Shaped(40, 4), faces);
  EXPECT_EQ(CountOf(four, "=B_SPLINE_SURFACE_WITH_KNOTS('',3,3,("), 36u);
  EXPECT_NE(four.find("(4,1,4),(0.0000000000,0.5000000000,1.0000000000),.UNSPECIFIED.);"), std::string::npos);
}

TEST(VaseStep, HollowVaseFacesAndShortPieces) {
  int64_t faces = 0;
  std::string text = ExportToText(CircleOutline(20, 90), Hollow(Shaped(40, 3)), faces);
  // 69 outer and 57 inner side faces of at most 8 spans along.
  EXPECT_EQ(faces, 129);
  EXPECT_EQ(CountOf(text, "=ADVANCED_FACE("), 129u);
  EXPECT_EQ(CountOf(text, "=FACE_BOUND('',"), 1u);
  // A square: four one-edge pieces of 10 mm, 41 control columns (38 spans)
  // each, cut into five faces.
  text = ExportToText(SquareOutline(10), Shaped(10, 3), faces);
  EXPECT_EQ(faces, 22);
  // Two points closer than the control spacing: degree 1 along the outline.
  PointList tiny = {{0, 0.1}, {-0.1, 0}, {0, -0.1}, {0.1, 0}};
  text = ExportToText(tiny, Shaped(1, 3), faces);
  EXPECT_EQ(faces, 6);
  EXPECT_EQ(CountOf(text, "=B_SPLINE_SURFACE_WITH_KNOTS('',1,3,("), 4u);
}

TEST(VaseStep, OutlinesHundredsOfMetresLongCostTheirPointsNotTheirLength) {
  // 630 m of outline in 90 points: densified every 0.25 mm it would take
  // 2.5 million control columns and a file of 1.6 GB.
  VaseParams vase;
  vase.height = 50;
  int64_t faces = 0;
  std::string text = ExportToText(CircleOutline(1e5, 90), vase, faces);
  EXPECT_GT(faces, 0);
  EXPECT_LT(text.size(), 100u << 20);
}

TEST(VaseStep, DutchBuildNamesTheBodyAndDescription) {
  gTexts = gTextsNl;
  int64_t faces = 0;
  std::string text = ExportToText(CircleOutline(20, 90), Shaped(40, 3), faces);
  gTexts = gTextsEn;
  EXPECT_EQ(faces, 71);
  EXPECT_NE(text.find("MANIFOLD_SOLID_BREP('Vaas',"), std::string::npos);
  EXPECT_NE(text.find("FILE_DESCRIPTION(('Vaas met patroon'),"), std::string::npos);
}

TEST(VaseStep, FailuresLeaveTheReasonAndNoFile) {
  std::string path = ExportTestPath("none.stp");
  // Heights written as 0.000000, or so large that control points overflow.
  for (double h : {0.0, 4e-7, 1.7e308, std::numeric_limits<double>::infinity()}) {
    gLastError.clear();
    EXPECT_EQ(ExportVaseStep(path, CircleOutline(20, 90), {}, Shaped(h, 3), VASE_STEP_TOLERANCE), 0) << h;
    EXPECT_EQ(gLastError, Tx(TX_VASE_HEIGHT)) << h;
  }
  // A floor written onto the bottom or onto the rim.
  for (double b : {1e-7, 40 - 1e-7}) {
    VaseParams flat = Hollow(Shaped(40, 3));
    flat.bottomThickness = b;
    EXPECT_EQ(ExportVaseStep(path, CircleOutline(20, 90), {}, flat, VASE_STEP_TOLERANCE), 0) << b;
    EXPECT_EQ(gLastError, Tx(TX_VASE_BOTTOM)) << b;
  }
  VaseParams thick = Hollow(Shaped(40, 3));
  thick.wallThickness = 40;
  EXPECT_EQ(ExportVaseStep(path, CircleOutline(20, 90), {}, thick, VASE_STEP_TOLERANCE), 0);
  EXPECT_EQ(gLastError, Tx(TX_VASE_WALL_TOO_THICK));
  PointList doubled = SquareOutline(10);
  doubled.insert(doubled.begin() + 2, doubled[1]);
  EXPECT_EQ(ExportVaseStep(path, doubled, {}, Shaped(10, 3), 0.0), 0);
  EXPECT_EQ(gLastError, Tx(TX_EXPORT_OUTLINE_UNSOUND));
  EXPECT_FALSE(FileExists(path));
  EXPECT_EQ(ExportVaseStep(ExportTestPath("no/dir.stp"), CircleOutline(20, 90), {}, Shaped(40, 3), VASE_STEP_TOLERANCE), 0);
  EXPECT_EQ(gLastError, Tx(TX_EXPORT_CANNOT_WRITE));
  // The lowest height that is written as more than nothing.
  EXPECT_GT(ExportVaseStep(ExportTestPath("low.stp"), CircleOutline(20, 90), {}, Shaped(6e-7, 3), VASE_STEP_TOLERANCE), 0);
}

class VaseStepReader : public ::testing::Test {
 protected:
  void SetUp() override {
    if (StepCheckerPath().empty()) GTEST_SKIP() << "the OpenCASCADE checker was not built";
  }
  std::map<std::string, double> Check(const PointList& outline, const VaseParams& vase, int64_t& faces) {
    std::string path = ExportTestPath("read.stp");
    faces = ExportVaseStep(path, outline, {}, vase, VASE_STEP_TOLERANCE);
    EXPECT_GT(faces, 0);
    std::map<std::string, double> values;
    EXPECT_TRUE(CheckStepFile(path, values));
    return values;
  }
  double StlVolume(const PointList& outline, const PointList& baseLine, const VaseParams& vase) {
    std::string path = ExportTestPath("ref.stl");
    EXPECT_GT(ExportVaseStl(path, outline, baseLine, vase, VASE_STEP_TOLERANCE), 0);
    std::string data = ReadFileBytes(path);
    double volume = 0;
    for (size_t at = 84; at + 50 <= data.size(); at += 50) {
      float f[12];
      std::memcpy(f, data.data() + at, 48);
      volume += (f[3] * (static_cast<double>(f[7]) * f[11] - static_cast<double>(f[8]) * f[10]) -
                 f[4] * (static_cast<double>(f[6]) * f[11] - static_cast<double>(f[8]) * f[9]) +
                 f[5] * (static_cast<double>(f[6]) * f[10] - static_cast<double>(f[7]) * f[9])) / 6;
    }
    return volume;
  }
};

TEST_F(VaseStepReader, StraightSolidVaseIsAreaTimesHeight) {
  VaseParams vase;
  vase.height = 20;
  int64_t faces = 0;
  PointList circle = CircleOutline(10, 60);
  std::map<std::string, double> v = Check(circle, vase, faces);
  EXPECT_EQ(v["solids"], 1);
  EXPECT_EQ(v["faces"], faces);
  EXPECT_EQ(v["free_edges"], 0);
  EXPECT_EQ(v["valid"], 1);
  double expected = SignedArea(circle) * 20;
  EXPECT_NEAR(v["volume"], expected, expected * 1e-3);
}

// Hollow vases read back by OpenCASCADE: valid solids holding the volume of
// the STL of the same vase. Kept to straight sides and a shaped C, whose
// walls the slices follow closely: twisted long edges make the STL's quads
// dip, a difference of the mesh as such.
TEST_F(VaseStepReader, HollowVasesHoldTheVolumeOfTheirStl) {
  std::vector<VaseDesign> designs = HollowTestDesigns();
  VaseDesign shaped = designs[3];
  shaped.name = "C shape, top scale and bulge";
  shaped.vase.topScale = 0.8;
  shaped.vase.bulge = 0.2;
  for (const VaseDesign& d : {designs[0], designs[3], shaped}) {
    std::string path = ExportTestPath("design.stp");
    int64_t faces = ExportVaseStep(path, d.result.outlinePoints, d.result.baseLinePoints, d.vase, VASE_STEP_TOLERANCE);
    ASSERT_GT(faces, 0) << d.name << ": " << gLastError;
    std::map<std::string, double> v;
    ASSERT_TRUE(CheckStepFile(path, v, 0.02)) << d.name;
    EXPECT_EQ(v["valid"], 1) << d.name;
    EXPECT_EQ(v["free_edges"], 0) << d.name;
    EXPECT_EQ(v["unmeshed_faces"], 0) << d.name;
    double mesh = StlVolume(d.result.outlinePoints, d.result.baseLinePoints, d.vase);
    EXPECT_GT(mesh, 0) << d.name;
    EXPECT_NEAR(v["volume"], mesh, mesh * 2e-3) << d.name;
  }
}

// The designs whose walls come near to folding through themselves give
// valid solids too, from the same rings.
TEST_F(VaseStepReader, FoldingDesignsAreValidSolids) {
  for (const VaseDesign& d : FoldingTestDesigns()) {
    std::string path = ExportTestPath("folding.stp");
    int64_t faces = ExportVaseStep(path, d.result.outlinePoints, d.result.baseLinePoints, d.vase, VASE_STEP_TOLERANCE);
    ASSERT_GT(faces, 0) << d.name << ": " << gLastError;
    std::map<std::string, double> v;
    ASSERT_TRUE(CheckStepFile(path, v, 0.2)) << d.name;
    EXPECT_EQ(v["solids"], 1) << d.name;
    EXPECT_EQ(v["faces"], faces) << d.name;
    EXPECT_EQ(v["valid"], 1) << d.name;
    EXPECT_EQ(v["free_edges"], 0) << d.name;
    EXPECT_GT(v["volume"], 0) << d.name;
  }
}

// The volume CAD programs show (OpenCASCADE's default integration, a fixed
// set of points per face) holds the STL's: faces of hundreds of spans along
// the outline gave 514 mm3 for 60,538 on the first design.
TEST_F(VaseStepReader, DefaultVolumeHoldsTheStlVolume) {
  VaseParams tall;
  tall.hollow = VASE_HOLLOW;
  tall.height = 100;
  DesignParams sines = DefaultDesign();
  sines.figureKind = FIGURE_SINE;
  sines.count = 200;
  sines.depth = 0.3;
  VaseParams twisted = tall;
  twisted.twist = 90;
  twisted.height = 120;
  for (const VaseDesign& d : {MakeVaseDesign("rounded rectangle, inward squares", InwardSquaresRectangle(), tall),
                              MakeVaseDesign("circle, 200 shallow sines, solid", sines, VaseParams{}),
                              MakeVaseDesign("default design twisted 90 degrees", DefaultDesign(), twisted)}) {
    std::string path = ExportTestPath("volume.stp");
    ASSERT_GT(ExportVaseStep(path, d.result.outlinePoints, d.result.baseLinePoints, d.vase, VASE_STEP_TOLERANCE), 0)
        << d.name << ": " << gLastError;
    std::map<std::string, double> v;
    ASSERT_TRUE(CheckStepFile(path, v, 0.05)) << d.name;
    EXPECT_EQ(v["valid"], 1) << d.name;
    double mesh = StlVolume(d.result.outlinePoints, d.result.baseLinePoints, d.vase);
    EXPECT_NEAR(v["default_volume"], mesh, mesh * 5e-3) << d.name;
  }
}

TEST_F(VaseStepReader, ShapedSolidAndHollowVasesAreValidAndMatchTheMesh) {
  // Kept small: OpenCASCADE meshes every span of every surface.
  PointList wavy = WavyOutline(10, 1, 5, 150);
  for (const VaseParams& vase : {Shaped(20, 6), Hollow(Shaped(20, 6))}) {
    int64_t faces = 0;
    std::map<std::string, double> v = Check(wavy, vase, faces);
    EXPECT_EQ(v["solids"], 1);
    EXPECT_EQ(v["faces"], faces);
    EXPECT_EQ(v["free_edges"], 0);
    EXPECT_EQ(v["valid"], 1);
    // The surfaces interpolate 7 slices; a mesh of 120 slices is close to
    // the true shape.
    VaseParams fine = vase;
    fine.steps = 120;
    double mesh = StlVolume(wavy, {}, fine);
    EXPECT_NEAR(v["volume"], mesh, mesh * 2e-3) << "hollow " << vase.hollow;
  }
}

}  // namespace
