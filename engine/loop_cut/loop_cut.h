// Cuts the loops out of a closed ring that crosses itself.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/design.h"

constexpr int64_t MAX_LOOP_CUTS = 5000;

// The work a ring may cost before the cut stops: so much a point plus a
// floor for any ring (units of cut_work.h).
struct CutWorkFigures {
  int64_t perPoint;
  int64_t floor;
};
// Past what the outline of a noisy scan of 20,000 to 1,000,000 points with
// up to 3,000 figures needs (to some 900 a point past the floor).
constexpr CutWorkFigures OUTLINE_CUT_WORK{2048, 128000000};
// An imported base line never needed more than some 220 a point past this
// floor; the lower figure stops zigzags that meet themselves all over
// before their outline is laid out.
constexpr CutWorkFigures BASE_LINE_CUT_WORK{256, 32000000};

// Rewrites the ring in place without its loops; returns the number of cuts.
// Given `spent`, the cut also stops once the ring has cost the work `figures`
// allow its size; the loops not yet cut then stay and `spent` tells so.
int64_t RemoveSelfIntersections(PointList& points, bool* spent = nullptr,
                                CutWorkFigures figures = OUTLINE_CUT_WORK);
// The same on a ring held as coordinate arrays, which keep their size.
int64_t RemoveSelfIntersections(std::vector<double>& x, std::vector<double>& y, bool* spent = nullptr,
                                CutWorkFigures figures = OUTLINE_CUT_WORK);
// 1 when two non-adjacent segments cross: i < j are their indices (segment k
// runs from point k to point (k + 1) mod n) and crossing is where they meet.
int64_t FindSelfIntersection(const double* x, const double* y, int64_t n, int64_t& i, int64_t& j,
                             OutlinePoint& crossing);
// 1 when segment A-B and segment C-D cross properly (not within 1e-9 of an end).
int64_t IntersectSegments(OutlinePoint& point, double ax, double ay, double bx, double by, double cx, double cy,
                          double dx, double dy);
