#include "import/import_pieces.h"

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

// The shoelace sum about the loop's first point: far from the origin the
// products of the plain sum dwarf a small loop's area and round it away
// (a 3 x 2 mm plate at 1e9 mm).
double LoopArea(const PointList& points) {
  if (points.size() < 3) return 0;
  const double x0 = points[0].x, y0 = points[0].y;
  double px = points.back().x - x0, py = points.back().y - y0;
  double sum = 0;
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
