/*
 * Turns a DXF file into one closed outline. ReadDxfPairs loads the group-code/value pairs into
 * gDxfCodes and gDxfValues. WalkEntitySections reads only ENTITIES sections and hands each entity
 * to a reader, which appends point pieces to gImportPieces. Meanwhile file-scope state records
 * coordinate precision, block references and broken LWPOLYLINE counts. RunDxfImport then rejects
 * empty or oversized input, derives a join tolerance from extent, largest coordinate and digits,
 * and joins the pieces into loops. ImportDxfOutline resets all that state first and turns
 * allocation failures into a read error.
 */
#include "import/dxf_reader.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "engine/text_helpers.h"
#include "import/curve_sampling.h"
#include "import/dxf_pairs.h"
#include "import/import_pieces.h"
#include "import/import_state.h"
#include "import/join_tolerance.h"
#include "text/texts.h"

namespace {

// DXF names are matched case-insensitively, so name must already be upper case.
bool ValueIs(int64_t k, const char* name) { return AsciiUpper(gDxfValues[static_cast<size_t>(k)]) == name; }

// What the walk learns of the whole file besides its pieces.
int sCoordinateDigits = 0;          // the most significant digits of a point coordinate
// Reported when no usable piece remains, to tell a drawing made only of blocks from an empty one.
int64_t sInserts = 0;               // block references in the entities
bool sPolylineCountBroken = false;  // an LWPOLYLINE whose vertices disagree with its count

int64_t Code(int64_t k) { return gDxfCodes[static_cast<size_t>(k)]; }

// Returns the index of the next code-0 pair, which starts the next entity, or gDxfPairCount at the
// end.
int64_t NextEntityStart(int64_t k) {
  while (k < gDxfPairCount && gDxfCodes[static_cast<size_t>(k)] != 0) ++k;
  return k;
}

// Reads the numbers of one entity and remembers whether any was not finite.
struct EntityReader {
  // Set once any number read through this reader is not finite; the reader's entity is then
  // skipped whole.
  bool bad = false;
  double Number(int64_t k) {
    double v = ReadDxfDouble(k);
    const int64_t code = Code(k);
    const std::string_view text = gDxfValues[static_cast<size_t>(k)];
    // A text no longer than the most digits seen cannot hold more, and no
    // double has more than 17.
    if ((code == 10 || code == 20 || code == 11 || code == 21) && sCoordinateDigits < 17 &&
        text.size() > static_cast<size_t>(sCoordinateDigits))
      sCoordinateDigits = std::max(sCoordinateDigits, CountSignificantDigits(text));
    if (!std::isfinite(v)) bad = true;
    return v;
  }
  // NaN and values outside ±1e18 become 0, because the comparison fails for both before the cast.
  // Number still marks a non-finite value as bad.
  int64_t Integer(int64_t k) {
    double v = Number(k);
    if (!(v > -1e18 && v < 1e18)) return 0;
    return static_cast<int64_t>(v);
  }
};

void ReadLine(int64_t begin, int64_t end) {
  EntityReader in;
  // A missing coordinate code leaves that value at 0.
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  for (int64_t k = begin; k < end; ++k) {
    switch (Code(k)) {
      case 10: x1 = in.Number(k); break;
      case 20: y1 = in.Number(k); break;
      case 11: x2 = in.Number(k); break;
      case 21: y2 = in.Number(k); break;
      default: break;
    }
  }
  if (in.bad) return;
  BeginImportPiece(0);
  AppendImportPoint(gImportPieces.back().points, x1, y1);
  AppendImportPoint(gImportPieces.back().points, x2, y2);
}

void ReadArc(int64_t begin, int64_t end, bool circle) {
  EntityReader in;
  // The defaults are a full 0..360 degree sweep and a positive extrusion z. Code 230 is the
  // extrusion's z component, which ApplyExtrusionMirror uses.
  double cx = 0, cy = 0, r = 0, a0 = 0, a1 = 360, z = 1;
  for (int64_t k = begin; k < end; ++k) {
    switch (Code(k)) {
      case 10: cx = in.Number(k); break;
      case 20: cy = in.Number(k); break;
      case 40: r = in.Number(k); break;
      case 50: a0 = in.Number(k); break;
      case 51: a1 = in.Number(k); break;
      case 230: z = in.Number(k); break;
      default: break;
    }
  }
  // A zero, negative or NaN radius gives no piece.
  if (in.bad || !(r > 0)) return;
  if (circle) {
    a0 = 0;
    a1 = 360;
  } else if (!RaiseEndAboveStart(a0, a1, 360)) {
    return;
  }
  double r0 = a0 * ONE_DEGREE, r1 = a1 * ONE_DEGREE;
  // For example 0 to 720 degrees becomes a single turn.
  if (a1 - a0 > 360) r1 = r0 + ONE_TURN;  // the whole circle, not many turns of it
  BeginImportPiece(circle ? 1 : 0);
  PointList& list = gImportPieces.back().points;
  AppendImportPoint(list, cx + r * std::cos(r0), cy + r * std::sin(r0));
  AppendArcPoints(list, cx, cy, r, r0, r1);
  // The closed circle piece (kind 1) drops the final point, where the full turn comes back to its
  // start.
  if (circle && !list.empty()) list.pop_back();
  ApplyExtrusionMirror(list, z);
}

void ReadEllipse(int64_t begin, int64_t end) {
  EntityReader in;
  // By default the axis ratio (code 40) is 1 and the parameters run over a full turn, 0 to 2π.
  double cx = 0, cy = 0, ax = 0, ay = 0, q = 1, s = 0, e = 6.283185307179586, z = 1;
  for (int64_t k = begin; k < end; ++k) {
    switch (Code(k)) {
      case 10: cx = in.Number(k); break;
      case 20: cy = in.Number(k); break;
      case 11: ax = in.Number(k); break;
      case 21: ay = in.Number(k); break;
      case 40: q = in.Number(k); break;
      case 41: s = in.Number(k); break;
      case 42: e = in.Number(k); break;
      case 230: z = in.Number(k); break;
      default: break;
    }
  }
  if (in.bad) return;
  AddEllipsePiece(cx, cy, ax, ay, q, s, e, z);
}

void ReadLwPolyline(int64_t begin, int64_t end) {
  EntityReader in;
  PointList vertices;
  std::vector<double> bulges;
  int64_t flags = 0, announced = -1;
  bool counted = false;
  double z = 1;
  for (int64_t k = begin; k < end; ++k) {
    switch (Code(k)) {
      case 70: flags = in.Integer(k); break;
      case 90:
        announced = in.Integer(k);
        counted = true;
        break;
      case 10:
        // Each code 10 opens a new vertex with bulge 0. The following 20 and 42 codes fill the y
        // and bulge of the latest vertex, and are ignored before any vertex.
        vertices.push_back(OutlinePoint{in.Number(k), 0});
        bulges.push_back(0);
        break;
      case 20:
        if (!vertices.empty()) vertices.back().y = in.Number(k);
        break;
      case 42:
        if (!bulges.empty()) bulges.back() = in.Number(k);
        break;
      case 230: z = in.Number(k); break;
      default: break;
    }
  }
  if (in.bad) return;
  // A count disagreeing with the vertices is tolerated only in one shape. For example count 4 with
  // 5 vertices whose first is (0, 0) with no bulge drops that first vertex; any other mismatch
  // flags the whole import as failed.
  if (counted && static_cast<int64_t>(vertices.size()) != announced) {
    // An older R12-style writer puts a base point (0, 0) before the
    // vertices it counts; anything else is not guessed at.
    if (static_cast<int64_t>(vertices.size()) == announced + 1 && vertices[0].x == 0 && vertices[0].y == 0 &&
        bulges[0] == 0) {
      vertices.erase(vertices.begin());
      bulges.erase(bulges.begin());
    } else {
      sPolylineCountBroken = true;
      return;
    }
  }
  AddBulgePolylinePiece(vertices, bulges, flags, z);
}

// The header, its VERTEX entities and the closing SEQEND; returns the index after them.
int64_t ReadPolyline(int64_t begin) {
  EntityReader in;
  PointList vertices;
  std::vector<double> bulges;
  int64_t flags = 0;
  double z = 1;
  int64_t k = begin;
  // Header pairs up to the first code 0. Only the flags and the extrusion z are taken.
  for (; k < gDxfPairCount && Code(k) != 0; ++k) {
    if (Code(k) == 70) flags = in.Integer(k);
    if (Code(k) == 230) z = in.Number(k);
  }
  // Each VERTEX runs until the next code 0. Codes missing from a vertex stay 0.
  while (k < gDxfPairCount && ValueIs(k, "VERTEX")) {
    double x = 0, y = 0, bulge = 0;
    for (++k; k < gDxfPairCount && Code(k) != 0; ++k) {
      if (Code(k) == 10) x = in.Number(k);
      if (Code(k) == 20) y = in.Number(k);
      if (Code(k) == 42) bulge = in.Number(k);
    }
    vertices.push_back(OutlinePoint{x, y});
    bulges.push_back(bulge);
  }
  // k is advanced past every VERTEX and the SEQEND even when the polyline is skipped, so the walk
  // resumes at the next entity.
  if (k < gDxfPairCount && ValueIs(k, "SEQEND")) k = NextEntityStart(k + 1);
  // Flags 16 and 64 mark polygon and polyface meshes in DXF; these give no outline.
  if (in.bad || (flags & 80) != 0) return k;
  // A 3D polyline holds world coordinates, which no extrusion mirrors.
  if (flags & 8) z = 1;
  AddBulgePolylinePiece(vertices, bulges, flags, z);
  return k;
}

void ReadSpline(int64_t begin, int64_t end) {
  EntityReader in;
  int64_t flags = 0, degree = 0;
  std::vector<double> knots, weights, cx, cy, fx, fy;
  for (int64_t k = begin; k < end; ++k) {
    switch (Code(k)) {
      case 70: flags = in.Integer(k); break;
      case 71: degree = in.Integer(k); break;
      case 40: knots.push_back(in.Number(k)); break;
      case 41: weights.push_back(in.Number(k)); break;
      case 10:
        cx.push_back(in.Number(k));
        cy.push_back(0);
        break;
      case 20:
        if (!cy.empty()) cy.back() = in.Number(k);
        break;
      case 11:
        fx.push_back(in.Number(k));
        fy.push_back(0);
        break;
      case 21:
        if (!fy.empty()) fy.back() = in.Number(k);
        break;
      default: break;
    }
  }
  if (in.bad) return;
  const int64_t m = static_cast<int64_t>(cx.size());
  const bool closed = (flags & 1) != 0;
  // The control-point path needs a degree from 1 to NURBS_MAX_DEGREE, more control points than the
  // degree, and at least m + degree + 1 knots. Missing weights default to 1.
  if (degree >= 1 && degree <= NURBS_MAX_DEGREE && m > degree &&
      static_cast<int64_t>(knots.size()) >= m + degree + 1) {
    weights.resize(static_cast<size_t>(m), 1.0);
    BeginImportPiece(closed ? 1 : 0);
    AppendNurbsCurvePoints(degree, knots.data(), static_cast<int64_t>(knots.size()), cx.data(), cy.data(),
                           weights.data(), m, gImportPieces.back().points);
  } else if (fx.size() >= 2) {
    BeginImportPiece(closed ? 1 : 0);
    for (size_t k = 0; k < fx.size(); ++k) AppendImportPoint(gImportPieces.back().points, fx[k], fy[k]);
  } else {
    return;
  }
  PointList& list = gImportPieces.back().points;
  // A closed spline whose last point matches its first within POINT_MATCH_TOL drops the repeat,
  // but only when more than two points remain.
  if (closed && list.size() > 2 && std::fabs(list.back().x - list.front().x) < POINT_MATCH_TOL &&
      std::fabs(list.back().y - list.front().y) < POINT_MATCH_TOL)
    list.pop_back();
}

void WalkEntitySections() {
  bool inside = false;
  int64_t i = 0;
  while (i < gDxfPairCount) {
    // Stops early once the import budget is spent. RunDxfImport then reports a read error.
    if (gImportOverBudget) break;
    if (Code(i) != 0) {
      ++i;
      continue;
    }
    std::string name = AsciiUpper(gDxfValues[static_cast<size_t>(i)]);
    if (name == "SECTION") {
      // Only a SECTION whose next pair is a code-2 name of ENTITIES switches reading on. Other
      // sections such as BLOCKS are stepped over pair by pair.
      if (i + 1 < gDxfPairCount && Code(i + 1) == 2) inside = ValueIs(i + 1, "ENTITIES");
      ++i;
    } else if (name == "ENDSEC" || name == "EOF") {
      inside = false;
      ++i;
    } else if (inside) {
      // ReadDxfEntity returns the index of the next entity, so the loop never reads an entity's
      // pairs twice.
      i = ReadDxfEntity(i);
    } else {
      ++i;
    }
  }
}

int64_t Fail(TextKey key) {
  gImportMessage = Tx(key);
  return 0;
}

int64_t RunDxfImport(const std::string& path, PointList& points, double& width, double& height) {
  // A binary DXF gets its own message, distinct from an unreadable file.
  if (!ReadDxfPairs(path)) return Fail(gDxfBinary ? TX_IMPORT_BINARY_DXF : TX_IMPORT_CANNOT_READ);
  WalkEntitySections();
  // The pairs are freed before joining, which needs only the pieces.
  ReleaseDxfPairs();
  if (gImportOverBudget) return Fail(TX_IMPORT_CANNOT_READ);

  // One broken LWPOLYLINE count fails the whole import rather than leaving a gap in the outline.
  if (sPolylineCountBroken) return Fail(TX_IMPORT_POLYLINE_COUNT);
  double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
  bool tooLarge = false;
  for (const ImportPiece& piece : gImportPieces) {
    for (const OutlinePoint& p : piece.points) {
      // A point past the largest design (or sampled past every number)
      // comes from a damaged file; it would size the join tolerance and
      // the grid of ends, and no design could hold it.
      if (std::fabs(p.x) > MAX_DESIGN_SIZE || std::fabs(p.y) > MAX_DESIGN_SIZE) tooLarge = true;
      // Points that are not numbers never close a loop; they must not set the tolerance.
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
      minX = MinF(minX, p.x), maxX = MaxF(maxX, p.x);
      minY = MinF(minY, p.y), maxY = MaxF(maxY, p.y);
    }
  }
  // Checked before the size test, so an empty result with only INSERTs reports blocks.
  if (gImportPieces.empty()) return Fail(sInserts > 0 ? TX_IMPORT_ONLY_BLOCKS : TX_IMPORT_NO_USABLE_LINES);
  if (tooLarge) return Fail(TX_IMPORT_TOO_LARGE);
  // The largest absolute coordinate and the extent, together with the digits seen, size the join
  // tolerance.
  const double largest = MaxF(MaxF(std::fabs(minX), std::fabs(maxX)), MaxF(std::fabs(minY), std::fabs(maxY)));
  double tol = DxfJoinTolerance(MaxF(maxX - minX, maxY - minY), largest, sCoordinateDigits);
  int64_t loops = JoinPiecesIntoLoops(tol);
  if (!FinishImportedOutline(points, width, height))
    return Fail(gImportOverBudget ? TX_IMPORT_TOO_INTRICATE : TX_IMPORT_NO_CLOSED_OUTLINE);
  gImportMessage = std::to_string(loops) + Tx(TX_IMPORT_DXF_LOOPS) + std::to_string(points.size()) +
                   Tx(TX_IMPORT_POINTS_END);
  // The pieces are cleared only on success. Every run starts with ImportDxfOutline clearing them.
  gImportPieces.clear();
  return 1;
}

}  // namespace

// Unknown entity types are skipped to the next code 0. POLYLINE returns its own end because its
// VERTEX and SEQEND entities follow it.
int64_t ReadDxfEntity(int64_t i) {
  const std::string name = AsciiUpper(gDxfValues[static_cast<size_t>(i)]);
  const int64_t begin = i + 1;
  const int64_t end = NextEntityStart(begin);
  if (name == "LINE") {
    ReadLine(begin, end);
  } else if (name == "ARC" || name == "CIRCLE") {
    ReadArc(begin, end, name == "CIRCLE");
  } else if (name == "ELLIPSE") {
    ReadEllipse(begin, end);
  } else if (name == "LWPOLYLINE") {
    ReadLwPolyline(begin, end);
  } else if (name == "POLYLINE") {
    return ReadPolyline(begin);
  } else if (name == "SPLINE") {
    ReadSpline(begin, end);
  } else if (name == "INSERT") {
    ++sInserts;
  }
  return end;
}

int64_t ImportDxfOutline(const std::string& path, PointList& points, double& width, double& height) {
  // The file-scope state is reset first so nothing carries over from an earlier import.
  gImportPieces.clear();
  gImportMessage.clear();
  ResetImportBudget();
  sCoordinateDigits = 0;
  sInserts = 0;
  sPolylineCountBroken = false;
  try {
    return RunDxfImport(path, points, width, height);
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  ReleaseDxfPairs();
  // Swapping with an empty vector releases the pieces' capacity as well as their contents after an
  // allocation failure.
  std::vector<ImportPiece>().swap(gImportPieces);
  return Fail(TX_IMPORT_CANNOT_READ);
}
