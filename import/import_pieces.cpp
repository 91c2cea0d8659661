#include "import/import_pieces.h"

#include <cfloat>
#include <cmath>

#include "import/import_state.h"

std::vector<ImportPiece> gImportPieces;

void BeginImportPiece(int64_t closed) {
  gImportPieces.emplace_back();
  gImportPieces.back().closed = closed;
}

void AppendImportPoint(PointList& list, double x, double y) {
  // Every sampled point counts against the budget; past it nothing grows.
  if (gImportPointsLeft <= 0) {
    gImportOverBudget = 1;
    return;
  }
  --gImportPointsLeft;
  list.push_back(OutlinePoint{x, y});
}

namespace {

// Twice the signed area, summed about (x0, y0); terms, when given, gets the
// sum of the sizes of the products.
double ShoelaceSum(const PointList& points, double x0, double y0, double* terms) {
  double px = points.back().x - x0, py = points.back().y - y0, sum = 0;
  for (const OutlinePoint& p : points) {
    const double x = p.x - x0, y = p.y - y0;
    const double a = px * y, b = x * py;
    sum += a - b;
    if (terms) *terms += std::fabs(a) + std::fabs(b);
    px = x;
    py = y;
  }
  return sum;
}

// The loop's area, to the bit as the plain shoelace sum gives it; but where
// the sum's terms are so much larger than it that rounding may have eaten
// a millionth of it (a 3 x 2 mm plate at 1e9 mm loses all), the sum taken
// about the loop's first point instead.
double LoopArea(const PointList& points) {
  if (points.size() < 3) return 0;
  double terms = 0;
  const double plain = std::fabs(ShoelaceSum(points, 0, 0, &terms) / 2);
  if (plain > terms * static_cast<double>(points.size()) * 1e6 * DBL_EPSILON) return plain;
  return std::fabs(ShoelaceSum(points, points[0].x, points[0].y, nullptr) / 2);
}

}  // namespace

double ComputeSignedArea(const PointList& points) {
  if (points.size() < 3) return 0;
  return ShoelaceSum(points, 0, 0, nullptr) / 2;
}

int64_t PickLargestLoop(PointList& destination) {
  double best = -1;
  const ImportPiece* kept = nullptr;
  for (const ImportPiece& piece : gImportPieces) {
    double a = LoopArea(piece.points);
    if (a > best) {
      best = a;
      kept = &piece;
    }
  }
  destination.clear();
  if (kept == nullptr || !(best > 0)) return 0;
  destination = kept->points;
  return 1;
}
