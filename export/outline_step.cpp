/*
 * Writes a closed outline ring into a STEP model, either as a set of plane curves or as a solid
 * extruded straight up from it. SplitAtCorners picks break points, mostly at sharp turns.
 * BuildOutlineCurves turns each piece between breaks into a line or into B-spline curves that
 * share their end points. AddOutlineStepBody then emits the entities through the step writer's
 * shared gStepLines buffer. ExportOutlineStep checks the input and thins the outline, then opens
 * the model, adds the body and its representation, and writes the file; it discards the model if
 * no body comes out.
 */
#include "export/outline_step.h"

#include <cmath>

#include "engine/text_helpers.h"
#include "export/export_file.h"
#include "export/export_outline.h"
#include "export/step_writer.h"
#include "text/texts.h"

// Returns m, the number of pieces, and fills breaks[0..m-1] with the ring index each piece starts
// at, plus breaks[m] = breaks[0] to close the ring. A point is a corner when the cosine of its
// turn is below CORNER_COSINE. Numbering starts at the first corner, so pieces run from corner to
// corner.
int64_t SplitAtCorners(const double* x, const double* y, int64_t n, std::vector<int64_t>& breaks) {
  breaks.assign(static_cast<size_t>(n + 1), 0);
  if (n < 1) return 0;
  std::vector<char> corner(static_cast<size_t>(n), 0);
  int64_t start = -1;
  for (int64_t i = 0; i < n; ++i) {
    int64_t before = (i + n - 1) % n;
    int64_t after = (i + 1) % n;
    double inX = x[i] - x[before], inY = y[i] - y[before];
    double outX = x[after] - x[i], outY = y[after] - y[i];
    double lengths = std::sqrt(inX * inX + inY * inY) * std::sqrt(outX * outX + outY * outY);
    // A zero-length edge would divide by zero, so the product is floored at 1e-30. Such a point
    // then gets a cosine of 0.
    double turn = (inX * outX + inY * outY) / (lengths > 1e-30 ? lengths : 1e-30);
    if (turn < CORNER_COSINE) {
      corner[static_cast<size_t>(i)] = 1;
      if (start < 0) start = i;
    }
  }
  // With no corner at all, the walk starts at point 0.
  if (start < 0) start = 0;
  std::vector<char> isBreak(static_cast<size_t>(n), 0);
  isBreak[0] = 1;
  int64_t last = 0;
  const int64_t third = n / 3;
  const int64_t twoThirds = (2 * n) / 3;
  for (int64_t k = 1; k < n; ++k) {
    // A break is also forced after MAX_PIECE_EDGES edges without one, and at n/3 and 2n/3 when no
    // break fell before them. For example, a corner-free ring of 9 points breaks at 0, 3 and 6,
    // giving three pieces of 4 points. A ring of 3 points gets breaks at 0, 1 and 2.
    bool forced = k - last >= MAX_PIECE_EDGES || (k == third && last == 0) || (k == twoThirds && last <= third);
    if (corner[static_cast<size_t>((start + k) % n)] || forced) {
      isBreak[static_cast<size_t>(k)] = 1;
      last = k;
    }
  }
  int64_t m = 0;
  for (int64_t k = 0; k < n; ++k)
    if (isBreak[static_cast<size_t>(k)]) breaks[static_cast<size_t>(m++)] = (start + k) % n;
  breaks[static_cast<size_t>(m)] = breaks[0];
  return m;
}

// Walks count points from start, wrapping at n. Each edge is split into floor(length / step) + 1
// equal parts, and the start of each part is written. Example: an edge of length 2.5 with step 1
// gives 3 parts, at 0, 1/3 and 2/3 of the edge. The piece's last point is written once at the end,
// and the return value is the number of points written. The buffers grow with STEP_CTRL_BUFFER of
// slack, always keeping a slot free for that last point.
int64_t DensifyPolylinePiece(const double* x, const double* y, int64_t n, int64_t start, int64_t count,
                             std::vector<double>& cx, std::vector<double>& cy, double step) {
  int64_t written = 0;
  for (int64_t j = 0; j + 1 < count; ++j) {
    int64_t a = (start + j) % n;
    int64_t b = (a + 1) % n;
    double dx = x[b] - x[a];
    double dy = y[b] - y[a];
    double length = std::sqrt(dx * dx + dy * dy);
    int64_t parts = static_cast<int64_t>(length / step) + 1;
    if (static_cast<int64_t>(cx.size()) <= written + parts + 1) {
      cx.resize(static_cast<size_t>(written + parts + STEP_CTRL_BUFFER));
      cy.resize(static_cast<size_t>(written + parts + STEP_CTRL_BUFFER));
    }
    for (int64_t t = 0; t < parts; ++t) {
      cx[static_cast<size_t>(written)] = x[a] + dx * static_cast<double>(t) / static_cast<double>(parts);
      cy[static_cast<size_t>(written)] = y[a] + dy * static_cast<double>(t) / static_cast<double>(parts);
      ++written;
    }
  }
  if (static_cast<int64_t>(cx.size()) <= written) {
    cx.resize(static_cast<size_t>(written + STEP_CTRL_BUFFER));
    cy.resize(static_cast<size_t>(written + STEP_CTRL_BUFFER));
  }
  int64_t end = (start + count - 1) % n;
  cx[static_cast<size_t>(written)] = x[end];
  cy[static_cast<size_t>(written)] = y[end];
  return written + 1;
}

// Includes the closing edge from the last point back to the first.
double RingLength(const double* x, const double* y, int64_t n) {
  double length = 0;
  for (int64_t i = 0; i < n; ++i) {
    const int64_t j = (i + 1) % n;
    length += std::hypot(x[j] - x[i], y[j] - y[i]);
  }
  return length;
}

double RingControlSpacing(const double* x, const double* y, int64_t n, double step) {
  return ControlSpacingFor(RingLength(x, y, n), step);
}

// Writes a clamped B-spline of degree min(count - 1, 3) through points added just before the
// entity is begun. Its knot multiplicities are degree + 1, then ones, then degree + 1, and its
// knot values are 0 to count - degree. Example: count 5 gives degree 3, multiplicities (4,1,4) and
// knots 0,1,2, so 9 knots = count + degree + 1. Count 2 gives a degree-1 line with knots 0,1.
int64_t AddBSplineCurve(const double* cx, const double* cy, int64_t count, double z) {
  const int64_t degree = count - 1 < 3 ? count - 1 : 3;
  std::vector<int64_t> points(static_cast<size_t>(count));
  for (int64_t i = 0; i < count; ++i) points[static_cast<size_t>(i)] = AddCartesianPoint(cx[i], cy[i], z);
  int64_t id = BeginStepEntity();
  std::string& t = gStepLines.text;
  t += "B_SPLINE_CURVE_WITH_KNOTS('',";
  AppendStepInt(t, degree);
  t += ",(";
  for (int64_t i = 0; i < count; ++i) {
    if (i > 0) t += ',';
    AppendStepRef(t, points[static_cast<size_t>(i)]);
  }
  t += "),.UNSPECIFIED.,.F.,.F.,(";
  AppendStepInt(t, degree + 1);
  for (int64_t i = 0; i < count - degree - 1; ++i) t += ",1";
  t += ',';
  AppendStepInt(t, degree + 1);
  t += "),(";
  for (int64_t k = 0; k <= count - degree; ++k) {
    if (k > 0) t += ',';
    AppendStepInt(t, k);
    t += ".0";
  }
  t += "),.UNSPECIFIED.)";
  EndStepEntity();
  return id;
}

namespace {

// A straight edge's direction and length as written. Six decimals, as
// always, where a reader's end of the line (start + unit direction × length,
// all as written) lands within half its 1e-7 mm precision of the written
// end point; else every digit of the difference of the written points, so
// that the line ends on the point its neighbour starts from.
struct StraightEdge {
  double ux = 0, uy = 0, length = 0;
  bool exact = false;
};

// First the edge is tried in rounded form: the unit direction and length are computed in doubles,
// then read back the way a reader parses them. If the line rebuilt from the read-back values ends
// within 0.5e-7 of the read-back end point, that form is kept. Otherwise direction and length are
// recomputed from the read-back points and marked exact.
StraightEdge StraightEdgeOf(double xa, double ya, double xb, double yb) {
  StraightEdge e;
  double dx = xb - xa, dy = yb - ya;
  e.length = std::sqrt(dx * dx + dy * dy);
  e.ux = dx / e.length;
  e.uy = dy / e.length;
  const double ax = StepRealAsRead(xa), ay = StepRealAsRead(ya);
  const double bx = StepRealAsRead(xb), by = StepRealAsRead(yb);
  const double rx = StepRealAsRead(e.ux), ry = StepRealAsRead(e.uy);
  const double norm = std::sqrt(rx * rx + ry * ry);
  // Dividing by the norm of the read-back direction makes the rebuilt line behave as a reader
  // normalising the direction would.
  const double reach = StepRealAsRead(e.length) / norm;
  if (std::hypot(ax + rx * reach - bx, ay + ry * reach - by) < 0.5e-7) return e;
  dx = bx - ax;
  dy = by - ay;
  e.length = std::sqrt(dx * dx + dy * dy);
  e.ux = dx / e.length;
  e.uy = dy / e.length;
  e.exact = true;
  return e;
}

void AppendEdgeReal(std::string& t, double x, bool exact) {
  if (exact)
    AppendStepRealExact(t, x);
  else
    AppendStepReal(t, x);
}

// The direction lies in the xy plane (z = 0) and is written with all digits when exact is set.
int64_t AddPlanarDirection(double ux, double uy, bool exact) {
  int64_t id = BeginStepEntity();
  std::string& t = gStepLines.text;
  t += "DIRECTION('',(";
  AppendEdgeReal(t, ux, exact);
  t += ',';
  AppendEdgeReal(t, uy, exact);
  t += ",0.))";
  EndStepEntity();
  return id;
}

// LINE('',#p,#v) from (xa, ya, z) along the direction over the edge's length.
int64_t AddSegmentLine(double xa, double ya, double z, int64_t direction, const StraightEdge& edge) {
  int64_t point = AddCartesianPoint(xa, ya, z);
  int64_t vector = BeginStepEntity();
  std::string& t = gStepLines.text;
  t += "VECTOR('',";
  AppendStepRef(t, direction);
  t += ',';
  AppendEdgeReal(t, edge.length, edge.exact);
  t += ')';
  EndStepEntity();
  return AddStepRefEntity("LINE('',", {point, vector}, ")");
}

// Bound, face: the loop must already exist.
int64_t AddFaceOnLoop(int64_t loop, int64_t surface, bool sameSense) {
  int64_t bound = AddStepRefEntity("FACE_OUTER_BOUND('',", {loop}, ",.T.)");
  return AddAdvancedFace({bound}, surface, sameSense ? 1 : 0);
}

// head must end with the opening quote of the name, and name is inserted as given.
int64_t AddNamedListEntity(const char* head, const std::string& name, const std::vector<int64_t>& refs) {
  std::string text = head + name + "',(";
  for (size_t i = 0; i < refs.size(); ++i) {
    if (i > 0) text += ',';
    AppendStepRef(text, refs[i]);
  }
  text += "))";
  return AddStepEntity(text);
}

// One curve of the outline: control points first .. first + count - 1 of
// the shared arrays; a straight edge (line) has its two end points there.
struct OutlineCurve {
  size_t first = 0;
  int64_t count = 0;
  bool line = false;
};

// The curves of the outline in walking order: a line for every one-edge
// piece, else the piece's densified B-spline, cut into curves of at most
// OUTLINE_CURVE_MAX_CTRL control points that share their end points.
void BuildOutlineCurves(const std::vector<double>& px, const std::vector<double>& py,
                        const std::vector<int64_t>& breaks, int64_t m, std::vector<double>& cx,
                        std::vector<double>& cy, std::vector<OutlineCurve>& curves) {
  // One spacing, from the whole ring's length, is used for every piece. pieceX and pieceY are
  // reused between pieces and may grow inside DensifyPolylinePiece.
  const int64_t n = static_cast<int64_t>(px.size());
  std::vector<double> pieceX(STEP_CTRL_BUFFER), pieceY(STEP_CTRL_BUFFER);
  const double spacing = RingControlSpacing(px.data(), py.data(), n, OUTLINE_CTRL_SPACING);
  for (int64_t k = 0; k < m; ++k) {
    int64_t a = breaks[static_cast<size_t>(k)];
    // The points from a up to the next break, both included, counted with wraparound. Example: n =
    // 10, a = 8, next break 2 gives (2 - 8 + 10) % 10 + 1 = 5 points.
    int64_t count = ((breaks[static_cast<size_t>(k + 1)] - a + n) % n) + 1;
    if (count == 2) {
      int64_t b = (a + 1) % n;
      curves.push_back({cx.size(), 2, true});
      cx.insert(cx.end(), {px[static_cast<size_t>(a)], px[static_cast<size_t>(b)]});
      cy.insert(cy.end(), {py[static_cast<size_t>(a)], py[static_cast<size_t>(b)]});
      continue;
    }
    int64_t written = DensifyPolylinePiece(px.data(), py.data(), n, a, count, pieceX, pieceY, spacing);
    const int64_t legs = written - 1;
    // The number of parts is the ceiling of legs / (OUTLINE_CURVE_MAX_CTRL - 1), so no part has
    // more than OUTLINE_CURVE_MAX_CTRL points. Example: 10 legs with a maximum of 5 gives 3 parts,
    // covering legs 0-3, 3-6 and 6-10. Each part ends on the point the next one starts at.
    const int64_t parts = (legs + OUTLINE_CURVE_MAX_CTRL - 2) / (OUTLINE_CURVE_MAX_CTRL - 1);
    for (int64_t part = 0; part < parts; ++part) {
      int64_t from = legs * part / parts, to = legs * (part + 1) / parts;
      curves.push_back({cx.size(), to - from + 1, false});
      cx.insert(cx.end(), pieceX.begin() + from, pieceX.begin() + to + 1);
      cy.insert(cy.end(), pieceY.begin() + from, pieceY.begin() + to + 1);
    }
  }
}

}  // namespace

// Returns the id of the body entity, or 0 when nothing was added. If curvesOnly is non-zero, the
// body is a GEOMETRIC_CURVE_SET at z = 0; otherwise it is a closed-shell solid of the given
// height.
int64_t AddOutlineStepBody(const PointList& points, const std::string& bodyName, int64_t curvesOnly, double height) {
  const int64_t n = static_cast<int64_t>(points.size());
  std::vector<double> px, py;
  RingToArrays(points, px, py);
  std::vector<int64_t> breaks;
  const int64_t m = SplitAtCorners(px.data(), py.data(), n, breaks);
  if (m < 1) return 0;
  // A one-edge piece of no length has no direction: refuse before adding.
  for (int64_t k = 0; k < m; ++k) {
    int64_t a = breaks[static_cast<size_t>(k)];
    int64_t b = (a + 1) % n;
    // breaks[k + 1] == b marks a piece of a single edge, which would become a line.
    if (breaks[static_cast<size_t>(k + 1)] == b && !(std::hypot(px[b] - px[a], py[b] - py[a]) > 0)) return 0;
  }
  std::vector<double> cx, cy;
  std::vector<OutlineCurve> curves;
  BuildOutlineCurves(px, py, breaks, m, cx, cy, curves);
  const int64_t c = static_cast<int64_t>(curves.size());
  auto straight = [&](const OutlineCurve& curve) {
    return StraightEdgeOf(cx[curve.first], cy[curve.first], cx[curve.first + 1], cy[curve.first + 1]);
  };

  if (curvesOnly != 0) {
    std::vector<int64_t> ids;
    for (const OutlineCurve& curve : curves) {
      const double xa = cx[curve.first], ya = cy[curve.first];
      if (curve.line) {
        StraightEdge edge = straight(curve);
        int64_t direction = AddPlanarDirection(edge.ux, edge.uy, edge.exact);
        int64_t line = AddSegmentLine(xa, ya, 0.0, direction, edge);
        // A bare LINE in a curve set is unbounded: keep only the segment.
        ids.push_back(AddStepRefEntity("TRIMMED_CURVE('',", {line},
                                       ",(PARAMETER_VALUE(0.)),(PARAMETER_VALUE(1.)),.T.,.PARAMETER.)"));
      } else {
        ids.push_back(AddBSplineCurve(&cx[curve.first], &cy[curve.first], curve.count, 0.0));
      }
    }
    return AddNamedListEntity("GEOMETRIC_CURVE_SET('", bodyName, ids);
  }

  const double h = height;
  int64_t dz = AddStepEntity("DIRECTION('',(0.,0.,1.))");
  int64_t dx = AddStepEntity("DIRECTION('',(1.,0.,0.))");
  int64_t vz = AddStepRefRealEntity("VECTOR('',", dz, h);
  // Slot c repeats slot 0, so the last curve's side face ends on the first curve's vertices and
  // vertical edge.
  std::vector<int64_t> bottomVertex(static_cast<size_t>(c + 1)), topVertex(static_cast<size_t>(c + 1));
  std::vector<int64_t> verticalEdge(static_cast<size_t>(c + 1));
  // Each curve starts at its own vertex pair, joined by a vertical edge along vz, which has the
  // body's height as its length.
  for (int64_t k = 0; k < c; ++k) {
    const size_t first = curves[static_cast<size_t>(k)].first;
    int64_t bottomPoint = AddCartesianPoint(cx[first], cy[first], 0.0);
    int64_t vB = AddStepRefEntity("VERTEX_POINT('',", {bottomPoint}, ")");
    int64_t topPoint = AddCartesianPoint(cx[first], cy[first], h);
    int64_t vT = AddStepRefEntity("VERTEX_POINT('',", {topPoint}, ")");
    int64_t line = AddStepRefEntity("LINE('',", {bottomPoint, vz}, ")");
    bottomVertex[static_cast<size_t>(k)] = vB;
    topVertex[static_cast<size_t>(k)] = vT;
    verticalEdge[static_cast<size_t>(k)] = AddStepRefEntity("EDGE_CURVE('',", {vB, vT, line}, ",.T.)");
  }
  bottomVertex[static_cast<size_t>(c)] = bottomVertex[0];
  topVertex[static_cast<size_t>(c)] = topVertex[0];
  verticalEdge[static_cast<size_t>(c)] = verticalEdge[0];

  std::vector<int64_t> faces, bottomEdges(static_cast<size_t>(c)), topEdges(static_cast<size_t>(c));
  faces.reserve(static_cast<size_t>(c + 2));
  for (int64_t k = 0; k < c; ++k) {
    const size_t K = static_cast<size_t>(k);
    const OutlineCurve& curve = curves[K];
    const double xa = cx[curve.first], ya = cy[curve.first];
    int64_t bottomCurve, topCurve, surface;
    if (curve.line) {
      StraightEdge edge = straight(curve);
      int64_t direction = AddPlanarDirection(edge.ux, edge.uy, edge.exact);
      bottomCurve = AddSegmentLine(xa, ya, 0.0, direction, edge);
      topCurve = AddSegmentLine(xa, ya, h, direction, edge);
      int64_t origin = AddCartesianPoint(xa, ya, 0.0);
      // The side plane has normal (uy, -ux), perpendicular to the edge in the xy plane, and its
      // reference direction runs along the edge.
      int64_t normal = AddPlanarDirection(edge.uy, -edge.ux, edge.exact);
      int64_t placement = AddStepRefEntity("AXIS2_PLACEMENT_3D('',", {origin, normal, direction}, ")");
      surface = AddStepRefEntity("PLANE('',", {placement}, ")");
    } else {
      bottomCurve = AddBSplineCurve(&cx[curve.first], &cy[curve.first], curve.count, 0.0);
      topCurve = AddBSplineCurve(&cx[curve.first], &cy[curve.first], curve.count, h);
      // The side surface of a B-spline curve is the bottom curve swept along vz.
      surface = AddStepRefEntity("SURFACE_OF_LINEAR_EXTRUSION('',", {bottomCurve, vz}, ")");
    }
    bottomEdges[K] = AddStepRefEntity("EDGE_CURVE('',", {bottomVertex[K], bottomVertex[K + 1], bottomCurve}, ",.T.)");
    topEdges[K] = AddStepRefEntity("EDGE_CURVE('',", {topVertex[K], topVertex[K + 1], topCurve}, ",.T.)");
    int64_t sides[4];
    // The side loop runs along the bottom edge forward, up the next vertical edge, back along the
    // top edge reversed, and down this curve's vertical edge reversed.
    sides[0] = AddOrientedEdge(bottomEdges[K], 1);
    sides[1] = AddOrientedEdge(verticalEdge[K + 1], 1);
    sides[2] = AddOrientedEdge(topEdges[K], 0);
    sides[3] = AddOrientedEdge(verticalEdge[K], 0);
    int64_t loop = AddStepRefEntity("EDGE_LOOP('',(", sides, 4, "))");
    faces.push_back(AddFaceOnLoop(loop, surface, true));
  }

  std::vector<int64_t> oriented;
  oriented.reserve(static_cast<size_t>(c));
  // The bottom loop takes the bottom edges reversed and in reverse order. Its plane normal is +z,
  // and sameSense false turns the face to -z.
  for (int64_t k = c - 1; k >= 0; --k) oriented.push_back(AddOrientedEdge(bottomEdges[static_cast<size_t>(k)], 0));
  int64_t bottomPlacement = AddAxis2Placement3D(dz, dx, 0, 0, 0);
  int64_t bottomPlane = AddStepRefEntity("PLANE('',", {bottomPlacement}, ")");
  int64_t bottomLoop = AddStepRefEntity("EDGE_LOOP('',(", oriented.data(), oriented.size(), "))");
  faces.push_back(AddFaceOnLoop(bottomLoop, bottomPlane, false));

  oriented.clear();
  // The top loop takes the top edges forward on a plane at height h, with the same sense as that
  // plane.
  for (int64_t k = 0; k < c; ++k) oriented.push_back(AddOrientedEdge(topEdges[static_cast<size_t>(k)], 1));
  int64_t topPlacement = AddAxis2Placement3D(dz, dx, 0, 0, h);
  int64_t topPlane = AddStepRefEntity("PLANE('',", {topPlacement}, ")");
  int64_t topLoop = AddStepRefEntity("EDGE_LOOP('',(", oriented.data(), oriented.size(), "))");
  faces.push_back(AddFaceOnLoop(topLoop, topPlane, true));

  int64_t shell = AddStepRefEntity("CLOSED_SHELL('',(", faces.data(), faces.size(), "))");
  return AddStepEntity("MANIFOLD_SOLID_BREP('" + bodyName + "'," + FormatStepRef(shell) + ")");
}

// Besides being positive and finite, the height must not print the same as zero at the writer's
// precision, since such a solid would be flat in the file.
bool IsWritableStepHeight(double height) {
  return height > 0 && std::isfinite(height) && FormatStepReal(height) != FormatStepReal(0.0);
}

// Returns the number of outline points written, or 0. Failures in the checks below and a missing
// body set gExportError.
int64_t ExportOutlineStep(const std::string& path, const DesignResult& result, int64_t solid, double height,
                          double tolerance) {
  std::string name = ProductNameOfPath(path);
  if (result.valid == 0 || result.outlinePoints.size() < 3 || !AllPointsFinite(result.outlinePoints)) {
    gExportError = Tx(TX_EXPORT_NO_OUTLINE);
    return 0;
  }
  if (solid != 0 && !IsWritableStepHeight(height)) {
    gExportError = Tx(TX_EXPORT_STEP_HEIGHT);
    return 0;
  }
  PointList outline;
  // On failure, this returns before any STEP model is begun.
  if (!ThinExportOutline(result.outlinePoints, tolerance, outline)) return 0;
  int64_t shapeDefinition = 0, context = 0;
  BeginStepModel(name, shapeDefinition, context);
  // A smooth outline takes about 200 bytes a point as a solid; growing the
  // buffer by doubling would copy it several times.
  gStepLines.text.reserve(4096 + outline.size() * (solid != 0 ? 256 : 128));
  int64_t representation = 0;
  if (solid != 0) {
    int64_t dz = AddStepEntity("DIRECTION('',(0.,0.,1.))");
    int64_t dx = AddStepEntity("DIRECTION('',(1.,0.,0.))");
    int64_t origin = AddAxis2Placement3D(dz, dx, 0, 0, 0);
    int64_t body = AddOutlineStepBody(outline, Tx(TX_EXPORT_OUTLINE_BODY), 0, height);
    if (body != 0)
      representation = AddStepEntity("ADVANCED_BREP_SHAPE_REPRESENTATION('" + name + "',(" + FormatStepRef(origin) +
                                     "," + FormatStepRef(body) + ")," + FormatStepRef(context) + ")");
  } else {
    int64_t body = AddOutlineStepBody(outline, Tx(TX_EXPORT_OUTLINE_BODY), 1, 0);
    if (body != 0)
      representation = AddStepEntity("GEOMETRICALLY_BOUNDED_WIREFRAME_SHAPE_REPRESENTATION('" + name + "',(" +
                                     FormatStepRef(body) + ")," + FormatStepRef(context) + ")");
  }
  // No body means the model has already collected entities, so it is discarded before reporting.
  if (representation == 0) {
    DiscardStepModel();
    gExportError = Tx(TX_EXPORT_NO_OUTLINE);
    return 0;
  }
  AddStepRefEntity("SHAPE_DEFINITION_REPRESENTATION(", {shapeDefinition, representation}, ")");
  if (WriteStepFile(path, Tx(TX_EXPORT_OUTLINE_DESCRIPTION)) == 0) return 0;
  // This counts the thinned outline's points, not the input's.
  return static_cast<int64_t>(outline.size());
}
