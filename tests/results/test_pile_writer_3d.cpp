// The per-pile results writer in space through its outputs: scratch records
// by column, summary rows read back from them, identical files on one and
// two threads, and a scratch file that cannot be written.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "results_fixture.hpp"
#include "summary/summary.hpp"

namespace pilecap::testing {
namespace {
namespace test_pile_writer_3d {

// Runs ENVEWR, and once PILE_SUMMARY_TABLE by itself, on small piles and checks the text in the
// report units and the scratch file. Node values come from ramp, where pile 2 at node 2 gives
// 220.50 for quantity 1 and 221.00 for quantity 2; pile-top values come from set_pile. The scratch
// file links the two halves of the writer: records go into it pile by pile and the summary tables
// are made from it, so the failure tests spoil that step and expect a status and no extremes.
double ramp(int p, int k, int q) { return p * 100.0 + k * 10.0 + q * 0.5; }

class PileWriterTest : public ResultsTest {
 protected:
  // Nodes stand at 0, 1.5 and 3.0 on both piles. The thirteen pile-top columns used here are 11 to
  // 23 for pile 1 and 21 to 33 for pile 2, with the opposite sign in the local axes.
  void two_piles_of_a_run() {
    set_pile(1, 1, 2, 1.5, ramp);
    set_pile(2, 1, 2, 1.5, ramp);
    show_all_columns();
    AnalysisControl.current_run = 1;
    AnalysisControl.axial_variation = 1;
    AnalysisControl.output_option = 2;
    AnalysisControl.output_count = 1;
  }
  // Returns the text from the first occurrence of start to the end of that line, or an empty
  // string if start does not occur. On a last line without a line end, substr stops at the end of
  // the text.
  std::string line_of(const std::string& text, const std::string& start) {
    const auto at = text.find(start);
    return at == std::string::npos ? std::string() : text.substr(at, text.find('\n', at) - at);
  }
};

TEST_F(PileWriterTest, ScratchRecordsPutEachValueInItsColumns) {
  two_piles_of_a_run();
  int status = 0;
  ENVEWR(ENVELOPE_KIND_RUN, 0, status);
  ASSERT_EQ(status, 0);
  const std::string scratch = scratch_text();
  // Pile 1 record 2: pile in 6-11, values in 18 + 14(i - 1) .. 29 + 14(i - 1), the stress seventh.
  EXPECT_NE(scratch.find("          1        17.000        18.000        19.000        20.000        21.000"
                         "        22.000        23.000    \n"),
            std::string::npos);
  // The local reactions carry the global stress.
  EXPECT_NE(scratch.find("          1       -17.000       -18.000       -19.000       -20.000       -21.000"
                         "       -22.000        23.000    \n"),
            std::string::npos);
  // With position 0 rfind tests only the beginning of the text: the file must not open with this
  // record of pile 2, while the next check wants it further on.
  EXPECT_EQ(scratch.rfind("        2     0.22050E+03   0.22100E+03", 0), std::string::npos);
  EXPECT_NE(scratch.find("        2     0.22050E+03   0.22100E+03"), std::string::npos);
  // Eight records per pile.
  EXPECT_EQ(std::count(scratch.begin(), scratch.end(), '\n'), 16);
}

TEST_F(PileWriterTest, SummaryRowsNameThePileOfEachExtreme) {
  two_piles_of_a_run();
  int status = 0;
  ENVEWR(ENVELOPE_KIND_RUN, 0, status);
  ASSERT_EQ(status, 0);
  const std::string summary = unit_text(UNIT_SUMMARY);
  // These are the local reactions, -(10 p + c) for columns 7 to 12. Extremes go by signed value,
  // not by size, so pile 2 with -27 is the minimum and pile 1 with -17 the maximum.
  EXPECT_NE(
      summary.find("       MINIMUM        -27.000      -28.000      -29.000      -30.000      -31.000      -32.000 \n"
                   "       Pile N.          2            2            2            2            2            2\n"
                   "       MAXIMUM        -17.000      -18.000      -19.000      -20.000      -21.000      -22.000 \n"
                   "       Pile N.          1            1            1            1            1            1\n"),
      std::string::npos);
  // Stress is pile-top column 13, hence 10 + 13 = 23 and 20 + 13 = 33, positive because it is the
  // global value.
  EXPECT_NE(summary.find("      PILE GROUP   STRESS, KN/ M**2\n      **********  ****************\n"
                         "          1            23.000 \n          2            33.000 \n\n"
                         "       MINIMUM         23.000 \n       Pile N.          1\n"
                         "       MAXIMUM         33.000 \n       Pile N.          2\n"),
            std::string::npos);
  // Depth of the maxima: the tip, 2 x 1.5 m.
  EXPECT_EQ(line_of(summary, "     x( M)      3.0000").substr(0, 34), "     x( M)      3.0000      3.0000");
  // The condensed copy has no row per pile and nothing of the stress table.
  const std::string condensed = unit_text(UNIT_SUMMARY_SCRATCH);
  EXPECT_EQ(condensed.find("          1            11.000"), std::string::npos);
  EXPECT_EQ(condensed.find("STRESS,"), std::string::npos);
  EXPECT_NE(condensed.find("      Max.      220.50      221.00"), std::string::npos);
}

TEST_F(PileWriterTest, OneAndTwoThreadsWriteIdenticalFiles) {
  two_piles_of_a_run();
  set_pile(3, 2, 5, 0.25, [](int p, int k, int q) { return std::sin(p + k * 0.3 + q) * 1e4; });
  std::vector<std::string> outputs[2];
  for (int threads = 1; threads <= 2; ++threads) {
    // New units for each pass keep the text of the first run out of the second comparison.
    for (int unit : REPORT_UNITS) fio::open_memory(unit);
    AnalysisControl.threads_wanted = threads;
    int status = 0;
    ENVEWR(ENVELOPE_KIND_RUN, 0, status);
    ASSERT_EQ(status, 0);
    for (int unit : REPORT_UNITS) outputs[threads - 1].push_back(unit_text(unit));
    outputs[threads - 1].push_back(scratch_text());
  }
  EXPECT_EQ(outputs[0], outputs[1]);
  // Index 1 is the results report in REPORT_UNITS. Without this check two runs that printed
  // nothing there would pass as identical.
  EXPECT_FALSE(outputs[0][1].empty());
}

TEST_F(PileWriterTest, ScratchFileThatCannotBeOpenedSetsStatusAndPrintsNoSummary) {
  two_piles_of_a_run();
  // The folder "missing" is not created by SetUp, so opening the file fails.
  RunFiles.pile_results_scratch_file = (folder_ / "missing" / "piles.scr").string();
  int status = 0;
  ENVEWR(ENVELOPE_KIND_RUN, 0, status);
  EXPECT_EQ(status, STATUS_SCRATCH_FILE_ERROR);
  // The detail text carries the path after four blanks, so the message can name the file.
  EXPECT_EQ(STATUS_DETAIL(), "    " + RunFiles.pile_results_scratch_file);
  EXPECT_EQ(unit_text(UNIT_SUMMARY).find("MINIMUM"), std::string::npos);
}

TEST_F(PileWriterTest, ShortScratchFileSetsStatusInsteadOfExtremes) {
  // A file with the records of one pile read as a file of two piles.
  two_piles_of_a_run();
  int status = 0;
  ENVEWR(ENVELOPE_KIND_RUN, 0, status);
  ASSERT_EQ(status, 0);
  // The complete run above has already printed its MINIMUM rows; unless the units are opened anew,
  // the searches at the end would find those.
  for (int unit : REPORT_UNITS) fio::open_memory(unit);
  ResultColumnFlags flags{};
  // The table is called without the writer and takes the scratch file as the run above left it.
  PILE_SUMMARY_TABLE(SUMMARY_GLOBAL_AXES, 1, 3, flags, status);
  EXPECT_EQ(status, STATUS_SCRATCH_FILE_ERROR);
  EXPECT_EQ(unit_text(UNIT_SUMMARY).find("MINIMUM"), std::string::npos);
  EXPECT_EQ(unit_text(UNIT_SUMMARY_SCRATCH).find("MINIMUM"), std::string::npos);
}

TEST_F(PileWriterTest, NoPilesGiveTitlesButNoClosingRows) {
  int status = 0;
  ENVEWR(ENVELOPE_KIND_RUN, 0, status);
  EXPECT_EQ(status, 0);
  const std::string summary = unit_text(UNIT_SUMMARY);
  EXPECT_NE(summary.find("* PILE TOP DISPLACEMENTS *"), std::string::npos);
  EXPECT_EQ(summary.find("  MINIMUM  "), std::string::npos);
  EXPECT_EQ(unit_text(UNIT_SUMMARY_SCRATCH).find("Min."), std::string::npos);
}

// Only two entries of the envelope are set, the first load and the sixth displacement. The zeros
// in the table come from the reset in SetUp.
TEST_F(PileWriterTest, CaseEnvelopePrintsCapTableAndResultCodes) {
  two_piles_of_a_run();
  CapEnvelope.min_load(1) = -1500.0;
  CapEnvelope.min_displacement(6) = 2.5e-4;
  int status = 0;
  ENVEWR(ENVELOPE_KIND_CASES, ENVELOPE_MINIMUM, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(unit_text(UNIT_RESULT_CODES), "LOAD CASE ENV : 1\n      MINIMUM ENVELOPE\n    1 CALCULATED AND PRINTED\n");
  const std::string results = unit_text(UNIT_RESULTS_REPORT);
  // rfind from position 0 returns 0 only if the report begins with this block, so nothing may be
  // printed ahead of it.
  EXPECT_EQ(results.rfind("\n\n\n     LOAD CASE ENV : 1\n     CASE NAME     : MINIMUM ENVELOPE\n\n\n\n"
                          "     * TABLE L *   COMPUTATION ON PILE CAP\n",
                          0),
            0u);
  EXPECT_NE(results.find("           VERT. LOAD,  KN    HOR. LOAD Y,  KN   HOR. LOAD Z,  KN\n"
                         "                  -1500.00           0.00000           0.00000 \n"),
            std::string::npos);
  // Displacement 6 is the rotation about Z and must stand third in the line of angles.
  EXPECT_NE(results.find("          ANGLE ROT. X,RAD    ANGLE ROT. Y,RAD    ANGLE ROT. Z,RAD\n"
                         "                   0.00000           0.00000       2.50000E-04 \n"),
            std::string::npos);
  // Print option 0 of the case envelopes: no pile tables on the results report.
  EXPECT_EQ(results.find("* PILE GROUP *"), std::string::npos);
}

}  // namespace test_pile_writer_3d
}  // namespace
}  // namespace pilecap::testing
