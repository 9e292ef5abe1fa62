// Column selection, node rows by step, the extremes of one pile and the
// merging of plastic hinges, against tables of hand-worked cases.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "results_fixture.hpp"
#include "summary/summary.hpp"

namespace pilecap::testing {
namespace {
namespace test_result_columns {

// Drives the routines that choose, print and summarise pile results, and compares flags, tables
// and printed text with hand-worked expectations. Inputs travel by two routes: node values and
// flags are passed as arguments, while run kind, selection flags and pile data are set in global
// records before the call. The printing routines write to numbered units opened in memory, and the
// tests read the text back from there. The hinge cases need a fixed order: fill the pile tables,
// count the hinges, then print what the count stored.
class ResultColumnsTest : public ResultsTest {};

TEST_F(ResultColumnsTest, SelectionDropsColumnsByRunKindModelAndAxialTransfer) {
  // Every quantity is requested beforehand, so a 0 in the result can only come from the selection
  // rules and not from a flag left off.
  for (int q = 1; q <= RESULT_FLAGS_PER_LINE; ++q) {
    ResultColumnSelection.case_flags(1, q) = 1;
    ResultColumnSelection.combination_flags(2, q) = 1;
  }
  struct Case {
    const char* name;
    int combination, ls_indicator, axial_variation, dimension;
    std::vector<int> hidden;
  };
  // Neighbouring rows differ in little, which ties each hidden group to one condition. A user
  // curve and a missing axial variation each add 1, 5 to 8 and 18 to what a combination hides, and
  // a load case also loses 24 and 25.
  const std::vector<Case> cases = {
      {"case in space", 0, -1, 1, 3, {24, 25, 26, 27, 28, 29}},
      {"combination in space", 2, -1, 1, 3, {26, 27, 28, 29}},
      {"user curve", 2, 1, 1, 3, {1, 5, 6, 7, 8, 18, 26, 27, 28, 29}},
      {"no axial variation", 2, -1, 0, 3, {1, 5, 6, 7, 8, 18, 26, 27, 28, 29}},
      {"plane", 2, -1, 1, 2, {3, 4, 7, 8, 10, 11, 13, 14, 16, 17, 21, 23, 26, 27, 28, 29}},
  };
  for (const Case& c : cases) {
    // Run kind and combination reach the selection through AnalysisControl, not as arguments, so
    // both must be set before each call.
    AnalysisControl.current_run = c.combination == 0 ? 1 : 2;
    AnalysisControl.current_combination = c.combination;
    ResultColumnFlags flags;
    SELECT_RESULT_COLUMNS(0, c.ls_indicator, c.axial_variation, c.dimension, flags);
    for (int q = 1; q <= NODAL_RESULT_COUNT; ++q) {
      const bool hidden = std::find(c.hidden.begin(), c.hidden.end(), q) != c.hidden.end();
      EXPECT_EQ(flags(q), hidden ? 0 : 1) << c.name << ", quantity " << q;
    }
  }
}

TEST_F(ResultColumnsTest, NodeStepPrintsHeadEveryStepAndTipOnlyOnAMultiple) {
  PileNodeValues values{};
  ResultColumnFlags flags{};
  struct Case {
    int n, step;
    std::vector<double> depths;
  };
  // A step of zero or less prints the head alone. With 5 increments and step 2 the tip at 5 is
  // left out, but a step of 9 over 4 increments still prints it, as if the step were 4.
  const std::vector<Case> cases = {
      {4, 0, {0}}, {4, -2, {0}}, {4, 9, {0, 4}}, {5, 2, {0, 2, 4}}, {4, 2, {0, 2, 4}}, {0, 3, {0}},
  };
  for (const Case& c : cases) {
    fio::open_memory(UNIT_RESULTS_REPORT);
    // A spacing of 1.0 makes the depth equal the node index, and flags that are all zero leave the
    // depth as the only column.
    WRITE_NODE_RESULT_ROWS(flags, FIRST_NODE_ROW + c.n, c.step, 1.0, values);
    std::string expected;
    for (double d : c.depths) expected += " " + std::string(std::to_string(int(d))).insert(0, 6, ' ') + ".0000\n";
    EXPECT_EQ(unit_text(UNIT_RESULTS_REPORT), expected) << c.n << " / " << c.step;
  }
}

TEST_F(ResultColumnsTest, ExtremesKeepTheShallowestOfEqualValues) {
  // Quantity 2 dips twice to -3 (nodes 1 and 3) and peaks at 5 twice (0 and 2);
  // quantity 4 is constant.
  PileNodeValues values{};
  const double q2[] = {5, -3, 5, -3};
  for (int k = 0; k <= 3; ++k) {
    values(FIRST_NODE_ROW + k, 2) = q2[k];
    values(FIRST_NODE_ROW + k, 4) = 7.0;
  }
  ASSERT_EQ(fio::open_memory(UNIT_PILE_RESULTS_SCRATCH), fio::IO_OK);
  ASSERT_EQ(WRITE_PILE_EXTREMES(1, FIRST_NODE_ROW + 3, 2.0, values), fio::IO_OK);
  const std::string text = fio::memory_contents(UNIT_PILE_RESULTS_SCRATCH);
  std::vector<std::string> lines;
  // The split relies on the text ending in a newline: end + 1 then reaches text.size() and the
  // loop stops.
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  ASSERT_EQ(lines.size(), 4u);
  // Quantities stand 14 characters apart and first is a 1-based column. For quantity 2, first 14
  // reads 12 characters from offset 27 and first 15 reads 11 from offset 28, so both fields end at
  // the same place.
  auto field = [](const std::string& line, int q, int first) {
    return line.substr(first - 1 + 14 * (q - 1), 12 - (first - 14));
  };
  // The lines hold the minima, their depths, the maxima and their depths. The first -3 is at node
  // 1, so with a spacing of 2.0 its depth is 2.0000.
  EXPECT_EQ(field(lines[0], 2, 14), "-0.30000E+01");
  EXPECT_EQ(field(lines[1], 2, 15), "     2.0000");
  EXPECT_EQ(field(lines[2], 2, 14), " 0.50000E+01");
  EXPECT_EQ(field(lines[3], 2, 15), "     0.0000");
  EXPECT_EQ(field(lines[1], 4, 15), "     0.0000");
  EXPECT_EQ(field(lines[3], 4, 15), "     0.0000");
  EXPECT_EQ(lines[1].substr(0, 11), "     x( M) ");
}

TEST_F(ResultColumnsTest, AdjacentHingeNodesMergeIntoOneHingeAtTheUppermost) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    std::vector<int> hinge_rows;  // rows with marker 1
    double other;                 // marker of every other row
    std::vector<int> kept;
  };
  const std::vector<Case> cases = {
      {"run of three", {10, 11, 12}, 0.0, {10}},
      {"gap of one row", {10, 12}, 0.0, {10, 12}},
      {"at the head", {4}, 0.0, {4}},
      {"negative and NaN are none", {}, -1.0, {}},
      {"NaN is none", {}, nan, {}},
  };
  // PRINT_PLASTIC_HINGES is given only a direction, so the pile count and the pile's property with
  // its spacing must already be in the tables.
  PileTable.n_piles = 1;
  PileTable.prop(1) = 1;
  PileProperty.n_increments(1) = 10;
  PileProperty.increment(1) = 0.5;
  const int last_row = FIRST_NODE_ROW + 10;
  for (const Case& c : cases) {
    // Only the node values are renewed here. The hinge table carries over, so the empty cases
    // after "at the head" also check that a new count replaces the old one.
    PileNodeValues values{};
    for (int row = FIRST_NODE_ROW; row <= last_row; ++row) values(row, NR_HINGE_Z) = c.other;
    for (int row : c.hinge_rows) values(row, NR_HINGE_Z) = 1.0;
    int piles_with_hinges = 0;
    COUNT_PLASTIC_HINGES(HINGE_DIRECTION_Z, 1, piles_with_hinges, last_row, values);
    EXPECT_EQ(PlasticHingeTable.hinge_count_z(1), static_cast<int>(c.kept.size())) << c.name;
    // This counter counts piles, not hinges: the gap case has two hinges but still gives 1.
    EXPECT_EQ(piles_with_hinges, c.kept.empty() ? 0 : 1) << c.name;
    fio::open_memory(UNIT_SUMMARY);
    PRINT_PLASTIC_HINGES(HINGE_DIRECTION_Z);
    std::string expected;
    for (int row : c.kept) {
      char depth[16];
      std::snprintf(depth, sizeof depth, "%13.4f", (row - FIRST_NODE_ROW) * 0.5);
      expected += std::string("          1     Z-DIR     ") + depth + " \n";
    }
    EXPECT_EQ(unit_text(UNIT_SUMMARY), expected) << c.name;
  }
}

TEST_F(ResultColumnsTest, EveryNodeAHingeIsOneHingeAtTheHead) {
  PileNodeValues values{};
  // A marker of 2.0 also counts as a hinge, and the table keeps that value at the uppermost row
  // while the rest of the run is zeroed.
  for (int row = FIRST_NODE_ROW; row <= FIRST_NODE_ROW + 6; ++row) values(row, NR_HINGE_Y) = 2.0;
  int piles_with_hinges = 0;
  COUNT_PLASTIC_HINGES(HINGE_DIRECTION_Y, 3, piles_with_hinges, FIRST_NODE_ROW + 6, values);
  EXPECT_EQ(PlasticHingeTable.hinge_count_y(3), 1);
  EXPECT_EQ(PlasticHingeTable.hinge_y(3, FIRST_NODE_ROW), 2.0);
  for (int row = FIRST_NODE_ROW + 1; row <= FIRST_NODE_ROW + 6; ++row)
    EXPECT_EQ(PlasticHingeTable.hinge_y(3, row), 0.0);
}

TEST_F(ResultColumnsTest, MinMaxLocationTiesKeepTheEarlierAndNaNNeverEnters) {
  ResultColumnFlags pile_min{}, pile_max{};
  ResultColumnValues minimum{}, maximum{}, values{};
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Each row is one call and each column one quantity. In column 1 the second 1.0 does not
  // displace the first, -4 takes the minimum at call 3, and the final NaN changes nothing.
  const double series[4][2] = {{1.0, nan}, {1.0, 2.0}, {-4.0, 2.0}, {nan, -1.0}};
  for (int i = 1; i <= 4; ++i) {
    values(1) = series[i - 1][0];
    values(2) = series[i - 1][1];
    UPDATE_MIN_MAX_LOCATION(i, 2, pile_min, pile_max, values, minimum, maximum);
  }
  EXPECT_EQ(minimum(1), -4.0);
  EXPECT_EQ(pile_min(1), 3);
  EXPECT_EQ(maximum(1), 1.0);
  EXPECT_EQ(pile_max(1), 1);
  // Column 2 started from a NaN, which nothing compares beyond.
  EXPECT_TRUE(std::isnan(minimum(2)));
  EXPECT_EQ(pile_max(2), 1);
}

}  // namespace test_result_columns
}  // namespace
}  // namespace pilecap::testing
