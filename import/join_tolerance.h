// How close the ends of two DXF pieces must lie to be joined.
#pragma once

#include <string_view>

// Writers that round to fewer digits than this are not provided for; a
// file whose numbers show fewer (round values, hand-written files) is
// taken to have this many.
constexpr int JOIN_FEWEST_DIGITS = 6;

// The significant digits a number text is written with: from the first
// non-zero digit to the last digit before any exponent ("122.78" has 5,
// "0.0070" has 2, "-1.5e+03" has 2).
int CountSignificantDigits(std::string_view text);

// The join tolerance of a drawing of the given size whose largest |x| or
// |y| is `largest` and whose coordinates are written with at most `digits`
// significant digits: at least JOIN_TOL_MIN and JOIN_TOL_REL of the size,
// and two units in the last written digit at the largest coordinate, so
// that ends rounded apart by the writer still meet.
double DxfJoinTolerance(double size, double largest, int digits);
