// The per-pile results writer of the plane model through its outputs: the
// scratch records with three values (the stress fourth), the pile-top
// tables of the results report, the six summary tables in the plane with
// their closing rows, the cap envelope, identical files on one and two
// threads, a scratch file that cannot be opened and a model without piles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "results_fixture.hpp"
#include "summary/summary.hpp"

namespace pilecap::testing {
namespace {
namespace test_pile_writer_2d {

// Compares the text ENVEWR2D leaves in the report units and the scratch file with values that can
// be worked out by hand. Each test fills the shared global records, mostly through
// two_rows_of_a_run, changes what it is about, calls the writer and reads the outputs back. Within
// one quantity ramp tells pile and node apart: ramp(2, 2, 2) = 200 + 20 + 1 = 221.00 belongs to
// the third node of pile 2. Pile-top values do not come from ramp; set_pile gives them as 10 p +
// c, negated for the local axes.
double ramp(int p, int k, int q) { return p * 100.0 + k * 10.0 + q * 0.5; }

class PileWriter2DTest : public ResultsTest {
 protected:
  // The base SetUp leaves the model in space with the headings to match, so dimension and headings
  // are replaced after it. Called the other way round, the base would put 3 back and the tables
  // would not be those of the plane.
  void SetUp() override {
    ResultsTest::SetUp();
    RunOptions.dimension = 2;
    int dimension = 2;
    SET_RESULT_COLUMN_HEADINGS(dimension);
  }
  // Both piles share property set 1, two increments of 1.5, so their nodes stand at 0, 1.5 and
  // 3.0. Values grow with pile and node: each node quantity is smallest at the head of pile 1 and
  // largest at the tip of pile 2. Pile-top columns 1 to 7 hold 11 to 17 for pile 1 and 21 to 27
  // for pile 2.
  void two_rows_of_a_run() {
    set_pile(1, 1, 2, 1.5, ramp);
    set_pile(2, 1, 2, 1.5, ramp);
    show_all_columns();
    AnalysisControl.current_run = 1;
    AnalysisControl.output_option = 2;
    AnalysisControl.output_count = 1;
  }
  // Cuts out the text to compare, so that a failed EXPECT_EQ shows the differing characters and
  // not just a search without a hit. A missing start gives an empty string, which also fails
  // against a non-empty expectation.
  static std::string after(const std::string& text, const std::string& start, std::size_t length) {
    const auto at = text.find(start);
    return at == std::string::npos ? std::string() : text.substr(at, length);
  }
};

TEST_F(PileWriter2DTest, ScratchRecordsCarryThreeValuesAndTheStressFourth) {
  two_rows_of_a_run();
  int status = 0;
  ENVEWR2D(ENVELOPE_KIND_RUN, 0, status);
  ASSERT_EQ(status, 0);
  // The excerpt below ends before the first line with eight blanks ahead of pile number 1.
  // Pile-top records have ten, so exactly the four of pile 1 remain, without the last line end. A
  // stress of -17.000 in the fourth one would mean it had been read from the local row.
  const std::string scratch = scratch_text();
  // Pile 1: global X, Y and rotation; forces X, Y, moment and the stress
  // (column 7); then the local values with the global stress. A record
  // ends with the two blanks after its last value.
  EXPECT_EQ(scratch.substr(0, scratch.find("\n        1 ")),
            "          1        11.000        12.000        13.000      \n"
            "          1        14.000        15.000        16.000        17.000      \n"
            "          1       -11.000       -12.000       -13.000      \n"
            "          1       -14.000       -15.000       -16.000        17.000      ");
  // Sixteen line ends for two piles are eight records each: the four pile-top records above and
  // four more.
  EXPECT_EQ(std::count(scratch.begin(), scratch.end(), '\n'), 16);
}

TEST_F(PileWriter2DTest, PileTopTablesShowTheRowsPlaneValues) {
  two_rows_of_a_run();
  int status = 0;
  ENVEWR2D(ENVELOPE_KIND_RUN, 0, status);
  ASSERT_EQ(status, 0);
  const std::string results = unit_text(UNIT_RESULTS_REPORT);
  const std::string expected =
      "       * PILE GROUP *     1\n"
      "\n"
      "\n"
      "        * PILE TOP DISPLACEMENTS AND REACTIONS *\n"
      "\n"
      "\n"
      "       THE GLOBAL STRUCTURAL COORDINATE SYSTEM\n"
      "       ---------------------------------------\n"
      "\n"
      "        DISP.X, M   DISP.Y, M     SLOPE     FOR.X, KN   FOR.Y, KN   BM, KN- M   STRESS, KN/ M**2\n"
      "\n"
      "            11.000      12.000      13.000      14.000      15.000      16.000          17.000 \n"
      "\n"
      "\n"
      "       THE PILE COORDINATE SYSTEM (LOCAL AXES)\n"
      "       ---------------------------------------\n"
      "\n"
      "        DISP.x, M   DISP.y, M     SLOPE     AXIAL, KN    LAT, KN    BM, KN- M   STRESS, KN/ M**2\n"
      "\n"
      "           -11.000     -12.000     -13.000     -14.000     -15.000     -16.000          17.000 \n"
      "\n"
      "\n"
      "        * EFFECTS FOR LATERALLY LOADED PILE *   \n"
      "\n";
  // Compared character by character over the length of the expected block, so a lost blank, an
  // extra empty line or a wrong unit label fails as well as a wrong number.
  EXPECT_EQ(after(results, "       * PILE GROUP *     1", expected.size()), expected);
  // The computation report's block: three displacements, three reactions, the stress.
  EXPECT_NE(unit_text(UNIT_COMPUTATION_REPORT)
                .find("* PILE GROUP *     1\n       * PILE TOP DISP. AND REACT. GLOBAL\n"
                      "          11.0000000       12.0000000       13.0000000            14.0000000       15.0000000"
                      "       16.0000000       17.0000000 \n"),
            std::string::npos);
}

TEST_F(PileWriter2DTest, SummaryTablesInThePlaneEndWithTheirExtremes) {
  two_rows_of_a_run();
  int status = 0;
  ENVEWR2D(ENVELOPE_KIND_RUN, 0, status);
  ASSERT_EQ(status, 0);
  const std::string summary = unit_text(UNIT_SUMMARY);
  const std::string global_tables =
      "\n\n       THE GLOBAL STRUCTURAL COORDINATE SYSTEM\n"
      "       ---------------------------------------\n"
      "\n"
      "       * PILE TOP DISPLACEMENTS *\n"
      "\n"
      "       PILE GROUP  DISP. X, M   DISP. Y, M   ROT. Z,RAD  \n"
      "       **********  ***********  ***********  ***********\n"
      "            1           11.000       12.000       13.000   \n"
      "            2           21.000       22.000       23.000   \n"
      "\n"
      "         MINIMUM        11.000       12.000       13.000   \n"
      "         Pile G.        1            1            1       \n"
      "         MAXIMUM        21.000       22.000       23.000   \n"
      "         Pile G.        2            2            2       \n"
      "\n"
      "       * PILE TOP REACTIONS *\n"
      "\n"
      "       PILE GROUP  FOR. X, KN   FOR. Y, KN   MOM Z, KN- M  STRESS, KN/ M**2\n"
      "       **********  ***********  ***********  ************  ****************\n"
      "            1           14.000       15.000       16.000       17.000   \n"
      "            2           24.000       25.000       26.000       27.000   \n"
      "\n"
      "         MINIMUM        14.000       15.000       16.000       17.000   \n"
      "         Pile G.        1            1            1            1       \n"
      "         MAXIMUM        24.000       25.000       26.000       27.000   \n"
      "         Pile G.        2            2            2            2       \n"
      "\n"
      "\n"
      "       THE PILE COORDINATE SYSTEM (LOCAL AXES)\n";
  // The expected text runs on to the title of the local axes, so a stray row after the last
  // closing row would fail too.
  EXPECT_EQ(after(summary, "\n\n       THE GLOBAL STRUCTURAL", global_tables.size()), global_tables);
  // The condensed copy: titles and headings with blank first cells and the
  // closing rows, no row per pile.
  const std::string condensed = unit_text(UNIT_SUMMARY_SCRATCH);
  // MINIMUM follows directly on the line of asterisks, which leaves no room for a pile's row
  // between them.
  EXPECT_NE(condensed.find("\n       * PILE TOP DISPLACEMENTS, GLOBAL *\n"
                           "                   DISP. X, M   DISP. Y, M   ROT. Z,RAD  \n"
                           "                   ***********  ***********  ***********\n"
                           "         MINIMUM        11.000       12.000       13.000   \n"),
            std::string::npos)
      << condensed;
  EXPECT_EQ(condensed.find("            1          11.000"), std::string::npos);
  // The plane's node columns: deflection, moment, shear, reaction, stress,
  // rigidity and distributed load; the maxima are pile 2's tip values.
  EXPECT_NE(condensed.find(
                "      Max.      221.00      224.50      226.00      227.50      229.50      230.00      231.00 \n"
                "   Pile N.       2           2           2           2           2           2           2       \n"),
            std::string::npos);
}

// In the plane the third load is the moment and the third displacement the rotation. The entries
// not set here print as zero because SetUp has reset CapEnvelope.
TEST_F(PileWriter2DTest, CaseEnvelopePrintsThePlaneCapTable) {
  two_rows_of_a_run();
  CapEnvelope.min_load(1) = -1500.0;
  CapEnvelope.min_load(3) = 75.0;
  CapEnvelope.min_displacement(3) = 2.5e-4;
  int status = 0;
  ENVEWR2D(ENVELOPE_KIND_CASES, ENVELOPE_MINIMUM, status);
  ASSERT_EQ(status, 0);
  // The whole unit is compared, so these three lines must be all that the call writes to it.
  EXPECT_EQ(unit_text(UNIT_RESULT_CODES), "LOAD CASE ENV : 1\n      MINIMUM ENVELOPE\n    1 CALCULATED AND PRINTED\n");
  const std::string table_l =
      "\n\n\n     * TABLE L *   COMPUTATION ON PILE CAP\n"
      "\n\n     * EQUIVALENT CONCENTRATED LOAD AT ORIGIN *\n"
      "\n             VERT. LOAD,  KN    HORI. LOAD,  KN    MOMENT, KN- M\n"
      "                  -1500.00           0.00000           75.0000 \n"
      "\n\n     * DISPLACEMENT OF GROUPED PILE FOUNDATION AT ORIGIN *\n"
      "\n                VERTICAL, M      HORIZONTAL, M    ROTATION,RAD\n"
      "                   0.00000           0.00000       2.50000E-04 \n";
  for (int unit : {UNIT_RESULTS_REPORT, UNIT_SUMMARY}) {
    EXPECT_NE(unit_text(unit).find("     CASE NAME     : MINIMUM ENVELOPE\n" + table_l), std::string::npos)
        << unit_text(unit);
  }
  EXPECT_NE(unit_text(UNIT_COMPUTATION_REPORT)
                .find("LOAD CASE ENV : 1\n     * TABLE L *   COMPUTATION ON PILE CAP\n"
                      "* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *\n"
                      "       -1500.00000             0.00000000             75.0000000      \n"),
            std::string::npos)
      << unit_text(UNIT_COMPUTATION_REPORT);
}

// Pile 3 has its own property set, six nodes where the others have three, and values of both
// signs, so the work per pile is uneven. Output that depended on which thread finished first could
// then differ between the passes.
TEST_F(PileWriter2DTest, OneAndTwoThreadsWriteIdenticalFiles) {
  two_rows_of_a_run();
  set_pile(3, 2, 5, 0.25, [](int p, int k, int q) { return std::sin(p + k * 0.3 + q) * 1e4; });
  std::vector<std::string> outputs[2];
  for (int threads = 1; threads <= 2; ++threads) {
    // The units are opened anew for each pass, so that each stored text belongs to one run.
    for (int unit : REPORT_UNITS) fio::open_memory(unit);
    AnalysisControl.threads_wanted = threads;
    int status = 0;
    ENVEWR2D(ENVELOPE_KIND_RUN, 0, status);
    ASSERT_EQ(status, 0);
    for (int unit : REPORT_UNITS) outputs[threads - 1].push_back(unit_text(unit));
    // The scratch text has to be taken inside the loop, since the next pass writes to the same
    // path.
    outputs[threads - 1].push_back(scratch_text());
  }
  EXPECT_EQ(outputs[0], outputs[1]);
}

// SetUp creates folder_ but not the folder "missing" in it, so the path cannot be opened for
// writing.
TEST_F(PileWriter2DTest, ScratchFileThatCannotBeOpenedSetsStatusAndPrintsNoSummary) {
  two_rows_of_a_run();
  RunFiles.pile_results_scratch_file = (folder_ / "missing" / "piles.scr").string();
  int status = 0;
  ENVEWR2D(ENVELOPE_KIND_RUN, 0, status);
  EXPECT_EQ(status, STATUS_SCRATCH_FILE_ERROR);
  EXPECT_EQ(unit_text(UNIT_SUMMARY).find("MINIMUM"), std::string::npos);
}

// The pile count is still 0 from SetUp. An empty model is no error: the status stays 0 and the
// titles are printed, but without rows there is no extreme and no pile to name.
TEST_F(PileWriter2DTest, NoPilesGiveTitlesButNoClosingRows) {
  int status = 0;
  ENVEWR2D(ENVELOPE_KIND_RUN, 0, status);
  EXPECT_EQ(status, 0);
  const std::string summary = unit_text(UNIT_SUMMARY);
  EXPECT_NE(summary.find("* PILE TOP DISPLACEMENTS *"), std::string::npos);
  EXPECT_EQ(summary.find("  MINIMUM "), std::string::npos);
  EXPECT_EQ(unit_text(UNIT_SUMMARY_SCRATCH).find("Min."), std::string::npos);
}

}  // namespace test_pile_writer_2d
}  // namespace
}  // namespace pilecap::testing
