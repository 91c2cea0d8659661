#include "export/vase_rings.h"

#include <cmath>
#include <cstddef>

#include "engine/loop_cut/loop_cut.h"
#include "engine/polyline.h"
#include "export/export_outline.h"
#include "text/texts.h"
#include "vase/quad_diagonals.h"
#include "vase/vase_slices.h"

namespace {

// Thinning does not keep a ring from crossing itself where it runs close to
// itself; a ring that would cross itself is kept as it was.
bool CrossesItself(const PointList& ring) {
  std::vector<double> x, y;
  RingToArrays(ring, x, y);
  int64_t i = 0, j = 0;
  OutlinePoint crossing;
  return FindSelfIntersection(x.data(), y.data(), static_cast<int64_t>(ring.size()), i, j, crossing) == 1;
}

// An inner wall that leaves the outer one between turned slices, but not
// between the same slices untwisted, is a matter of too much twist per
// step: more steps help there, a thinner wall does not.
bool TwistLeavesTheWall(const VaseParams& vase, int64_t steps, const PointList& outer, const PointList& inner,
                        const WallSplits& turned) {
  if (turned.outerOk == 0 || turned.innerOk == 0) return true;
  VaseParams straight = vase;
  straight.twist = 0;
  WallSplits s;
  return SplitWall(straight, steps, outer, false, s) != 0 && SplitWall(straight, steps, inner, true, s) != 0 &&
         InnerWallStaysInside(straight, steps, outer, inner, s) != 0;
}

// Where the inner offset swallows a bump narrower than the wall, it can
// leave a needle a few micrometres wide: points a slicer merges into one
// (CuraEngine: closer than 30 µm) and a ring that turns straight back on
// itself, whose two sides then overlap in the mesh. Both go; the first
// point, next to the outline's first, stays. One pass with the kept points
// as a stack, so that a ring of many close points costs no more than its
// length.
void RemoveNeedles(PointList& ring) {
  auto gap = [](const OutlinePoint& a, const OutlinePoint& b) { return std::hypot(b.x - a.x, b.y - a.y); };
  auto needle = [&](const OutlinePoint& a, const OutlinePoint& b, const OutlinePoint& c) {
    const double ab = gap(b, a), cb = gap(b, c);
    const double cosine = ((a.x - b.x) * (c.x - b.x) + (a.y - b.y) * (c.y - b.y)) / (ab * cb);
    return cosine > VASE_NEEDLE_COSINE && (ab < VASE_NEEDLE_LENGTH || cb < VASE_NEEDLE_LENGTH);
  };
  const size_t n = ring.size();
  if (n <= 3) return;
  PointList kept;
  kept.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    kept.push_back(ring[i]);
    const size_t rest = n - 1 - i;
    // A point too close to the one before goes; a kept point (not the
    // first) at which the ring turns back goes, and its neighbours are
    // looked at again.
    while (kept.size() >= 2 && kept.size() + rest > 3) {
      const size_t k = kept.size();
      if (gap(kept[k - 2], kept[k - 1]) < VASE_MIN_POINT_GAP) {
        kept.pop_back();
      } else if (k >= 3 && needle(kept[k - 3], kept[k - 2], kept[k - 1])) {
        kept.erase(kept.end() - 2);
      } else {
        break;
      }
    }
  }
  // Close the ring: the last points may crowd or fold against the first.
  while (kept.size() > 3) {
    const size_t k = kept.size();
    if (gap(kept[k - 1], kept[0]) < VASE_MIN_POINT_GAP || needle(kept[k - 2], kept[k - 1], kept[0]))
      kept.pop_back();
    else
      break;
  }
  ring.swap(kept);
}

}  // namespace

int64_t PrepareVaseRings(const PointList& outline, const PointList& baseLine, const VaseParams& vase,
                         double tolerance, PointList& outer, PointList& inner, WallSplits* splits) {
  WallSplits own;
  WallSplits& s = splits ? *splits : own;
  s = WallSplits{};
  outer.clear();
  inner.clear();
  int64_t steps = ValidateVaseParams(outline, vase);
  if (steps == 0) return 0;
  if (!AllPointsFinite(outline)) {
    gLastError = Tx(TX_VASE_NO_OUTLINE);
    return 0;
  }
  SimplifyClosedPolyline(outline, tolerance, outer);
  // A ring thinned to a line or a point has no area to build on.
  if (outer.size() < 3) {
    gLastError = Tx(TX_VASE_NO_OUTLINE);
    return 0;
  }
  if (!KeepSoundOutline(outline, outer)) {
    gLastError = Tx(TX_EXPORT_OUTLINE_UNSOUND);
    return 0;
  }
  SplitWall(vase, steps, outer, false, s);
  if (vase.hollow != 0) {
    PointList ring;
    if (CheckWallThickness(outer, baseLine, vase, ring) == 0) return 0;
    // The offset ring can be far denser than the writer needs.
    SimplifyClosedPolyline(ring, tolerance, inner);
    if (inner.empty() || inner[0].x != ring[0].x || inner[0].y != ring[0].y) inner.insert(inner.begin(), ring[0]);
    RemoveNeedles(inner);
    if (inner.size() >= 3 && CrossesItself(inner)) inner = ring;
    // The meshes are built from these rings; an inner wall that would leave
    // the outer one between the slices is refused here, for both writers.
    if (inner.size() < 3) {
      gLastError = Tx(TX_VASE_WALL_TOO_THICK);
      return 0;
    }
    SplitWall(vase, steps, inner, true, s);
    if (InnerWallStaysInside(vase, steps, outer, inner, s) == 0) {
      const bool twist = TwistLeavesTheWall(vase, steps, outer, inner, s);
      gLastError = Tx(twist ? TX_VASE_TWIST_TOO_LARGE : TX_VASE_WALL_TOO_THICK);
      return 0;
    }
  }
  // A wall whose quads must fold into itself somewhere between two slices.
  if (s.outerOk == 0 || (vase.hollow != 0 && s.innerOk == 0)) {
    gLastError = Tx(TX_VASE_TWIST_TOO_LARGE);
    return 0;
  }
  return steps;
}
