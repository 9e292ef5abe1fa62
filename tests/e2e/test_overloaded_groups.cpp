// Whole runs of groups loaded from below their axial capacity to twice
// it: battered and vertical, plane and space, pinned and fixed, in three
// soil stacks. An answer stands only within the range the model describes:
// with the curve extension off no pile head past the end of its
// load-settlement curve (the pile would carry nothing). A run whose load carries the cap out of that range
// ends partial at the last share inside it and says why; no run, complete
// or partial, prints a state outside it; below capacity every run
// completes.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/analysis.hpp"
#include "tests/e2e/cap_results.hpp"
#include "tests/e2e/deck_2d.hpp"
#include "tests/e2e/deck_3d.hpp"
#include "tests/e2e/run_folder.hpp"
#include "tests/support/engine_state.hpp"
#include "tests/support/family_members.hpp"

namespace pilecap::testing {
namespace {
namespace test_overloaded_groups {

// Elastic 24 in pipes 20 ft long on load-settlement lines of 2e5 lb/in
// reaching 0.5 in: a pile carries 1e5 lb along its axis.
constexpr double AXIAL_STIFFNESS = 2e5;  // lb/in
constexpr double AXIAL_REACH = 0.5;      // in
constexpr double AXIAL_CAPACITY = AXIAL_STIFFNESS * AXIAL_REACH;
constexpr double BATTER = 14.0;         // degrees
constexpr double ROTATION_LIMIT = 0.1;  // rad, well below any plunged state met
constexpr double PI = 3.14159265358979323846;

// The soil stacks: one layer, or a weak layer over a strong one.
struct Stack {
  const char* name;
  std::vector<DeckLayer3D> layers;
};

const Stack STACKS[] = {
    {"liquefied sand over sand", {{11, 0.0, 10.0, {50, 0, 0, 0, 0, 0, 0}}, {4, 10.0, 60.0, {60, 0, 35, 90, 0, 0, 0}}}},
    {"soft clay", {{1, 0.0, 60.0, {50, 500, 0, 100, 0, 0.01, 0.5}}}},
    {"dry stiff clay", {{3, 0.0, 60.0, {56, 2000, 0, 0, 0, 0.005, 0}}}},
};

enum class Group { battered_2x2, bent_of_three, outward_pair, vertical_2x2 };

const char* group_name(Group g) {
  switch (g) {
    case Group::battered_2x2:
      return "2 x 2 battered in two directions";
    case Group::bent_of_three:
      return "bent of three rows";
    case Group::outward_pair:
      return "pair battered outward";
    case Group::vertical_2x2:
      return "vertical 2 x 2";
  }
  return "";
}

struct Member {
  bool plane;
  Group group;
  int head;
  const Stack* stack;
  double share;  // of the group's vertical capacity, 5 % of it sideways
  std::string name() const {
    std::ostringstream out;
    out << (plane ? "plane " : "space ") << group_name(group) << (head == CONN_PINNED_HEAD ? " pinned" : " fixed")
        << " in " << stack->name << ", " << share << " x capacity";
    return out.str();
  }
};

std::vector<DeckRow2D> rows_of(Group g) {
  switch (g) {
    case Group::battered_2x2:  // its plane twin: the battered pair of rows
    case Group::outward_pair:
      return {{.y = -3.0, .batter = -BATTER, .identical = g == Group::outward_pair ? 1 : 2, .spacing = 6.0},
              {.y = 3.0, .batter = BATTER, .identical = g == Group::outward_pair ? 1 : 2, .spacing = 6.0}};
    case Group::bent_of_three:
      return {{.y = -6.0, .batter = -BATTER}, {.y = 0.0}, {.y = 6.0, .batter = BATTER}};
    case Group::vertical_2x2:
      return {{.y = -3.0, .identical = 2, .spacing = 6.0}, {.y = 3.0, .identical = 2, .spacing = 6.0}};
  }
  return {};
}

// What the group carries down: every pile its axial capacity times the
// cosine of its batter.
double vertical_capacity(const Member& m) {
  if (!m.plane && m.group == Group::battered_2x2) return 4.0 * AXIAL_CAPACITY * std::cos(BATTER * PI / 180.0);
  double sum = 0.0;
  for (const DeckRow2D& r : rows_of(m.group)) sum += r.identical * std::cos(r.batter * PI / 180.0);
  return AXIAL_CAPACITY * sum;
}

// The plate twin of a member in space (deck_of): its cap a plate 4 ft
// thick of 2 x 2 elements (3e6 psi) over the group's plan and 3 ft beyond
// it each way.
PlateCap plate_twin_cap(const Member& m) {
  const double half_y = m.group == Group::bent_of_three ? 6.0 : 3.0;
  const double half_z = m.group == Group::bent_of_three || m.group == Group::outward_pair ? 0.0 : 3.0;
  return {.length = 2.0 * half_y + 6.0,
          .width = 2.0 * half_z + 6.0,
          .thickness = 4.0,
          .divisions_1 = 2,
          .divisions_2 = 2,
          .young = 3e6};
}

std::string deck_of(const Member& m, bool under_plate = false) {
  Deck2D d;
  d.rows = rows_of(m.group);
  for (DeckRow2D& r : d.rows) r.conn = m.head;
  d.length = 20.0;
  d.increments = 20;
  d.layers = m.stack->layers;
  d.axial_stiffness = AXIAL_STIFFNESS;
  d.axial_reach = AXIAL_REACH;
  d.tolerance = 1e-6;
  d.llp_tolerance = 1e-7;
  d.print_option = 0;
  const double fx = m.share * vertical_capacity(m);
  d.cases = {{.fx = fx, .fy = 0.05 * fx, .threads = 1, .initial_step = 0.25}};
  if (m.plane) return deck_2d(d);
  Deck3D t = planar_twin(d, 6.0);
  t.connection = m.head;
  t.torsion_stiffness = 1e9;
  t.cases[0].threads = 1;
  if (under_plate) {
    t.cap_model = 1;
    t.plate = plate_twin_cap(m);
  }
  if (m.group == Group::battered_2x2) {
    // Each pile leans outward along its own diagonal.
    t.piles = {{-3, -3, 0, 90 - BATTER}, {-3, 3, 0, 90 - BATTER}, {3, -3, 0, 90 - BATTER}, {3, 3, 0, 90 - BATTER}};
    return deck_3d_battered_along_diagonals(t, BATTER);
  }
  return deck_3d(t);
}

struct Result {
  RunOutcome outcome;
  std::string log, results;
};

// The control line deck_of writes: tolerances, initial and smallest step.
constexpr const char* AS_GIVEN_CONTROL = "1e-06 1e-07 0.25 0.01";

// A member's run (its plate twin's where `under_plate`), its control line
// replaced by `control` where one is given.
Result run(const Member& m, const std::string& control = "", bool under_plate = false) {
  RunFolder folder("overloaded");
  folder.write_names();
  std::string deck = deck_of(m, under_plate);
  if (!control.empty()) {
    const std::size_t at = deck.find(AS_GIVEN_CONTROL);
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos) deck.replace(at, std::string(AS_GIVEN_CONTROL).size(), control);
  }
  folder.put(RunFolder::INPUT_LINE, deck);
  folder.run();
  return {read_run_outcome(folder, m.plane), folder.read(RunFolder::RUN_LOG_LINE),
          folder.read(RunFolder::RESULTS_LINE)};
}

// The printed state of a run stands within the range: no pile past the
// end of its curve in it (the bearing and pull-out warnings of that state),
// and the cap turned by less than the 0.647 rad of such a run before.
void expect_printed_state_inside(const Result& r) {
  ASSERT_TRUE(r.outcome.solved) << "no state printed, code " << r.outcome.code;
  EXPECT_EQ(r.results.find("APPARENT FAILURE"), std::string::npos);
  for (std::size_t k = 3; k < 6; ++k) EXPECT_LE(std::fabs(r.outcome.displacement[k]), ROTATION_LIMIT) << k;
}

class OverloadedGroups : public EngineTest {};

// A run that ends short because its piles plunge says so on the run log,
// with the share it carried (the group's capacity under the load's
// direction, to the step the halving reached), unless its last attempts
// ended on a lateral pile solution that did not close, which the run log
// names instead.
void expect_partial_for_bearing(const Result& r) {
  EXPECT_EQ(r.outcome.code, 2);
  char note[80];
  std::snprintf(note, sizeof note, "NOTE: PILES FAIL IN BEARING BEYOND %6.2f %% OF THE LOAD", r.outcome.percent);
  const bool noted = r.log.find(note) != std::string::npos;
  const bool no_closure = r.log.find("NO CLOSURE OF A LLP") != std::string::npos;
  EXPECT_TRUE(noted || no_closure) << note;
}

// Groups battered and vertical, plane and space, pinned and fixed, in each
// soil stack: at 0.9 times capacity the run completes, at 1.3 and 2 times
// it ends partial because its piles plunge, at about the share its piles
// carry; what every run prints stands inside the range.
TEST_F(OverloadedGroups, NoAnswerBeyondWhatTheModelDescribes) {
  constexpr int PIN = CONN_PINNED_HEAD, FIX = CONN_FIXED_HEAD;
  const Stack& liquefied = STACKS[0];
  const Stack& soft = STACKS[1];
  const Stack& dry = STACKS[2];
  // The cheapest member of each road first: under the sanitizers it stands
  // for its road.
  const Member members[] = {
      {false, Group::battered_2x2, PIN, &liquefied, 0.9},
      {false, Group::vertical_2x2, FIX, &liquefied, 2.0},
      {true, Group::outward_pair, PIN, &dry, 0.9},
      {true, Group::outward_pair, PIN, &dry, 1.3},
      {false, Group::battered_2x2, PIN, &liquefied, 1.3},
      {false, Group::battered_2x2, FIX, &soft, 0.9},
      {true, Group::bent_of_three, FIX, &liquefied, 0.9},
      {true, Group::bent_of_three, FIX, &liquefied, 1.3},
      {true, Group::bent_of_three, PIN, &soft, 2.0},
      {false, Group::bent_of_three, FIX, &dry, 2.0},
      {false, Group::outward_pair, FIX, &soft, 1.3},
      {true, Group::vertical_2x2, FIX, &soft, 0.9},
      {false, Group::vertical_2x2, FIX, &dry, 0.9},
      // Regression: its last step's plain iteration was thrown up past the
      // piles' pull-out ends, and the run said they fail in pull out.
      {true, Group::outward_pair, PIN, &liquefied, 1.0},
  };

  // A road: the dimension, and whether the load is below capacity.
  auto road = [](const Member& k) { return std::to_string(k.plane) + std::to_string(k.share < 1.0); };
  for (const Member& m : FAMILY_MEMBERS(members, road)) {
    SCOPED_TRACE(m.name());
    const Result r = run(m);
    if (m.share < 1.0) {
      EXPECT_EQ(r.outcome.code, 1) << "share carried " << r.outcome.percent;
    } else {
      expect_partial_for_bearing(r);
      // The group carries about its piles' axial capacity: battered piles
      // and fixed heads add some of their soil's lateral resistance.
      EXPECT_LE(r.outcome.percent / 100.0 * m.share, 1.25);
      EXPECT_GE(r.outcome.percent / 100.0 * m.share, 0.6);
    }
    expect_printed_state_inside(r);
  }
}

// Groups whose paths soften toward where their more loaded piles reach the
// ends of their curves, which fine steps (0.05, down to 0.0005) carry to
// and name: each road ends within its smallest step below that end naming
// the piles' bearing. A fixed 2 x 2 battered both ways in liquefied sand
// over sand at its capacity (95.94 % in fine steps): its heads lean on the
// soft sand, and as given and with the whole load at once a balance beyond
// was refused and the softened path named the stability. A plane pair
// battered outward, pinned in dry stiff clay, at 1.3 x its capacity
// (81.91 %): the whole load's last attempts showed no state at an end, and
// it named the iteration. A plane bent of three pinned in dry stiff clay at
// 1.3 x its capacity (79.30 %), at a pile tolerance of 1e-3 in: its path's
// stiffness extrapolated to zero before its secant reached the piles' ends,
// both within the failed share, and it named the stability.
TEST_F(OverloadedGroups, GroupsNearTheirPilesCapacityNameTheirBearingOnEveryRoad) {
  struct Road {
    Member member;
    double fine_steps_end;  // of the load
    const char* control;
    double smallest_step;
  };
  const Member battered{false, Group::battered_2x2, CONN_FIXED_HEAD, &STACKS[0], 1.0};
  const Member pair{true, Group::outward_pair, CONN_PINNED_HEAD, &STACKS[2], 1.3};
  const Member bent{true, Group::bent_of_three, CONN_PINNED_HEAD, &STACKS[2], 1.3};
  const std::vector<Road> roads = {{pair, 0.8191, "1e-06 1e-07 1 0.01", 1.0 / 64.0},
                                   {bent, 0.7930, "1e-06 1e-3 0.25 0.01", 0.25 / 16.0},
                                   {battered, 0.9594, AS_GIVEN_CONTROL, 0.25 / 16.0},
                                   {battered, 0.9594, "1e-06 1e-07 1 0.01", 1.0 / 64.0},
                                   {battered, 0.9594, "1e-06 1e-3 0.25 0.01", 0.25 / 16.0}};
  auto road_of = [](const Road& r) { return r.member.plane ? "rigid plane" : "rigid space"; };
  for (const Road& road : FAMILY_MEMBERS(roads, road_of)) {
    SCOPED_TRACE(road.member.name() + ", " + road.control);
    const Result r = run(road.member, road.control);
    expect_partial_for_bearing(r);
    const double carried = r.outcome.percent / 100.0;
    EXPECT_LE(carried, road.fine_steps_end + 1e-4);
    EXPECT_GE(carried, road.fine_steps_end - road.smallest_step - 1e-4);
  }
}

// Under a plate (plate_twin_cap) the members end as their rigid twins do.
// A pair battered outward at its capacity completed with its heads 65 in
// down their piles, beyond their curves' ends; a 2 x 2 battered both ways
// at twice its capacity named pull out at 63.28 % (its rigid twin: 50 %),
// its piles printed 74,000 in along their axes; a vertical 2 x 2 named the
// iteration where its piles' curves end the branch. Each ends short,
// names bearing, within 1.6 points of its rigid twin's share, its printed
// piles within their curves.
TEST_F(OverloadedGroups, PlateTwinsEndAsTheirRigidTwinsDo) {
  const std::vector<Member> members = {{false, Group::outward_pair, CONN_FIXED_HEAD, &STACKS[0], 1.0},
                                       {false, Group::battered_2x2, CONN_PINNED_HEAD, &STACKS[1], 2.0},
                                       {false, Group::vertical_2x2, CONN_FIXED_HEAD, &STACKS[1], 1.3}};
  for (const Member& m : ROAD_REPEATS(members)) {
    SCOPED_TRACE(m.name());
    const Result rigid = run(m);
    const Result plate = run(m, "", true);
    expect_partial_for_bearing(rigid);
    expect_partial_for_bearing(plate);
    EXPECT_NEAR(plate.outcome.percent, rigid.outcome.percent, 1.6);
    EXPECT_EQ(plate.results.find("APPARENT FAILURE"), std::string::npos);
  }
}

// A measurement, not run by default: every group, stack, head and load of
// the family (the slowest member, a fixed 2 x 2 battered both ways in
// liquefied sand over sand, takes some 18 s to end partial), each with
// its outcome and time.
TEST_F(OverloadedGroups, DISABLED_EveryMember) {
  for (const bool plane : {true, false}) {
    for (const Group group : {Group::battered_2x2, Group::bent_of_three, Group::outward_pair, Group::vertical_2x2}) {
      if (plane && group == Group::battered_2x2) continue;
      for (const Stack& stack : STACKS) {
        for (const int head : {CONN_PINNED_HEAD, CONN_FIXED_HEAD}) {
          // Pinned vertical piles give nothing sideways, and pinned piles in one
          // line of a space model nothing about it: mechanisms.
          const bool in_line = group == Group::bent_of_three || group == Group::outward_pair;
          if (head == CONN_PINNED_HEAD && (group == Group::vertical_2x2 || (!plane && in_line))) continue;
          for (const double share : {0.9, 1.0, 1.3, 2.0}) {
            const Member m{plane, group, head, &stack, share};
            SCOPED_TRACE(m.name());
            const auto start = std::chrono::steady_clock::now();
            const Result r = run(m);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::printf("%s: code %d, %.2f %%, %.2f s\n", m.name().c_str(), r.outcome.code, r.outcome.percent, seconds);
            if (share < 1.0) {
              EXPECT_EQ(r.outcome.code, 1);
            } else if (r.outcome.code != 1) {
              expect_partial_for_bearing(r);
            }
            expect_printed_state_inside(r);
          }
        }
      }
    }
  }
}

}  // namespace test_overloaded_groups
}  // namespace
}  // namespace pilecap::testing
