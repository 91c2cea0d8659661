/*
 * Writes large DXF and STL files once per run and times importing them, both in this process and
 * as whole spawned processes. Each generator keeps its path in a function-local static, so a file
 * is written on first use and then shared by every benchmark that asks for it. The process
 * benchmarks alternate two programs or two files within each iteration, sort the times and report
 * medians. The shared files are removed by the global RemoveFiles object when the program exits;
 * the hostile-case files are removed at the end of their own benchmark.
 */
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "import/dxf_reader.h"
#include "import/import_state.h"
#include "import/stl_model.h"
#include "import/stl_section.h"
#include "tests/support/dense_rings.h"
#include "tests/support/hostile_dxf.h"

namespace {

// The process id keeps two runs at once from writing over each other's files: pid 1234 and
// "tube.stl" give "/tmp/ribbelo_bench_1234_tube.stl".
std::string BenchPath(const char* name) { return "/tmp/ribbelo_bench_" + std::to_string(getpid()) + "_" + name; }

// A 100,000-gon as single LINE entities in shuffled order and mixed directions.
const std::string& PolygonDxf() {
  static std::string path;
  // A non-empty path means the file was already written in this run.
  if (!path.empty()) return path;
  path = BenchPath("polygon.dxf");
  const int n = 100000;
  std::vector<int> order(n);
  for (int i = 0; i < n; ++i) order[i] = i;
  // The fixed seed makes the shuffled order, and so the file, the same on every run.
  std::shuffle(order.begin(), order.end(), std::mt19937(42));
  // Only an ENTITIES section is written; each LINE carries layer 0 (code 8), its start in codes
  // 10/20/30 and its end in 11/21/31.
  std::string s = "0\nSECTION\n2\nENTITIES\n";
  for (int i : order) {
    double a0 = 2 * std::numbers::pi * i / n, a1 = 2 * std::numbers::pi * (i + 1) / n;
    double x0 = 500 * std::cos(a0), y0 = 500 * std::sin(a0), x1 = 500 * std::cos(a1), y1 = 500 * std::sin(a1);
    // Odd segments swap their ends, so half the lines run against the ring's direction.
    if (i % 2) std::swap(x0, x1), std::swap(y0, y1);
    s += "0\nLINE\n8\n0\n10\n";
    AppendDxfNumber(s, x0);
    s += "\n20\n";
    AppendDxfNumber(s, y0);
    s += "\n30\n0\n11\n";
    AppendDxfNumber(s, x1);
    s += "\n21\n";
    AppendDxfNumber(s, y1);
    s += "\n31\n0\n";
  }
  s += "0\nENDSEC\n0\nEOF\n";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(s.data(), 1, s.size(), f);
  std::fclose(f);
  return path;
}

// A tube of `sides` facets and `stacks` bands: 2 * sides * stacks triangles.
template <typename Emit>
void EmitTube(int sides, int stacks, Emit emit) {
  // Each band rises 0.04 on a radius of 40: 2500 bands make the binary tube 100 high, 1000 make
  // the ASCII one 40 high.
  for (int k = 0; k < stacks; ++k) {
    float z0 = 0.04f * k, z1 = 0.04f * (k + 1);
    for (int i = 0; i < sides; ++i) {
      // The modulo makes the last facet end where the first begins, closing the ring.
      double a0 = 2 * std::numbers::pi * i / sides, a1 = 2 * std::numbers::pi * ((i + 1) % sides) / sides;
      float x0 = static_cast<float>(40 * std::cos(a0)), y0 = static_cast<float>(40 * std::sin(a0));
      float x1 = static_cast<float>(40 * std::cos(a1)), y1 = static_cast<float>(40 * std::sin(a1));
      // Each quad between two heights becomes two triangles sharing the diagonal from (x0,y0,z0)
      // to (x1,y1,z1).
      emit(x0, y0, z0, x1, y1, z0, x1, y1, z1);
      emit(x0, y0, z0, x1, y1, z1, x0, y0, z1);
    }
  }
}

const std::string& BinaryTube() {
  static std::string path;
  if (!path.empty()) return path;
  path = BenchPath("tube.stl");
  std::FILE* f = std::fopen(path.c_str(), "wb");
  // The binary layout is an 80-byte header followed by a 32-bit triangle count; 5,000,000 is 2 x
  // 1000 x 2500.
  char header[84] = "binary tube";
  uint32_t n = 5'000'000;
  std::memcpy(header + 80, &n, 4);
  std::fwrite(header, 1, 84, f);
  EmitTube(1000, 2500, [&](float a, float b, float c, float d, float e, float g, float h, float i, float j) {
    // A record is 12 floats (a zero normal, then three vertices) plus a 2-byte attribute; only 50
    // of the 52 bytes are written, and those last 2 come from the zero thirteenth float.
    float record[13] = {0, 0, 0, a, b, c, d, e, g, h, i, j, 0};
    std::fwrite(record, 1, 50, f);
  });
  std::fclose(f);
  return path;
}

const std::string& AsciiTube() {
  static std::string path;
  if (!path.empty()) return path;
  path = BenchPath("tube_ascii.stl");
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fputs("solid tube\n", f);
  // 500 sides by 1000 bands give the 1,000,000 triangles that BM_StlAsciiLoad1M names.
  EmitTube(500, 1000, [&](float a, float b, float c, float d, float e, float g, float h, float i, float j) {
    std::fprintf(f, "facet normal 0 0 0\n outer loop\n  vertex %.6e %.6e %.6e\n  vertex %.6e %.6e %.6e\n"
                    "  vertex %.6e %.6e %.6e\n endloop\nendfacet\n", a, b, c, d, e, g, h, i, j);
  });
  std::fputs("endsolid tube\n", f);
  std::fclose(f);
  return path;
}

void BM_DxfPolygon100kLines(benchmark::State& state) {
  const std::string& path = PolygonDxf();
  PointList points;
  double w = 0, h = 0;
  for (auto _ : state) {
    // The outputs are overwritten each iteration, so the counter reports the last import.
    if (!ImportDxfOutline(path, points, w, h)) state.SkipWithError(gImportMessage.c_str());
  }
  state.counters["points"] = static_cast<double>(points.size());
}
BENCHMARK(BM_DxfPolygon100kLines)->Unit(benchmark::kMillisecond)->Iterations(3);

// Runs a program to its end; its exit code, or -1 when it did not run or end.
int RunProcess(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // argv[0] is used as a path and is not looked up in PATH; the child inherits this process's
  // environment.
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  // A child that was killed by a signal also yields -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The same file imported by a whole process of our own and read by ezdxf's
// bare readfile in another; run the pair in one go to compare them. Each
// iteration alternates between the two so that both see the same load.
void BM_DxfImportProcessBesideEzdxf(benchmark::State& state) {
  const std::string& path = PolygonDxf();
  const std::vector<std::string> ours = {RIBBELO_DXF_IMPORT_PROGRAM, path};
  const std::vector<std::string> ezdxf = {"/usr/bin/python3", "-c", "import ezdxf,sys; ezdxf.readfile(sys.argv[1])",
                                          path};
  std::vector<double> ourTimes, ezdxfTimes;
  for (auto _ : state) {
    for (int k = 0; k < 2; ++k) {
      const bool own = k == 0;
      auto start = std::chrono::steady_clock::now();
      // A failed run is still timed and recorded; the skip only marks the result.
      if (RunProcess(own ? ours : ezdxf) != 0) state.SkipWithError(own ? "import failed" : "ezdxf failed");
      std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
      (own ? ourTimes : ezdxfTimes).push_back(took.count());
    }
  }
  std::sort(ourTimes.begin(), ourTimes.end());
  std::sort(ezdxfTimes.begin(), ezdxfTimes.end());
  if (ourTimes.empty()) return;
  // With an even count this picks the upper of the two middle times; with 5 iterations it is index
  // 2.
  const double ourMedian = ourTimes[ourTimes.size() / 2], ezdxfMedian = ezdxfTimes[ezdxfTimes.size() / 2];
  state.counters["ours_ms"] = 1000 * ourMedian;
  state.counters["ezdxf_ms"] = 1000 * ezdxfMedian;
  // A ratio above 1 means the import process took less time than the ezdxf one.
  state.counters["ratio"] = ezdxfMedian / ourMedian;
}
BENCHMARK(BM_DxfImportProcessBesideEzdxf)->Unit(benchmark::kMillisecond)->Iterations(5);

// Damaged and hostile drawings, each imported by a whole process beside a
// clean drawing of the same size (a circle of as many points, or the
// undamaged drawing), alternating; medians. The hostile ones end in an
// error (exit 1) or, where they retrace themselves, in an outline, which
// the process then recomputes as the base of the default design.
struct HostileCase {
  const char* name;
  std::string hostile, clean;
};

const std::vector<HostileCase>& HostileCases() {
  static std::vector<HostileCase> cases;
  if (!cases.empty()) return cases;
  // Each clean counterpart is a circle with the point count of its hostile case.
  auto circle = [](int64_t n) { return ClosedLwPolylineDxf(CleanCircle(n, 50, RING_FROM_TOP)); };
  std::string plate = LinePlateDxf(10052);
  // The y of one line's end in the middle of the drawing set to the largest double.
  const std::string damaged = DamageLine(plate, "0\nLINE\n", 4999, "21", "1.7976931348623157e308");
  cases = {
      {"line_to_1.8e308", HostileDxfEntities("0\nLINE\n10\n0\n20\n0\n11\n1.8e308\n21\n0\n"), circle(360)},
      {"line_both_1.8e308", HostileDxfEntities("0\nLINE\n10\n0\n20\n0\n11\n1.8e308\n21\n1.8e308\n"), circle(360)},
      {"plate_10052_lines_largest_double", damaged, plate},
      {"polyline_4_x_8.8e307", ClosedLwPolylineDxf({{0, 0}, {4, 0}, {4, 8.8e307}, {0, 8.8e307}}), circle(4)},
      {"12_gon_wound_10000_times", ClosedLwPolylineDxf(WoundPolygon(12, 10000)), circle(120000)},
      {"block_repeated_5000", ClosedLwPolylineDxf(RepeatedBlock(1000, 500, 10, 5000)), circle(50990)},
      {"block_repeated_10000", ClosedLwPolylineDxf(RepeatedBlock(1000, 500, 10, 10000)), circle(100990)},
      {"block_repeated_20000", ClosedLwPolylineDxf(RepeatedBlock(1000, 500, 10, 20000)), circle(200990)},
      {"crowded_ends_90002_lines", CrowdedEndsDxf(30000, 0.025), LinePlateDxf(90002)},
  };
  return cases;
}

void BM_HostileDxfProcessBesideClean(benchmark::State& state) {
  const HostileCase& c = HostileCases()[static_cast<size_t>(state.range(0))];
  state.SetLabel(c.name);
  const std::string hostilePath = BenchPath("hostile.dxf"), cleanPath = BenchPath("clean.dxf");
  // Both drawings are written before timing starts, so writing them is never timed.
  for (const auto& [path, text] : {std::pair{hostilePath, &c.hostile}, std::pair{cleanPath, &c.clean}}) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(text->data(), 1, text->size(), f);
    std::fclose(f);
  }
  std::vector<double> hostileTimes, cleanTimes;
  for (auto _ : state) {
    for (int k = 0; k < 2; ++k) {
      auto start = std::chrono::steady_clock::now();
      // Only a failure to run counts as an error: exit 1 is an expected result for the hostile
      // drawings.
      if (RunProcess({RIBBELO_DXF_IMPORT_PROGRAM, "--design", k == 0 ? hostilePath : cleanPath}) < 0)
        state.SkipWithError("import did not run");
      std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
      (k == 0 ? hostileTimes : cleanTimes).push_back(took.count());
    }
  }
  // The two names are the same for every case, and each case writes them again before it runs.
  std::remove(hostilePath.c_str());
  std::remove(cleanPath.c_str());
  std::sort(hostileTimes.begin(), hostileTimes.end());
  std::sort(cleanTimes.begin(), cleanTimes.end());
  if (hostileTimes.empty()) return;
  state.counters["hostile_ms"] = 1000 * hostileTimes[hostileTimes.size() / 2];
  state.counters["clean_ms"] = 1000 * cleanTimes[cleanTimes.size() / 2];
  state.counters["bytes"] = static_cast<double>(c.hostile.size());
}
BENCHMARK(BM_HostileDxfProcessBesideClean)->DenseRange(0, 8)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_StlBinaryLoad5M(benchmark::State& state) {
  const std::string& path = BinaryTube();
  for (auto _ : state) {
    if (!LoadStlModel(path)) state.SkipWithError("load failed");
  }
  // Read after the loop, so it gives the count left by the last load.
  state.counters["triangles"] = static_cast<double>(gStlTriangleCount);
}
BENCHMARK(BM_StlBinaryLoad5M)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StlRecut5M(benchmark::State& state) {
  // The model is loaded once outside the loop so that only the cuts are timed.
  if (!LoadStlModel(BinaryTube())) state.SkipWithError("load failed");
  PointList points;
  double w = 0, h = 0, z = 37.01;
  for (auto _ : state) {
    if (!CutStlSection(z, points, w, h)) state.SkipWithError(gImportMessage.c_str());
    // Each cut is at a new height (37.01, 38.31, 39.61, …), all well inside the tube's 100 of
    // height.
    z += 1.3;
  }
  state.counters["points"] = static_cast<double>(points.size());
}
BENCHMARK(BM_StlRecut5M)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_StlAsciiLoad1M(benchmark::State& state) {
  const std::string& path = AsciiTube();
  for (auto _ : state) {
    if (!LoadStlModel(path)) state.SkipWithError("load failed");
  }
  state.counters["triangles"] = static_cast<double>(gStlTriangleCount);
}
BENCHMARK(BM_StlAsciiLoad1M)->Unit(benchmark::kMillisecond)->Iterations(2);

// The generated files are large; they go when the program ends.
struct RemoveFiles {
  // Runs when the namespace-scope object is destroyed at program exit, after every benchmark has
  // finished.
  ~RemoveFiles() {
    for (const char* name : {"polygon.dxf", "tube.stl", "tube_ascii.stl"}) std::remove(BenchPath(name).c_str());
  }
} gRemoveFiles;

}  // namespace
