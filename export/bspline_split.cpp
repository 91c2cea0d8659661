#include "export/bspline_split.h"

#include <cstddef>

namespace {

// Boehm's insertion of the value t once; t lies in [knots[p], knots[n]].
void InsertKnot(int64_t p, std::vector<double>& knots, std::vector<double>& values, int64_t dim, double t) {
  const int64_t n = static_cast<int64_t>(values.size()) / dim;
  int64_t k = p;
  while (k + 1 < n && knots[static_cast<size_t>(k + 1)] <= t) ++k;
  std::vector<double> out(static_cast<size_t>((n + 1) * dim));
  for (int64_t i = 0; i <= n; ++i) {
    double* to = &out[static_cast<size_t>(i * dim)];
    if (i <= k - p) {
      for (int64_t d = 0; d < dim; ++d) to[d] = values[static_cast<size_t>(i * dim + d)];
    } else if (i > k) {
      for (int64_t d = 0; d < dim; ++d) to[d] = values[static_cast<size_t>((i - 1) * dim + d)];
    } else {
      const double a = (t - knots[static_cast<size_t>(i)]) /
                       (knots[static_cast<size_t>(i + p)] - knots[static_cast<size_t>(i)]);
      for (int64_t d = 0; d < dim; ++d)
        to[d] = a * values[static_cast<size_t>(i * dim + d)] + (1 - a) * values[static_cast<size_t>((i - 1) * dim + d)];
    }
  }
  knots.insert(knots.begin() + k + 1, t);
  values.swap(out);
}

// The pieces of the spline cut at the given knot values, as one pass of
// insertions gives them.
void SplitAtKnots(int64_t degree, const std::vector<double>& knots, const std::vector<double>& values, int64_t dim,
                  const std::vector<double>& cuts, std::vector<BSplinePiece>& pieces) {
  const int64_t p = degree;
  std::vector<double> U = knots, P = values;
  for (double t : cuts) {
    int64_t have = 0;
    for (double u : U)
      if (u == t) ++have;
    for (; have < p; ++have) InsertKnot(p, U, P, dim, t);
  }
  pieces.assign(cuts.size() + 1, BSplinePiece{});
  const int64_t total = static_cast<int64_t>(U.size());
  // The control value a cut passes through sits just before its first knot.
  int64_t firstPoint = 0, firstKnot = 0;
  for (size_t c = 0; c <= cuts.size(); ++c) {
    int64_t endKnot = total - 1;  // last knot of the piece, inclusive
    int64_t lastPoint = total - p - 2;
    if (c < cuts.size()) {
      int64_t j = firstKnot + 1;
      while (U[static_cast<size_t>(j)] != cuts[c]) ++j;
      lastPoint = j - 1;
      endKnot = j + p - 1;
    }
    BSplinePiece& piece = pieces[c];
    piece.count = lastPoint - firstPoint + 1;
    piece.values.assign(P.begin() + firstPoint * dim, P.begin() + (lastPoint + 1) * dim);
    // Clamped at both ends: p + 1 copies of the cut value.
    piece.knots.clear();
    if (c > 0) piece.knots.push_back(U[static_cast<size_t>(firstKnot)]);
    piece.knots.insert(piece.knots.end(), U.begin() + firstKnot, U.begin() + endKnot + 1);
    if (c < cuts.size()) piece.knots.push_back(cuts[c]);
    firstPoint = lastPoint;
    firstKnot = endKnot - p + 1;
  }
}

// Cut at the middle cut first, then each half at its own cuts: every
// insertion copies only the part it lies in, so a curve of many faces costs
// n log n, not n times the faces. Cuts lie more spans apart than the degree,
// so no insertion reaches a knot or control value another one changes and
// the pieces are those of cutting the whole curve in one pass.
void SplitInHalves(int64_t degree, const std::vector<double>& knots, const std::vector<double>& values, int64_t dim,
                   const double* cuts, size_t count, std::vector<BSplinePiece>& pieces) {
  if (count == 0) {
    pieces.push_back(BSplinePiece{knots, values, static_cast<int64_t>(values.size()) / dim});
    return;
  }
  const size_t mid = count / 2;
  std::vector<BSplinePiece> halves;
  SplitAtKnots(degree, knots, values, dim, {cuts[mid]}, halves);
  SplitInHalves(degree, halves[0].knots, halves[0].values, dim, cuts, mid, pieces);
  SplitInHalves(degree, halves[1].knots, halves[1].values, dim, cuts + mid + 1, count - mid - 1, pieces);
}

}  // namespace

void SplitClampedBSpline(int64_t degree, const std::vector<double>& knots, const std::vector<double>& values,
                         int64_t dim, const std::vector<double>& cuts, std::vector<BSplinePiece>& pieces) {
  pieces.clear();
  pieces.reserve(cuts.size() + 1);
  SplitInHalves(degree, knots, values, dim, cuts.data(), cuts.size(), pieces);
}
