// Input checked in the engineer's terms: example decks, each with one edit,
// taken through the reader, the conversion of units and the input echo as a
// run takes them before its first load case. A deck that cannot describe a
// foundation ends with the detail line naming its section, line and value
// and what is allowed; one that is unusual but analysable goes on with a
// warning on the run log. The reference is the text of each message, and the
// line numbers are found in the edited deck.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/fio.hpp"
#include "echo/echo.hpp"
#include "input/input.hpp"
#include "model/model_store.hpp"
#include "run/run.hpp"
#include "tests/support/engine_state.hpp"

namespace pilecap {
namespace {
namespace test_input_checks {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string and no error here. The table test checks for
// that itself; elsewhere an empty deck shows up as a failed search for the text to be edited.
std::string example(const std::string& name) {
  std::ifstream in(std::string(PILECAP_EXAMPLES) + "/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A text of a deck and what replaces it at its first occurrence.
struct Edit {
  // Must occur in the deck as it stands when this edit is made. A text with a line break at its
  // start and end matches whole lines only, which keeps a short one such as "1 6" from matching
  // inside a longer record.
  std::string find;
  std::string replace;
};

// 1-based number of the first line of deck that is text, from line `from` on.
int line_of(const std::string& deck, const std::string& text, int from = 1) {
  // The comparison is exact, blanks included, so the text must be spelled as in the deck: a line
  // typed "0.50" is not found by "0.5". getline drops the line break, so text must not contain
  // one.
  std::istringstream in(deck);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    if (++number >= from && line == text) return number;
  }
  // Lines count from 1, so 0 can stand for "not found"; the caller asserts a number above 0 before
  // putting it in a message.
  return 0;
}

// Fixture that runs a whole deck through the input phase. A test calls input_phase and then looks
// at three things: the returned status, STATUS_DETAIL() for a refusal, and log_ for warnings. The
// last two hold the result of the latest deck only, so they must be read before the next call.
class InputCheckTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    testing::EngineTest::SetUp();
    // The process id in the name gives test processes running at the same time a folder each, so
    // the TearDown of one does not delete the files of another.
    folder_ = fs::temp_directory_path() / ("pilecap_input_checks_" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override {
    // Units are closed before the folder goes, since a unit may still be attached to a file in it
    // when a test ends early.
    fio::close_all();
    fs::remove_all(folder_);
  }

  // Reads, converts and echoes the deck as a run does before its first
  // case, every report on a memory unit; the status word.
  int input_phase(const std::string& deck) {
    // Starts from freshly allocated arrays for each deck, so that one test can take many decks in
    // a row. The three steps after the set-up form a chain: the first one to fail stops it, and
    // its status is what the caller gets.
    int status = STATUS_OK;
    ALLOCATE_MODEL_ARRAYS(status);
    EXPECT_EQ(status, STATUS_OK);
    // Relies on the report units being numbered consecutively between these two constants; a
    // report unit outside the range would not be captured in memory.
    for (int unit = UNIT_RUN_LOG; unit <= UNIT_GENERATED_AXIAL_CURVES; ++unit) fio::open_memory(unit);
    fio::open_memory(UNIT_INPUT, deck);
    // These two are given to the run as file names and not as memory units, so they are pointed
    // into the test's own folder.
    RunFiles.curve_export_file = (folder_ / "curves.dat").string();
    RunFiles.generated_axial_curves_file = (folder_ / "axial.dat").string();
    // Without this, an accepted deck would still show the detail of the deck refused before it.
    SET_STATUS_DETAIL("");
    READ_INPUT_FILE(status);
    // Conversion and echo work on what the step before left, so each runs only if the status is
    // still good. This also keeps the detail line of the first failure from being replaced by a
    // later one.
    if (status == STATUS_OK) CONVERT_INPUT_UNITS(status);
    if (status == STATUS_OK) ECHO_INPUT_DATA(status);
    // The log has to be copied while its unit is open; close_all on the next line ends the memory
    // units.
    log_ = fio::memory_contents(UNIT_RUN_LOG);
    fio::close_all();
    // A status of its own, so that releasing the arrays cannot change the status reported for the
    // deck.
    int release = STATUS_OK;
    RELEASE_MODEL_ARRAYS(release);
    return status;
  }

  // Folder for the files that a deck's run names; created in SetUp and removed with its contents
  // in TearDown.
  fs::path folder_;
  // Run log of the latest deck, kept after its unit is closed. Warnings are looked for here,
  // because a deck that only warns ends with a good status.
  std::string log_;
};

// One row of the table: an example deck, the edits that spoil it, and the one message it must then
// give. The fields are filled by position, so a new field belongs at the end with a default, as
// the warning flag has, or the existing rows no longer fit.
struct CheckCase {
  const char* name;
  const char* deck;         // example deck
  std::vector<Edit> edits;  // made in order
  const char* line;         // the text of the line whose number replaces @ (nullptr: none)
  // A refusal is written here without the four blanks that open a detail line, which the test
  // adds. A warning carries its own five blanks, because it is compared as a full line of the log.
  std::string message;      // detail line of a refusal, or warning line of a deck that goes on
  // Left out for a refusal. With true, the deck must end with a good status and the message is
  // looked for in the run log instead of the detail.
  bool warning = false;
};

// Lines of the examples the cases edit.
const std::string SINGLE_PILE_SOIL = "1 1\n0 80\n";
// The fourth value names the p-y set of the pile: 0 for none, 3 in the case that names a set while
// option 5 is off. The case of the negative head spring changes the first value from 2 to 3, since
// its check concerns a restrained head.
const std::string SINGLE_PILE_ROW = "2 2 1 0 0 0 0 0 1 1\n";
// Starts with a line break so that it matches a whole line of eight zeros and not the tail of a
// longer record that ends in zeros.
const std::string FLAGS_LINE = "\n0 0 0 0 0 0 0 0\n";
// The list as it stands in stiffness_3d.inp. It must agree character for character with that deck
// and with the layout that stiffness_list builds, where only five of the lines can vary.
const std::string STIFFNESS_LIST = "14\n0.5\n1.0\n1\n2\n0\n0.2\n0\n0\n0\n0\n1.0\n8\n0\n1\n";
// Three lines describe one row. In the first, the second value is the 3 piles and the fourth the
// p-y set. In the second line the second value is the spacing. In the third, the third value is
// the batter in degrees, -14 here.
const std::string BENT_FIRST_ROW = "2 3 1 0 0 0 1\n0 0 1 1 1\n0 -6 -14 0\n";
// With the eighth value 0 the row spacing of 0 in this deck is accepted; nothing then reads it.
const std::string BENT_OPTIONS = "1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0\n";
// Differs from BENT_OPTIONS in the eighth value alone, which turns on the reduction factors for
// close spacing. The unchanged spacing of 0 then becomes an error, so one edit of the options is
// enough for the first spacing case.
const std::string BENT_OPTIONS_FACTORS = "1 2 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0\n";
const std::string CAP_OPTIONS = "1 3 2 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0\n";
// Differs from CAP_OPTIONS in the third value, 3 for 2, which brings the cap's soil model into
// play. The cases on K50, the ultimate force and Y max need this edit as well as the edit of the
// parameters, which the deck does not hold.
const std::string CAP_OPTIONS_MODEL = "1 3 3 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0\n";
// Diameter, then internal diameter, in inches. The limits in the messages follow from the 24: the
// internal diameter must stay below 24, and a wall may be at most the radius, 24 / 2 = 12, so a
// wall of 13 is refused.
const std::string PIPE_DIMENSIONS = "24 23 0 0 0 0 0 0\n";
// Point line at the top of the clay: unit weight 56, cohesion 700, friction angle 0, a modulus in
// fourth place and e50 of 0.01 in sixth. Each soil case changes one of these, and the quoted value
// tells which item was refused.
const std::string CLAY_TOP = "56 700 0 0 0 0.01 0.5\n";
// Same order of items as the clay line, with cohesion 0, a friction angle of 34 and k of 90. A
// sand needs an angle above 0, while the clay line is accepted with 0: the allowed range depends
// on the soil type.
const std::string SAND_TOP = "62 0 34 90 0 0 0\n";
// Tolerance of the cap movement, tolerance of the pile deflections, then the first load step as a
// fraction of the load. The first two hold the same number, so the message has to say which of
// them is wrong.
const std::string STEP_LINE = "1.0E-5 1.0E-5 0.25 0.01\n";
// The first value is the rotational spring of a restrained head, the third the p-multiplier, the
// fourth the y-multiplier and the seventh the factor on the axial force. The multipliers must be
// above 0, whereas the axial factor and the spring may be 0.
const std::string PILE_FACTORS = "0 0 1 1 1 1 1\n";
// The fifth value is BETA, 90 for a vertical pile; both ends of its range, 0 and 180, are
// excluded. The seventh is the place of the ground line, whose size alone is limited, so -1e6 is
// refused as too large.
const std::string PILE_PLACE = "0 0 0 0 90 0 0\n";
// Offsets a and b, divisions along the length and the width, modulus, Poisson's ratio. Offsets are
// in inches and the cap in feet: half of 12 ft is 72 in, so -73 is refused. For 400 x 400
// divisions the corners give 401 x 401 = 160801 nodes and the element sides 2 x 400 x 401 =
// 320800, together the 481601 of the message.
const std::string PLATE_LINE = "0 0 6 6 3.6E6 0.2\n";
// The end of the properties line, from the moment capacity about z-z on. The sixth of these values
// is the flag of the capacities, the seventh the capacity about y-y, and the ninth, set to 1,
// makes the section tapered, with two more lines for its bottom. The leading blank keeps the match
// from starting inside a number.
const std::string PIPE_PROPERTIES_END = " 0 0 29E6 0 75.4 0 0 0 0\n";
// Y 4 and Z -4 ft, on a plate that spans -6 to 6 both ways. Y 7 is 1 ft off it. With offset b of
// 12 in the plate spans Z from -7 to 5, so a head at Z 5.5 is off although it would be on the
// centred plate.
const std::string FLEXIBLE_CAP_PILE_3 = "0 4 -4 0 90 0 0\n";
// The single pile's case with its loads at a point: line 4 of the case asks
// for it, and the four point lines follow the list of point values.
const std::string SINGLE_PILE_CASE_FLAGS = "LATERAL 20 KIPS\n1 0 0 0 0 0 0 0\n";
// Only the last of the eight flags differs. Setting it makes the reader expect four more lines, so
// this edit must come with the one that inserts them, or the lines that follow are read out of
// place.
const std::string SINGLE_PILE_POINT_CASE = "LATERAL 20 KIPS\n1 0 0 0 0 0 0 1\n";
// The load record with the two zero lines that follow it. The point lines go straight after these,
// which is why the whole block is matched and written out again.
const std::string SINGLE_PILE_LOAD_AND_LISTS = "100000 20000 0 0 0 0 0 0 0\n0\n0\n";
std::string with_point_lines(const std::string& flags, const std::string& first, const std::string& second) {
  // flags holds one value per component: 1 prescribes its load and 0 its displacement. first and
  // second hold (displacement, load) pairs for FX FY MZ and for FZ MY MX. Loads typed on a line of
  // their own, "100000 20000 0 0 0 0", are thus taken as a displacement of 100000 and a load of
  // 20000 for FZ, and the first of them draws the warning.
  return SINGLE_PILE_LOAD_AND_LISTS + flags + "\n" + first + "\n" + second + "\n0 0 0\n";
}
// The header text is part of the match because a line of eight zeros alone could be found at
// another place in the deck.
const std::string BENT_CASE_1_FLAGS = "SUPERSTRUCTURE\n0 0 0 0 0 0 0 0\n";
// Unlike the single pile's block, this one is used both as the text to find and as the start of
// its replacement, so the point lines are inserted and the load record stays as it was.
const std::string BENT_LOAD_AND_LISTS = "1800000 0 0 0 0 0 0 0 0\n0\n0\n";
// One set with two curves of two points each, at depths 0 and 40. It ends with the header it
// replaces, so editing that header inserts the section before it and keeps the header itself.
// Option 5 must be 1 for the section to belong there; one case leaves the option 0 on purpose.
const std::string USER_PY_SECTION =
    "USER P-Y CURVES\n1\n7 2\n0\n2\n0 0\n100 1\n40\n2\n0 0\n100 1\nGENERATED LOAD-SETTLEMENT CURVES\n";

// Builds the list of STIFFNESS_LIST with one of its lines changed. Calling it with "1", "2",
// "0.2", "1.0" and "8" gives that list back exactly.
std::string stiffness_list(const std::string& basis, const std::string& dof, const std::string& target_y,
                           const std::string& tolerance, const std::string& runs) {
  // The six lines after the DOF are the displacements, one per DOF. target_y is the second of
  // them, so it is the one that DOF "2" selects: a 0.0 there is refused although the other five
  // are 0 as well.
  return "14\n0.5\n1.0\n" + basis + "\n" + dof + "\n0\n" + target_y + "\n0\n0\n0\n0\n" + tolerance + "\n" + runs +
         "\n0\n1\n";
}

// Builds the table at the first call, from the edit texts above, and hands out the same one
// afterwards. Values are quoted as they were read, not as typed: 0.0E0 comes back as '0' and 1e9
// as '1e+09'. Where the token itself cannot be taken, as with an integer item of 0.0, it is quoted
// as it stands.
const std::vector<CheckCase>& cases() {
  static const std::vector<CheckCase> table = {
      // Soil layers follow one another downward, and the soil reaches the piles.
      {"layer top below its bottom",
       "single_pile.inp",
       {{SINGLE_PILE_SOIL, "1 1\n99 80\n"}},
       "99 80",
       "INPUT SECTION 10 (SOIL LAYERS), LINE @: '99 80' (LAYER 1 HAS ITS TOP BELOW ITS BOTTOM)"},
      {"clay overlapping the sand",
       "shafts_clay_sand_rock.inp",
       {{"1 3\n0 15\n", "1 3\n0 30\n"}},
       "15 35",
       "INPUT SECTION 10 (SOIL LAYERS), LINE @: '15 35' (LAYER 2 FROM 15 FT OVERLAPS LAYER 1, WHICH ENDS AT 30 FT)"},
      {"gap above the rock",
       "shafts_clay_sand_rock.inp",
       {{"3 9\n35 80\n", "3 9\n40 80\n"}},
       "40 80",
       "INPUT SECTION 10 (SOIL LAYERS), LINE @: '40 80' (LAYER 3 FROM 40 FT LEAVES A GAP BELOW LAYER 2, WHICH ENDS "
       "AT 35 FT)"},
      {"soil starting 10 ft below the tip",
       "single_pile.inp",
       {{SINGLE_PILE_SOIL, "1 1\n70 150\n"}},
       nullptr,
       "INPUT SECTION 7, PILE 1: TIP AT DEPTH 60 FT, NOT BELOW THE TOP OF THE SOIL LAYERS AT 70 FT"},
      // Values that cannot describe a foundation.
      {"incremental-analysis flags of 2",
       "single_pile.inp",
       {{FLAGS_LINE, "\n2 2 2 2 2 2 2 2\n"}},
       "2 2 2 2 2 2 2 2",
       "INPUT SECTION 3 (LOAD CASES), LINE @: '2' (AN INCREMENTAL-ANALYSIS FLAG IS 0 OR 1)"},
      {"pile naming a p-y set without option 5",
       "single_pile.inp",
       {{SINGLE_PILE_ROW, "2 2 1 3 0 0 0 0 1 1\n"}},
       "2 2 1 3 0 0 0 0 1 1",
       "INPUT SECTION 7 (PILE ARRANGEMENT), LINE @: '3' (A P-Y CURVE SET IS NAMED WHILE OPTION 5 (USER P-Y CURVES) "
       "IS 0)"},
      {"row naming a p-y set without option 5",
       "bent_2d.inp",
       {{"2 3 1 0 0 0 1\n", "2 3 1 2 0 0 1\n"}},
       "2 3 1 2 0 0 1",
       "INPUT SECTION 7 (PILE ARRANGEMENT), LINE @: '2' (A P-Y CURVE SET IS NAMED WHILE OPTION 5 (USER P-Y CURVES) "
       "IS 0)"},
      {"row spacing 0 with reduction factors",
       "bent_2d.inp",
       {{BENT_OPTIONS, BENT_OPTIONS_FACTORS}},
       "0 0 1 1 1",
       "INPUT SECTION 7 (PILE ARRANGEMENT), LINE @: '0' (THE SPACING OF A ROW OF 3 PILES WITH REDUCTION FACTORS FOR "
       "CLOSE SPACING IS ABOVE 0)"},
      {"row spacing -3 with reduction factors",
       "bent_2d.inp",
       {{BENT_OPTIONS, BENT_OPTIONS_FACTORS}, {BENT_FIRST_ROW, "2 3 1 0 0 0 1\n0 -3 1 1 1\n0 -6 -14 0\n"}},
       "0 -3 1 1 1",
       "INPUT SECTION 7 (PILE ARRANGEMENT), LINE @: '-3' (THE SPACING OF A ROW OF 3 PILES WITH REDUCTION FACTORS FOR "
       "CLOSE SPACING IS ABOVE 0)"},
      {"batter of 90 degrees",
       "bent_2d.inp",
       {{"0 -6 -14 0\n", "0 -6 90 0\n"}},
       "0 -6 90 0",
       "INPUT SECTION 7 (PILE ARRANGEMENT), LINE @: '90' (THE BATTER IS BETWEEN -90 AND 90 DEGREES)"},
      {"batter of -135 degrees",
       "bent_2d.inp",
       {{"0 -6 -14 0\n", "0 -6 -135 0\n"}},
       "0 -6 -135 0",
       "INPUT SECTION 7 (PILE ARRANGEMENT), LINE @: '-135' (THE BATTER IS BETWEEN -90 AND 90 DEGREES)"},
      {"search tolerance 0",
       "stiffness_3d.inp",
       {{STIFFNESS_LIST, stiffness_list("1", "2", "0.2", "0.0E0", "8")}},
       "0.0E0",
       "INPUT SECTION 3 (LOAD CASES), LINE @: '0' (THE TOLERANCE OF THE TARGET SEARCH IS ABOVE 0 PER CENT)"},
      {"search of 0 runs",
       "stiffness_3d.inp",
       {{STIFFNESS_LIST, stiffness_list("1", "2", "0.2", "1.0", "0.50")}},
       "0.50",
       "INPUT SECTION 3 (LOAD CASES), LINE @: '0.5' (THE TARGET SEARCH MAKES AT LEAST 1 RUN PER POINT)"},
      // Point factors print in fields of F10.4: beyond them, asterisks.
      {"stiffness point factor 123456",
       "stiffness_3d.inp",
       {{STIFFNESS_LIST, "14\n0.5\n123456\n1\n2\n0\n0.2\n0\n0\n0\n0\n1.0\n8\n0\n1\n"}},
       "123456",
       "INPUT SECTION 3 (LOAD CASES), LINE @: '123456' (A POINT FACTOR IS -9999.9999 TO 99999.9999, WHAT ITS FACTOR "
       "FIELDS PRINT)"},
      {"pushover factor -12000",
       "pushover_3d.inp",
       {{"\n3\n0.5\n1.0\n1.5\n", "\n3\n0.5\n-12000\n1.5\n"}},
       "-12000",
       "INPUT SECTION 3 (LOAD CASES), LINE @: '-12000' (A POINT FACTOR IS -9999.9999 TO 99999.9999, WHAT ITS FACTOR "
       "FIELDS PRINT)"},
      // The value itself, not the DOF that names it.
      {"target displacement 0",
       "stiffness_3d.inp",
       {{STIFFNESS_LIST, stiffness_list("1", "2", "0.0", "1.0", "8")}},
       "0.0",
       "INPUT SECTION 3 (LOAD CASES), LINE @: '0' (THE TARGET DISPLACEMENT OF DOF 2 IS 0)"},
      {"target DOF 7",
       "stiffness_3d.inp",
       {{STIFFNESS_LIST, stiffness_list("1", "7", "0.2", "1.0", "8")}},
       "7",
       "INPUT SECTION 3 (LOAD CASES), LINE @: '7' (THE TARGET DOF IS 1 TO 6)"},
      {"stiffness basis 2",
       "stiffness_3d.inp",
       {{STIFFNESS_LIST, stiffness_list("2", "2", "0.2", "1.0", "8")}},
       "2",
       "INPUT SECTION 3 (LOAD CASES), LINE @: '2' (THE STIFFNESS BASIS IS 0 (TOTAL LOAD) OR 1 (TARGET DEFLECTION))"},
      {"negative K50 of the cap's soil model",
       "group_3x3_embedded_cap.inp",
       {{CAP_OPTIONS, CAP_OPTIONS_MODEL}, {"\n1 6\n", "\n1 2 6 -100 50 0.5\n"}},
       "1 2 6 -100 50 0.5",
       "INPUT SECTION 2 (PILE CAP), LINE @: '-100' (K50 OF THE CAP'S SOIL MODEL IS 0 OR ABOVE)"},
      {"negative ultimate force of the cap's soil model",
       "group_3x3_embedded_cap.inp",
       {{CAP_OPTIONS, CAP_OPTIONS_MODEL}, {"\n1 6\n", "\n1 2 6 100 -50 0.5\n"}},
       "1 2 6 100 -50 0.5",
       "INPUT SECTION 2 (PILE CAP), LINE @: '-50' (THE ULTIMATE FORCE F ULT OF THE CAP'S SOIL MODEL IS 0 OR ABOVE)"},
      {"negative Y max of the cap's soil model",
       "group_3x3_embedded_cap.inp",
       {{CAP_OPTIONS, CAP_OPTIONS_MODEL}, {"\n1 6\n", "\n1 2 6 100 50 -0.5\n"}},
       "1 2 6 100 50 -0.5",
       "INPUT SECTION 2 (PILE CAP), LINE @: '-0.5' (Y MAX OF THE CAP'S SOIL MODEL IS 0 OR ABOVE)"},
      {"cap 60 ft thick on piles 50 ft long",
       "group_3x3_embedded_cap.inp",
       {{"14 14 3 0 0 0\n", "14 14 60 0 0 0\n"}},
       "50 50 1",
       "     ** WARNING **  INPUT SECTION 8 (PROPERTY SETS), LINE @: '50' (PROPERTY SET 1 IS SHORTER THAN THE "
       "EMBEDDED CAP IS THICK, 60 FT)",
       true},
      // Values no foundation can have, each at its line with what is allowed.
      {"pile length -60 ft",
       "single_pile.inp",
       {{"\n100 60 1\n", "\n100 -60 1\n"}},
       "100 -60 1",
       "INPUT SECTION 8 (PROPERTY SETS), LINE @: '-60' (THE LENGTH OF A PILE IS ABOVE 0)"},
      {"pile length 0",
       "single_pile.inp",
       {{"\n100 60 1\n", "\n100 0 1\n"}},
       "100 0 1",
       "INPUT SECTION 8 (PROPERTY SETS), LINE @: '0' (THE LENGTH OF A PILE IS ABOVE 0)"},
      {"diameter 0",
       "single_pile.inp",
       {{PIPE_DIMENSIONS, "0 23 0 0 0 0 0 0\n"}},
       "0 23 0 0 0 0 0 0",
       "INPUT SECTION 9 (CROSS SECTIONS), LINE @: '0' (THE DIAMETER OF A CROSS SECTION IS ABOVE 0)"},
      {"inner diameter of 30 in in a 24 in pipe",
       "single_pile.inp",
       {{PIPE_DIMENSIONS, "24 30 0 0 0 0 0 0\n"}},
       "24 30 0 0 0 0 0 0",
       "INPUT SECTION 9 (CROSS SECTIONS), LINE @: '30' (THE INTERNAL DIAMETER IS 0 (SOLID) OR ABOVE 0 AND BELOW THE "
       "DIAMETER 24)"},
      {"inner diameter -10",
       "single_pile.inp",
       {{PIPE_DIMENSIONS, "24 -10 0 0 0 0 0 0\n"}},
       "24 -10 0 0 0 0 0 0",
       "INPUT SECTION 9 (CROSS SECTIONS), LINE @: '-10' (THE INTERNAL DIAMETER IS 0 (SOLID) OR ABOVE 0 AND BELOW THE "
       "DIAMETER 24)"},
      {"wall thicker than the radius",
       "single_pile.inp",
       {{"\n0 0 0.5 0 0 0\n", "\n0 0 13 0 0 0\n"}},
       "0 0 13 0 0 0",
       "INPUT SECTION 9 (CROSS SECTIONS), LINE @: '13' (THE WALL THICKNESS IS 0 OR ABOVE, AT MOST THE RADIUS 12)"},
      {"modulus of elasticity 0",
       "single_pile.inp",
       {{" 0 0 29E6 0 75.4 ", " 0 0 0 0 75.4 "}},
       "11.6E6 36.9 2549 2549 0 5.91E10 0 0 0 0 75.4 0 0 0 0",
       "INPUT SECTION 9 (CROSS SECTIONS), LINE @: '0' (THE MODULUS OF ELASTICITY E IS ABOVE 0)"},
      {"soil unit weight -56 pcf",
       "single_pile.inp",
       {{CLAY_TOP, "-56 700 0 0 0 0.01 0.5\n"}},
       "-56 700 0 0 0 0.01 0.5",
       "INPUT SECTION 10 (SOIL LAYERS), LINE @: '-56' (LAYER 1: THE UNIT WEIGHT IS ABOVE 0)"},
      {"cohesion below 0",
       "single_pile.inp",
       {{CLAY_TOP, "56 -700 0 0 0 0.01 0.5\n"}},
       "56 -700 0 0 0 0.01 0.5",
       "INPUT SECTION 10 (SOIL LAYERS), LINE @: '-700' (LAYER 1: THE COHESION OR STRENGTH IS 0 OR ABOVE)"},
      {"sand friction angle 95",
       "bent_2d.inp",
       {{SAND_TOP, "62 0 95 90 0 0 0\n"}},
       "62 0 95 90 0 0 0",
       "INPUT SECTION 10 (SOIL LAYERS), LINE @: '95' (LAYER 2: THE FRICTION ANGLE OF A SAND IS ABOVE 0 AND BELOW 90 "
       "DEGREES)"},
      {"sand friction angle 0",
       "bent_2d.inp",
       {{SAND_TOP, "62 0 0 90 0 0 0\n"}},
       "62 0 0 90 0 0 0",
       "INPUT SECTION 10 (SOIL LAYERS), LINE @: '0' (LAYER 2: THE FRICTION ANGLE OF A SAND IS ABOVE 0 AND BELOW 90 "
       "DEGREES)"},
      {"silt friction angle 0",
       "single_pile.inp",
       {{"1 1\n0 80\n", "1 7\n0 80\n"}},
       "56 700 0 0 0 0.01 0.5",
       "INPUT SECTION 10 (SOIL LAYERS), LINE @: '0' (LAYER 1: THE FRICTION ANGLE OF A SILT IS ABOVE 0 AND BELOW 90 "
       "DEGREES)"},
      {"clay friction angle -5",
       "single_pile.inp",
       {{CLAY_TOP, "56 700 -5 0 0 0.01 0.5\n"}},
       "56 700 -5 0 0 0.01 0.5",
       "INPUT SECTION 10 (SOIL LAYERS), LINE @: '-5' (LAYER 1: THE FRICTION ANGLE IS 0 OR ABOVE AND BELOW 90 "
       "DEGREES)"},
      {"weak rock of no strength",
       "shafts_clay_sand_rock.inp",
       {{"70 1500 0 0 50000 0.0005 50\n", "70 0 0 0 50000 0.0005 50\n"}},
       "70 0 0 0 50000 0.0005 50",
       "INPUT SECTION 10 (SOIL LAYERS), LINE @: '0' (LAYER 3: THE COMPRESSIVE STRENGTH OF WEAK ROCK IS ABOVE 0)"},
      {"tip resistance below 0",
       "single_pile.inp",
       {{"0 80\n2 7\n", "0 80\n2 9\n"}, {CLAY_TOP, "56 700 0 0 0 0.01 0.5 0 -100\n"}},
       "56 700 0 0 0 0.01 0.5 0 -100",
       "INPUT SECTION 10 (SOIL LAYERS), LINE @: '-100' (LAYER 1: THE ULTIMATE UNIT TIP RESISTANCE IS 0 (COMPUTED) OR "
       "ABOVE)"},
      {"pile 1 ft long, shorter than wide",
       "single_pile.inp",
       {{"\n100 60 1\n", "\n100 1 1\n"}, {"\n0 60 1\n", "\n0 1 1\n"}},
       "100 1 1",
       "     ** WARNING **  INPUT SECTION 8 (PROPERTY SETS), LINE @: PROPERTY SET 1 IS SHORTER THAN THE DIAMETER OF "
       "ITS "
       "FIRST CROSS SECTION: A LENGTH IN THE WRONG UNIT?",
       true},
      {"user p-y curve at -1e6 ft",
       "single_pile.inp",
       {{"1 3 0 0 0 0", "1 3 0 0 1 0"},
        {"GENERATED LOAD-SETTLEMENT CURVES\n", USER_PY_SECTION},
        {"\n7 2\n0\n", "\n7 2\n-1e6\n"}},
       "-1e6",
       "     ** WARNING **  INPUT SECTION 12 (USER P-Y CURVES), LINE @: '-1e+06' (CURVE 1 OF P-Y SET 1 STANDS ABOVE "
       "THE "
       "TOP OF THE SOIL AT 0 FT)",
       true},
      {"user p-y curve off the origin",
       "single_pile.inp",
       {{"1 3 0 0 0 0", "1 3 0 0 1 0"},
        {"GENERATED LOAD-SETTLEMENT CURVES\n", USER_PY_SECTION},
        {"\n2\n0 0\n100 1\n40\n", "\n2\n50 0.1\n100 1\n40\n"}},
       "50 0.1",
       "     ** WARNING **  INPUT SECTION 12 (USER P-Y CURVES), LINE @: '50 0.1' (CURVE 1 OF P-Y SET 1 STARTS OFF THE "
       "ORIGIN: BELOW ITS FIRST POINT ITS FIRST SEGMENT IS EXTENDED)",
       true},
      {"e50 -0.01",
       "single_pile.inp",
       {{CLAY_TOP, "56 700 0 0 0 -0.01 0.5\n"}},
       "56 700 0 0 0 -0.01 0.5",
       "     ** WARNING **  INPUT SECTION 10 (SOIL LAYERS), LINE @: '-0.01' (LAYER 1: E50 BELOW 0 IS TAKEN AS NOT "
       "GIVEN, "
       "AND ESTIMATED)",
       true},
      {"sand k -90 pci",
       "bent_2d.inp",
       {{SAND_TOP, "62 0 34 -90 0 0 0\n"}},
       "62 0 34 -90 0 0 0",
       "     ** WARNING **  INPUT SECTION 10 (SOIL LAYERS), LINE @: '-90' (LAYER 2: K BELOW 0 IS TAKEN AS NOT GIVEN, "
       "AND "
       "ESTIMATED)",
       true},
      {"elastic subgrade modulus below 0",
       "single_pile.inp",
       {{"1 1\n0 80\n", "1 12\n0 80\n"}, {CLAY_TOP, "56 0 0 -500 0 0 0\n"}},
       "56 0 0 -500 0 0 0",
       "INPUT SECTION 10 (SOIL LAYERS), LINE @: '-500' (LAYER 1: THE ELASTIC SUBGRADE MODULUS IS 0 OR ABOVE)"},
      {"cap tolerance 0",
       "single_pile.inp",
       {{STEP_LINE, "0 1.0E-5 0.25 0.01\n"}},
       "0 1.0E-5 0.25 0.01",
       "INPUT SECTION 3 (LOAD CASES), LINE @: '0' (THE TOLERANCE OF THE CAP MOVEMENT IS ABOVE 0)"},
      {"pile deflection tolerance 0",
       "single_pile.inp",
       {{STEP_LINE, "1.0E-5 0 0.25 0.01\n"}},
       "1.0E-5 0 0.25 0.01",
       "INPUT SECTION 3 (LOAD CASES), LINE @: '0' (THE TOLERANCE OF THE PILE DEFLECTIONS IS ABOVE 0)"},
      {"first load step 5",
       "single_pile.inp",
       {{STEP_LINE, "1.0E-5 1.0E-5 5 0.01\n"}},
       "1.0E-5 1.0E-5 5 0.01",
       "INPUT SECTION 3 (LOAD CASES), LINE @: '5' (THE FIRST LOAD STEP IS A FRACTION ABOVE 0 AND AT MOST 1 (THE WHOLE "
       "LOAD))"},
      {"p-multiplier -1",
       "single_pile.inp",
       {{PILE_FACTORS, "0 0 -1 1 1 1 1\n"}},
       "0 0 -1 1 1 1 1",
       "INPUT SECTION 7 (PILE ARRANGEMENT), LINE @: '-1' (THE P-MULTIPLIER IS ABOVE 0)"},
      {"y-multiplier 0",
       "single_pile.inp",
       {{PILE_FACTORS, "0 0 1 0 1 1 1\n"}},
       "0 0 1 0 1 1 1",
       "INPUT SECTION 7 (PILE ARRANGEMENT), LINE @: '0' (THE Y-MULTIPLIER IS ABOVE 0)"},
      {"axial-force factor -1",
       "single_pile.inp",
       {{PILE_FACTORS, "0 0 1 1 1 1 -1\n"}},
       "0 0 1 1 1 1 -1",
       "INPUT SECTION 7 (PILE ARRANGEMENT), LINE @: '-1' (THE FACTOR ON THE AXIAL FORCE IS 0 OR ABOVE)"},
      {"BETA 270 degrees",
       "single_pile.inp",
       {{PILE_PLACE, "0 0 0 0 270 0 0\n"}},
       "0 0 0 0 270 0 0",
       "INPUT SECTION 7 (PILE ARRANGEMENT), LINE @: '270' (BETA IS BETWEEN 0 AND 180 DEGREES, 90 FOR A VERTICAL PILE)"},
      {"BETA 0 degrees",
       "single_pile.inp",
       {{PILE_PLACE, "0 0 0 0 0 0 0\n"}},
       "0 0 0 0 0 0 0",
       "INPUT SECTION 7 (PILE ARRANGEMENT), LINE @: '0' (BETA IS BETWEEN 0 AND 180 DEGREES, 90 FOR A VERTICAL PILE)"},
      {"BETA -1 degree",
       "single_pile.inp",
       {{PILE_PLACE, "0 0 0 0 -1 0 0\n"}},
       "0 0 0 0 -1 0 0",
       "INPUT SECTION 7 (PILE ARRANGEMENT), LINE @: '-1' (BETA IS BETWEEN 0 AND 180 DEGREES, 90 FOR A VERTICAL PILE)"},
      {"plate Poisson's ratio 0.7",
       "flexible_cap.inp",
       {{PLATE_LINE, "0 0 6 6 3.6E6 0.7\n"}},
       "0 0 6 6 3.6E6 0.7",
       "INPUT SECTION 2 (PILE CAP), LINE @: '0.7' (POISSON'S RATIO OF THE PLATE IS ABOVE -1 AND AT MOST 0.5)"},
      {"plate Poisson's ratio -2",
       "flexible_cap.inp",
       {{PLATE_LINE, "0 0 6 6 3.6E6 -2\n"}},
       "0 0 6 6 3.6E6 -2",
       "INPUT SECTION 2 (PILE CAP), LINE @: '-2' (POISSON'S RATIO OF THE PLATE IS ABOVE -1 AND AT MOST 0.5)"},
      // Values no pile, soil or site has, each at its own line; an inertia of
      // -2549 in4 was replaced by the solid pipe's 6.4 times as large.
      {"inertia -2549 in4",
       "single_pile.inp",
       {{" 36.9 2549 2549 ", " 36.9 -2549 2549 "}},
       "11.6E6 36.9 -2549 2549 0 5.91E10 0 0 29E6 0 75.4 0 0 0 0",
       "INPUT SECTION 9 (CROSS SECTIONS), LINE @: '-2549' (THE MOMENT OF INERTIA OF A CROSS SECTION IS 0 OR ABOVE)"},
      {"inertia 1e-30 in4",
       "single_pile.inp",
       {{" 36.9 2549 2549 ", " 36.9 2549 1e-30 "}},
       "11.6E6 36.9 2549 1e-30 0 5.91E10 0 0 29E6 0 75.4 0 0 0 0",
       "INPUT SECTION 9 (CROSS SECTIONS), LINE @: '1e-30' (A MOMENT OF INERTIA IS 0 (THAT OF THE SOLID SECTION OF "
       "THE DIAMETER IS TAKEN) OR AT LEAST 1E-10 IN4)"},
      {"perimeter -75.4 in",
       "single_pile.inp",
       {{" 29E6 0 75.4 ", " 29E6 0 -75.4 "}},
       "11.6E6 36.9 2549 2549 0 5.91E10 0 0 29E6 0 -75.4 0 0 0 0",
       "INPUT SECTION 9 (CROSS SECTIONS), LINE @: '-75.4' (THE PERIMETER OF A CROSS SECTION IS 0 OR ABOVE)"},
      {"modulus of 1e20 psi",
       "single_pile.inp",
       {{" 0 0 29E6 0 ", " 0 0 1e20 0 "}},
       "11.6E6 36.9 2549 2549 0 5.91E10 0 0 1e20 0 75.4 0 0 0 0",
       "INPUT SECTION 9 (CROSS SECTIONS), LINE @: '1e+20' (THE MODULUS OF ELASTICITY E IS AT MOST 1E15 PSI; MORE IS "
       "A MILLION TIMES THE MODULUS OF DIAMOND, THE STIFFEST MATERIAL)"},
      {"cap iteration limit 0",
       "single_pile.inp",
       {{"0 0 0 1 100 200 100\n", "0 0 0 1 100 0 100\n"}},
       "0 0 0 1 100 0 100",
       "INPUT SECTION 3 (LOAD CASES), LINE @: '0' (AN ITERATION LIMIT IS 1 TO 9998)"},
      {"pile iteration limit -5",
       "single_pile.inp",
       {{"0 0 0 1 100 200 100\n", "0 0 0 1 100 200 -5\n"}},
       "0 0 0 1 100 200 -5",
       "INPUT SECTION 3 (LOAD CASES), LINE @: '-5' (AN ITERATION LIMIT IS 1 TO 9998)"},
      {"section past the pile's end",
       "single_pile.inp",
       {{"\n0 60 1\n", "\n0 70 1\n"}},
       "0 70 1",
       "INPUT SECTION 8 (PROPERTY SETS), LINE @: '0 70' (SECTION 1 OF PROPERTY SET 1 LIES ON THE PILE, FROM 0 TO ITS "
       "LENGTH 60 FT)"},
      {"section top and bottom reversed",
       "single_pile.inp",
       {{"\n0 60 1\n", "\n60 0 1\n"}},
       "60 0 1",
       "INPUT SECTION 8 (PROPERTY SETS), LINE @: '60 0' (SECTION 1 OF PROPERTY SET 1 HAS ITS TOP (FROM) AT OR BELOW "
       "ITS BOTTOM (TO))"},
      {"pile 1e-6 ft long",
       "single_pile.inp",
       {{"\n100 60 1\n", "\n100 1e-6 1\n"}},
       "100 1e-6 1",
       "INPUT SECTION 8 (PROPERTY SETS), LINE @: '1e-06' (A PILE IS AT LEAST 0.1 FT LONG; LESS IS SHORTER THAN ANY "
       "PILE)"},
      {"negative rotational head spring",
       "single_pile.inp",
       {{SINGLE_PILE_ROW, "3 2 1 0 0 0 0 0 1 1\n"}, {PILE_FACTORS, "-5E6 0 1 1 1 1 1\n"}},
       "-5E6 0 1 1 1 1 1",
       "INPUT SECTION 7 (PILE ARRANGEMENT), LINE @: '-5e+06' (THE ROTATIONAL SPRING OF A RESTRAINED HEAD IS 0 (AS A "
       "PINNED HEAD) OR ABOVE)"},
      {"pile head 1e6 ft below the ground line",
       "single_pile.inp",
       {{PILE_PLACE, "0 0 0 0 90 0 -1e6\n"}},
       "0 0 0 0 90 0 -1e6",
       "INPUT SECTION 7 (PILE ARRANGEMENT), LINE @: '-1e+06' (THE SIZE OF GROUND (THE GROUND LINE BELOW THE HEAD) IS "
       "AT MOST 33000 FT; MORE IS ABOUT 10 KM, DEEPER THAN ANY BOREHOLE)"},
      {"unit weight 1e9 pcf",
       "single_pile.inp",
       {{CLAY_TOP, "1e9 700 0 0 0 0.01 0.5\n"}},
       "1e9 700 0 0 0 0.01 0.5",
       "INPUT SECTION 10 (SOIL LAYERS), LINE @: '1e+09' (LAYER 1: THE UNIT WEIGHT IS AT MOST 1500 PCF; MORE IS "
       "HEAVIER THAN THE DENSEST METAL)"},
      {"cohesion 1e30 psf",
       "single_pile.inp",
       {{CLAY_TOP, "56 1e30 0 0 0 0.01 0.5\n"}},
       "56 1e30 0 0 0 0.01 0.5",
       "INPUT SECTION 10 (SOIL LAYERS), LINE @: '1e+30' (LAYER 1: THE COHESION OR STRENGTH IS AT MOST 2E10 PSF; "
       "MORE IS 1,000 GPA, 500 TIMES THE STRENGTH OF STEEL WIRE)"},
      {"soil-movement profile going up",
       "single_pile.inp",
       {{"0 1 0 0 0 0\n", "0 1 0 1 0 0\n"},
        {"SECTION BILINEAR DATA\n0\n", "SECTION BILINEAR DATA\n0\nSOIL MOVEMENT PROFILE\n2\n10 1 0\n0 0 0\n"}},
       "0 0 0",
       "INPUT SECTION 21 (SOIL MOVEMENT PROFILE), LINE @: '0' (POINT 2 LIES ABOVE POINT 1 AT 10: THE DEPTHS OF A "
       "PROFILE DO NOT DECREASE)"},
      {"soil-movement set going up",
       "single_pile.inp",
       {{"SOIL MOVEMENT SETS\n0\n", "SOIL MOVEMENT SETS\n1\n2\n10 1\n0 1\n"}},
       "0 1",
       "INPUT SECTION 6 (SOIL MOVEMENT SETS), LINE @: '0' (POINT 2 LIES ABOVE POINT 1 AT 10: THE DEPTHS OF A PROFILE "
       "DO NOT DECREASE)"},
      // The plate's dimensions, divisions, offsets and material, at their lines.
      {"plate cap of thickness 0",
       "flexible_cap.inp",
       {{"12 12 3 0 0 0\n", "12 12 0 0 0 0\n"}},
       "12 12 0 0 0 0",
       "INPUT SECTION 2 (PILE CAP), LINE @: '0' (THE CAP THICKNESS OF A PLATE CAP (OPTION 4 IS 1) IS ABOVE 0)"},
      {"plate cap of width 0",
       "flexible_cap.inp",
       {{"12 12 3 0 0 0\n", "12 0 3 0 0 0\n"}},
       "12 0 3 0 0 0",
       "INPUT SECTION 2 (PILE CAP), LINE @: '0' (THE CAP WIDTH OF A PLATE CAP (OPTION 4 IS 1) IS ABOVE 0)"},
      {"cap length -12 ft",
       "flexible_cap.inp",
       {{"12 12 3 0 0 0\n", "-12 12 3 0 0 0\n"}},
       "-12 12 3 0 0 0",
       "INPUT SECTION 2 (PILE CAP), LINE @: '-12' (THE CAP LENGTH IS 0 OR ABOVE)"},
      {"plate divisions 0",
       "flexible_cap.inp",
       {{PLATE_LINE, "0 0 0 6 3.6E6 0.2\n"}},
       "0 0 0 6 3.6E6 0.2",
       "INPUT SECTION 2 (PILE CAP), LINE @: '0' (THE PLATE HAS 1 OR MORE DIVISIONS ALONG THE LENGTH AND THE WIDTH)"},
      {"plate divisions -3",
       "flexible_cap.inp",
       {{PLATE_LINE, "0 0 6 -3 3.6E6 0.2\n"}},
       "0 0 6 -3 3.6E6 0.2",
       "INPUT SECTION 2 (PILE CAP), LINE @: '-3' (THE PLATE HAS 1 OR MORE DIVISIONS ALONG THE LENGTH AND THE WIDTH)"},
      {"plate of 400 x 400 divisions",
       "flexible_cap.inp",
       {{PLATE_LINE, "0 0 400 400 3.6E6 0.2\n"}},
       "0 0 400 400 3.6E6 0.2",
       "INPUT SECTION 2 (PILE CAP), LINE @: '400 400' (THE DIVISIONS MAKE 481601 PLATE NODES; THE PLATE HOLDS AT "
       "MOST 100000)"},
      {"plate offset 1e30",
       "flexible_cap.inp",
       {{PLATE_LINE, "1e30 0 6 6 3.6E6 0.2\n"}},
       "1e30 0 6 6 3.6E6 0.2",
       "INPUT SECTION 2 (PILE CAP), LINE @: '1e+30' (THE OFFSET A ALONG THE LENGTH IS AT MOST HALF THE CAP, 72 IN: "
       "BEYOND IT THE LOADS AT THE CAP ORIGIN MISS THE PLATE)"},
      {"plate offset -73 in across a 12 ft cap",
       "flexible_cap.inp",
       {{PLATE_LINE, "0 -73 6 6 3.6E6 0.2\n"}},
       "0 -73 6 6 3.6E6 0.2",
       "INPUT SECTION 2 (PILE CAP), LINE @: '-73' (THE OFFSET B ACROSS THE WIDTH IS AT MOST HALF THE CAP, 72 IN: "
       "BEYOND IT THE LOADS AT THE CAP ORIGIN MISS THE PLATE)"},
      {"plate modulus 1e30 psi",
       "flexible_cap.inp",
       {{PLATE_LINE, "0 0 6 6 1e30 0.2\n"}},
       "0 0 6 6 1e30 0.2",
       "INPUT SECTION 2 (PILE CAP), LINE @: '1e+30' (YOUNG'S MODULUS OF THE PLATE IS AT MOST 1E15 PSI; MORE IS A "
       "MILLION TIMES THE MODULUS OF DIAMOND, THE STIFFEST MATERIAL)"},
      // A token of 100000 characters is quoted by its start.
      {"word of 100000 letters",
       "single_pile.inp",
       {{"\n100 60 1\n", "\n100 " + std::string(100000, 'X') + " 1\n"}},
       nullptr,
       "INPUT SECTION 8 (PROPERTY SETS), LINE 37: '" + std::string(32, 'X') +
           "...' (A NUMBER IS DUE, ENTRY 1 OF THE 1 PROPERTY SETS COUNTED AT LINE 35)"},
      // A count that promises fewer entries than follow, and bytes that are no text.
      {"pile row count one too low",
       "bent_2d.inp",
       {{"PILE ARRANGEMENT\n3\n", "PILE ARRANGEMENT\n2\n"}},
       nullptr,
       "INPUT SECTION 7 (PILE ARRANGEMENT), LINE 55: THE 2 PILE ROWS COUNTED AT LINE 55 MAY BE TOO FEW (OR A LINE "
       "TOO MANY STANDS BEFORE LINE 62): LINE 62, WHERE THE HEADER OF SECTION 8 IS DUE, HOLDS NUMBERS ONLY, SO THE "
       "LINES AFTER IT WERE READ OUT OF PLACE UNTIL INPUT SECTION 9 (CROSS SECTIONS), LINE 65: A RECORD IS DUE, NOT "
       "THE SECTION HEADER 'PROPERTY SETS', A VALUE IS MISSING ABOVE IT"},
      {"control byte in a header",
       "single_pile.inp",
       {{"OPTIONS\n", "OPT\x01IONS\n"}},
       nullptr,
       "INPUT SECTION 1 (OPTIONS), LINE 3: NOT TEXT AT LINE 3, BYTE 4 (VALUE 1)"},
      {"bytes of no character among the numbers",
       "single_pile.inp",
       {{"\n100 60 1\n", "\n100 6\xff\xfe 1\n"}},
       nullptr,
       "INPUT SECTION 8 (PROPERTY SETS), LINE 37: NOT TEXT AT LINE 37, BYTE 6 (VALUE 255)"},
      // What was due, beside the value that stood there.
      {"integer item of 1e300",
       "single_pile.inp",
       {{SINGLE_PILE_ROW, "2 2 1e300 0 0 0 0 0 1 1\n"}},
       "2 2 1e300 0 0 0 0 0 1 1",
       "INPUT SECTION 7 (PILE ARRANGEMENT), LINE @: '1e300' (AN INTEGER IS DUE)"},
      {"integer item of 0.0",
       "single_pile.inp",
       {{"\n100 60 1\n", "\n100 60 0.0\n"}},
       "100 60 0.0",
       "INPUT SECTION 8 (PROPERTY SETS), LINE @: '0.0' (AN INTEGER IS DUE)"},
      {"repeat count 0",
       "single_pile.inp",
       {{FLAGS_LINE, "\n0*5 0 0 0\n"}},
       "0*5 0 0 0",
       "INPUT SECTION 3 (LOAD CASES), LINE @: '0*5' (A REPEAT COUNT IS AT LEAST 1)"},
      {"count of 1e5",
       "single_pile.inp",
       {{"MOMENT-CURVATURE SETS\n0\n", "MOMENT-CURVATURE SETS\n1e5\n"}},
       "1e5",
       "INPUT SECTION 17 (MOMENT-CURVATURE SETS), LINE @: '1e5' (A COUNT FROM 0 TO 150 IS DUE)"},
      // Messages at their cause.
      {"user p-y section while option 5 is 0",
       "single_pile.inp",
       {{"GENERATED LOAD-SETTLEMENT CURVES\n", USER_PY_SECTION}},
       "USER P-Y CURVES",
       "INPUT SECTION 12 (USER P-Y CURVES), LINE @: THE SECTION STANDS HERE WHILE OPTION 5 (USER P-Y CURVES) IS 0, "
       "SO THE LINES AFTER IT WERE READ OUT OF PLACE UNTIL INPUT SECTION 17 (MOMENT-CURVATURE SETS), LINE 65: A "
       "RECORD IS DUE, NOT THE SECTION HEADER 'GENERATED LOAD-SETTLEMENT CURVES', ENTRY 1 OF THE 1 CURVES OF A "
       "MOMENT-CURVATURE SET COUNTED AT LINE 64, A VALUE IS MISSING ABOVE IT"},
      {"user p-y section missing while option 5 is 1",
       "single_pile.inp",
       {{"1 3 0 0 0 0 0", "1 3 0 0 1 0 0"}},
       "GENERATED LOAD-SETTLEMENT CURVES",
       "INPUT SECTION 12 (USER P-Y CURVES), LINE @: OPTION 5 (USER P-Y CURVES) IS 1, BUT THE HEADER OF SECTION 13 "
       "STANDS HERE, SO THE LINES AFTER IT WERE READ OUT OF PLACE UNTIL INPUT SECTION 12 (USER P-Y CURVES), LINE 56: "
       "THE RECORD RUNS INTO THE SECTION HEADER 'GENERATED TORQUE-ROTATION CURVES' AT LINE 57, ENTRY 1 OF THE 1 P-Y "
       "CURVE SETS COUNTED AT LINE 55, A VALUE IS MISSING HERE OR ABOVE"},
      {"pushover factors counted past their lines",
       "group_3x3_layered.inp",
       {{"1200000 0 0 0 0 0 0 0 0\n0\n0\n0\n", "1200000 0 0 0 0 0 0 0 0\n0\n0\n5\n"}},
       "5",
       "INPUT SECTION 3 (LOAD CASES), LINE 25: 'WIND' (A NUMBER IS DUE, ENTRY 5 OF THE 5 PUSHOVER LOAD FACTORS "
       "COUNTED AT LINE @)"},
      {"a line too many in section 3",
       "single_pile.inp",
       {{FLAGS_LINE + "0\n", FLAGS_LINE + "0\n0\n"}},
       nullptr,
       "INPUT SECTION 3 (LOAD CASES), LINE 8: THE 1 LOAD CASES COUNTED AT LINE 8 MAY BE TOO FEW (OR A LINE TOO MANY "
       "STANDS BEFORE LINE 23): LINE 23, WHERE THE HEADER OF SECTION 4 IS DUE, HOLDS NUMBERS ONLY, SO THE LINES AFTER "
       "IT WERE READ OUT OF PLACE UNTIL INPUT SECTION 4 (LOAD COMBINATIONS), LINE 24: A RECORD IS DUE, NOT THE SECTION "
       "HEADER 'LOAD COMBINATIONS', A LINE TOO MANY ABOVE IT OR A COUNT TOO LOW"},
      // A count that promises more loads than follow is named at the count.
      {"concentrated load count one too high",
       "single_pile.inp",
       {{"\n1\n100000 20000 0", "\n2\n100000 20000 0"}},
       nullptr,
       "INPUT SECTION 3 (LOAD CASES), LINE 16: THE 2 CONCENTRATED LOADS COUNTED AT LINE 16 MAY BE TOO MANY: ENTRY 2, "
       "ONE LINE OF 9 VALUES, TOOK THEM FROM LINES 18 TO 21, SO THE LINES AFTER IT WERE READ OUT OF PLACE UNTIL "
       "INPUT SECTION 3 (LOAD CASES), LINE 23: A RECORD IS DUE, NOT THE SECTION HEADER 'LOAD COMBINATIONS', ENTRY 1 "
       "OF THE 1 LOAD CASES COUNTED AT LINE 8, A VALUE IS MISSING ABOVE IT"},
      // A section held to its moment capacities (flag 1, elastic-perfectly
      // plastic) has capacities above 0 about the axes the model bends about.
      {"moment capacity -1.5E6 with its flag 1",
       "single_pile.inp",
       {{PIPE_PROPERTIES_END, " -1.5E6 0 29E6 0 75.4 1 1.5E6 0 0\n"}},
       "11.6E6 36.9 2549 2549 0 5.91E10 -1.5E6 0 29E6 0 75.4 1 1.5E6 0 0",
       "INPUT SECTION 9 (CROSS SECTIONS), LINE @: '-1500000' (THE MOMENT CAPACITY ABOUT Z-Z OF A SECTION WHOSE "
       "CAPACITIES ARE GIVEN (FLAG 1: ELASTIC-PERFECTLY PLASTIC) IS ABOVE 0)"},
      {"moment capacity about y-y 0 with its flag 1",
       "single_pile.inp",
       {{PIPE_PROPERTIES_END, " 1.5E6 0 29E6 0 75.4 1 0 0 0\n"}},
       "11.6E6 36.9 2549 2549 0 5.91E10 1.5E6 0 29E6 0 75.4 1 0 0 0",
       "INPUT SECTION 9 (CROSS SECTIONS), LINE @: '0' (THE MOMENT CAPACITY ABOUT Y-Y OF A SECTION WHOSE "
       "CAPACITIES ARE GIVEN (FLAG 1: ELASTIC-PERFECTLY PLASTIC) IS ABOVE 0)"},
      {"tapered section of no capacity at its bottom",
       "single_pile.inp",
       {{PIPE_PROPERTIES_END,
         " 1.5E6 0 29E6 0 75.4 1 1.5E6 0 1\n24 23 0 0 0 0 0 0\n"
         "11.6E6 36.9 2549 2549 0 5.91E10 0 0 29E6 0 75.4 1.5E6 0\n"}},
       "11.6E6 36.9 2549 2549 0 5.91E10 0 0 29E6 0 75.4 1.5E6 0",
       "INPUT SECTION 9 (CROSS SECTIONS), LINE @: '0' (THE MOMENT CAPACITY ABOUT Z-Z OF A SECTION WHOSE "
       "CAPACITIES ARE GIVEN (FLAG 1: ELASTIC-PERFECTLY PLASTIC) IS ABOVE 0)"},
      {"moment-capacity flag -1",
       "single_pile.inp",
       {{PIPE_PROPERTIES_END, " 1.5E6 0 29E6 0 75.4 -1 1.5E6 0 0\n"}},
       "11.6E6 36.9 2549 2549 0 5.91E10 1.5E6 0 29E6 0 75.4 -1 1.5E6 0 0",
       "INPUT SECTION 9 (CROSS SECTIONS), LINE @: '-1' (THE FLAG OF THE MOMENT CAPACITIES IS 0 (NOT GIVEN) OR 1 "
       "(GIVEN: ELASTIC-PERFECTLY PLASTIC))"},
      // The plate of a plate cap takes each pile at its head.
      {"pile head 1 ft off a centred plate",
       "flexible_cap.inp",
       {{FLEXIBLE_CAP_PILE_3, "0 7 -4 0 90 0 0\n"}},
       "0 7 -4 0 90 0 0",
       "INPUT SECTION 7 (PILE ARRANGEMENT), LINE @: '7 -4' (THE HEAD OF PILE 3 AT Y 7, Z -4 FT LIES OFF THE PLATE "
       "OF THE CAP (OPTION 4 IS 1), WHICH SPANS Y FROM -6 TO 6 AND Z FROM -6 TO 6 FT)"},
      // Offset b = 12 in moves the plate 1 ft along -Z.
      {"pile head off a plate moved by its offset",
       "flexible_cap.inp",
       {{PLATE_LINE, "0 12 6 6 3.6E6 0.2\n"}, {FLEXIBLE_CAP_PILE_3, "0 4 5.5 0 90 0 0\n"}},
       "0 4 5.5 0 90 0 0",
       "INPUT SECTION 7 (PILE ARRANGEMENT), LINE @: '4 5.5' (THE HEAD OF PILE 3 AT Y 4, Z 5.5 FT LIES OFF THE PLATE "
       "OF THE CAP (OPTION 4 IS 1), WHICH SPANS Y FROM -6 TO 6 AND Z FROM -7 TO 5 FT)"},
      // A value of a prescribed-point pair that its component's flag leaves
      // unread: the displacements and the loads typed on lines of their own.
      {"point displacements and loads on lines of their own",
       "single_pile.inp",
       {{SINGLE_PILE_CASE_FLAGS, SINGLE_PILE_POINT_CASE},
        {SINGLE_PILE_LOAD_AND_LISTS, with_point_lines("1 1 0 1 1 1", "0 0 0 0 0 0", "100000 20000 0 0 0 0")}},
       "100000 20000 0 0 0 0",
       "     ** WARNING **  INPUT SECTION 3 (LOAD CASES), LINE @: '1e+05' (THE DISPLACEMENT OF FZ IS NOT READ: ITS "
       "FLAG 1 PRESCRIBES ITS LOAD (THE PAIRS ARE (DISPLACEMENT, LOAD) PER COMPONENT, FX FY MZ ON THE FIRST LINE, FZ "
       "MY MX ON THE NEXT))",
       true},
      {"a moment at a point whose rotation is prescribed",
       "single_pile.inp",
       {{SINGLE_PILE_CASE_FLAGS, SINGLE_PILE_POINT_CASE},
        {SINGLE_PILE_LOAD_AND_LISTS, with_point_lines("1 1 0 1 1 1", "0 100000 0 20000 0 5000", "0 0 0 0 0 0")}},
       "0 100000 0 20000 0 5000",
       "     ** WARNING **  INPUT SECTION 3 (LOAD CASES), LINE @: '5000' (THE LOAD OF MZ IS NOT READ: ITS FLAG 0 "
       "PRESCRIBES ITS DISPLACEMENT (THE PAIRS ARE (DISPLACEMENT, LOAD) PER COMPONENT, FX FY MZ ON THE FIRST LINE, FZ "
       "MY MX ON THE NEXT))",
       true},
      {"point load along Z on a plane model",
       "bent_2d.inp",
       {{BENT_CASE_1_FLAGS, "SUPERSTRUCTURE\n0 0 0 0 0 0 0 1\n"},
        {BENT_LOAD_AND_LISTS, BENT_LOAD_AND_LISTS + "1 1 1 1 1 1\n0 1800000 0 0 0 0\n0 40000 0 0 0 0\n0 0 0\n"}},
       "0 40000 0 0 0 0",
       "     ** WARNING **  INPUT SECTION 3 (LOAD CASES), LINE @: '40000' (FZ OUT OF THE PLANE OF A 2D MODEL, WHICH "
       "CARRIES FX, FY AND MZ ONLY: LEFT OUT)",
       true},
      // A load out of the plane of a 2D model is left out, and said so.
      {"moment about Y on a plane model",
       "bent_2d.inp",
       {{"1800000 0 0 0 0 0 0 0 0\n", "1800000 0 0 0 250 0 0 0 0\n"}},
       "1800000 0 0 0 250 0 0 0 0",
       "     ** WARNING **  INPUT SECTION 3 (LOAD CASES), LINE @: '250' (MY OUT OF THE PLANE OF A 2D MODEL, WHICH "
       "CARRIES FX, FY AND MZ ONLY: LEFT OUT)",
       true},
      // A real without its exponent letter is read as Fortran reads it.
      {"tolerance typed 1-5",
       "single_pile.inp",
       {{"1.0E-5 1.0E-5 0.25 0.01\n", "1-5 1.0E-5 0.25 0.01\n"}},
       "1-5 1.0E-5 0.25 0.01",
       "     ** WARNING **  INPUT SECTION 3 (LOAD CASES), LINE @: '1-5' (READ AS 1E-5: AN EXPONENT WITHOUT ITS "
       "LETTER, OR A BLANK LEFT OUT)",
       true},
  };
  // The reference stays good until the program ends, since the table is static.
  return table;
}

// The ground for the table test: these decks pass unedited and without a warning, so a message
// given after an edit comes from that edit. A new check that warns about one of these examples
// fails here first.
TEST_F(InputCheckTest, ExamplesGoThroughTheInputWithoutAWarning) {
  for (const char* name : {"single_pile.inp", "shafts_clay_sand_rock.inp", "bent_2d.inp", "stiffness_3d.inp",
                           "group_3x3_embedded_cap.inp", "group_3x3_layered.inp"}) {
    EXPECT_EQ(input_phase(example(name)), STATUS_OK) << name << "\n" << STATUS_DETAIL();
    // Looks for the bare word, so a warning of any wording fails the deck; the log is printed to
    // show which one it was.
    EXPECT_EQ(log_.find("WARNING"), std::string::npos) << name << "\n" << log_;
  }
}

// Takes each row through the same path: load the deck, edit it, put the line number in the
// message, run the input phase, compare. The checks after the run are EXPECTs, so one wrong
// message does not hide the rows after it, while a broken row, whose edit or line is not found,
// ends the test at once.
TEST_F(InputCheckTest, EachDeckEndsInItsErrorOrWarning) {
  for (const CheckCase& c : cases()) {
    // A fresh copy for each row, so edits do not add up from one row to the next.
    std::string deck = example(c.deck);
    // An empty deck means that the example could not be read; stopping here names the file instead
    // of a text that was not found.
    ASSERT_FALSE(deck.empty()) << c.deck;
    for (const Edit& edit : c.edits) {
      // Each search runs on the deck as the earlier edits left it. The user p-y rows depend on
      // that: they turn option 5 on, insert the section, and then change a depth or a point inside
      // the text just inserted.
      const std::size_t at = deck.find(edit.find);
      // An edit that no longer matches must stop the test: a deck left unedited would be judged
      // against a message it cannot give. It also keeps npos out of replace, which would throw.
      ASSERT_NE(at, std::string::npos) << c.name << ": " << edit.find;
      deck.replace(at, edit.find.size(), edit.replace);
    }
    std::string message = c.message;
    // Rows without a line text are either compared as written, with any line numbers fixed, or
    // concern a message that names no line, as the tip above the soil.
    if (c.line != nullptr) {
      // Searched after the edits, because an inserted section or point line moves the lines below
      // it.
      const int line = line_of(deck, c.line);
      ASSERT_GT(line, 0) << c.name;
      // Replaces one @ only, and a row with a line text must have it: without one, find gives npos
      // and replace throws.
      message.replace(message.find('@'), 1, std::to_string(line));
    }
    const int status = input_phase(deck);
    if (c.warning) {
      EXPECT_EQ(status, STATUS_OK) << c.name << "\n" << STATUS_DETAIL();
      // The line breaks on both sides make this a match of the whole log line, so extra words
      // before or after the expected text fail the row.
      EXPECT_NE(log_.find("\n" + message + "\n"), std::string::npos) << c.name << "\n" << log_;
    } else {
      // The status tells a refusal of the input apart from a failure in a later step; the
      // generators of curves, for example, end with codes of their own, as the next test shows.
      EXPECT_EQ(status, STATUS_INPUT_DATA_ERROR) << c.name;
      EXPECT_EQ(STATUS_DETAIL(), "    " + message) << c.name;
    }
  }
}

// A curve generator that stops names the curve, its pile and property set
// with their lines, and where along the pile it stopped, after the final
// message's own lines.
TEST_F(InputCheckTest, CurveGenerationErrorsNameTheirPlace) {
  // Like a row of the main table, but with the status to expect, since each generator reports its
  // own code. The line numbers in the details are written out, so they depend on the line count of
  // single_pile.inp.
  struct GenerationCase {
    const char* name;
    std::vector<Edit> edits;
    int status;
    std::string detail;
  };
  // The second point line of the clay layer. The case without cohesion has to clear this one as
  // well as CLAY_TOP, or 1500 would remain at the bottom of the layer.
  const std::string clay_bottom = "56 1500 0 0 0 0.01 0.5\n";
  // The first two cases end in the same status and detail by different ways: one types a cohesion
  // of 0, the other gives a property count of -1, so no property of the layer is read and none has
  // a cohesion. The third case sets the 5.91E10 of the pipe to 0 and stops in the torque curves.
  const GenerationCase generation_cases[] = {
      {"clay of no cohesion",
       {{CLAY_TOP, "56 0 0 0 0 0.01 0.5\n"}, {clay_bottom, "56 0 0 0 0 0.01 0.5\n"}},
       STATUS_LS_CURVE_ZERO_COHESION,
       "INPUT SECTION 13 (GENERATED LOAD-SETTLEMENT CURVES), LINE 56: CURVE 1 OF PILE 1, PROPERTY SET 1 AT INPUT "
       "SECTION 8 (PROPERTY SETS), LINE 37, THE TIP, IN SOIL LAYER 1 AT INPUT SECTION 10 (SOIL LAYERS), LINE 52"},
      {"layer property count -1",
       {{"0 80\n2 7\n", "0 80\n2 -1\n"}},
       STATUS_LS_CURVE_ZERO_COHESION,
       "INPUT SECTION 13 (GENERATED LOAD-SETTLEMENT CURVES), LINE 56: CURVE 1 OF PILE 1, PROPERTY SET 1 AT INPUT "
       "SECTION 8 (PROPERTY SETS), LINE 37, THE TIP, IN SOIL LAYER 1 AT INPUT SECTION 10 (SOIL LAYERS), LINE 52"},
      {"pipe of no torsional rigidity",
       {{" 0 5.91E10 0 0 29E6 ", " 0 0 0 0 29E6 "}},
       STATUS_ZERO_TORSIONAL_RIGIDITY,
       "INPUT SECTION 14 (GENERATED TORQUE-ROTATION CURVES), LINE 59: CURVE 1 OF PILE 1, PROPERTY SET 1 AT INPUT "
       "SECTION 8 (PROPERTY SETS), LINE 37, SECTION 1, CROSS SECTION 1 AT INPUT SECTION 9 (CROSS SECTIONS), LINE 44"},
  };
  for (const GenerationCase& c : generation_cases) {
    // Starts again from the unedited example, so the zero cohesion of the first case does not
    // reach the torque case, which must get past the load-settlement curves to fail where it
    // should.
    std::string deck = example("single_pile.inp");
    for (const Edit& edit : c.edits) {
      const std::size_t at = deck.find(edit.find);
      // Ends the test if an edit does not fit the deck any more, before replace is given npos.
      ASSERT_NE(at, std::string::npos) << c.name << ": " << edit.find;
      deck.replace(at, edit.find.size(), edit.replace);
    }
    // The whole input phase is run and not the generators alone, so these stops are reached
    // through the same reading and checking as any deck; a check that refused the deck earlier
    // would change the status.
    EXPECT_EQ(input_phase(deck), c.status) << c.name;
    EXPECT_EQ(STATUS_DETAIL(), "    " + c.detail) << c.name;
  }
  // The count of -1 is no count: its point lines are passed over with a warning.
  std::string skipped = example("single_pile.inp");
  // The 9 is the length of the text searched for, line breaks included. Both lines are matched
  // because the count line "2 7" alone is too short to be sure of its place.
  skipped.replace(skipped.find("0 80\n2 7\n"), 9, "0 80\n2 -1\n");
  // The status is not looked at, as the second case above has already settled it. The call is made
  // for the log, which the loop does not check.
  input_phase(skipped);
  EXPECT_NE(log_.find("\n     ** WARNING **  INPUT SECTION 10 (SOIL LAYERS), LINE 51: '-1' (NO PROPERTY OF LAYER 1 IS "
                      "READ: ITS 2 POINT LINES ARE PASSED OVER)\n"),
            std::string::npos)
      << log_;
}

// Physically possible things stay accepted: a softening user p-y curve and
// two pile rows at one place; a row spacing nothing reads; a negative cap
// parameter of a soil model that takes none; a real in every exponent form
// but the letterless one without a warning.
TEST_F(InputCheckTest, PossibleFoundationsAreAccepted) {
  // Kept unedited, since two decks below are made from it.
  const std::string bent = example("bent_2d.inp");
  std::string two_rows_at_one_place = bent;
  const std::string third_row = "0 6 14 0\n";
  // The third row gets the place line of the first row, so two rows share one position and batter.
  // The lengths of find and replacement may differ; only the first has to be right. Should the
  // text be absent, replace throws and the test fails.
  two_rows_at_one_place.replace(two_rows_at_one_place.find(third_row), third_row.size(), "0 -6 -14 0\n");
  std::string softening = example("single_pile.inp");
  // The fifth value is option 5. It has to be turned on together with the section inserted below
  // and the set named by the pile; with any of the three missing, the deck would be refused or the
  // curves left unused.
  softening.replace(softening.find("1 3 0 0 0 0"), 11, "1 3 0 0 1 0");
  softening.replace(softening.find(SINGLE_PILE_ROW), SINGLE_PILE_ROW.size(), "2 2 1 1 0 0 0 0 1 1\n");
  // Points are typed as p then y: the first curve falls from 100 at y 1 to 80 at y 2, the second
  // from 300 at 1 to 200 at 3. Both start at 0 0, so the warning about a curve off the origin is
  // not drawn. The 33 is the length of the header with its line break.
  softening.replace(softening.find("GENERATED LOAD-SETTLEMENT CURVES\n"), 33,
                    "USER P-Y CURVES\n1\n7 2\n0\n3\n0 0\n100 1\n80 2\n80\n3\n0 0\n300 1\n200 3\n"
                    "GENERATED LOAD-SETTLEMENT CURVES\n");
  std::string unused_parameters = example("group_3x3_embedded_cap.inp");
  unused_parameters.replace(unused_parameters.find(CAP_OPTIONS), CAP_OPTIONS.size(), CAP_OPTIONS_MODEL);
  // The three values of -1 are K50, the ultimate force and Y max, which the table test sees
  // refused behind "1 2 6". Behind "1 0 6" they are not used, so their sign does not matter.
  unused_parameters.replace(unused_parameters.find("\n1 6\n"), 5, "\n1 0 6 -1 -1 -1\n");
  std::string exponents = example("single_pile.inp");
  // Covers a D exponent, a lower-case e and an exponent with a leading zero. The 23 is the length
  // of the text replaced, which leaves the line break of the record in place.
  exponents.replace(exponents.find("1.0E-5 1.0E-5 0.25 0.01"), 23, "1.0D-5 1e-5 0.25 1.0E-02");
  // The pairs interleaved as they are read, and a section of the plane held
  // to its capacity about z-z, which takes none about y-y.
  std::string interleaved_pairs = example("single_pile.inp");
  // Both edits are needed: the flag asks for the point lines and the next edit supplies them.
  interleaved_pairs.replace(interleaved_pairs.find(SINGLE_PILE_CASE_FLAGS), SINGLE_PILE_CASE_FLAGS.size(),
                            SINGLE_PILE_POINT_CASE);
  // The pairs are typed as they are read: FX takes displacement 0 and load 100000, FY 0 and 20000.
  // The flag of MZ is 0, so its displacement is prescribed, and as its load is 0 nothing typed
  // goes unread and no warning is due.
  interleaved_pairs.replace(interleaved_pairs.find(SINGLE_PILE_LOAD_AND_LISTS), SINGLE_PILE_LOAD_AND_LISTS.size(),
                            with_point_lines("1 1 0 1 1 1", "0 100000 0 20000 0 0", "0 0 0 0 0 0"));
  std::string plane_capacity = bent;
  // The same text is refused in single_pile.inp for its capacity of 0 about y-y. The bent is a 2D
  // model and bends about z-z only, so 1.5E6 there is enough.
  plane_capacity.replace(plane_capacity.find(PIPE_PROPERTIES_END), PIPE_PROPERTIES_END.size(),
                         " 1.5E6 0 29E6 0 75.4 1 0 0 0\n");
  std::string pile_on_plate_edge = example("flexible_cap.inp");
  // Y 6, Z -6 is exactly a corner of the plate, which spans -6 to 6 ft both ways: the edges count
  // as on the plate.
  pile_on_plate_edge.replace(pile_on_plate_edge.find(FLEXIBLE_CAP_PILE_3), FLEXIBLE_CAP_PILE_3.size(),
                             "0 6 -6 0 90 0 0\n");
  const std::pair<const char*, std::string> decks[] = {
      {"prescribed-point pairs interleaved", interleaved_pairs},
      {"plane section held to its capacity about z-z", plane_capacity},
      {"pile head on a corner of the plate", pile_on_plate_edge},
      {"two rows at one place", two_rows_at_one_place},
      {"softening user p-y curve", softening},
      {"parameters of a soil model that takes none", unused_parameters},
      {"exponents with their letter", exponents}};
  // The decks share one requirement, a good status and a log without a warning; the name in each
  // pair tells which deck failed.
  for (const auto& [name, deck] : decks) {
    EXPECT_EQ(input_phase(deck), STATUS_OK) << name << "\n" << STATUS_DETAIL();
    EXPECT_EQ(log_.find("WARNING"), std::string::npos) << name << "\n" << log_;
  }
  // The letterless real is read as Fortran reads it, warning or not.
  std::string letterless = example("single_pile.inp");
  // This deck draws a warning, as the table test shows, so it cannot join the list above; here
  // only the number that was read is of interest.
  letterless.replace(letterless.find("1.0E-5 1.0E-5 0.25 0.01"), 23, "1-5 1.0E-5 0.25 0.01");
  // ASSERT, because the tolerance below means nothing if the deck was refused.
  ASSERT_EQ(input_phase(letterless), STATUS_OK);
  // Read after input_phase has released the model arrays: the load case record still holds its
  // values then. The first tolerance is the first value of the step line, so 1-5 must have become
  // exactly the double 1e-5, not 1 and not -4.
  EXPECT_EQ(LoadCase.tolerance(1), 1e-5);
}

}  // namespace test_input_checks
}  // namespace
}  // namespace pilecap
