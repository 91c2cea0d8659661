// DXF drawings as damaged or hostile files give them, beside clean ones of
// the same size, for the import tests and benchmarks: each returns the
// file's text.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

#include "engine/design.h"

inline std::string HostileDxfEntities(const std::string& pairs) {
  return "0\nSECTION\n2\nENTITIES\n" + pairs + "0\nENDSEC\n0\nEOF\n";
}

// The shortest text that reads back as v.
inline void AppendDxfNumber(std::string& s, double v) {
  char text[32];
  s.append(text, std::to_chars(text, text + sizeof text, v).ptr);
}

// The drawing with the value of group `code` in its `line`-th LINE (from 0)
// replaced; a LINE is found by `marker`, which differs between writers.
inline std::string DamageLine(std::string text, const std::string& marker, int line, const std::string& code,
                              const std::string& value) {
  size_t at = 0;
  for (int k = 0; k <= line; ++k) at = text.find(marker, at + 1);
  at = text.find("\n" + code + "\n", at) + code.size() + 2;
  return text.replace(at, text.find('\n', at) - at, value);
}

inline std::string ClosedLwPolylineDxf(const PointList& ring) {
  std::string s = "0\nLWPOLYLINE\n8\n0\n90\n" + std::to_string(ring.size()) + "\n70\n1\n";
  for (const OutlinePoint& p : ring) {
    s += "10\n";
    AppendDxfNumber(s, p.x);
    s += "\n20\n";
    AppendDxfNumber(s, p.y);
    s += "\n";
  }
  return HostileDxfEntities(s);
}

inline std::string DxfLine(double x1, double y1, double x2, double y2) {
  std::string s = "0\nLINE\n8\n0\n10\n";
  AppendDxfNumber(s, x1);
  s += "\n20\n";
  AppendDxfNumber(s, y1);
  s += "\n11\n";
  AppendDxfNumber(s, x2);
  s += "\n21\n";
  AppendDxfNumber(s, y2);
  s += "\n";
  return s;
}

// A plate of `lines` LINE entities: a 2,000-sided outer contour of radius
// 100 and rows of 1 mm square holes, four lines each, for the rest.
inline std::string LinePlateDxf(int64_t lines) {
  std::string s;
  const int64_t outer = 2000;
  for (int64_t k = 0; k < outer; ++k) {
    double a0 = 2 * std::numbers::pi * static_cast<double>(k) / outer;
    double a1 = 2 * std::numbers::pi * static_cast<double>(k + 1) / outer;
    s += DxfLine(100 * std::cos(a0), 100 * std::sin(a0), 100 * std::cos(a1), 100 * std::sin(a1));
  }
  for (int64_t k = outer, hole = 0; k < lines; ++hole) {
    double x = static_cast<double>(hole % 40) * 4 - 80, y = static_cast<double>(hole / 40) * 4 - 80;
    const double cx[4] = {x, x + 1, x + 1, x}, cy[4] = {y, y, y + 1, y + 1};
    for (int i = 0; i < 4 && k < lines; ++i, ++k) s += DxfLine(cx[i], cy[i], cx[(i + 1) % 4], cy[(i + 1) % 4]);
  }
  return HostileDxfEntities(s);
}

// Line ends crowded near one point without meeting, in a drawing 1000 mm
// wide: a chain that comes back to the point `returns` times passes each
// time over as many ends that lie `aside` from it (a few join tolerances,
// so not joined, but in the cells searched). Nothing closes.
inline std::string CrowdedEndsDxf(int64_t returns, double aside) {
  std::string s = DxfLine(-500, 500, 0, 0);
  for (int64_t i = 0; i < returns; ++i) s += DxfLine(aside, 0, 500, -500 + 0.03 * static_cast<double>(i));
  for (int64_t i = 0; i < returns; ++i) {
    double gy = -400 + 0.03 * static_cast<double>(i);
    s += DxfLine(0, 0, 400, gy) + DxfLine(400, gy, 0, 0);
  }
  s += DxfLine(-500, -500, 500, 500);
  return HostileDxfEntities(s);
}
