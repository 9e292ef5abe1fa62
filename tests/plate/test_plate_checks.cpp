// The data checks of the plate analysis, each reached by a small broken
// plate data file run through RUN_PLATE_ANALYSIS: its diagnosis lines on the
// listing (CHECK1's also on the convergence log), the rest of the file listed
// after them, the status and the cause; and nothing left open or half
// written. Also the largest front the mesh check measures on the meshes the
// engine's export generates.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/fio.hpp"
#include "tests/plate/plate_data_file.hpp"

namespace pilecap::testing {
namespace {
namespace test_plate_checks {

// Feeds the plate analysis small data files with one deliberate fault each and compares everything
// it leaves behind with the expected text. A table of faults is applied to one valid base model in
// three stages: the records, then the counts, then the finished text, so a count can disagree with
// the records it describes. Two further tests look at the copy of the unread data that follows a
// diagnosis, and at the front size CHECK2 derives from the node numbering. The plate records are
// global, so loops over several models reset them before each one.
class PlateCheckTest : public PlateRunTest {};

// Two 8-node elements over [1, 5] x [1, 3] (13 nodes, row by row from
// y = 1), restrained along x = 1, with a uniform load: a valid model.
PlateDataFile two_element_file() {
  MeshPlan plan;
  plan.nx = 2;
  plan.ny = 1;
  plan.a = 4.0;
  plan.b = 2.0;
  // The shift by (1, 1) keeps the base nodes off the origin. A node added at (0, 0) is then apart
  // from the others and does not raise error 13 as well.
  plan.corner = [](int, int, double& x, double& y) {
    x += 1.0;
    y += 1.0;
  };
  PlateDataFile f = data_file_of(layout_mesh(plan));
  // Nodes 1, 6 and 9 are the bottom, middle and top nodes at x = 1. The error cases count on these
  // three records: node 6 left out of its element is also a restrained node, and one more record
  // for node 1 or 6 is a duplicate.
  for (int node : {1, 6, 9}) f.restraints.push_back({node, {1, 1, 1, 1, 1, 1}, {}});
  f.distributed_loads = {{1, {0, 0, 1, 0, 0, 0}}, {2, {0, 0, 1, 0, 0, 0}}};
  return f;
}

// A broken file: the base file changed by `change` (and its counts record
// by `recount`), or its text changed by `edit`.
struct BrokenFile {
  const char* name;
  // Runs before the counts are taken, so records added or removed here are counted correctly. An
  // empty function skips its stage; this holds for `recount` and `edit` too.
  std::function<void(PlateDataFile&)> change;
  // Changes the counts alone and leaves the records as they are, which is how a file comes to
  // announce 17 nodes while holding 13.
  std::function<void(std::array<int, 16>&)> recount;
  std::function<void(std::string&)> edit;
  // Blank lines between two diagnoses are part of the block and must be given as empty strings.
  std::vector<std::string> diagnosis;  // consecutive listing lines
  // The failure text expected in PlateFailure.detail, compared whole. For CHECK1 and CHECK2 it
  // lists the error numbers in rising order.
  std::string detail;
  bool check1 = false;  // the diagnosis also goes to the convergence log
};

// The error number fills three places: 1 gives "ERROR  1" and 25 gives "ERROR 25".
std::string check1(int error) {
  return " *** DIAGNOSIS BY CHECK1, ERROR" + std::string(error < 10 ? "  " : " ") + std::to_string(error);
}
// The count is set right in five places, so 6 becomes four blanks and the digit. It may have at
// most five characters, because the width left over is computed unsigned.
std::string check2(int error, int count) {
  std::string count_field = std::to_string(count);
  count_field.insert(0, 5 - count_field.size(), ' ');
  return " *** DIAGNOSIS BY CHECK2, ERROR " + std::to_string(error) + "       ASSOCIATED NUMBER" + count_field;
}
// Here the associated number is the position of the record in its group, or the line of the file
// for error 36, not a count of faults as in check2.
std::string reader(int error, int associated) {
  std::string field = std::to_string(associated);
  field.insert(0, 5 - field.size(), ' ');
  return " *** DIAGNOSIS BY READ_PLATE_DATA, ERROR " + std::to_string(error) + "       ASSOCIATED NUMBER" + field;
}

// Looks the node up by its number, not by its place in the list; a number that is not there
// changes nothing.
void set_node(PlateDataFile& f, int node, double x, double y) {
  for (auto& n : f.nodes) {
    if (n.number == node) {
      n.x = x;
      n.y = y;
    }
  }
}

// A node 14 that no element holds (NPOIN 14 stays within 2 elements x 8).
void add_unused_node(PlateDataFile& f, double x, double y) { f.nodes.push_back({14, 14, x, y}); }

// The rows run from CHECK1 through CHECK2 to the reader's own errors. Each is built to raise just
// the errors it lists, so some need a second change: with no nodes the three restraints must go
// too, or they would outnumber the nodes and add error 3.
std::vector<BrokenFile> broken_files() {
  return {
      {"no nodes",
       [](PlateDataFile& f) { f.restraints.clear(); },
       [](auto& c) { c[0] = 0; },
       nullptr,
       {check1(1)},
       "    PLATE DATA REJECTED BY CHECK1, ERRORS 1",
       true},
      {"more nodes than the elements have places",
       nullptr,
       [](auto& c) { c[0] = 17; },
       nullptr,
       {check1(2)},
       "    PLATE DATA REJECTED BY CHECK1, ERRORS 2",
       true},
      {"more restraints than nodes",
       nullptr,
       [](auto& c) { c[5] = 14; },
       nullptr,
       {check1(3)},
       "    PLATE DATA REJECTED BY CHECK1, ERRORS 3",
       true},
      {"ten nodes per element",
       nullptr,
       [](auto& c) { c[3] = 10; },
       nullptr,
       {check1(6)},
       "    PLATE DATA REJECTED BY CHECK1, ERRORS 6",
       true},
      {"more materials than elements",
       nullptr,
       [](auto& c) { c[2] = 3; },
       nullptr,
       {check1(8)},
       "    PLATE DATA REJECTED BY CHECK1, ERRORS 8",
       true},
      {"four sampling points per direction",
       nullptr,
       [](auto& c) { c[4] = 4; },
       nullptr,
       {check1(10)},
       "    PLATE DATA REJECTED BY CHECK1, ERRORS 10",
       true},
      {"a step of 0 and a minimum step below 0",
       [](PlateDataFile& f) { f.dt = 0.0, f.dtmin = -0.1; },
       nullptr,
       nullptr,
       {check1(25), "", "", check1(26)},
       "    PLATE DATA REJECTED BY CHECK1, ERRORS 25 26",
       true},
      {"an end time before the start",
       [](PlateDataFile& f) { f.tini = 1.0, f.tend = 0.5; },
       nullptr,
       nullptr,
       {check1(27)},
       "    PLATE DATA REJECTED BY CHECK1, ERRORS 27",
       true},
      {"an iteration limit beyond the capacity",
       [](PlateDataFile& f) { f.maxiter = PLATE_COUNT_CAPACITY + 1; },
       nullptr,
       nullptr,
       {check1(28)},
       "    PLATE DATA REJECTED BY CHECK1, ERRORS 28",
       true},
      {"a count beyond the capacity",
       nullptr,
       [](auto& c) { c[6] = PLATE_COUNT_CAPACITY + 1; },
       nullptr,
       {check1(28)},
       "    PLATE DATA REJECTED BY CHECK1, ERRORS 28",
       true},
      {"six nodes per element",
       nullptr,
       [](auto& c) {
         // Two elements of 6 nodes have 12 places, so the 13 nodes of the base file would raise
         // error 2. With 12 the counts get past CHECK1 and the unsupported element type is what
         // stops the run.
         c[0] = 12;
         c[3] = 6;
       },
       nullptr,
       {"    ELEMENTS OF 6 NODES WITH 2 SAMPLING POINTS PER DIRECTION ARE NOT SUPPORTED"},
       "    ELEMENTS OF 6 NODES WITH 2 SAMPLING POINTS PER DIRECTION ARE NOT SUPPORTED"},
      {"two nodes at one place",
       [](PlateDataFile& f) { set_node(f, 7, 3.0, 3.0); },
       nullptr,
       nullptr,
       {check2(13, 1)},
       "    PLATE DATA REJECTED BY CHECK2, ERRORS 13"},
      {"four nodes at one place",
       [](PlateDataFile& f) {
         // The associated number counts pairs: four nodes at one place make 4 x 3 / 2 = 6. The
         // point (0.5, 0.5) lies outside the plate, so no fifth node joins them.
         for (int node : {2, 3, 4, 7}) set_node(f, node, 0.5, 0.5);
       },
       nullptr,
       nullptr,
       {check2(13, 6)},
       "    PLATE DATA REJECTED BY CHECK2, ERRORS 13"},
      {"an element of material 2",
       [](PlateDataFile& f) { f.elements[1].material = 2; },
       nullptr,
       nullptr,
       {check2(14, 1)},
       "    PLATE DATA REJECTED BY CHECK2, ERRORS 14"},
      {"an element node 0",
       [](PlateDataFile& f) { f.elements[0].nodes[7] = 0; },  // node 6 (1, 2) then in no element
       nullptr,
       nullptr,
       {"", " CHECK WHY NODE   6 NEVER APPEARS", "", "", " MAXIMUM FRONTWIDTH ENCOUNTERED =   48", "", "",
        check2(15, 1), "", "", check2(18, 1), "", "", check2(19, 1), "", "", check2(20, 1)},
       "    PLATE DATA REJECTED BY CHECK2, ERRORS 15 18 19 20"},
      {"an element node beyond the nodes",
       [](PlateDataFile& f) {
         // Node 5 lies away from the origin, which adds error 19 to error 18. It carries no
         // restraint, so error 20 stays away, unlike in the row before.
         f.elements[1].nodes[1] = 20;  // node 5 (5, 1) then in no element
       },
       nullptr,
       nullptr,
       {check2(16, 1), "", "", check2(18, 1), "", "", check2(19, 1)},
       "    PLATE DATA REJECTED BY CHECK2, ERRORS 16 18 19"},
      {"a node twice in one element",
       [](PlateDataFile& f) { f.elements[1].nodes[1] = 3; },  // node 3 twice, node 5 in no element
       nullptr,
       nullptr,
       {check2(17, 1), "", "", check2(18, 1), "", "", check2(19, 1)},
       "    PLATE DATA REJECTED BY CHECK2, ERRORS 17 18 19"},
      {"a node in no element at the origin",
       [](PlateDataFile& f) { add_unused_node(f, 0.0, 0.0); },
       nullptr,
       nullptr,
       {"", " CHECK WHY NODE  14 NEVER APPEARS"},
       "    PLATE DATA REJECTED BY CHECK2, ERRORS 18"},
      {"a node in no element away from the origin",
       [](PlateDataFile& f) { add_unused_node(f, 3.0, 0.0); },
       nullptr,
       nullptr,
       {check2(18, 1), "", "", check2(19, 1)},
       "    PLATE DATA REJECTED BY CHECK2, ERRORS 18 19"},
      {"a restraint of a node in no element",
       [](PlateDataFile& f) {
         // At the origin the unused node raises error 18 without 19, which leaves error 20 as the
         // one the restraint adds.
         add_unused_node(f, 0.0, 0.0);
         f.restraints.push_back({14, {1, 0, 0, 0, 0, 0}, {}});
       },
       nullptr,
       nullptr,
       {check2(18, 1), "", "", check2(20, 1)},
       "    PLATE DATA REJECTED BY CHECK2, ERRORS 18 20"},
      {"a restraint of node 0",
       [](PlateDataFile& f) { f.restraints[1].node = 0; },
       nullptr,
       nullptr,
       {check2(22, 1)},
       "    PLATE DATA REJECTED BY CHECK2, ERRORS 22"},
      {"a restraint without a code",
       [](PlateDataFile& f) { f.restraints[1].codes = {0, 0, 0, 0, 0, 0}; },
       nullptr,
       nullptr,
       {check2(23, 1)},
       "    PLATE DATA REJECTED BY CHECK2, ERRORS 23"},
      {"two restraints of node 6",
       [](PlateDataFile& f) {
         // Node 6 is already restrained in the base file, so this makes one pair. The code 1 keeps
         // the record from raising error 23.
         f.restraints.push_back({6, {1, 0, 0, 0, 0, 0}, {}});
       },
       nullptr,
       nullptr,
       {check2(24, 1)},
       "    PLATE DATA REJECTED BY CHECK2, ERRORS 24"},
      {"three restraints of node 1",
       [](PlateDataFile& f) {
         // With the base record node 1 now has three, and three records make three pairs, hence
         // the associated number 3.
         f.restraints.push_back({1, {1, 0, 0, 0, 0, 0}, {}});
         f.restraints.push_back({1, {0, 1, 0, 0, 0, 0}, {}});
       },
       nullptr,
       nullptr,
       {check2(24, 3)},
       "    PLATE DATA REJECTED BY CHECK2, ERRORS 24"},
      {"an element record of element 3",
       [](PlateDataFile& f) { f.elements[1].number = 3; },
       nullptr,
       nullptr,
       {reader(29, 2), "    ELEMENT RECORD 2 NAMES ELEMENT 3, OUTSIDE 1 TO 2"},
       "    ELEMENT RECORD 2 NAMES ELEMENT 3, OUTSIDE 1 TO 2"},
      {"a node record of node 0",
       [](PlateDataFile& f) { f.nodes[3].number = 0; },
       nullptr,
       nullptr,
       {reader(30, 4), "    NODE RECORD 4 NAMES NODE 0, OUTSIDE 1 TO 13"},
       "    NODE RECORD 4 NAMES NODE 0, OUTSIDE 1 TO 13"},
      {"a material record of material 2",
       [](PlateDataFile& f) { f.materials[0].number = 2; },
       nullptr,
       nullptr,
       {reader(31, 1), "    MATERIAL RECORD 1 NAMES MATERIAL 2, OUTSIDE 1 TO 1"},
       "    MATERIAL RECORD 1 NAMES MATERIAL 2, OUTSIDE 1 TO 1"},
      {"a nodal load of node 20",
       [](PlateDataFile& f) {
         f.nodal_loads = {{20, {0, 0, 1, 0, 0, 0}}};
       },
       nullptr,
       nullptr,
       {reader(32, 1), "    NODAL LOAD RECORD 1 NAMES NODE 20, OUTSIDE 1 TO 13"},
       "    NODAL LOAD RECORD 1 NAMES NODE 20, OUTSIDE 1 TO 13"},
      {"a distributed load of element 0",
       [](PlateDataFile& f) { f.distributed_loads[1].number = 0; },
       nullptr,
       nullptr,
       {reader(33, 2), "    DISTRIBUTED LOAD RECORD 2 NAMES ELEMENT 0, OUTSIDE 1 TO 2"},
       "    DISTRIBUTED LOAD RECORD 2 NAMES ELEMENT 0, OUTSIDE 1 TO 2"},
      {"an edge load on side 5",
       [](PlateDataFile& f) {
         // Element 1 and DOF 3 are in range, so the side alone causes the rejection.
         f.edge_loads = {{1, 5, 3, {1, 1, 1}}};
       },
       nullptr,
       nullptr,
       {reader(34, 1),
        "    EDGE RECORD 1 OF EDGE LOADS NAMES ELEMENT 1, SIDE 5, DOF 3; ELEMENTS 1 TO 2, SIDES 1 TO 4, DOFS 1 TO 6"},
       "    EDGE RECORD 1 OF EDGE LOADS NAMES ELEMENT 1, SIDE 5, DOF 3; ELEMENTS 1 TO 2, SIDES 1 TO 4, DOFS 1 TO 6"},
      {"a concentrated load beyond the plate",
       [](PlateDataFile& f) {
         // The first point (2, 2) lies inside element 1 and must be accepted. The second has x =
         // 5.5 beyond the edge at x = 5, so the message has to name load 2.
         f.concentrated_loads = {{2, 2, {}}, {5.5, 2, {0, 0, 1, 0, 0, 0}}};
       },
       nullptr,
       nullptr,
       {reader(35, 2), "    CONCENTRATED LOAD 2 LIES IN NO ELEMENT OF THE PLATE"},
       "    CONCENTRATED LOAD 2 LIES IN NO ELEMENT OF THE PLATE"},
      {"a file ending in the material records",
       nullptr,
       nullptr,
       [](std::string& text) { text.erase(text.find("\n1 1e+07")); },
       {reader(36, 21),
        "    PLATE DATA FILE ENDS EARLY OR HOLDS A VALUE THAT IS NOT A NUMBER: MATERIAL RECORDS, LINE 21"},
       "    PLATE DATA FILE ENDS EARLY OR HOLDS A VALUE THAT IS NOT A NUMBER: MATERIAL RECORDS, LINE 21"},
      {"a coordinate that is not a number",
       nullptr,
       nullptr,
       [](std::string& text) { text.replace(text.find("\n3 3 "), 7, "\n3 3 x "); },
       {reader(36, 8), "    PLATE DATA FILE ENDS EARLY OR HOLDS A VALUE THAT IS NOT A NUMBER: NODE RECORDS, LINE 8"},
       "    PLATE DATA FILE ENDS EARLY OR HOLDS A VALUE THAT IS NOT A NUMBER: NODE RECORDS, LINE 8"},
  };
}

// The listing holds `block` as consecutive lines.
bool has_lines(const std::vector<std::string>& listing, const std::vector<std::string>& block) {
  // The bound is written as a sum because the sizes are unsigned: a block longer than the listing
  // ends the loop at once, where a difference would wrap round.
  for (std::size_t start = 0; start + block.size() <= listing.size(); ++start) {
    if (std::equal(block.begin(), block.end(), listing.begin() + static_cast<std::ptrdiff_t>(start))) return true;
  }
  return false;
}

TEST_F(PlateCheckTest, EachBrokenFileIsDiagnosedAndEndsTheAnalysis) {
  const std::string post_disaster = " NOW FOLLOWING A LISTING OF POST-DISASTER DATA CARDS";
  for (const BrokenFile& b : broken_files()) {
    SCOPED_TRACE(b.name);
    reset_plate_records();
    PlateRunFolder folder;
    PlateDataFile file = two_element_file();
    if (b.change) b.change(file);
    // Taken after `change` and before `recount`, so the counts match the changed records unless
    // the row alters them on purpose.
    std::array<int, 16> counts = file.counts();
    if (b.recount) b.recount(counts);
    std::string text = file.text(counts);
    if (b.edit) b.edit(text);
    EXPECT_EQ(PlateRunFolder::run(text), STATUS_PLATE_ERROR);
    EXPECT_EQ(PlateFailure.detail, b.detail);
    const std::vector<std::string> listing = lines_of(PlateRunFolder::listing());
    EXPECT_TRUE(has_lines(listing, b.diagnosis)) << PlateRunFolder::listing();
    EXPECT_TRUE(has_lines(listing, {"", "", post_disaster, ""}));
    std::string log_diagnoses;
    for (const std::string& line : b.diagnosis) {
      // The log gets each CHECK1 diagnosis with two line ends before it and one after. The empty
      // strings of the block belong to the listing and are skipped; for the other rows the
      // expected log stays empty.
      if (b.check1 && !line.empty()) log_diagnoses += "\n\n" + line + "\n";
    }
    EXPECT_EQ(PlateRunFolder::log(), log_diagnoses);
    // Nothing half-written or left open: the step results file is closed
    // with its end line, no step was solved, every table is released.
    EXPECT_EQ(PlateRunFolder::steps(), "END_STEP_DATA\n");
    EXPECT_EQ(PlateRunFolder::debug(), "");
    // Walks the unit numbers from the control file to the debug file, both included.
    for (int unit = UNIT_PLATE_CONTROL; unit <= UNIT_PLATE_DEBUG; ++unit) EXPECT_FALSE(fio::is_open(unit));
    EXPECT_FALSE(PlateModel.element_nodes.created());
  }
}

// The rest of the file follows the diagnosis, each line indented by five
// blanks and widened to 80 characters; CHECK1 lists it from the first element.
TEST_F(PlateCheckTest, PostDisasterListingCopiesTheRestOfTheFile) {
  PlateRunFolder folder;
  const PlateDataFile file = two_element_file();
  std::array<int, 16> counts = file.counts();
  // 17 nodes exceed the 2 x 8 places of the elements, which raises error 2 while the records
  // themselves stay whole.
  counts[0] = 17;
  const std::string text = file.text(counts);
  ASSERT_EQ(PlateRunFolder::run(text), STATUS_PLATE_ERROR);
  const std::vector<std::string> data = lines_of(text);
  std::vector<std::string> expected = {
      "", "", check1(2), "", "", " NOW FOLLOWING A LISTING OF POST-DISASTER DATA CARDS", ""};
  // Index 3 is the fourth line, the first element record; the three lines before it are read by
  // the time CHECK1 runs and are not listed again.
  for (std::size_t k = 3; k < data.size(); ++k) {
    std::string line = data[k];
    line.resize(80, ' ');
    expected.push_back("     " + line);
  }
  std::vector<std::string> listing = lines_of(PlateRunFolder::listing());
  // Must stop the test here, since the next statement steps back from the end by the expected
  // number of lines.
  ASSERT_GE(listing.size(), expected.size());
  // Keeps the tail alone: whatever the listing holds before the diagnosis is ignored, but nothing
  // may follow the copied data.
  listing.erase(listing.begin(), listing.end() - static_cast<std::ptrdiff_t>(expected.size()));
  EXPECT_EQ(listing, expected);
}

// The largest front of the 8-node meshes of f x g elements that the export
// numbers (corner rows of 2f + 1 nodes and middle rows of f + 1), and the
// solver's front size set from it.
TEST_F(PlateCheckTest, MeasuresTheLargestFrontOfTheExportMeshes) {
  struct Case {
    int f, g, largest, front_size;
  };
  // The front is counted in variables, six to a node: 48 is one whole element, and each square
  // mesh adds 12 to the one before. The front size stays at 60 up to a front of 60; for 72 and 84
  // it is one more than the front.
  const Case cases[] = {{1, 1, 48, 60}, {2, 1, 48, 60}, {2, 2, 60, 60}, {3, 3, 72, 73}, {4, 4, 84, 85}};
  for (const Case& c : cases) {
    reset_plate_records();
    PlateControl.NPOIN = (c.g + 1) * (2 * c.f + 1) + c.g * (c.f + 1);
    PlateControl.NELEM = c.f * c.g;
    PlateControl.NNODE = 8;
    PlateControl.NMATS = 1;
    // The counts above have to be set first, and both calls must come before any table is filled.
    SET_PLATE_FORMULATION_CONSTANTS();
    int status = 0;
    ALLOCATE_PLATE_ARRAYS(status);
    ASSERT_EQ(status, 0);
    // Distinct x values are enough to keep error 13 away; y is not set.
    for (int n = 1; n <= PlateControl.NPOIN; ++n) PlateModel.node_coordinates(n, 1) = n;  // all apart
    for (int j = 1; j <= c.g; ++j) {
      for (int i = 1; i <= c.f; ++i) {
        const int e = (j - 1) * c.f + i;
        // A row of elements takes up 3f + 2 node numbers, 2f + 1 on its lower line and f + 1 on
        // its middle line. For the last element of the 2 x 2 mesh b = 1 + 8 + 2 = 11, m = 1 + 8 +
        // 5 + 1 = 15 and t = 1 + 16 + 2 = 19, and t + 2 = 21 is the last node.
        const int b = 1 + (j - 1) * (3 * c.f + 2) + 2 * (i - 1);
        const int m = 1 + (j - 1) * (3 * c.f + 2) + (2 * c.f + 1) + (i - 1);
        const int t = 1 + j * (3 * c.f + 2) + 2 * (i - 1);
        // Corners first, counterclockwise from the lower left, then the mid-side nodes in the same
        // sense starting on the lower side.
        const int nodes[8] = {b, b + 2, t + 2, t, b + 1, m + 1, t + 1, m};
        for (int p = 1; p <= 8; ++p) PlateModel.element_nodes(e, p) = nodes[p - 1];
        PlateModel.element_materials(e) = 1;
      }
    }
    // CHECK2 is called directly here, outside a run, so the test opens the listing itself, in
    // memory, to read it back below.
    fio::open_memory(UNIT_PLATE_LISTING);
    CHECK2(status);
    EXPECT_EQ(status, 0) << c.f << " x " << c.g;
    std::string field = std::to_string(c.largest);
    field.insert(0, 5 - field.size(), ' ');
    // Comparing the whole listing also proves that no diagnosis was written beside the front line.
    EXPECT_EQ(fio::memory_contents(UNIT_PLATE_LISTING), "\n\n MAXIMUM FRONTWIDTH ENCOUNTERED =" + field + "\n")
        << c.f << " x " << c.g;
    EXPECT_EQ(PlateControl.front_size, c.front_size) << c.f << " x " << c.g;
  }
}

}  // namespace test_plate_checks
}  // namespace
}  // namespace pilecap::testing
