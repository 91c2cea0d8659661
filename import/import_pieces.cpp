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

double ComputeSignedArea(const PointList& points) {
  if (points.size() < 3) return 0;
  double px = points.back().x, py = points.back().y;
  double sum = 0;
  for (const OutlinePoint& p : points) {
    sum += px * p.y - p.x * py;
    px = p.x;
    py = p.y;
  }
  return sum / 2;
}

namespace {

// The loop's area, to the bit as the plain shoelace sum gives it; but where
// the sum's terms are so much larger than it that rounding may have eaten
// a millionth of it (a 3 x 2 mm plate at 1e9 mm loses all), the sum taken
// about the loop's first point instead.
double LoopArea(const PointList& points) {
  if (points.size() < 3) return 0;
  // The same sum as ComputeSignedArea, with the size of its terms beside it.
  double px = points.back().x, py = points.back().y, sum = 0, terms = 0;
  for (const OutlinePoint& p : points) {
    const double a = px * p.y, b = p.x * py;
    sum += a - b;
    terms += std::fabs(a) + std::fabs(b);
    px = p.x;
    py = p.y;
  }
  const double plain = std::fabs(sum / 2);
  if (plain > terms * static_cast<double>(points.size()) * 1e6 * DBL_EPSILON) return plain;
  const double x0 = points[0].x, y0 = points[0].y;
  px = points.back().x - x0, py = points.back().y - y0;
  sum = 0;
  for (const OutlinePoint& p : points) {
    const double x = p.x - x0, y = p.y - y0;
    sum += px * y - x * py;
    px = x;
    py = y;
  }
  return std::fabs(sum / 2);
}

}  // namespace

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
