// A clamped B-spline cut at some of its knots into clamped pieces of the
// same shape (knots raised to full multiplicity by Boehm's insertion).
#pragma once

#include <cstdint>
#include <vector>

// One piece: its knots (count + degree + 1) and count control values of
// dim numbers each, one after the other.
struct BSplinePiece {
  std::vector<double> knots;
  std::vector<double> values;
  int64_t count = 0;
};

// Cuts the clamped B-spline of the given degree (knots: count + degree + 1
// values, values: count x dim) at the interior knot values in cuts (taken
// from knots, increasing) into cuts.size() + 1 pieces, in order. A piece
// starts with the control value the previous one ends with.
void SplitClampedBSpline(int64_t degree, const std::vector<double>& knots, const std::vector<double>& values,
                         int64_t dim, const std::vector<double>& cuts, std::vector<BSplinePiece>& pieces);
