/*
 * Tests the B-spline helpers that the exporter uses. These cover building an interpolation matrix
 * and its knots from parameters, building clamped uniform knots, formatting a knot vector as a
 * multiplicity text and a value text, evaluating basis functions, and splitting a clamped spline
 * into pieces. A final test writes a 3D curve into a STEP model. Most checks chain these helpers:
 * knots and matrices from one call are fed back through ComputeBSplineBasis, and the results are
 * compared numerically against the input data or the whole curve.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "export/bspline.h"
#include "export/bspline_split.h"
#include "export/step_writer.h"
#include "tests/support/comma_locale.h"

namespace {

std::vector<double> UniformParameters(int n) {
  std::vector<double> v(static_cast<size_t>(n));
  // Gives n evenly spaced values from 0 to 1, so n = 5 gives 0, 0.25, 0.5, 0.75 and 1. With n = 1
  // the division is 0/0.
  for (int r = 0; r < n; ++r) v[static_cast<size_t>(r)] = static_cast<double>(r) / (n - 1);
  return v;
}

void ExpectKnotTexts(const std::vector<double>& knots, const std::string& multiplicities, const std::string& values) {
  std::string m, v;
  // The distinct knot values go into v, and how often each repeats goes into m, both as
  // comma-separated text.
  FormatKnotVector(knots.data(), static_cast<int64_t>(knots.size()), m, v);
  EXPECT_EQ(m, multiplicities);
  EXPECT_EQ(v, values);
}

TEST(BSplineKnots, InterpolationKnotsForSmallRowCounts) {
  std::vector<double> knots, matrix;
  std::vector<double> v = UniformParameters(2);
  // The return value is the degree, which is the smaller of rows - 1 and 3. With 5 rows the degree
  // is 3, giving 9 knots: four 0s, one 0.5 and four 1s, which formats as "4,1,4".
  EXPECT_EQ(BuildInterpolationMatrix(2, v.data(), knots, matrix), 1);
  ExpectKnotTexts(knots, "2,2", "0.0000000000,1.0000000000");
  EXPECT_EQ(matrix, (std::vector<double>{1, 0, 0, 1}));
  v = UniformParameters(3);
  EXPECT_EQ(BuildInterpolationMatrix(3, v.data(), knots, matrix), 2);
  ExpectKnotTexts(knots, "3,3", "0.0000000000,1.0000000000");
  v = UniformParameters(4);
  EXPECT_EQ(BuildInterpolationMatrix(4, v.data(), knots, matrix), 3);
  ExpectKnotTexts(knots, "4,4", "0.0000000000,1.0000000000");
  v = UniformParameters(5);
  EXPECT_EQ(BuildInterpolationMatrix(5, v.data(), knots, matrix), 3);
  ExpectKnotTexts(knots, "4,1,4", "0.0000000000,0.5000000000,1.0000000000");
  // The same text is expected under a decimal-comma locale, so the formatting writes a point
  // whatever the locale. The C locale is restored only if the switch happened.
  if (UseCommaLocale()) {
    ExpectKnotTexts(knots, "4,1,4", "0.0000000000,0.5000000000,1.0000000000");
    RestoreCLocale();
  }
}

TEST(BSplineKnots, ClampedUniformAndMergedGroups) {
  std::vector<double> knots;
  // For 5 control values of degree 3 there are 9 knots. The ends repeat degree + 1 times and the
  // inner knots step by 1, so the last knot is 5 - 3 = 2.
  BuildClampedUniformKnots(5, 3, knots);
  EXPECT_EQ(knots, (std::vector<double>{0, 0, 0, 0, 1, 2, 2, 2, 2}));
  ExpectKnotTexts(knots, "4,1,4", "0.0000000000,1.0000000000,2.0000000000");
  BuildClampedUniformKnots(2, 1, knots);
  ExpectKnotTexts(knots, "2,2", "0.0000000000,1.0000000000");
  // Knots closer than 1e-12 to the first of their group are one value.
  ExpectKnotTexts({0, 0.5, 0.5 + 5e-13, 0.5 + 9e-13, 0.5 + 2e-12, 1}, "1,3,1,1",
                  "0.0000000000,0.5000000000,0.5000000000,1.0000000000");
  // An empty knot vector gives two empty texts.
  ExpectKnotTexts({}, "", "");
}

TEST(BSplineBasis, RowsSumToOneAndTheEndsAreInterpolated) {
  std::vector<double> knots;
  for (int m : {2, 3, 4, 7, 12}) {
    // The degree is capped at 3, and at m - 1 so that there are always at least degree + 1 control
    // values.
    int p = m - 1 < 3 ? m - 1 : 3;
    BuildClampedUniformKnots(m, p, knots);
    std::vector<double> basis(static_cast<size_t>(m));
    double end = knots.back();
    // Takes 41 samples from 0 to the last knot, ends included. Every basis value must be
    // non-negative and each row must sum to 1.
    for (int i = 0; i <= 40; ++i) {
      double u = end * i / 40;
      ComputeBSplineBasis(p, knots.data(), m, u, basis.data());
      double sum = 0;
      for (double b : basis) {
        EXPECT_GE(b, 0);
        sum += b;
      }
      EXPECT_NEAR(sum, 1, 1e-14) << "m " << m << " u " << u;
    }
    ComputeBSplineBasis(p, knots.data(), m, 0, basis.data());
    // Clamped knots make the first basis function exactly 1 at the start and the last one exactly
    // 1 at the end.
    EXPECT_EQ(basis.front(), 1);
    ComputeBSplineBasis(p, knots.data(), m, end, basis.data());
    EXPECT_EQ(basis.back(), 1);
  }
}

TEST(BSplineInterpolation, InverseTimesCollocationIsIdentity) {
  for (int n : {2, 3, 4, 5, 9, 61, 401}) {
    std::vector<double> v = UniformParameters(n);
    std::vector<double> knots, matrix;
    int64_t p = BuildInterpolationMatrix(n, v.data(), knots, matrix);
    ASSERT_EQ(knots.size(), static_cast<size_t>(n + p + 1));
    std::vector<double> collocation(static_cast<size_t>(n * n));
    // Row r of the collocation matrix holds the basis at v[r]. The product matrix × collocation
    // must be the identity, so matrix is its inverse; this is checked up to 401 rows.
    for (int r = 0; r < n; ++r) ComputeBSplineBasis(p, knots.data(), n, v[r], &collocation[static_cast<size_t>(r * n)]);
    double worst = 0;
    for (int r = 0; r < n; ++r) {
      for (int c = 0; c < n; ++c) {
        double sum = 0;
        for (int k = 0; k < n; ++k) sum += matrix[static_cast<size_t>(r * n + k)] * collocation[static_cast<size_t>(k * n + c)];
        worst = std::fmax(worst, std::fabs(sum - (r == c ? 1.0 : 0.0)));
      }
    }
    EXPECT_LT(worst, 1e-12) << "rows " << n;
    // The curve through the control values takes every data value.
    std::vector<double> data(static_cast<size_t>(n)), control(static_cast<size_t>(n), 0.0);
    for (int r = 0; r < n; ++r) data[static_cast<size_t>(r)] = std::sin(3.0 * v[r]) + r % 3;
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < n; ++c) control[static_cast<size_t>(r)] += matrix[static_cast<size_t>(r * n + c)] * data[static_cast<size_t>(c)];
    std::vector<double> basis(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r) {
      ComputeBSplineBasis(p, knots.data(), n, v[r], basis.data());
      double value = 0;
      for (int c = 0; c < n; ++c) value += basis[static_cast<size_t>(c)] * control[static_cast<size_t>(c)];
      EXPECT_NEAR(value, data[static_cast<size_t>(r)], 1e-11);
    }
  }
}

// A 2D curve at u from its control values (x, y pairs).
void EvaluateCurve(int64_t p, const std::vector<double>& knots, const std::vector<double>& values, double u,
                   double& x, double& y) {
  // The values hold interleaved x, y pairs, so there are half as many control points as values.
  const int64_t n = static_cast<int64_t>(values.size()) / 2;
  std::vector<double> basis(static_cast<size_t>(n));
  ComputeBSplineBasis(p, knots.data(), n, u, basis.data());
  x = y = 0;
  for (int64_t i = 0; i < n; ++i) {
    x += basis[static_cast<size_t>(i)] * values[static_cast<size_t>(2 * i)];
    y += basis[static_cast<size_t>(i)] * values[static_cast<size_t>(2 * i + 1)];
  }
}

// Cut pieces trace the curve they were cut from: uniform and averaged knots,
// degrees 1 to 3, neighbouring cuts, one piece of a single span.
TEST(BSplineSplit, PiecesTraceTheWholeCurve) {
  struct Row {
    int64_t degree;
    std::vector<double> knots, cuts;
  };
  const std::vector<Row> rows = {
      {3, {0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 6, 6, 6}, {2, 3}},
      {3, {0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 6, 6, 6}, {1, 4, 5}},
      {3, {0, 0, 0, 0, 0.25, 0.5, 0.75, 1, 1, 1, 1}, {0.5}},
      {2, {0, 0, 0, 1, 2, 3, 3, 3}, {1, 2}},
      {1, {0, 0, 1, 2, 3, 3}, {2}},
  };
  for (const Row& row : rows) {
    // The number of control points is knots - degree - 1; for example, 13 knots of degree 3 give
    // 9.
    const int64_t n = static_cast<int64_t>(row.knots.size()) - row.degree - 1;
    std::vector<double> values;
    for (int64_t i = 0; i < n; ++i) {
      values.push_back(std::cos(1.3 * static_cast<double>(i)) * 10);
      values.push_back(static_cast<double>(i * i) - 3);
    }
    std::vector<BSplinePiece> pieces;
    // The 2 is the number of coordinates per control point, matching the x, y pairs.
    SplitClampedBSpline(row.degree, row.knots, values, 2, row.cuts, pieces);
    ASSERT_EQ(pieces.size(), row.cuts.size() + 1);
    int64_t total = 0;
    for (size_t k = 0; k < pieces.size(); ++k) {
      const BSplinePiece& piece = pieces[k];
      ASSERT_EQ(piece.knots.size(), static_cast<size_t>(piece.count + row.degree + 1));
      ASSERT_EQ(piece.values.size(), static_cast<size_t>(2 * piece.count));
      // The total counts control points with each shared point counted once. For the row with 9
      // points, degree 3 and two cuts, the total + 1 must be 9 + 2 × 2 = 13.
      total += piece.count - 1;
      // Each piece starts with the control value the last one ended with.
      if (k > 0) {
        EXPECT_EQ(piece.values[0], pieces[k - 1].values[pieces[k - 1].values.size() - 2]);
        EXPECT_EQ(piece.values[1], pieces[k - 1].values.back());
      }
      // Each piece keeps the whole curve's parameters. It is sampled over its own knot range and
      // compared with the whole curve at the same u.
      const double a = piece.knots.front(), b = piece.knots.back();
      for (int s = 0; s <= 20; ++s) {
        const double u = a + (b - a) * s / 20;
        double wx = 0, wy = 0, px = 0, py = 0;
        EvaluateCurve(row.degree, row.knots, values, u, wx, wy);
        EvaluateCurve(row.degree, piece.knots, piece.values, u, px, py);
        EXPECT_NEAR(px, wx, 1e-12) << "degree " << row.degree << " piece " << k << " u " << u;
        EXPECT_NEAR(py, wy, 1e-12) << "degree " << row.degree << " piece " << k << " u " << u;
      }
    }
    // Each cut adds degree - 1 control values (the shared one counted once).
    EXPECT_EQ(total + 1, n + static_cast<int64_t>(row.cuts.size()) * (row.degree - 1)) << "degree " << row.degree;
  }
}

TEST(BSplineCurve3D, PointsBeforeTheCurve) {
  int64_t shape, context;
  // Starts a fresh model, so the entity numbers checked below are fixed. StepLine(i) holds entity
  // #(i + 1).
  BeginStepModel("c", shape, context);
  double x[2] = {0, 1}, y[2] = {0, 0}, z[2] = {0, 2.5};
  std::vector<double> knots;
  BuildClampedUniformKnots(2, 1, knots);
  // Builds a degree-1 curve through 2 points. The points are written first as #14 and #15, and the
  // curve, #16, is the return value.
  EXPECT_EQ(AddBSplineCurve3D(1, x, y, z, 2, knots.data()), 16);
  EXPECT_EQ(StepLine(14), "#15=CARTESIAN_POINT('',(1.000000,0.000000,2.500000));");
  EXPECT_EQ(StepLine(15), "#16=B_SPLINE_CURVE_WITH_KNOTS('',1,(#14,#15),.UNSPECIFIED.,.F.,.F.,(2,2),"
                          "(0.0000000000,1.0000000000),.UNSPECIFIED.);");
  BeginStepModel("c", shape, context);
}

}  // namespace
