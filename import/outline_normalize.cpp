#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/chord_search.h"
#include "engine/polyline.h"
#include "import/import_pieces.h"
#include "import/import_state.h"

namespace {

// The points measured and tree nodes looked at that one simplification may
// cost: ordinary rings take 10 to 40 a point, zigzags of 200,000 points
// whose chords peel off one point at a time about 700 a point in all; past
// this the import stops in about half a second.
constexpr int64_t SIMPLIFY_WORK_BASE = 300'000'000;
constexpr int64_t SIMPLIFY_WORK_PER_POINT = 32;

// Moves the points so that their box is centred on the origin; returns its
// size.
void CentreOnBox(PointList& points, double& width, double& height) {
  double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
  for (const OutlinePoint& p : points) {
    minX = MinF(minX, p.x), maxX = MaxF(maxX, p.x);
    minY = MinF(minY, p.y), maxY = MaxF(maxY, p.y);
  }
  width = maxX - minX;
  height = maxY - minY;
  const double cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
  for (OutlinePoint& p : points) {
    p.x -= cx;
    p.y -= cy;
  }
}

bool SamePoint(const OutlinePoint& a, const OutlinePoint& b) {
  return std::memcmp(&a.x, &b.x, sizeof a.x) == 0 && std::memcmp(&a.y, &b.y, sizeof a.y) == 0;
}

// A loop that runs round the same points, to the bit, several times over
// is that loop once (as an arc of many turns is the curve once): its
// shortest period by the prefix function.
void KeepOneTurn(PointList& loop) {
  const size_t n = loop.size();
  if (n < 6) return;
  // A second turn starts at a copy of the first point.
  size_t again = 1;
  while (again < n && !SamePoint(loop[again], loop[0])) again++;
  if (again == n) return;
  std::vector<size_t> border(n, 0);
  for (size_t i = 1; i < n; i++) {
    size_t k = border[i - 1];
    while (k > 0 && !SamePoint(loop[i], loop[k])) k = border[k - 1];
    if (SamePoint(loop[i], loop[k])) k++;
    border[i] = k;
  }
  const size_t period = n - border[n - 1];
  if (period < n && n % period == 0) loop.resize(period);
}

// A block of points that stands three or more times in a row, to the bit,
// keeps two copies: the loop still runs along every edge it had (the block
// and the step back to its start) without retracing them thousands of
// times over, which the loop cut would take apart one by one.
void KeepTwoCopiesOfRepeats(PointList& loop) {
  const size_t n = loop.size();
  // The copies in a smaller loop cost the loop cut little.
  if (n < 4096) return;
  std::vector<double> x(n), y(n);
  for (size_t i = 0; i < n; i++) x[i] = loop[i].x, y[i] = loop[i].y;
  const std::vector<int64_t> previous = EarlierCopies(x.data(), y.data(), static_cast<int64_t>(n));
  PointList kept;
  kept.reserve(n);
  size_t i = 0;
  while (i < n) {
    const size_t p = previous[i] >= 0 ? i - static_cast<size_t>(previous[i]) : 0;
    if (p < 2) {
      kept.push_back(loop[i++]);
      continue;
    }
    // loop[i .. e] repeats the p points before each of them.
    size_t e = i;
    while (e + 1 < n && SamePoint(loop[e + 1], loop[e + 1 - p])) e++;
    const size_t copies = (e - i + 1) / p;
    if (copies >= 2) {
      kept.insert(kept.end(), loop.begin() + static_cast<std::ptrdiff_t>(i),
                  loop.begin() + static_cast<std::ptrdiff_t>(i + p));
      i += copies * p;
    }
    kept.insert(kept.end(), loop.begin() + static_cast<std::ptrdiff_t>(i), loop.begin() + static_cast<std::ptrdiff_t>(e + 1));
    i = e + 1;
  }
  if (kept.size() < n) loop.swap(kept);
}

}  // namespace

void NormalizeImportedOutline(PointList& points, double& width, double& height) {
  const size_t n = points.size();
  if (n == 0) {
    width = height = 0;
    return;
  }
  CentreOnBox(points, width, height);
  // Far from the origin the centre itself is rounded to the coarse spacing
  // of the coordinates there (a drawing placed at 1e9 mm: 1e-7 mm), which
  // leaves the box that much off centre; near the origin a second pass puts
  // it within the rounding of its own size.
  double w2, h2;
  CentreOnBox(points, w2, h2);
  if (ComputeSignedArea(points) < 0) std::reverse(points.begin(), points.end());

  // The highest leftward crossing of the y axis lies on the top of a
  // counter-clockwise loop around the centre.
  size_t kept = n;
  double bestY = -1e300;
  for (size_t k = 0; k < n; ++k) {
    const OutlinePoint& a = points[k];
    const OutlinePoint& b = points[(k + 1) % n];
    if ((a.x >= 0 && b.x < 0) || (a.x > 0 && b.x <= 0)) {
      double yc = a.y + (b.y - a.y) * a.x / (a.x - b.x);
      if (yc > bestY) {
        bestY = yc;
        kept = k;
      }
    }
  }
  if (kept == n) return;
  const size_t k2 = (kept + 1) % n;
  PointList rebuilt;
  rebuilt.reserve(n + 1);
  if (std::fabs(points[k2].x) > 1e-12) rebuilt.push_back(OutlinePoint{0, bestY});
  for (size_t i = 0; i < n; ++i) rebuilt.push_back(points[(k2 + i) % n]);
  if (std::fabs(points[kept].x) < 1e-12 && std::fabs(points[kept].y - bestY) < 1e-12) rebuilt.pop_back();
  points.swap(rebuilt);
}

int64_t FinishImportedOutline(PointList& points, double& width, double& height) {
  for (ImportPiece& piece : gImportPieces) {
    KeepOneTurn(piece.points);
    KeepTwoCopiesOfRepeats(piece.points);
  }
  PointList loop;
  if (!PickLargestLoop(loop)) return 0;
  PointList simple;
  // A ring that retraces itself nearly, but not to the bit, can cost a
  // scan of the ring per chord.
  const int64_t workLimit = SIMPLIFY_WORK_BASE + SIMPLIFY_WORK_PER_POINT * static_cast<int64_t>(loop.size());
  if (!SimplifyClosedPolylineWithin(loop, IMPORT_SIMPLIFY_TOL, workLimit, simple)) {
    gImportOverBudget = 1;
    return 0;
  }
  double w = 0, h = 0;
  NormalizeImportedOutline(simple, w, h);
  if (simple.size() < 3 || !(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h)) return 0;
  for (const OutlinePoint& p : simple)
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return 0;
  // An area within the rounding of the shoelace sum is none: the loop is a
  // line walked forth and back, and rounding alone gives it a sign.
  // Divided rather than squared, so that a huge loop cannot overflow the bound.
  const double size = MaxF(w, h);
  if (!(ComputeSignedArea(simple) / size / size > static_cast<double>(simple.size()) * 4 * DBL_EPSILON)) return 0;
  points.swap(simple);
  width = w;
  height = h;
  return 1;
}
