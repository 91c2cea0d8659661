/*
 * Tests the STEP text writer in two parts: how it writes real numbers, and how it builds a model
 * and writes it to a file. Real numbers get six fixed decimals, which are compared with
 * std::to_chars output (that output does not depend on the locale), under both the C locale and a
 * comma locale. An exact form keeps more digits when six decimals would not read back as the same
 * value. The model tests rely on shared state: BeginStepModel resets the line list to a fixed
 * block of 13 entities, and each Add call appends lines and returns the id of the last one.
 * WriteStepFile emits header, data and end marker, and leaves the line list empty both after
 * success and after failure.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "export/export_file.h"
#include "export/step_writer.h"
#include "tests/support/comma_locale.h"
#include "tests/support/export_files.h"
#include "text/texts.h"

namespace {

// Values below 1e-12 in magnitude are zeroed first, so -1e-13 gives "0.000000" while -1e-7 keeps
// its sign as "-0.000000".
std::string ReferenceReal(double x) {
  if (std::fabs(x) < 1e-12) x = 0;
  // 400 chars hold any finite double in fixed form: up to 309 integer digits plus sign, point and
  // six decimals.
  char buffer[400];
  auto r = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, 6);
  return std::string(buffer, r.ptr);
}

void ExpectRealTexts() {
  EXPECT_EQ(FormatStepReal(1), "1.000000");
  EXPECT_EQ(FormatStepReal(-2.5), "-2.500000");
  EXPECT_EQ(FormatStepReal(1e-13), "0.000000");
  EXPECT_EQ(FormatStepReal(-1e-13), "0.000000");
  EXPECT_EQ(FormatStepReal(-0.0), "0.000000");
  EXPECT_EQ(FormatStepReal(-1e-7), "-0.000000");
  EXPECT_EQ(FormatStepReal(12.5), "12.500000");
  EXPECT_EQ(FormatStepReal(1e9), "1000000000.000000");
  EXPECT_EQ(FormatStepReal(1e20), "100000000000000000000.000000");
  // 0.9999995 is not exact in binary, so which way it rounds depends on the stored value; the
  // reference decides instead of a hard-coded text.
  EXPECT_EQ(FormatStepReal(0.9999995), ReferenceReal(0.9999995));
  // Exact halves of the last digit round to even, as the C library does.
  EXPECT_EQ(FormatStepReal(1.0 / 128), "0.007812");
  // 3/128 = 0.0234375 exactly, so the tie goes up to the even 8; 5/128 = 0.0390625 stays at the
  // even 2.
  EXPECT_EQ(FormatStepReal(3.0 / 128), "0.023438");
  EXPECT_EQ(FormatStepReal(-5.0 / 128), "-0.039062");
}

TEST(StepReal, FixedTextsInCAndCommaLocale) {
  ExpectRealTexts();
  // The second run shows the output ignores the process locale; without a comma locale the test
  // stops here as skipped.
  if (!UseCommaLocale()) GTEST_SKIP() << "no comma locale on this machine";
  ExpectRealTexts();
  // Puts the C locale back so later tests in the same process format as before.
  RestoreCLocale();
}

TEST(StepReal, MatchesCorrectlyRoundedTextOverAllMagnitudes) {
  std::mt19937_64 random(12345);
  // Exponents from -13 to 14 reach values that get zeroed, values with few significant decimals,
  // and values above 1e14.
  std::uniform_real_distribution<double> exponent(-13, 14);
  std::uniform_real_distribution<double> unit(1, 10);
  for (int i = 0; i < 200000; ++i) {
    double x = unit(random) * std::pow(10.0, exponent(random));
    if (i % 2) x = -x;
    ASSERT_EQ(FormatStepReal(x), ReferenceReal(x)) << x;
  }
  // The exact form reads back as the value itself; six decimals where they do.
  auto read = [](const std::string& text) {
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
  };
  for (int i = 0; i < 20000; ++i) {
    double x = unit(random) * std::pow(10.0, exponent(random)) * (i % 2 ? -1 : 1);
    std::string text;
    AppendStepRealExact(text, x);
    // The exact form must read back bit for bit, except values under 1e-12, which are written as
    // zero.
    ASSERT_EQ(read(text), std::fabs(x) < 1e-12 ? 0.0 : x) << text;
    // StepRealAsRead must equal what the six-decimal text parses back to.
    ASSERT_EQ(StepRealAsRead(x), read(FormatStepReal(x))) << x;
    if (StepRealAsRead(x) == x) {
      ASSERT_EQ(text, FormatStepReal(x));
    }
  }
  std::string exact;
  for (double x : {0.6, -1.0, 1.0 / 3, 60.03332407921454, 1e-13}) {
    AppendStepRealExact(exact, x);
    exact += ' ';
  }
  // 0.6 and -1 round-trip at six decimals; 1/3 and 60.033... need 16 significant digits; 1e-13 is
  // zeroed.
  EXPECT_EQ(exact, "0.600000 -1.000000 0.3333333333333333 60.03332407921454 0.000000 ");
  // Values right at the 2^43 switch to the general path and at ties.
  for (double x : {8796093022207.999, 8796093022208.0, 4503599627370495.5, 0.0000005, 0.0000015, 2.5e-6})
    EXPECT_EQ(FormatStepReal(x), ReferenceReal(x)) << x;
}


// Splits on '\n' only, so a final newline adds no empty entry and any '\r' would stay inside a
// line.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

TEST(StepWriter, EmptyModelHoldsTheFixedBlockAndHeader) {
  int64_t shape = 0, context = 0;
  BeginStepModel("part", shape, context);
  EXPECT_EQ(shape, 8);
  EXPECT_EQ(context, 13);
  // gStepNextId holds the last id handed out; the first added entity becomes #14, as the next test
  // shows.
  EXPECT_EQ(gStepNextId, 13);
  // The apostrophe in this name does not appear in FILE_NAME, which expects 'part.stp'.
  std::string path = ExportTestPath("pa'rt.stp");
  ASSERT_EQ(WriteStepFile(path, "Outline with pattern"), 1);
  EXPECT_EQ(StepLineCount(), 0);
  std::string bytes = ReadFileBytes(path);
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes.back(), '\n');
  EXPECT_EQ(bytes.find('\r'), std::string::npos);
  std::vector<std::string> lines = SplitLines(bytes);
  // Seven header and marker lines, the 13 entity lines at indexes 7 to 19 (so #n sits at index n +
  // 6), then ENDSEC and the end line.
  ASSERT_EQ(lines.size(), 9u + 13u);
  EXPECT_EQ(lines[0], "ISO-10303-21;");
  EXPECT_EQ(lines[1], "HEADER;");
  EXPECT_EQ(lines[2], "FILE_DESCRIPTION(('Outline with pattern'),'2;1');");
  // FILE_NAME('part.stp','yyyy-mm-ddThh:ii:ss',(''),(''),'Ribbelo','Ribbelo','');
  const std::string head = "FILE_NAME('part.stp','", tail = "',(''),(''),'Ribbelo','Ribbelo','');";
  ASSERT_EQ(lines[3].size(), head.size() + 19 + tail.size()) << lines[3];
  EXPECT_EQ(lines[3].substr(0, head.size()), head);
  EXPECT_EQ(lines[3].substr(head.size() + 19), tail);
  std::string stamp = lines[3].substr(head.size(), 19);
  for (size_t i = 0; i < stamp.size(); ++i) {
    // Layout yyyy-mm-ddThh:ii:ss: dashes at 4 and 7, T at 10, colons at 13 and 16; '#' marks a
    // digit position.
    char expected = i == 4 || i == 7 ? '-' : i == 10 ? 'T' : i == 13 || i == 16 ? ':' : '#';
    if (expected == '#')
      EXPECT_TRUE(stamp[i] >= '0' && stamp[i] <= '9') << stamp;
    else
      EXPECT_EQ(stamp[i], expected) << stamp;
  }
  EXPECT_EQ(lines[4], "FILE_SCHEMA(('AUTOMOTIVE_DESIGN { 1 0 10303 214 1 1 1 1 }'));");
  EXPECT_EQ(lines[5], "ENDSEC;");
  EXPECT_EQ(lines[6], "DATA;");
  EXPECT_EQ(lines[7], "#1=APPLICATION_CONTEXT('core data for automotive mechanical design processes');");
  EXPECT_EQ(lines[10], "#4=PRODUCT('part','part','',(#3));");
  EXPECT_EQ(lines[14], "#8=PRODUCT_DEFINITION_SHAPE('','',#7);");
  EXPECT_EQ(lines[18], "#12=UNCERTAINTY_MEASURE_WITH_UNIT(LENGTH_MEASURE(1.E-06),#9,'distance_accuracy_value',"
                       "'confusion accuracy');");
  EXPECT_EQ(lines[19], "#13=(GEOMETRIC_REPRESENTATION_CONTEXT(3)GLOBAL_UNCERTAINTY_ASSIGNED_CONTEXT((#12))"
                       "GLOBAL_UNIT_ASSIGNED_CONTEXT((#9,#10,#11))REPRESENTATION_CONTEXT('Context #1',"
                       "'3D Context with UNIT and UNCERTAINTY'));");
  EXPECT_EQ(lines[20], "ENDSEC;");
  EXPECT_EQ(lines[21], "END-ISO-10303-21;");
}

TEST(StepWriter, SecondModelStartsAgainAtOne) {
  int64_t shape, context;
  BeginStepModel("a", shape, context);
  AddCartesianPoint(1, 2, 3);
  BeginStepModel("b", shape, context);
  EXPECT_EQ(gStepNextId, 13);
  EXPECT_EQ(StepLineCount(), 13);
  EXPECT_EQ(AddCartesianPoint(1, -2, 0), 14);
  // StepLine is zero-based: index 13 holds #14, and the point added for model "a" is gone.
  EXPECT_EQ(StepLine(13), "#14=CARTESIAN_POINT('',(1.000000,-2.000000,0.000000));");
  EXPECT_EQ(StepLine(3), "#4=PRODUCT('b','b','',(#3));");
}

TEST(StepWriter, PlacementsEdgesAndLoops) {
  int64_t shape, context;
  BeginStepModel("x", shape, context);
  // Writes the origin point #14 first, then the placement #15 pointing at it, and returns the
  // placement id.
  int64_t placement = AddAxis2Placement3D(100, 101, 0, 0, 5);
  EXPECT_EQ(placement, 15);
  EXPECT_EQ(StepLine(13), "#14=CARTESIAN_POINT('',(0.000000,0.000000,5.000000));");
  EXPECT_EQ(StepLine(14), "#15=AXIS2_PLACEMENT_3D('',#14,#100,#101);");
  int64_t edges[3] = {7, 8, 9};
  // With flag 0 the edges are written in reverse order and marked .F.; the three oriented edges
  // take #16 to #18 and the loop #19.
  int64_t loop = AddEdgeLoop(edges, 3, 0);
  EXPECT_EQ(loop, 19);
  EXPECT_EQ(StepLine(15), "#16=ORIENTED_EDGE('',*,*,#9,.F.);");
  EXPECT_EQ(StepLine(16), "#17=ORIENTED_EDGE('',*,*,#8,.F.);");
  EXPECT_EQ(StepLine(17), "#18=ORIENTED_EDGE('',*,*,#7,.F.);");
  EXPECT_EQ(StepLine(18), "#19=EDGE_LOOP('',(#16,#17,#18));");
  // With flag 1 the given order is kept and each edge is marked .T..
  loop = AddEdgeLoop(edges, 2, 1);
  EXPECT_EQ(StepLine(19), "#20=ORIENTED_EDGE('',*,*,#7,.T.);");
  EXPECT_EQ(StepLine(21), "#22=EDGE_LOOP('',(#20,#21));");
  EXPECT_EQ(AddEdgeLoop(edges, 0, 1), 23);
  EXPECT_EQ(StepLine(22), "#23=EDGE_LOOP('',());");
  // Ids past the 32-bit range are written in full.
  EXPECT_EQ(FormatStepRef(1234567890123), "#1234567890123");
  // Starts a fresh model so the shared line list is reset.
  BeginStepModel("x", shape, context);
}

TEST(StepWriter, NamesKeepLatinOneBytesAndDropWiderCharacters) {
  int64_t shape, context;
  // e acute (U+00E9) fits in one byte, the euro sign (U+20AC) does not.
  BeginStepModel("caf\xC3\xA9\xE2\x82\xAC'x", shape, context);
  // UTF-8 e acute becomes the single byte 0xE9 and the three-byte euro sign is dropped.
  EXPECT_EQ(StepLine(3), "#4=PRODUCT('caf\xE9'x','caf\xE9'x','',(#3));");
  std::string path = ExportTestPath("m\xC3\xBCg\xE2\x82\xAC.stp");
  ASSERT_EQ(WriteStepFile(path, "d\xC3\xA9sc"), 1);
  std::string bytes = ReadFileBytes(path);
  EXPECT_NE(bytes.find("FILE_DESCRIPTION(('d\xE9sc'),"), std::string::npos);
  EXPECT_NE(bytes.find("('m\xFCg.stp','"), std::string::npos);
  // No lead byte of the euro sign survives anywhere in the file.
  EXPECT_EQ(bytes.find('\xE2'), std::string::npos);
}

TEST(StepWriter, PathWithoutSlashNamesTheWholePath) {
  char old[4096];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  std::string dir = ExportTestPath("cwd");
  ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
  ASSERT_EQ(chdir(dir.c_str()), 0);
  int64_t shape, context;
  BeginStepModel("plain", shape, context);
  // Without a slash the whole relative path names the file in FILE_NAME.
  int64_t ok = WriteStepFile("plain.step", "d");
  std::string bytes = ReadFileBytes("plain.step");
  // The file is read through its relative name first, then the old directory is restored before
  // the checks.
  ASSERT_EQ(chdir(old), 0);
  EXPECT_EQ(ok, 1);
  EXPECT_NE(bytes.find("FILE_NAME('plain.step','"), std::string::npos);
}

TEST(StepWriter, FailuresReturnZeroAndDiscardTheModel) {
  int64_t shape, context;
  BeginStepModel("x", shape, context);
  AddCartesianPoint(0, 0, 0);
  gExportError.clear();
  // A missing parent folder fails the write; the error text is set and the model is discarded.
  EXPECT_EQ(WriteStepFile(ExportTestPath("missing/dir/x.stp"), "d"), 0);
  EXPECT_EQ(gExportError, Tx(TX_EXPORT_CANNOT_WRITE));
  EXPECT_EQ(StepLineCount(), 0);
  EXPECT_TRUE(gStepLines.text.empty());
  // A folder of that name is left alone.
  std::string dir = ExportTestPath("folder.stp");
  ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
  BeginStepModel("x", shape, context);
  EXPECT_EQ(WriteStepFile(dir, "d"), 0);
  EXPECT_TRUE(FileExists(dir));
  // A device that refuses the bytes: reported, and never removed.
  if (FileExists("/dev/full")) {
    // /dev/full opens but refuses every write, so the failure must be caught when writing, not
    // when opening.
    BeginStepModel("x", shape, context);
    gExportError.clear();
    EXPECT_EQ(WriteStepFile("/dev/full", "d"), 0);
    EXPECT_EQ(gExportError, Tx(TX_EXPORT_CANNOT_WRITE));
    EXPECT_TRUE(FileExists("/dev/full"));
  }
}

}  // namespace
