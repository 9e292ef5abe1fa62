// Conversion of the input units: every converted field against its hand
// value under English, SI and generic units (bit-exact where one factor at a
// time differs from the combined factor), the fields left as read, the
// counts that bound each loop, and English and SI twins of one input deck.
#include <gtest/gtest.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/fio.hpp"
#include "input/input.hpp"
#include "input_fixture.hpp"
#include "model/conversions.hpp"
#include "model/model_store.hpp"
#include "run/run.hpp"
#include "tests/support/engine_state.hpp"

namespace pilecap {
namespace {
namespace test_convert_input {

// The helpers are static and work on the global records, so ConvertDeckTest can use them from its
// own static function.
class ConvertInputTest : public testing::ModelRecordsTest {
 protected:
  // Conversion changes the records in place, so a test that converts twice has to reset in between
  // or the factors would pile up. A failed assertion here leaves only this function; the calling
  // test goes on.
  static void reset() {
    int status = 0;
    RESET_INPUT_RECORDS(status);
    ASSERT_EQ(status, 0);
  }
  // Converts and checks that the status word is left as it was.
  static void convert() {
    int status = STATUS_OK;
    CONVERT_INPUT_UNITS(status);
    EXPECT_EQ(status, STATUS_OK);
  }
  // One value sets all four table switches, so a test has either all of these tables on or all of
  // them off.
  static void options(int units, int dimension, int switches) {
    RunOptions.units = units;
    RunOptions.dimension = dimension;
    RunOptions.print_py_curves = switches;
    RunOptions.user_py_curves = switches;
    RunOptions.depth_reduction = switches;
    RunOptions.soil_movement_profile = switches;
  }
};

// A field, the value it is given, and what it must hold after the
// conversion under English units and under SI units.
struct Field {
  std::string name;
  // Returns a reference into the record, so the same function serves to store the value before the
  // conversion and to fetch it afterwards.
  std::function<double&()> at;
  double read;
  double english;
  double si;
};

// Values whose conversions are exact by hand, or whose one-factor-at-a-time
// result (computed outside the engine) differs from the combined factor.
constexpr double FEET = 2.5;                                     // 30 inches
// Dividing by 12 twice ends in a different last digit than dividing once by 144. The exact
// comparisons therefore fail if the conversion ever combines its factors, even though the result
// would be nearly the same.
constexpr double SQ_PER_FOOT = 0.7;                              // 0.7 / 12 / 12
constexpr double SQ_PER_INCH = 0.00486111111111111;              // 0.7 / 144 = 0.004861111111111111
constexpr double CU_PER_FOOT = 5.0;                              // 5 / 12 / 12 / 12
constexpr double CU_PER_INCH = 0.002893518518518519;             // 5 / 1728 = 0.0028935185185185184
constexpr double MILLIMETRES = 500.0;                            // 0.5 m
constexpr double SQ_MILLIMETRES = 0.9;                           // 0.9 / 1000 / 1000
constexpr double SQ_METRES = 9e-07;                              // 0.9 / 1e6 = 9.000000000000001e-07
constexpr double MM_TO_THE_FOURTH = 5.0;                         // 5 / 1000 / 1000 / 1000 / 1000
constexpr double METRES_TO_THE_FOURTH = 5.0000000000000005e-12;  // 5 / 1e12 = 5e-12
constexpr double AS_READ = 3.25;                                 // a field no system converts

// A length is multiplied by 12 under English units, 2.5 becoming 30, and is left alone under SI.
Field length(std::string name, std::function<double&()> at) {
  return {std::move(name), std::move(at), FEET, 30.0, FEET};
}
// Marks a field that no unit system may change. It is separate from testing::kept, which works on
// deck items.
Field kept(std::string name, std::function<double&()> at) {
  return {std::move(name), std::move(at), AS_READ, AS_READ, AS_READ};
}
// A section dimension is divided by 1000 under SI, 500 becoming 0.5, and stays as read under
// English units. The helpers for areas and inertias below follow the same pattern with two and
// four divisions.
Field kilo(std::string name, std::function<double&()> at) {
  return {std::move(name), std::move(at), MILLIMETRES, MILLIMETRES, 0.5};
}
Field mega(std::string name, std::function<double&()> at) {
  return {std::move(name), std::move(at), SQ_MILLIMETRES, SQ_MILLIMETRES, SQ_METRES};
}
Field tera(std::string name, std::function<double&()> at) {
  return {std::move(name), std::move(at), MM_TO_THE_FOURTH, MM_TO_THE_FOURTH, METRES_TO_THE_FOURTH};
}
// The reverse case: divided by 12 twice under English units and unchanged under SI.
Field per_sq(std::string name, std::function<double&()> at) {
  return {std::move(name), std::move(at), SQ_PER_FOOT, SQ_PER_INCH, SQ_PER_FOOT};
}

// Expands to two arguments, the expression as text for the name and a getter for the field. The
// getter captures nothing, so the expression may use only global records and constant indices.
#define AT(expr) #expr, []() -> double& { return expr; }

// The fields of a 3D model with one load case, one set of each kind and one
// entry of every table, with every optional switch on.
std::vector<Field> fields_3d() {
  // The indices have to lie within the counts set by counts_of_one_entry_each, or a field would
  // stay unconverted for the wrong reason. The kept entries are neighbours of converted fields,
  // such as columns 7 and 11 around the lengths in columns 8 to 10, and catch a conversion that
  // reaches too far.
  return {
      length(AT(CapGeometry.length_yy)),
      length(AT(CapGeometry.width_zz)),
      length(AT(CapGeometry.thickness_xx)),
      length(AT(CapGeometry.eq_diameter)),
      kept(AT(CapGeometry.fifth_value)),
      length(AT(ConcentratedLoad.point_x(1, 2))),
      length(AT(ConcentratedLoad.point_y(1, 2))),
      length(AT(ConcentratedLoad.point_z(1, 2))),
      kept(AT(ConcentratedLoad.force_x(1, 2))),
      kept(AT(ConcentratedLoad.moment_y(1, 2))),
      kept(AT(LoadCase.scale_factor(1))),
      length(AT(SpecifiedDofData.point(1, 1))),
      length(AT(SpecifiedDofData.point(1, 3))),
      kept(AT(SpecifiedDofData.row_a(1, 1))),
      kept(AT(SpecifiedDofData.row_b(1, 6))),
      length(AT(LoadSetTable.loads.depth(1, 2))),
      kept(AT(LoadSetTable.loads.value(1, 2))),
      length(AT(LoadSetTable.movements.depth(1, 1))),
      kept(AT(LoadSetTable.movements.value(1, 1))),
      kept(AT(PileArrangementInput.real_3d(1, 1))),
      kept(AT(PileArrangementInput.real_3d(1, 7))),
      length(AT(PileArrangementInput.real_3d(1, 8))),
      length(AT(PileArrangementInput.real_3d(1, 9))),
      length(AT(PileArrangementInput.real_3d(1, 10))),
      kept(AT(PileArrangementInput.real_3d(1, 11))),
      kept(AT(PileArrangementInput.real_3d(1, 13))),
      length(AT(PileArrangementInput.real_3d(1, 14))),
      length(AT(PropertySetInput.length(1))),
      length(AT(PropertySetInput.from(1, 1))),
      length(AT(PropertySetInput.to(1, 1))),
      kilo(AT(CrossSection.diameter(1))),
      kilo(AT(CrossSection.web_thickness_bottom(1))),
      kilo(AT(CrossSection.perimeter(1))),
      kilo(AT(CrossSection.perimeter_bottom(1))),
      mega(AT(CrossSection.area(1))),
      mega(AT(CrossSection.area_bottom(1))),
      tera(AT(CrossSection.inertia_zz(1))),
      tera(AT(CrossSection.inertia_yy_bottom(1))),
      kept(AT(CrossSection.modulus(1))),
      kept(AT(CrossSection.gj(1))),
      kept(AT(CrossSection.wall_thickness(1))),
      kilo(AT(CrossSection.nl_width(1))),
      kilo(AT(CrossSection.steel_thickness(1))),
      mega(AT(CrossSection.rebar_area(1))),
      kilo(AT(CrossSection.rebar_cover(1))),
      mega(AT(CrossSection.tie_area(1))),
      kilo(AT(CrossSection.tie_spacing(1))),
      mega(AT(CrossSection.strand_area(1))),
      kilo(AT(CrossSection.strand_cover(1))),
      kept(AT(CrossSection.concrete_fc(1))),
      mega(AT(CrossSection.bar_a(1, 1))),
      kilo(AT(CrossSection.bar_z(1, 1))),
      mega(AT(CrossSection.strand_a(1, 1))),
      kilo(AT(CrossSection.strand_d(1, 1))),
      length(AT(SoilLayerInput.top(1))),
      length(AT(SoilLayerInput.bottom(1))),
      {AT(SoilLayerInput.props(1)(1, 2)), CU_PER_FOOT, CU_PER_INCH, CU_PER_FOOT},
      per_sq(AT(SoilLayerInput.props(1)(2, 1))),
      per_sq(AT(SoilLayerInput.props(1)(8, 2))),
      per_sq(AT(SoilLayerInput.props(1)(9, 1))),
      kept(AT(SoilLayerInput.props(1)(3, 1))),
      kept(AT(SoilLayerInput.props(1)(7, 2))),
      length(AT(PyPrintRequest.depth(1))),
      kept(AT(PyPrintRequest.y(1, 1))),
      length(AT(UserPyCurveSet.read_depth(1, 1))),
      length(AT(DepthFactorTable.depth(1, 1))),
      kept(AT(DepthFactorTable.p_factor(1, 1))),
      length(AT(SoilMovementProfile.depth(1))),
      kept(AT(SoilMovementProfile.read_move_y(1))),
      kept(AT(CapPlateInput.center_x)),
      kept(AT(PyExportRequest.deflections(1))),
  };
}

// Sets the smallest counts that cover the indices used in fields_3d. The concentrated loads and
// the points of the load set need 2, because the table there looks at the second entry.
void counts_of_one_entry_each() {
  LoadCase.count = 1;
  LoadCase.num_conc_loads(1) = 2;
  LoadCase.point_loads_flag(1) = 1;
  LoadSetTable.loads.count = 1;
  LoadSetTable.loads.num_points(1) = 2;
  LoadSetTable.movements.count = 1;
  LoadSetTable.movements.num_points(1) = 1;
  PileArrangementInput.n_piles_3d = 1;
  PropertySetInput.count = 1;
  PropertySetInput.num_sections(1) = 1;
  CrossSection.count = 1;
  SoilLayerInput.count = 1;
  // The code matters as well as the count: property 2 is converted for code 1, but not for codes 9
  // and 6, as RockStrengthStaysPerSquareInch checks.
  SoilLayerInput.soil_code(1) = 1;
  PyPrintRequest.count = 1;
  UserPyCurveSet.count = 1;
  UserPyCurveSet.read_num_curves(1) = 1;
  DepthFactorTable.count = 1;
  DepthFactorTable.num_rows(1) = 1;
  SoilMovementProfile.count = 1;
}

// Fills every field of the table, converts once and compares exactly, for each unit system in
// turn.
TEST_F(ConvertInputTest, EveryFieldOfA3dModelUnderEachUnitSystem) {
  struct System {
    const char* name;
    int units;
    bool english;
  };
  // Units 3 and 0 are expected to give the English results, so only the SI value selects the other
  // branch.
  for (const System& system : {System{"English", 1, true}, System{"SI", 2, false}, System{"generic units 3", 3, true},
                               System{"units 0", 0, true}}) {
    reset();
    options(system.units, MODEL_3D, 1);
    counts_of_one_entry_each();
    const std::vector<Field> fields = fields_3d();
    for (const Field& f : fields) f.at() = f.read;
    convert();
    for (const Field& f : fields) {
      EXPECT_EQ(f.at(), system.english ? f.english : f.si) << system.name << ": " << f.name;
    }
    // The conversion also sets the number of piles, here from n_piles_3d.
    EXPECT_EQ(PileTable.n_piles, 1) << system.name;
  }
}

// In two dimensions the third coordinate and the inertia about yy stay as read, and the
// arrangement comes from the 2D table.
TEST_F(ConvertInputTest, TwoDimensionalModelLeavesZAndNonLengthColumns) {
  options(UNITS_ENGLISH, MODEL_2D, 0);
  LoadCase.count = 1;
  LoadCase.num_conc_loads(1) = 1;
  LoadCase.point_loads_flag(1) = 1;
  // Two different counts show which one is used: the final number of piles must be 2, not 7. Only
  // row 2 is filled, which is the last row the loop has to reach.
  PileArrangementInput.n_rows_2d = 2;
  PileArrangementInput.n_piles_3d = 7;
  ConcentratedLoad.point_z(1, 1) = FEET;
  SpecifiedDofData.point(1, 2) = FEET;
  SpecifiedDofData.point(1, 3) = FEET;
  for (int column = 1; column <= ARRANGEMENT_REALS_2D; ++column) PileArrangementInput.real_2d(2, column) = FEET;
  convert();
  EXPECT_EQ(ConcentratedLoad.point_z(1, 1), FEET);
  EXPECT_EQ(SpecifiedDofData.point(1, 2), 30.0);
  EXPECT_EQ(SpecifiedDofData.point(1, 3), FEET);
  // SPACING, VERT, HOR and GROUND are lengths; spring, factors and batter are not.
  const std::vector<double> expected = {FEET, 30.0, FEET, FEET, FEET, 30.0, 30.0, FEET, 30.0};
  for (int column = 1; column <= ARRANGEMENT_REALS_2D; ++column) {
    // The columns count from 1 and the vector from 0. Columns 2, 6, 7 and 9 are the ones expected
    // to become 30.
    EXPECT_EQ(PileArrangementInput.real_2d(2, column), expected[static_cast<std::size_t>(column - 1)])
        << "column " << column;
  }
  EXPECT_EQ(PileTable.n_piles, 2);

  // The inertias change only under SI, so this half starts again from clean records with the other
  // unit system.
  reset();
  options(UNITS_SI, MODEL_2D, 0);
  CrossSection.count = 1;
  CrossSection.inertia_zz(1) = MM_TO_THE_FOURTH;
  CrossSection.inertia_yy(1) = MM_TO_THE_FOURTH;
  convert();
  EXPECT_EQ(CrossSection.inertia_zz(1), METRES_TO_THE_FOURTH);
  EXPECT_EQ(CrossSection.inertia_yy(1), MM_TO_THE_FOURTH);
}

// Property 2 is converted for soil code 1 but stays as read for codes 9 and 6, while property 1 is
// converted for all three.
TEST_F(ConvertInputTest, RockStrengthStaysPerSquareInch) {
  options(UNITS_ENGLISH, MODEL_3D, 0);
  SoilLayerInput.count = 3;
  const int codes[] = {1, 9, 6};
  for (int l = 1; l <= 3; ++l) {
    SoilLayerInput.soil_code(l) = codes[l - 1];
    SoilLayerInput.num_points(l) = 1;  // both points are converted whatever the count says
    for (int p = 1; p <= SOIL_LAYER_POINTS; ++p) {
      // Both inputs are chosen to come out as exactly 1: 1728 / 12 / 12 / 12 and 144 / 12 / 12.
      SoilLayerInput.props(l)(1, p) = 1728.0;
      SoilLayerInput.props(l)(2, p) = 144.0;
    }
  }
  convert();
  for (int l = 1; l <= 3; ++l) {
    for (int p = 1; p <= SOIL_LAYER_POINTS; ++p) {
      EXPECT_EQ(SoilLayerInput.props(l)(1, p), 1.0) << "code " << codes[l - 1] << " point " << p;
      EXPECT_EQ(SoilLayerInput.props(l)(2, p), l == 1 ? 1.0 : 144.0) << "code " << codes[l - 1] << " point " << p;
    }
  }
}

// Fills entries beyond each count as well, so a loop that runs one step too far changes a value
// that must stay at 2.5.
TEST_F(ConvertInputTest, LoopsStopAtTheirCounts) {
  options(UNITS_ENGLISH, MODEL_3D, 1);
  auto fill = [](double& x) { x = FEET; };
  LoadCase.count = 3;
  // Case 1 has one concentrated load, so its second point must not change. The specified point is
  // converted only for case 2, whose flag is 2; case 3 has flag 0, and row 4 lies beyond the
  // count.
  LoadCase.num_conc_loads(1) = 1;
  LoadCase.point_loads_flag(2) = 2;  // no point lines read, converted all the same
  LoadCase.point_loads_flag(3) = 0;
  for (int i = 1; i <= 4; ++i) {
    fill(ConcentratedLoad.point_x(i, 1));
    fill(ConcentratedLoad.point_x(i, 2));
    fill(SpecifiedDofData.point(i, 1));
  }
  DepthFactorTable.count = 2;
  // Different row counts, 3 and 5, show that each table uses its own. Table 3 is beyond the table
  // count and row 6 beyond both row counts.
  DepthFactorTable.num_rows(1) = 3;
  DepthFactorTable.num_rows(2) = 5;
  for (int m = 1; m <= 3; ++m) {
    for (int row = 1; row <= 6; ++row) fill(DepthFactorTable.depth(m, row));
  }
  CrossSection.count = 1;
  CrossSection.rebar_count(1) = 0;
  CrossSection.bar_d(1, MAX_SECTION_BARS) = MILLIMETRES;
  CrossSection.strand_y(1, MAX_SECTION_BARS) = MILLIMETRES;
  convert();
  EXPECT_EQ(ConcentratedLoad.point_x(1, 1), 30.0);
  EXPECT_EQ(ConcentratedLoad.point_x(1, 2), FEET);
  EXPECT_EQ(ConcentratedLoad.point_x(2, 1), FEET);
  EXPECT_EQ(SpecifiedDofData.point(1, 1), FEET);
  EXPECT_EQ(SpecifiedDofData.point(2, 1), 30.0);
  EXPECT_EQ(SpecifiedDofData.point(3, 1), FEET);
  EXPECT_EQ(SpecifiedDofData.point(4, 1), FEET);
  for (int m = 1; m <= 3; ++m) {
    for (int row = 1; row <= 6; ++row) {
      const bool counted = (m == 1 && row <= 3) || (m == 2 && row <= 5);
      EXPECT_EQ(DepthFactorTable.depth(m, row), counted ? 30.0 : FEET) << "table " << m << " row " << row;
    }
  }
  // Under English units the cross sections keep their values.
  EXPECT_EQ(CrossSection.bar_d(1, MAX_SECTION_BARS), MILLIMETRES);

  // Under SI the last slot of the bar and strand tables must be converted although this half sets
  // no bar count, so the loop covers the whole table. The section count does limit it: section 2
  // keeps its value.
  reset();
  options(UNITS_SI, MODEL_3D, 0);
  CrossSection.count = 1;
  CrossSection.bar_d(1, MAX_SECTION_BARS) = MILLIMETRES;
  CrossSection.strand_y(1, MAX_SECTION_BARS) = MILLIMETRES;
  CrossSection.bar_d(2, 1) = MILLIMETRES;
  convert();
  EXPECT_EQ(CrossSection.bar_d(1, MAX_SECTION_BARS), 0.5);
  EXPECT_EQ(CrossSection.strand_y(1, MAX_SECTION_BARS), 0.5);
  EXPECT_EQ(CrossSection.bar_d(2, 1), MILLIMETRES);
}

// All counts are nonzero here, so the switches alone must hold the conversion back. The same
// depths are converted in the 3D test, where the switches are on.
TEST_F(ConvertInputTest, SwitchedOffTablesKeepTheirDepths) {
  options(UNITS_ENGLISH, MODEL_3D, 0);
  PyPrintRequest.count = 1;
  UserPyCurveSet.count = 1;
  UserPyCurveSet.read_num_curves(1) = 1;
  DepthFactorTable.count = 1;
  DepthFactorTable.num_rows(1) = 1;
  SoilMovementProfile.count = 1;
  for (double* depth : {&PyPrintRequest.depth(1), &UserPyCurveSet.read_depth(1, 1), &DepthFactorTable.depth(1, 1),
                        &SoilMovementProfile.depth(1)}) {
    *depth = FEET;
  }
  convert();
  EXPECT_EQ(PyPrintRequest.depth(1), FEET);
  EXPECT_EQ(UserPyCurveSet.read_depth(1, 1), FEET);
  EXPECT_EQ(DepthFactorTable.depth(1, 1), FEET);
  EXPECT_EQ(SoilMovementProfile.depth(1), FEET);
}

// ------------------------------------------------ English and SI twins

namespace fs = std::filesystem;

// Text that does not start with a number gives 0, because std::from_chars leaves the value
// untouched on failure. A section name thus becomes 0 both before and after, and counts as
// unchanged.
double number(const std::string& text) {
  double value = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// The ways a value may change: the factor chains of the two systems.
enum class Change { None, Length, PerSquare, PerCube, Kilo, Mega, Tera, Other };

// The divisions are done one factor at a time, as in the conversion, because the comparison is
// exact; 0.7 / 144 would not match 0.7 / 12 / 12. Equality is tested first, so a field that holds
// 0 counts as unchanged and not as a length.
Change change_of(double read, double now) {
  if (now == read) return Change::None;
  if (now == read * 12) return Change::Length;
  if (now == read / 12 / 12) return Change::PerSquare;
  if (now == read / 12 / 12 / 12) return Change::PerCube;
  if (now == read / 1000) return Change::Kilo;
  if (now == read / 1000 / 1000) return Change::Mega;
  if (now == read / 1000 / 1000 / 1000 / 1000) return Change::Tera;
  return Change::Other;
}

class ConvertDeckTest : public ConvertInputTest {
 protected:
  // Reads the deck written for the switches, converts it, and returns for
  // every stored item how its value changed from the text of the file.
  static std::vector<Change> changes(const testing::DeckSwitches& switches, std::vector<std::string>& where) {
    testing::DeckWriter deck(switches.style);
    testing::write_deck(switches, deck);
    // The process id keeps test processes running side by side out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("pilecap_convert_deck_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    RunFiles.curve_export_file = (folder / "curves.dat").string();
    // The deck and the run log live in memory units, so the log can be shown when the read fails.
    // Only the curve export path points into the folder on disk.
    fio::open_memory(UNIT_INPUT, deck.text());
    fio::open_memory(UNIT_RUN_LOG);
    int status = STATUS_OK;
    READ_INPUT_FILE(status);
    EXPECT_EQ(status, STATUS_OK) << fio::memory_contents(UNIT_RUN_LOG);
    // The conversion has to come between the read and the getters below, which fetch whatever the
    // records hold at the moment they are called.
    convert();
    // The units are closed before the folder is deleted, so no file in it is still open.
    fio::close_all();
    fs::remove_all(folder);
    std::vector<Change> out;
    where.clear();
    for (const auto& e : deck.expectations()) {
      where.push_back(e.where);
      // The expected text is the value as written in the deck and the getter gives the converted
      // one, so their ratio shows which factor was applied. Results follow the order of the
      // expectations, which lets the caller match two runs by index.
      out.push_back(change_of(number(e.expected), number(e.actual())));
    }
    return out;
  }
};

// Reads the same deck once under English and once under SI units and compares, item by item, which
// factor each system applied. No item may change under both.
TEST_F(ConvertDeckTest, TwinDecksConvertDisjointFieldsByTheirOwnFactors) {
  for (const int dimension : {MODEL_2D, MODEL_3D}) {
    testing::DeckSwitches english;
    english.dimension = dimension;
    // The optional sections and the point loads are switched on so that their depths and points
    // take part in the comparison.
    english.optional_sections = true;
    english.point_loads = true;
    testing::DeckSwitches si = english;
    si.units = UNITS_SI;
    std::vector<std::string> where_english, where_si;
    // The results are plain values, not getters, so the second run may overwrite the records
    // without affecting the first.
    const std::vector<Change> by_english = changes(english, where_english);
    const std::vector<Change> by_si = changes(si, where_si);
    // The labels include line numbers, so this also proves that both decks have the same layout.
    // It must hold before index k can stand for the same item in both lists.
    ASSERT_EQ(where_english, where_si) << "the twins hold the same items";
    int n_english = 0, n_si = 0;
    for (std::size_t k = 0; k < by_english.size(); ++k) {
      const std::string label = "dimension " + std::to_string(dimension) + ": " + where_english[k];
      const Change e = by_english[k];
      const Change s = by_si[k];
      EXPECT_TRUE(e == Change::None || e == Change::Length || e == Change::PerSquare || e == Change::PerCube)
          << label << " changed by a factor English units do not use";
      EXPECT_TRUE(s == Change::None || s == Change::Kilo || s == Change::Mega || s == Change::Tera)
          << label << " changed by a factor SI units do not use";
      EXPECT_TRUE(e == Change::None || s == Change::None) << label << " converted under both systems";
      // Each comparison adds 1 when the item changed. The totals are needed after the loop.
      n_english += e != Change::None;
      n_si += s != Change::None;
      // Names that are lengths or section values wherever they appear.
      for (const char* name : {"point_x", "point_y", "length_yy", "eq_diameter", "->top(", "read_depth", "->from("}) {
        // The names are searched in the label, which is the expression quoted by FIELD. The arrow
        // and bracket in "->top(" keep the match to that member and leave out labels that merely
        // contain the word.
        if (where_english[k].find(name) != std::string::npos) {
          EXPECT_EQ(e, Change::Length) << label;
        }
      }
      for (const char* name : {"force_", "moment_", "scale_factor", "->value(", "move_y", "concrete_fc"}) {
        if (where_english[k].find(name) != std::string::npos) {
          EXPECT_EQ(e, Change::None) << label;
          EXPECT_EQ(s, Change::None) << label;
        }
      }
      // The plain "area" also matches the bottom areas and the bar, tie and strand areas, so each
      // of them must change by the square factor under SI.
      for (const char* name : {"rebar_area", "bar_a", "tie_area", "area"}) {
        if (where_english[k].find(name) != std::string::npos) {
          EXPECT_EQ(s, Change::Mega) << label;
        }
      }
    }
    // A conversion that did nothing would give None throughout and satisfy the checks on allowed
    // factors and on overlap. These minimum totals rule that out for both systems.
    EXPECT_GT(n_english, 20) << "dimension " << dimension;
    EXPECT_GT(n_si, 20) << "dimension " << dimension;
  }
}

}  // namespace test_convert_input
}  // namespace
}  // namespace pilecap
