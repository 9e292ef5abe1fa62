// The frame of a DOF run of the flexibility estimation: the heading and the
// skipped levels of a DOF without load (markers with negated level numbers,
// result code 5), and the tables read back from the DOF-run steps file as
// exact text, 3D and 2D, in kips and SI, with a level that found no
// solution; a steps file that does not hold the levels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/capstiffness/flexibility_fixture.hpp"

namespace pilecap {
namespace {
namespace test_dof_runs {

// Calls START_FLEXIBILITY_DOF_RUN and PRINT_DOF_RUN_TABLES directly, without a solver, and
// compares what they leave in the memory units and scratch files. Step records go to disk through
// the engine's own writer or, for damaged files, as raw text, and the printer then reads them
// back. Both routines depend on engine globals such as RunOptions and RunFiles, so units and file
// names must be set before the call. Tests with a case table call SetUp again for each case, since
// exact comparison needs reports that start empty.
constexpr int DIMENSION_2D = 2;
constexpr int DIMENSION_3D = 3;

class DofRuns : public testing::FlexibilityTest {
 protected:
  // Writes the steps records as the solver does and prints the tables of dof.
  static int tables(const std::vector<testing::Record>& steps, int dof, int levels, int dimension, int& open) {
    // The writer closes the file when done, so the records are on disk before the unit is opened
    // again for reading.
    write_records(UNIT_DOF_RUN_STEPS, steps);
    fio::open(UNIT_DOF_RUN_STEPS, RunFiles.dof_run_steps_file, fio::Mode::Read);
    open = 1;
    int status = 0;
    // The value count follows the dimension, 3 in the plane and 6 in space, and must match the
    // records: a level's first record holds the force plus that many displacements, its second
    // that many coefficients.
    PRINT_DOF_RUN_TABLES(DOF_RUN_LEVELS, dof, levels, dimension, dimension == DIMENSION_2D ? 3 : 6, open, status);
    return status;
  }
};

TEST_F(DofRuns, DofWithoutLoadIsSkippedWithItsMarkersAndResultCodes) {
  int status = 0, skip = 0;
  // The columns file must be open for writing before the run starts, because a skipped DOF writes
  // its marker records there at once.
  OPEN_ESTIMATION_FILE(UNIT_FLEXIBILITY_COLUMNS, true, status);
  // DOF 2 carries 1e-13, not an exact zero: a load this small still counts as no load. DOF 1 is
  // loaded, so the skip must come from the DOF's own entry.
  const double loads[6] = {100.0, 1e-13, 0, 0, 0, 0};
  START_FLEXIBILITY_DOF_RUN(DOF_RUN_LEVELS, 2, DIMENSION_3D, 2, 6, loads, skip, status);
  CLOSE_ESTIMATION_FILE(UNIT_FLEXIBILITY_COLUMNS, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(skip, 1);
  const std::string report =
      "\n     DOF   : 2 (FORCE Y)\n\n             DOF NOT CONSIDERED SINCE APPLIED FORCE AT CAP IS ZERO\n";
  EXPECT_EQ(text(UNIT_RESULTS_REPORT), report);
  EXPECT_EQ(text(UNIT_SUMMARY), report);
  EXPECT_EQ(text(UNIT_COMPUTATION_REPORT),
            "     CAP FLEX., 2, FORCE Y\n"
            "        -1            0.00000000 \n"
            "        -2            0.00000000 \n");
  EXPECT_EQ(text(UNIT_RESULT_CODES),
            "      DOF :     2 POINT :     1\n"
            "    5 ANALYSIS SKIPPPED APPLIED FORCE AT CAP IS ZERO\n"
            "      DOF :     2 POINT :     2\n"
            "    5 ANALYSIS SKIPPPED APPLIED FORCE AT CAP IS ZERO\n");
  // A marker record holds 1.0 in the DOF's own place, here the second of six, and zeros elsewhere.
  // The level number in front is negated, which tells it from a computed column.
  const std::string marker =
      "       0.0000000            1.0000000            0.0000000            0.0000000     "
      "       0.0000000            0.0000000       \n";
  EXPECT_EQ(read_file(RunFiles.flexibility_columns_file), "        -1" + marker + "        -2" + marker);
}

// Regression: a displacement below 1e-99, written "2.46160442-116" by the
// record layout, did not read back and ended a valid flexibility case with
// the scratch-file error. Records of values across the range of double, of
// either sign, read back within the eight digits the layout keeps.
TEST_F(DofRuns, RecordsReadBackAcrossTheRangeOfDouble) {
  // The magnitudes lie on both sides of 1e-99 and 1e99, where the exponent grows from two digits
  // to three, with zero and 1.25 as plain values.
  const std::vector<double> magnitudes = {
      2.4616044217e-116, 1e-300, 1.5e-100, 9.99999999e-100, 1e-99, 0.0, 1.25, 1e99, 1e100, 1.234e300};
  for (const double magnitude : magnitudes) {
    for (const double sign : {1.0, -1.0}) {
      // Each record mixes both signs, and the closing 1.0 shows that a three-digit exponent does
      // not spoil the value after it.
      const double values[3] = {sign * magnitude, -sign * magnitude * 0.5, 1.0};
      int status = 0;
      OPEN_ESTIMATION_FILE(UNIT_DOF_RUN_STEPS, true, status);
      WRITE_ESTIMATION_RECORD(UNIT_DOF_RUN_STEPS, 2, values, 3, status);
      CLOSE_ESTIMATION_FILE(UNIT_DOF_RUN_STEPS, status);
      OPEN_ESTIMATION_FILE(UNIT_DOF_RUN_STEPS, false, status);
      int level = 0;
      double back[3] = {};
      READ_ESTIMATION_RECORD(UNIT_DOF_RUN_STEPS, 3, level, back, status);
      CLOSE_ESTIMATION_FILE(UNIT_DOF_RUN_STEPS, status);
      const std::string written = read_file(RunFiles.dof_run_steps_file);
      ASSERT_EQ(status, 0) << written;
      EXPECT_EQ(level, 2) << written;
      // The tolerance is relative, so 1e-300 is checked as strictly as 1.25. For zero it becomes
      // zero, and the value must come back exactly.
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(back[k], values[k], 1e-8 * std::fabs(values[k])) << written;
    }
  }
}

TEST_F(DofRuns, LoadedDofIsRunWithItsHeadingOnly) {
  struct Case {
    int dof, dimension;
    const char* heading;
    const char* short_heading;
  };
  const Case cases[] = {
      {1, DIMENSION_3D, "DOF   : 1 (FORCE X)", "CAP FLEX., 1, FORCE X"},
      {3, DIMENSION_3D, "DOF   : 3 (FORCE Z)", "CAP FLEX., 3, FORCE Z"},
      {3, DIMENSION_2D, "DOF   : 3 (MOMENT Z)", "CAP FLEX., 3, MOMENT Z"},
      {5, DIMENSION_3D, "DOF   : 5 (MOMENT Y)", "CAP FLEX., 5, MOMENT Y"},
  };
  for (const Case& c : cases) {
    // Starts each case with a new engine and empty units; otherwise the headings of earlier cases
    // would still stand in the exact text compared below.
    SetUp();
    // Skip starts at 1 so that the check for 0 proves the routine clears it for a loaded DOF.
    int status = 0, skip = 1;
    // DOF 3 has the negative load, so the limit must apply to the size of the load and not to its
    // sign.
    const double loads[6] = {1e-12, 1e-12, -1e-12, 1e-12, 1e-12, 1e-12};  // at the limit: run
    START_FLEXIBILITY_DOF_RUN(DOF_RUN_LEVELS, c.dof, c.dimension, 3, c.dimension == DIMENSION_2D ? 3 : 6, loads, skip,
                              status);
    EXPECT_EQ(skip, 0) << c.heading;
    EXPECT_EQ(text(UNIT_RESULTS_REPORT), std::string("\n     ") + c.heading + "\n");
    EXPECT_EQ(text(UNIT_COMPUTATION_REPORT), std::string("     ") + c.short_heading + "\n");
    EXPECT_EQ(text(UNIT_RESULT_CODES), "");
  }
}

// Level 2 found no solution. Under kips the force is printed in kips and
// the coefficients per kip; the computation report keeps pounds.
TEST_F(DofRuns, Exact3DTablesInKips) {
  use_units(testing::LABELS_ENGLISH, 1);
  int open = 0;
  // The second record of a level is the first one's displacements divided by its force: 0.5 / 2000
  // = 0.00025 and 0.125 / 2000 = 0.0000625. In kips the force prints as 2.0 and the first
  // coefficient as 0.00025 * 1000 = 0.25.
  ASSERT_EQ(tables({{1, {2000, 0.5, 0.25, 0, 0, 0, 0.125}},
                    {1, {0.00025, 0.000125, 0, 0, 0, 0.0000625}},
                    {-2, {0, 0, 0, 0, 0, 0, 0}},
                    {-2, {0, 0, 0, 0, 0, 0}},
                    {3, {8000, 1, 2, 0, 0, 0, 0.5}},
                    {3, {0.000125, 0.00025, 0, 0, 0, 0.0000625}}},
                   2, 3, DIMENSION_3D, open),
            0);
  // The printer closes the unit itself and clears the caller's flag, so flag and unit must agree
  // afterwards.
  EXPECT_EQ(open, 0);
  EXPECT_FALSE(fio::is_open(UNIT_DOF_RUN_STEPS));
  const std::string coefficients =
      "\n"
      "         N         S12            S22            S32            S42            S52            S62   \n"
      "                IN/KIP         IN/KIP         IN/KIP        RAD/KIP        RAD/KIP        RAD/KIP\n"
      "         1        0.25000        0.12500        0.00000        0.00000        0.00000      0.0625000 \n"
      "         2     NO CONVERGENCE ON PILE CAP\n"
      "         3        0.12500        0.25000        0.00000        0.00000        0.00000      0.0625000 \n";
  EXPECT_EQ(text(UNIT_RESULTS_REPORT),
            "\n"
            "         N     FORCE,KIP \n"
            "               DISP X,IN      DISP Y,IN      DISP Z,IN      ROT X,RAD      ROT Y,RAD      ROT Z,RAD\n"
            "         1        2.00000 \n"
            "                  0.50000        0.25000        0.00000        0.00000        0.00000        0.12500 \n"
            "         2     NO CONVERGENCE ON PILE CAP\n"
            "         3        8.00000 \n"
            "                  1.00000        2.00000        0.00000        0.00000        0.00000        0.50000 \n" +
                coefficients);
  // The summary receives the coefficient table alone; the table of forces and displacements goes
  // only to the results report.
  EXPECT_EQ(text(UNIT_SUMMARY), coefficients);
  // Each row holds the level, the force, the displacement of the loaded DOF and then all six
  // displacements. For DOF 2 at level 1 the 0.25 therefore appears twice. The failed level keeps
  // its negated number and its zeros here.
  EXPECT_EQ(text(UNIT_COMPUTATION_REPORT),
            "         1            2000.00000            0.25000000            0.50000000            0.25000000     "
            "       0.00000000            0.00000000            0.00000000            0.12500000     \n"
            "        -2            0.00000000            0.00000000            0.00000000            0.00000000     "
            "       0.00000000            0.00000000            0.00000000            0.00000000     \n"
            "         3            8000.00000            2.00000000            1.00000000            2.00000000     "
            "       0.00000000            0.00000000            0.00000000            0.50000000     \n");
}

TEST_F(DofRuns, Exact3DMomentHeadingsInPounds) {
  int open = 0;
  // DOF 6 is a rotation, so the same numbers now get a moment heading and coefficients per IN-LBS.
  // In pounds nothing is scaled, and 0.00025 is small enough to print with an exponent.
  ASSERT_EQ(tables({{1, {2000, 0.5, 0.25, 0, 0, 0, 0.125}}, {1, {0.00025, 0.000125, 0, 0, 0, 0.0000625}}}, 6, 1,
                   DIMENSION_3D, open),
            0);
  EXPECT_EQ(text(UNIT_RESULTS_REPORT),
            "\n"
            "         N  MOMENT,LBS-IN\n"
            "               DISP X,IN      DISP Y,IN      DISP Z,IN      ROT X,RAD      ROT Y,RAD      ROT Z,RAD\n"
            "         1        2000.00 \n"
            "                  0.50000        0.25000        0.00000        0.00000        0.00000        0.12500 \n"
            "\n"
            "         N         S16            S26            S36            S46            S56            S66   \n"
            "              IN/IN-LBS      IN/IN-LBS      IN/IN-LBS      RAD/IN-LBS     RAD/IN-LBS     RAD/IN-LBS\n"
            "         1    2.50000E-04    1.25000E-04        0.00000        0.00000        0.00000    6.25000E-05 \n");
}

TEST_F(DofRuns, Exact2DTablesInSi) {
  use_units(testing::LABELS_SI, 0);
  // In the plane a first record has four values and a second has three: 0.5 / 20 = 0.025, 0.25 /
  // 20 = 0.0125 and 0.125 / 20 = 0.00625. Both cases share these records, so only the headings
  // differ between them.
  const std::vector<testing::Record> steps = {
      {1, {20, 0.5, 0.25, 0.125}}, {1, {0.025, 0.0125, 0.00625}}, {-2, {0, 0, 0, 0}}, {-2, {0, 0, 0}}};
  const std::string rows_tail = "         2     NO CONVERGENCE ON PILE CAP\n";
  struct Case {
    int dof;
    const char* levels_heading;
    const char* coefficients_heading;
  };
  const Case cases[] = {
      {3, "         N     MOMENT, KN- M   VERT. DISP, M    HOR. DISP Y, M    ROTATION Z,RAD\n",
       "         N           S13               S23               S33      \n"
       "                    M/ M- KN          M/ M- KN        RAD/ M- KN        \n"},
      {1, "         N       FORCE, KN     VERT. DISP, M    HOR. DISP Y, M    ROTATION Z,RAD\n",
       "         N           S11               S21               S31      \n"
       "                     M/ KN             M/ KN           RAD/ KN       \n"},
  };
  for (const Case& c : cases) {
    SetUp();
    // SetUp puts the units back to English pounds, so SI has to be chosen again for every case.
    use_units(testing::LABELS_SI, 0);
    int open = 0;
    ASSERT_EQ(tables(steps, c.dof, 2, DIMENSION_2D, open), 0);
    // The layout changes form between the last two values: 0.0125 prints as a plain decimal,
    // 0.00625 with an exponent.
    const std::string coefficients = std::string("\n") + c.coefficients_heading +
                                     "         1            0.0250000         0.0125000       6.25000E-03     \n" +
                                     rows_tail;
    EXPECT_EQ(text(UNIT_RESULTS_REPORT),
              std::string("\n") + c.levels_heading +
                  "         1              20.0000 \n"
                  "                                    0.50000           0.25000           0.12500     \n" +
                  rows_tail + coefficients)
        << c.dof;
    EXPECT_EQ(text(UNIT_SUMMARY), coefficients);
  }
}

TEST_F(DofRuns, OtherRunsPrintNothing) {
  // The flag starts at 1 to show that a run of another kind returns without touching it.
  int open = 1, status = 0;
  PRINT_DOF_RUN_TABLES(DOF_RUN_NONE, 1, 3, DIMENSION_3D, 6, open, status);
  EXPECT_EQ(open, 1);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(text(UNIT_RESULTS_REPORT), "");
}

// The steps file must hold two records per level, numbered 1..N (negated
// for a failed level); anything else is a damaged file, not a table.
TEST_F(DofRuns, StepsFileThatDoesNotHoldTheLevelsEndsWithTheScratchStatus) {
  struct Case {
    const char* name;
    std::string contents;
  };
  // One plane level needs a record of four values and one of three, both numbered 1. The short
  // first record has the force but only two displacements, and the out-of-order pair is complete
  // but numbered 2.
  const Case cases[] = {
      {"second record missing", "    1  10 0.1 0.2 0.3\n"},
      {"first record short", "    1  10 0.1 0.2\n    1  0.01 0.02 0.03\n"},
      {"levels out of order", "    2  10 0.1 0.2 0.3\n    2  0.01 0.02 0.03\n"},
      {"empty file", ""},
  };
  for (const Case& c : cases) {
    SetUp();
    SCOPED_TRACE(c.name);
    // Written as raw text, because the engine's writer would produce well-formed records.
    write_file(RunFiles.dof_run_steps_file, c.contents);
    fio::open(UNIT_DOF_RUN_STEPS, RunFiles.dof_run_steps_file, fio::Mode::Read);
    int open = 1, status = 0;
    PRINT_DOF_RUN_TABLES(DOF_RUN_LEVELS, 1, 1, DIMENSION_2D, 3, open, status);
    EXPECT_EQ(status, STATUS_SCRATCH_FILE_ERROR);
    EXPECT_EQ(STATUS_DETAIL(), "    " + RunFiles.dof_run_steps_file);
    // Whether the unit is left open is not fixed here; the flag only has to tell its true state,
    // so that the caller knows if it must still close it.
    EXPECT_EQ(open, fio::is_open(UNIT_DOF_RUN_STEPS) ? 1 : 0);
  }
}

TEST_F(DofRuns, StepsFileThatCannotBeReopenedEndsWithTheScratchStatus) {
  // The folder "missing" is never created, so opening the file by name must fail.
  RunFiles.dof_run_steps_file = (folder_ / "missing" / "steps.txt").string();
  int open = 1, status = 0;
  PRINT_DOF_RUN_TABLES(DOF_RUN_LEVELS, 1, 1, DIMENSION_3D, 6, open, status);
  EXPECT_EQ(status, STATUS_SCRATCH_FILE_ERROR);
  // The flag went in as 1 and must come back 0, since no file is open after the failed reopening.
  EXPECT_EQ(open, 0);
  EXPECT_EQ(text(UNIT_RESULTS_REPORT), "");
}

}  // namespace test_dof_runs
}  // namespace
}  // namespace pilecap
