// Unit labels and result column headings compared as exact text for SI,
// English (pounds and kips) and generic units, in 2D and 3D.
#include <gtest/gtest.h>

#include <string>

#include "run/run.hpp"
#include "tests/support/engine_state.hpp"

namespace pilecap {
namespace {
namespace test_unit_labels {

// Sets the unit labels for a sign (-1 SI, 1 English, 0 generic) and a force choice, then compares
// the label block, its named slices and the result headings as exact text. Both helpers work
// through the global records UnitLabels and ResultColumnHeadings, so a result stays in force until
// the next call and each check must follow its own setup. The heading tests look at single cells
// per unit set and dimension, then at a 2D setup made directly after a 3D one.
std::string labels(int sign, int force_unit) {
  SET_UNIT_LABELS(sign, force_unit);
  return UnitLabels.text;
}

// The labels must be set before the headings, whose unit cells depend on the unit set and force
// choice, although only the dimension is passed on.
void headings(int sign, int force_unit, int dimension) {
  SET_UNIT_LABELS(sign, force_unit);
  SET_RESULT_COLUMN_HEADINGS(dimension);
}

class UnitLabelsTest : public testing::EngineTest {};

TEST_F(UnitLabelsTest, WholeBlockOfEachSet) {
  EXPECT_EQ(labels(-1, 0), "  M  KN M KN/-**23  4RADDEG^ KPA  *  M MM MMM  KN KN");
  EXPECT_EQ(labels(1, 0), " IN LBSINLBS/-**23  4RADDEG^ PSI  * FT INFTIN LBSLBS");
  // Kips change only the last seven characters, the large and short force labels: " LBS" and "LBS"
  // become "KIPS" and "KIP". The force label near the start stays in pounds.
  EXPECT_EQ(labels(1, 1), " IN LBSINLBS/-**23  4RADDEG^ PSI  * FT INFTINKIPSKIP");
  EXPECT_EQ(labels(0, 1), "  L   F LF/L/-**23  4RADDEG^      *  L  L       F  F");
  // The kip texts belong to English units only.
  EXPECT_EQ(labels(-1, 1), labels(-1, 0));
}

TEST_F(UnitLabelsTest, NamedStretches) {
  // Called for its effect on UnitLabels; the returned block is not needed.
  labels(-1, 0);
  // Leading blanks belong to the label: every slice has a fixed width, so a short name such as M
  // is right-aligned in its columns.
  EXPECT_EQ(UnitLabels.length(), "  M");
  EXPECT_EQ(UnitLabels.force(), "  KN");
  EXPECT_EQ(UnitLabels.moment_length(), " M");
  EXPECT_EQ(UnitLabels.stress(), " KPA");
  EXPECT_EQ(UnitLabels.length_small(), " MM");
  EXPECT_EQ(UnitLabels.force_large(), "  KN");
  labels(1, 1);
  EXPECT_EQ(UnitLabels.length_large(), " FT");
  EXPECT_EQ(UnitLabels.length_large_short(), "FT");
  EXPECT_EQ(UnitLabels.length_small_short(), "IN");
  EXPECT_EQ(UnitLabels.moment_force(), "LBS");
  EXPECT_EQ(UnitLabels.force_short(), "KIP");
}

// One heading cell: its two text lines and its unit line, each exactly ten characters wide, for a
// given column and setup.
struct CellCase {
  const char* name;
  int sign, force_unit, dimension, column;
  const char* line1;
  const char* line2;
  const char* unit;
};

class ResultColumnHeadingsTest : public testing::EngineTest {};

TEST_F(ResultColumnHeadingsTest, CellsOfEverySet) {
  // Unit cells join fixed-width labels, which explains their inner blanks: two blanks, " KN", "-",
  // " M" and two blanks give "   KN- M  ". The same column can differ by dimension: column 9 is
  // MOMENT, z-DIR in 3D but BENDING MOMENT in 2D.
  const CellCase cases[] = {
      {"SI 3D moment", -1, 0, 3, 9, "  MOMENT  ", "   z-DIR  ", "   KN- M  "},
      {"kips 3D shear", 1, 1, 3, 12, "   SHEAR  ", "   y-DIR  ", "    KIP   "},
      {"kips 3D stress", 1, 1, 3, 19, "   TOTAL  ", "  STRESS  ", " KIP/IN**2"},
      {"English 2D stress", 1, 0, 2, 19, "   TOTAL  ", "  STRESS  ", " LBS/IN**2"},
      {"English 2D rigidity", 1, 0, 2, 20, " FLEXURAL ", " RIGIDITY ", " LBS-IN**2"},
      {"English 2D column 3 blank", 1, 0, 2, 3, "          ", "          ", "          "},
      {"English 2D soil reaction", 1, 0, 2, 15, "   SOIL   ", " REACTION ", "  LBS/IN  "},
      {"English 2D displacement", 1, 0, 2, 1, "  DISPL.  ", "   x-DIR  ", "    IN    "},
      {"SI 2D demand over capacity", -1, 0, 2, 24, " DEM./CAP.", "  MOMENT  ", "          "},
      {"English 3D demand over capacity", 1, 0, 3, 24, " DEM./CAP.", "  MOMENT  ", "          "},
      {"SI 3D rotation", -1, 0, 3, 27, " ROTATION ", "   y-DIR  ", "   RAD    "},
      {"SI 2D rotation y blank", -1, 0, 2, 27, "          ", "          ", "          "},
      {"SI 3D distributed load", -1, 0, 3, 23, "DIST. LOAD", "   z-DIR  ", "   KN/ M  "},
      {"English 2D distributed load", 1, 0, 2, 22, "DISTRIBUT.", "   LOAD   ", "  LBS/IN  "},
      {"generic 3D moment", 0, 0, 3, 11, "  MOMENT  ", "  y-z-DIR ", "    F- L  "},
      {"generic 2D stress", 0, 0, 2, 19, "   TOTAL  ", "  STRESS  ", "   F/ L**2"},
      {"any dimension but 3 is 2D", 1, 0, 7, 9, "  BENDING ", "  MOMENT  ", "  LBS-IN  "},
  };
  for (const CellCase& c : cases) {
    // Rebuilt for every case, because the previous one left its own units and dimension in the
    // global records.
    headings(c.sign, c.force_unit, c.dimension);
    EXPECT_EQ(ResultColumnHeadings.line1(c.column), c.line1) << c.name;
    EXPECT_EQ(ResultColumnHeadings.line2(c.column), c.line2) << c.name;
    EXPECT_EQ(ResultColumnHeadings.unit_line(c.column), c.unit) << c.name;
  }
}

TEST_F(ResultColumnHeadingsTest, FirstCellsAndRules) {
  headings(1, 0, 3);
  EXPECT_EQ(ResultColumnHeadings.node_first_cells(1), "     x    ");
  EXPECT_EQ(ResultColumnHeadings.node_first_cells(2), "          ");
  // Node positions are in the large length unit, FT, while the English displacement column above
  // uses IN.
  EXPECT_EQ(ResultColumnHeadings.node_first_cells(3), "    FT    ");
  EXPECT_EQ(ResultColumnHeadings.pile_first_cells(1), " PILE ");
  EXPECT_EQ(ResultColumnHeadings.pile_first_cells(2), "      ");
  EXPECT_EQ(ResultColumnHeadings.rule10, "**********");
  EXPECT_EQ(ResultColumnHeadings.rule6, "******");
  headings(-1, 0, 2);
  EXPECT_EQ(ResultColumnHeadings.node_first_cells(3), "     M    ");
}

// Guards against a 3D run's cells surviving into a 2D run.
TEST_F(ResultColumnHeadingsTest, TwoDimensionalRunAfterThreeDimensional) {
  headings(1, 0, 3);
  // No reset may come between these two calls: the second must itself blank what the first filled,
  // such as the y rotation in column 27.
  headings(1, 0, 2);
  for (int column : {3, 4, 7, 8, 10, 11, 13, 14, 16, 17, 21, 23, 27, 29}) {
    // Three cells of ten characters are joined, so a leftover in any of them breaks the match with
    // 30 blanks.
    EXPECT_EQ(ResultColumnHeadings.line1(column) + ResultColumnHeadings.line2(column) +
                  ResultColumnHeadings.unit_line(column),
              std::string(30, ' '))
        << column;
  }
}

}  // namespace test_unit_labels
}  // namespace
}  // namespace pilecap
