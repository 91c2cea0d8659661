/*
 * Writes a vase as one closed STEP solid and returns its face count, or 0 with the reason in
 * gLastError. ExportVaseStep checks the rings from PrepareVaseRings and builds one height
 * interpolation matrix shared by both walls. AddVaseSideFaces then turns each wall into B-spline
 * faces, and planar faces are closed onto the bottom and top edge ids it returns. Inside a wall,
 * BuildAlongPieces cuts the ring into pieces and BuildWallRows fixes each height row's z and slice
 * factor. ControlColumn maps one outline point through those rows to a column of control points.
 * Every entity goes into the shared gStepLines buffer between BeginStepModel and WriteStepFile.
 */
#include "export/vase_step.h"

#include <cmath>

#include "engine/text_helpers.h"
#include "export/bspline.h"
#include "export/bspline_split.h"
#include "export/export_file.h"
#include "export/export_outline.h"
#include "export/outline_step.h"
#include "export/step_writer.h"
#include "export/vase_rings.h"
#include "text/texts.h"
#include "vase/vase_slices.h"

namespace {

// The tallest vase written: far enough below the end of the double range
// that no control point overflows.
constexpr double MAX_STEP_VASE_HEIGHT = 1e300;

void AppendFaceRef(std::string& faceText, int64_t face) {
  if (!faceText.empty()) faceText += ',';
  AppendStepRef(faceText, face);
}

int64_t AddOuterBound(int64_t loop) { return AddStepRefEntity("FACE_OUTER_BOUND('',", {loop}, ",.T.)"); }

int64_t AddPlaneAt(int64_t dz, int64_t dx, double z) {
  int64_t placement = AddAxis2Placement3D(dz, dx, 0, 0, z);
  return AddStepRefEntity("PLANE('',", {placement}, ")");
}

// The data rows of one wall: D[r](x, y) = (sc·x − ss·y, ss·x + sc·y, z).
struct WallRows {
  // z holds the data heights, sc and ss the slice factor (real and imaginary part) at each row,
  // and zc the control heights that the matrix makes from z.
  std::vector<double> z, sc, ss, zc;
};

void BuildWallRows(const VaseParams& vase, int64_t rows, double zB, double zT, const double* v,
                   const std::vector<double>& matrix, WallRows& w) {
  w.z.assign(static_cast<size_t>(rows), 0.0);
  w.sc = w.z;
  w.ss = w.z;
  w.zc = w.z;
  for (int64_t r = 0; r < rows; ++r) {
    // For the inner wall zB is the floor, yet t below is still z over the full height, so both
    // walls take the same slice factor at the same height.
    double z = zB + (zT - zB) * v[r];
    double t = z / vase.height;
    const SliceFactor f = SliceFactorAt(vase, t);
    w.z[static_cast<size_t>(r)] = z;
    w.sc[static_cast<size_t>(r)] = f.re;
    w.ss[static_cast<size_t>(r)] = f.im;
  }
  // zc = M·z, the same matrix product ControlColumn applies to x and y, so control heights and
  // control positions come from one interpolation.
  for (int64_t r = 0; r < rows; ++r) {
    double sum = 0;
    for (int64_t c = 0; c < rows; ++c) sum += matrix[static_cast<size_t>(r * rows + c)] * w.z[static_cast<size_t>(c)];
    w.zc[static_cast<size_t>(r)] = sum;
  }
}

// Control rows C[r] = Σc M[r][c]·D[c](x, y) of the column over (x, y).
void ControlColumn(const WallRows& w, int64_t rows, const std::vector<double>& matrix, double x, double y,
                   std::vector<double>& dx, std::vector<double>& dy, std::vector<double>& cx, std::vector<double>& cy) {
  // Resizing instead of reassigning keeps the buffers' capacity across the many columns of a wall.
  dx.resize(static_cast<size_t>(rows));
  dy.resize(static_cast<size_t>(rows));
  cx.resize(static_cast<size_t>(rows));
  cy.resize(static_cast<size_t>(rows));
  for (int64_t r = 0; r < rows; ++r) {
    const size_t R = static_cast<size_t>(r);
    // Row r of the data column is (x, y) rotated and scaled by the slice factor, a complex
    // product.
    dx[R] = w.sc[R] * x - w.ss[R] * y;
    dy[R] = w.ss[R] * x + w.sc[R] * y;
  }
  // Four rows at a time: eight independent sums, each still added in column
  // order, so the results equal the plain loop's.
  int64_t r = 0;
  for (; r + 4 <= rows; r += 4) {
    const double* m0 = &matrix[static_cast<size_t>(r * rows)];
    const double* m1 = m0 + rows;
    const double* m2 = m1 + rows;
    const double* m3 = m2 + rows;
    double x0 = 0, x1 = 0, x2 = 0, x3 = 0, y0 = 0, y1 = 0, y2 = 0, y3 = 0;
    for (int64_t c = 0; c < rows; ++c) {
      double u = dx[static_cast<size_t>(c)], v = dy[static_cast<size_t>(c)];
      x0 += m0[c] * u;
      y0 += m0[c] * v;
      x1 += m1[c] * u;
      y1 += m1[c] * v;
      x2 += m2[c] * u;
      y2 += m2[c] * v;
      x3 += m3[c] * u;
      y3 += m3[c] * v;
    }
    const size_t R = static_cast<size_t>(r);
    cx[R] = x0;
    cy[R] = y0;
    cx[R + 1] = x1;
    cy[R + 1] = y1;
    cx[R + 2] = x2;
    cy[R + 2] = y2;
    cx[R + 3] = x3;
    cy[R + 3] = y3;
  }
  // The leftover rows, at most three, when rows is not a multiple of four.
  for (; r < rows; ++r) {
    const double* row = &matrix[static_cast<size_t>(r * rows)];
    double sx = 0, sy = 0;
    for (int64_t c = 0; c < rows; ++c) {
      sx += row[c] * dx[static_cast<size_t>(c)];
      sy += row[c] * dy[static_cast<size_t>(c)];
    }
    cx[static_cast<size_t>(r)] = sx;
    cy[static_cast<size_t>(r)] = sy;
  }
}

// One face's width of the wall: the control points along the outline of a
// clamped uniform B-spline that starts where the previous one ends.
struct AlongPiece {
  std::vector<double> x, y, knots;
  int64_t count = 0, degree = 0;
};

// The pieces of the ring (corners, the edge cap, thirds) densified, those
// of more spans than a face takes cut into equal parts of the same shape.
void BuildAlongPieces(const double* x, const double* y, int64_t n, int64_t spansPerFace,
                      std::vector<AlongPiece>& out) {
  std::vector<int64_t> breaks;
  // breaks has at least m + 1 entries, since breaks[k + 1] is read for every k < m; each piece
  // runs from one break to the next.
  const int64_t m = SplitAtCorners(x, y, n, breaks);
  out.clear();
  std::vector<double> ux, uy, knots, values, cuts;
  std::vector<BSplinePiece> parts;
  const double spacing = RingControlSpacing(x, y, n, VASE_CTRL_SPACING);
  for (int64_t k = 0; k < m; ++k) {
    const int64_t a = breaks[static_cast<size_t>(k)];
    // Point count of the piece, wrapping past the ring's end. For example n = 10 and breaks 8 then
    // 2 give (2 − 8 + 10) % 10 + 1 = 5 points: 8, 9, 0, 1, 2.
    const int64_t count = ((breaks[static_cast<size_t>(k + 1)] - a + n) % n) + 1;
    const int64_t nu = DensifyPolylinePiece(x, y, n, a, count, ux, uy, spacing);
    // The degree is 3, or lower when densifying left too few points for a cubic (two points give a
    // line).
    const int64_t p = nu - 1 < 3 ? nu - 1 : 3;
    BuildClampedUniformKnots(nu, p, knots);
    const int64_t spans = nu - p;
    // Ceiling division. For example spans = 70 with 32 per face gives 3 faces.
    const int64_t faces = (spans + spansPerFace - 1) / spansPerFace;
    values.resize(static_cast<size_t>(2 * nu));
    for (int64_t i = 0; i < nu; ++i) {
      values[static_cast<size_t>(2 * i)] = ux[static_cast<size_t>(i)];
      values[static_cast<size_t>(2 * i + 1)] = uy[static_cast<size_t>(i)];
    }
    cuts.clear();
    // Integer cut positions f·spans/faces, rounded half up. For 70 spans over 3 faces the cuts are
    // 23 and 47, so the parts have 23, 24 and 23 spans.
    for (int64_t f = 1; f < faces; ++f) cuts.push_back(static_cast<double>((f * spans + faces / 2) / faces));
    SplitClampedBSpline(p, knots, values, 2, cuts, parts);
    for (const BSplinePiece& part : parts) {
      AlongPiece piece;
      piece.count = part.count;
      piece.degree = p;
      piece.x.resize(static_cast<size_t>(part.count));
      piece.y.resize(static_cast<size_t>(part.count));
      for (int64_t i = 0; i < part.count; ++i) {
        piece.x[static_cast<size_t>(i)] = part.values[static_cast<size_t>(2 * i)];
        piece.y[static_cast<size_t>(i)] = part.values[static_cast<size_t>(2 * i + 1)];
      }
      // Each part is re-knotted as its own clamped uniform spline over its control count, and the
      // along-the-outline knot vector is formatted from these knots.
      BuildClampedUniformKnots(part.count, p, piece.knots);
      out.push_back(std::move(piece));
    }
  }
}

// About how many control columns the densified ring gives.
double ColumnEstimate(const std::vector<double>& x, const std::vector<double>& y) {
  const double length = RingLength(x.data(), y.data(), static_cast<int64_t>(x.size()));
  // Ring length over the control spacing, plus the ring's point count. It only sizes the buffer
  // reserve in ExportVaseStep.
  return length / ControlSpacingFor(length, VASE_CTRL_SPACING) + static_cast<double>(x.size());
}

// Compares every edge, including the closing one from the last point back to the first, by exact
// equality.
bool HasZeroEdge(const PointList& ring) {
  for (size_t i = 0; i < ring.size(); ++i) {
    const OutlinePoint& a = ring[i];
    const OutlinePoint& b = ring[(i + 1) % ring.size()];
    if (a.x == b.x && a.y == b.y) return true;
  }
  return false;
}

}  // namespace

int64_t VaseFaceSpansAlong(int64_t rows, int64_t degreeV) {
  // Height spans are rows − degreeV, each taking 2(degreeV + 1) Gauss points. For example rows =
  // 11 and degreeV = 3 give 2·4·8 = 64, which is capped to 32. rows = 2 and degreeV = 1 give 4,
  // which is raised to 8.
  int64_t points = 2 * (degreeV + 1) * (rows - degreeV);
  if (points < 8) points = 8;
  return points < VASE_MAX_FACE_SPANS ? points : VASE_MAX_FACE_SPANS;
}

int64_t AddVaseSideFaces(const double* x, const double* y, int64_t n, const VaseParams& vase, int64_t rows,
                         int64_t degreeV, double zB, double zT, const double* parameters,
                         const std::vector<double>& matrix, const std::vector<double>& heightKnots,
                         const std::string& heightMultiplicities, const std::string& heightValues, int64_t inner,
                         std::string& faceText, std::vector<int64_t>& bottomEdges, std::vector<int64_t>& topEdges) {
  std::vector<AlongPiece> pieces;
  BuildAlongPieces(x, y, n, VaseFaceSpansAlong(rows, degreeV), pieces);
  const int64_t m = static_cast<int64_t>(pieces.size());
  WallRows w;
  BuildWallRows(vase, rows, zB, zT, parameters, matrix, w);
  const size_t last = static_cast<size_t>(rows - 1);
  std::vector<double> dx, dy, cx, cy;

  // Entry m of these arrays repeats entry 0, so the last face closes onto the first face's
  // vertices and vertical edge.
  std::vector<int64_t> bottomVertex(static_cast<size_t>(m + 1)), topVertex(static_cast<size_t>(m + 1));
  std::vector<int64_t> verticalEdge(static_cast<size_t>(m + 1));
  for (int64_t k = 0; k < m; ++k) {
    const size_t K = static_cast<size_t>(k);
    double px = pieces[K].x[0], py = pieces[K].y[0];
    ControlColumn(w, rows, matrix, px, py, dx, dy, cx, cy);
    // The vertices take the data points of the bottom and top rows, which are the ends of the
    // vertical curve built from the control column.
    int64_t bottomPoint = AddCartesianPoint(dx[0], dy[0], w.z[0]);
    bottomVertex[K] = AddStepRefEntity("VERTEX_POINT('',", {bottomPoint}, ")");
    int64_t topPoint = AddCartesianPoint(dx[last], dy[last], w.z[last]);
    topVertex[K] = AddStepRefEntity("VERTEX_POINT('',", {topPoint}, ")");
    int64_t curve = AddBSplineCurve3D(degreeV, cx.data(), cy.data(), w.zc.data(), rows, heightKnots.data());
    verticalEdge[K] = AddStepRefEntity("EDGE_CURVE('',", {bottomVertex[K], topVertex[K], curve}, ",.T.)");
  }
  bottomVertex[static_cast<size_t>(m)] = bottomVertex[0];
  topVertex[static_cast<size_t>(m)] = topVertex[0];
  verticalEdge[static_cast<size_t>(m)] = verticalEdge[0];
  // Only entries 0..m−1 get edge ids; entry m stays 0.
  bottomEdges.assign(static_cast<size_t>(m + 1), 0);
  topEdges.assign(static_cast<size_t>(m + 1), 0);

  std::string alongMultiplicities, alongValues;
  std::vector<int64_t> net;
  std::vector<double> bx, by, bz, tx, ty, tz;
  for (int64_t k = 0; k < m; ++k) {
    const size_t K = static_cast<size_t>(k);
    const AlongPiece& piece = pieces[K];
    const int64_t nu = piece.count;
    const int64_t degreeU = piece.degree;
    const std::vector<double>& ux = piece.x;
    const std::vector<double>& uy = piece.y;
    const std::vector<double>& knots = piece.knots;
    // Formats the piece's clamped knot vector (nu + degreeU + 1 knots) into the multiplicity and
    // value lists the surface needs.
    FormatKnotVector(knots.data(), nu + degreeU + 1, alongMultiplicities, alongValues);

    net.resize(static_cast<size_t>(nu * rows));
    bx.resize(static_cast<size_t>(nu));
    by.resize(bx.size());
    // The bottom and top edge curves keep exactly the data heights z[0] and z[last], so they lie
    // in the planes where the bottom, floor or top faces are placed.
    bz.assign(bx.size(), w.z[0]);
    tx.resize(bx.size());
    ty.resize(bx.size());
    tz.assign(bx.size(), w.z[last]);
    for (int64_t i = 0; i < nu; ++i) {
      const size_t I = static_cast<size_t>(i);
      // Each control point of the piece yields one column of the net. Its bottom and top data
      // points become control points of the flat edge curves.
      ControlColumn(w, rows, matrix, ux[I], uy[I], dx, dy, cx, cy);
      for (int64_t r = 0; r < rows; ++r)
        net[static_cast<size_t>(i * rows + r)] = AddCartesianPoint(cx[static_cast<size_t>(r)], cy[static_cast<size_t>(r)],
                                                                   w.zc[static_cast<size_t>(r)]);
      bx[I] = dx[0];
      by[I] = dy[0];
      tx[I] = dx[last];
      ty[I] = dy[last];
    }
    // The surface is written straight into the shared buffer between BeginStepEntity and
    // EndStepEntity. The net lists, for each along-the-outline control point, its column of height
    // control points.
    int64_t surface = BeginStepEntity();
    {
      std::string& t = gStepLines.text;
      t += "B_SPLINE_SURFACE_WITH_KNOTS('',";
      AppendStepInt(t, degreeU);
      t += ',';
      AppendStepInt(t, degreeV);
      t += ",(";
      for (int64_t i = 0; i < nu; ++i) {
        t += i > 0 ? ",(" : "(";
        for (int64_t r = 0; r < rows; ++r) {
          if (r > 0) t += ',';
          AppendStepRef(t, net[static_cast<size_t>(i * rows + r)]);
        }
        t += ')';
      }
      // The three .F. flags declare the surface closed in neither direction and not
      // self-intersecting.
      t += "),.UNSPECIFIED.,.F.,.F.,.F.,(";
      t += alongMultiplicities;
      t += "),(";
      t += heightMultiplicities;
      t += "),(";
      t += alongValues;
      t += "),(";
      t += heightValues;
      t += "),.UNSPECIFIED.)";
      EndStepEntity();
    }
    int64_t bottomCurve = AddBSplineCurve3D(degreeU, bx.data(), by.data(), bz.data(), nu, knots.data());
    bottomEdges[K] = AddStepRefEntity("EDGE_CURVE('',", {bottomVertex[K], bottomVertex[K + 1], bottomCurve}, ",.T.)");
    int64_t topCurve = AddBSplineCurve3D(degreeU, tx.data(), ty.data(), tz.data(), nu, knots.data());
    topEdges[K] = AddStepRefEntity("EDGE_CURVE('',", {topVertex[K], topVertex[K + 1], topCurve}, ",.T.)");
    int64_t sides[4];
    // The outer wall's loop runs bottom, next vertical, top reversed, own vertical reversed. The
    // inner wall runs the opposite way round, and its face sense flag below is 0, which flips its
    // faces relative to the outer wall's.
    if (inner == 0) {
      sides[0] = AddOrientedEdge(bottomEdges[K], 1);
      sides[1] = AddOrientedEdge(verticalEdge[K + 1], 1);
      sides[2] = AddOrientedEdge(topEdges[K], 0);
      sides[3] = AddOrientedEdge(verticalEdge[K], 0);
    } else {
      sides[0] = AddOrientedEdge(verticalEdge[K], 1);
      sides[1] = AddOrientedEdge(topEdges[K], 1);
      sides[2] = AddOrientedEdge(verticalEdge[K + 1], 0);
      sides[3] = AddOrientedEdge(bottomEdges[K], 0);
    }
    int64_t loop = AddStepRefEntity("EDGE_LOOP('',(", sides, 4, "))");
    int64_t bound = AddOuterBound(loop);
    AppendFaceRef(faceText, AddAdvancedFace({bound}, surface, inner == 0 ? 1 : 0));
  }
  return m;
}

int64_t ExportVaseStep(const std::string& path, const PointList& outline, const PointList& baseLine,
                       const VaseParams& vase, double tolerance) {
  PointList outer, inner;
  const int64_t steps = PrepareVaseRings(outline, baseLine, vase, tolerance, outer, inner);
  // PrepareVaseRings has already set gLastError.
  if (steps == 0) return 0;
  // A height written as 0.000000 puts the top on the bottom; near the end of
  // the double range the interpolated control points overflow.
  if (!IsWritableStepHeight(vase.height) || !(vase.height <= MAX_STEP_VASE_HEIGHT)) {
    gLastError = Tx(TX_VASE_HEIGHT);
    return 0;
  }
  // Likewise a floor written onto the bottom or onto the rim.
  const std::string floorText = FormatStepReal(vase.bottomThickness);
  // Only matters for a hollow vase, whose floor is the plane at bottomThickness. The floor is
  // compared as written text, since that is what a reader sees.
  if (vase.hollow != 0 && (floorText == FormatStepReal(0.0) || floorText == FormatStepReal(vase.height))) {
    gLastError = Tx(TX_VASE_BOTTOM);
    return 0;
  }
  // An edge of no length would give a face without area.
  if (HasZeroEdge(outer) || HasZeroEdge(inner)) {
    gLastError = Tx(TX_VASE_NO_OUTLINE);
    return 0;
  }
  const double H = vase.height;
  const bool hollow = vase.hollow != 0;
  const double b = vase.bottomThickness;
  std::vector<double> X, Y, IX, IY;
  RingToArrays(outer, X, Y);
  RingToArrays(inner, IX, IY);

  // With no twist, scaling or bulge every slice is the same, so two rows (bottom and top) describe
  // the wall exactly. Otherwise there is one row per step plus one.
  const bool straight = vase.twist == 0 && vase.topScale == 1 && vase.bulge == 0;
  const int64_t rows = straight ? 2 : steps + 1;
  std::vector<double> v(static_cast<size_t>(rows));
  // Uniform row parameters 0..1. For example rows = 3 gives 0, 0.5, 1.
  for (int64_t r = 0; r < rows; ++r) v[static_cast<size_t>(r)] = static_cast<double>(r) / static_cast<double>(rows - 1);
  std::vector<double> heightKnots, matrix;
  // One matrix, knot vector and degree serve every column of both walls.
  const int64_t degreeV = BuildInterpolationMatrix(rows, v.data(), heightKnots, matrix);
  std::string heightMultiplicities, heightValues;
  FormatKnotVector(heightKnots.data(), rows + degreeV + 1, heightMultiplicities, heightValues);

  const std::string name = ProductNameOfPath(path);
  int64_t shapeDefinition = 0, context = 0;
  BeginStepModel(name, shapeDefinition, context);
  // Each control point is a line of about 70 bytes; growing the buffer by
  // doubling would copy it several times.
  double estimate = (ColumnEstimate(X, Y) + ColumnEstimate(IX, IY)) * static_cast<double>(rows + 2) * 72.0;
  // Reserves only when the estimate stays below 4e9 bytes; otherwise the buffer grows on demand.
  if (estimate < 4e9) gStepLines.text.reserve(static_cast<size_t>(estimate));
  int64_t dz = AddStepEntity("DIRECTION('',(0.,0.,1.))");
  int64_t dx = AddStepEntity("DIRECTION('',(1.,0.,0.))");

  std::string faceText;
  std::vector<int64_t> outerBottom, outerTop, innerBottom, innerTop;
  // The outer wall runs the full height from 0 to H, with inner = 0.
  const int64_t m = AddVaseSideFaces(X.data(), Y.data(), static_cast<int64_t>(X.size()), vase, rows, degreeV, 0, H,
                                     v.data(), matrix, heightKnots, heightMultiplicities, heightValues, 0, faceText,
                                     outerBottom, outerTop);
  int64_t faces = m;
  int64_t bottomPlane = AddPlaneAt(dz, dx, 0);
  int64_t bottomLoop = AddEdgeLoop(outerBottom.data(), m, 0);
  // The bottom closes on the outer wall's bottom edges. The loop's orientation flag 0 and face
  // flag 0 differ from those of the top.
  AppendFaceRef(faceText, AddAdvancedFace({AddOuterBound(bottomLoop)}, bottomPlane, 0));
  ++faces;
  int64_t topPlane = AddPlaneAt(dz, dx, H);
  // The top plane is created before the branch because both the rim and the solid top lie on it.
  if (hollow) {
    const int64_t mi = AddVaseSideFaces(IX.data(), IY.data(), static_cast<int64_t>(IX.size()), vase, rows, degreeV, b,
                                        H, v.data(), matrix, heightKnots, heightMultiplicities, heightValues, 1,
                                        faceText, innerBottom, innerTop);
    faces += mi;
    int64_t floorLoop = AddEdgeLoop(innerBottom.data(), mi, 1);
    int64_t floorBound = AddOuterBound(floorLoop);
    int64_t floorPlane = AddPlaneAt(dz, dx, b);
    AppendFaceRef(faceText, AddAdvancedFace({floorBound}, floorPlane, 1));
    // The rim's outer boundary is the outer wall's top edges. The inner wall's top edges, with the
    // opposite loop flag, bound the hole.
    int64_t rimOuter = AddOuterBound(AddEdgeLoop(outerTop.data(), m, 1));
    int64_t rimInnerLoop = AddEdgeLoop(innerTop.data(), mi, 0);
    int64_t rimInner = AddStepRefEntity("FACE_BOUND('',", {rimInnerLoop}, ",.T.)");
    AppendFaceRef(faceText, AddAdvancedFace({rimOuter, rimInner}, topPlane, 1));
    faces += 2;
  } else {
    int64_t topLoop = AddEdgeLoop(outerTop.data(), m, 1);
    AppendFaceRef(faceText, AddAdvancedFace({AddOuterBound(topLoop)}, topPlane, 1));
    ++faces;
  }

  int64_t dz2 = AddStepEntity("DIRECTION('',(0.,0.,1.))");
  int64_t dx2 = AddStepEntity("DIRECTION('',(1.,0.,0.))");
  int64_t origin = AddAxis2Placement3D(dz2, dx2, 0, 0, 0);
  int64_t shell = AddStepEntity("CLOSED_SHELL('',(" + faceText + "))");
  int64_t brep = AddStepEntity("MANIFOLD_SOLID_BREP('" + std::string(Tx(TX_EXPORT_VASE_BODY)) + "'," +
                               FormatStepRef(shell) + ")");
  int64_t representation = AddStepEntity("ADVANCED_BREP_SHAPE_REPRESENTATION('" + name + "',(" + FormatStepRef(origin) +
                                         "," + FormatStepRef(brep) + ")," + FormatStepRef(context) + ")");
  AddStepRefEntity("SHAPE_DEFINITION_REPRESENTATION(", {shapeDefinition, representation}, ")");
  if (WriteStepFile(path, Tx(TX_EXPORT_VASE_DESCRIPTION)) == 0) {
    gLastError = gExportError;
    return 0;
  }
  // The count is m + 1 + (mi + 2) for a hollow vase, or m + 2 for a solid one.
  return faces;
}
