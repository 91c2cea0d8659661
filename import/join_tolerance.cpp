#include "import/join_tolerance.h"

#include <algorithm>
#include <cmath>

#include "engine/design.h"
#include "import/dxf_reader.h"

int CountSignificantDigits(std::string_view text) {
  size_t k = 0;
  while (k < text.size() && (text[k] == ' ' || text[k] == '\t')) ++k;
  if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
  int counted = 0, pendingZeros = 0;
  bool started = false;
  for (; k < text.size(); ++k) {
    const char c = text[k];
    if (c == '.') continue;
    if (c < '0' || c > '9') break;
    if (c == '0') {
      // Zeros count once a later digit shows they were written as digits.
      if (started) ++pendingZeros;
      continue;
    }
    counted += pendingZeros + 1;
    pendingZeros = 0;
    started = true;
  }
  // Trailing zeros of a fraction were written on purpose; those of a whole
  // number ("1000") may only fill its places.
  const bool fraction = text.find('.') != std::string_view::npos;
  return counted + (fraction ? pendingZeros : 0);
}

double DxfJoinTolerance(double size, double largest, int digits) {
  double tol = MaxF(JOIN_TOL_MIN, JOIN_TOL_REL * size);
  if (!(largest > 0) || !std::isfinite(largest)) return tol;
  const int written = std::max(digits, JOIN_FEWEST_DIGITS);
  const double unit = std::pow(10.0, std::floor(std::log10(largest)) + 1 - written);
  return MaxF(tol, 2 * unit);
}
