// Whole runs of families of small decks in soil that moves along the piles:
// a single pile and a 2 x 2 group (pinned heads only for the group, a single
// pinned pile under a rigid cap being a mechanism), fixed and pinned, in the
// plane and in space, in every soil code, the soil moving uniformly or less
// with depth from 0.01 to 10 in, with and without a load on the cap; and
// small sideways loads on piles in liquefied sand. Every run must complete
// and its head reactions balance its load at the origin within 5e-4 of the
// run's scale. Beside that: a pile that moves with its soil has nothing to
// iterate for, and in the plane soil moving towards -Y gives the mirror of
// soil moving towards +Y.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <span>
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
namespace test_moving_soil_families {

// Elastic 24 in pipe piles 20 ft long in 20 increments, the soil layer down
// to 40 ft; first step a quarter of the load, minimum step 0.01.
constexpr double PILE_LENGTH = 240.0;  // in
constexpr double CAP_TOLERANCE = 1e-6;
constexpr double PILE_TOLERANCE = 1e-7;  // in
constexpr double BALANCE = 5e-4;
// The working load of a pile of these decks (lb): what a loaded member puts
// on each pile along its axis (and a tenth of it across).
constexpr double WORKING_LOAD = 5e4;

const DeckSoil& soil(int code) { return FAMILY_SOILS[code - 1]; }

// The movement along the piles: one value, a near-uniform twin of it (its
// deep point moving 1 + 1e-3 times as far, the same problem to any
// engineer), or falling with depth.
enum class Profile { uniform, near_uniform, with_depth };
constexpr double NEAR_UNIFORM_CHANGE = 1e-3;

const char* profile_name(Profile p) {
  return p == Profile::uniform ? " uniformly" : p == Profile::near_uniform ? " nearly uniformly" : " less with depth";
}

struct Member {
  bool plane;
  FamilyGroup group;
  int head;
  int code;  // the soil's
  Profile profile;
  double movement;  // in, at the ground line
  bool loaded;      // a vertical and a sideways load on the cap
  std::string name() const {
    std::ostringstream out;
    out << (plane ? "plane " : "space ") << family_group_name(group)
        << (head == CONN_PINNED_HEAD ? " pinned" : " fixed") << " in " << soil(code).name << ", soil moving "
        << movement << " in" << profile_name(profile) << (loaded ? ", loaded" : "");
    return out.str();
  }
  // The way its run goes: the soil and the size of the movement repeat it.
  std::string road() const {
    // A near-uniform twin goes the road of every carried movement: one of
    // each dimension stands for them.
    if (profile == Profile::near_uniform) return std::string(plane ? "plane" : "space") + " near uniform";
    return std::string(plane ? "plane " : "space ") + family_group_name(group) +
           (head == CONN_PINNED_HEAD ? " pinned" : " fixed") + profile_name(profile) + (loaded ? " loaded" : "");
  }
};

int pile_count(FamilyGroup g) { return g == FamilyGroup::square ? 4 : 1; }

Deck2D plane_deck(FamilyGroup group, int head, const DeckSoil& s, double length) {
  Deck2D d;
  d.rows = family_rows(group, head);
  d.length = length / 12.0;
  d.increments = static_cast<int>(length / 12.0);
  d.layers = {{s.code, 0.0, std::max(40.0, 4.0 * length / 12.0), s.props}};
  d.axial_stiffness = 1e6;
  d.axial_reach = 10.0;
  d.tolerance = CAP_TOLERANCE;
  d.llp_tolerance = PILE_TOLERANCE;
  d.print_option = 0;
  if (s.code == 5) take_layer_py_curves(d);
  return d;
}

// The deck of a member: the group's deck with one case and the soil
// movement profile (Y only).
std::string deck_of(const Member& m) {
  Deck2D d = plane_deck(m.group, m.head, soil(m.code), PILE_LENGTH);
  const double n = pile_count(m.group);
  d.cases = {{.fx = m.loaded ? n * WORKING_LOAD : 0.0,
              .fy = m.loaded ? n * 0.1 * WORKING_LOAD : 0.0,
              .threads = 1,
              .initial_step = 0.25}};
  const double deep = m.profile == Profile::near_uniform ? m.movement * (1.0 + NEAR_UNIFORM_CHANGE) : m.movement;
  const std::vector<DeckMovement3D> profile =
      m.profile != Profile::with_depth
          ? std::vector<DeckMovement3D>{{0.0, m.movement, 0.0}, {40.0, deep, 0.0}}
          : std::vector<DeckMovement3D>{{0.0, m.movement, 0.0}, {8.0, m.movement / 3.0, 0.0}, {30.0, 0.0, 0.0}};
  if (!m.plane) {
    Deck3D t = planar_twin(d, 4.0);
    t.connection = m.head;
    t.torsion_stiffness = 1e9;
    t.cases[0].threads = 1;
    t.movement_profile = profile;
    return deck_3d(t);
  }
  std::string deck = deck_2d(d);
  const std::string options_end = " 0 0 0 0\nPILE CAP\n";
  deck.replace(deck.find(options_end), options_end.size(), " 0 1 0 0\nPILE CAP\n");
  deck += "SOIL MOVEMENT PROFILE\n" + std::to_string(profile.size()) + "\n";
  for (const DeckMovement3D& p : profile) deck += deck_number(p.depth) + " " + deck_number(p.y) + " 0\n";
  return deck;
}

// What a run left: its outcome, its load at the origin, the head forces of
// its piles at the origin (space order; a plane's FX, FY, MZ at 0, 1, 5),
// its run log.
struct MovingRun {
  RunOutcome outcome;
  std::vector<Vector6> heads;
  std::string log;
};

MovingRun run_deck(const std::string& deck, bool plane) {
  // FAMILY_DUMP names a folder that receives every deck run, numbered.
  if (const char* dump = std::getenv("FAMILY_DUMP"); dump != nullptr) {
    static int dumped = 0;
    std::ofstream(std::string(dump) + "/" + std::to_string(++dumped) + ".inp") << deck;
  }
  RunFolder folder("moving_soil");
  folder.write_names();
  folder.put(RunFolder::INPUT_LINE, deck);
  pile_forces_by_run.clear();
  folder.run();
  MovingRun r;
  r.outcome = read_run_outcome(folder, plane);
  r.log = folder.read(RunFolder::RUN_LOG_LINE);
  if (!pile_forces_by_run.empty()) {
    for (const Vector6& f : pile_forces_by_run.back()) {
      r.heads.push_back(plane ? in_space_order(f[0], f[1], f[2]) : f);
    }
  }
  return r;
}

// The run completed and its head forces at the origin balance its load
// within BALANCE of the run's scale: the largest of the load, of the head
// forces (moments over the pile length) and of the piles' working load, so
// a run of moving soil alone is judged at the scale its piles work at.
void expect_completed_and_balanced(const MovingRun& r, bool plane) {
  EXPECT_EQ(r.outcome.code, 1) << "share carried " << r.outcome.percent << " %";
  ASSERT_TRUE(r.outcome.solved);
  ASSERT_FALSE(r.heads.empty());
  Vector6 sum{};
  double scale = std::max(WORKING_LOAD * static_cast<double>(r.heads.size()),
                          largest(r.outcome.load, 0, 3) + largest(r.outcome.load, 3, 6) / PILE_LENGTH);
  for (const Vector6& f : r.heads) {
    for (std::size_t k = 0; k < 6; ++k) sum[k] += f[k];
    scale = std::max(scale, largest(f, 0, 3) + largest(f, 3, 6) / PILE_LENGTH);
  }
  for (std::size_t k = 0; k < 6; ++k) {
    // The plane's force vector is the piles' resultant, the space's its negative.
    const double load = plane ? r.outcome.load[k] : -r.outcome.load[k];
    EXPECT_NEAR(sum[k], load, BALANCE * scale * (k < 3 ? 1.0 : PILE_LENGTH)) << "component " << k + 1;
  }
}

// Every member's run completes and balances.
void expect_members_complete(std::span<const Member> members) {
  for (const Member& m : FAMILY_MEMBERS(members, [](const Member& m) { return m.road(); })) {
    SCOPED_TRACE(m.name());
    expect_completed_and_balanced(run_deck(deck_of(m), m.plane), m.plane);
  }
}

class MovingSoilFamilies : public PileForceRecordingTest {};

// A fixed pile of the given length (in) in 80 ft of liquefied sand under a
// sideways load (lb) at its head, in the plane or in space.
std::string liquefied_sand_deck(bool plane, double length, double load) {
  Deck2D d = plane_deck(FamilyGroup::single, CONN_FIXED_HEAD, soil(11), length);
  d.layers[0].bottom = 80.0;
  d.tolerance = d.llp_tolerance = 1e-5;
  d.cases = {{.fy = load, .threads = 1, .initial_step = 0.25}};
  if (plane) return deck_2d(d);
  Deck3D t = planar_twin(d, 4.0);
  t.cases[0].threads = 1;
  return deck_3d(t);
}

std::string liquefied_sand_name(bool plane, double length, double load) {
  return std::string(plane ? "plane" : "space") + ", pile " + deck_number(length / 12.0) + " ft, load " +
         deck_number(load) + " lb";
}

// Every soil code in both dimensions, fixed and pinned, the soil moving
// uniformly (and nearly so) or less with depth, by 0.01 to 10 in, with and
// without a load.
TEST_F(MovingSoilFamilies, EveryRunInMovingSoilCompletesAndBalances) {
  using G = FamilyGroup;
  constexpr int FIX = CONN_FIXED_HEAD, PIN = CONN_PINNED_HEAD;
  constexpr Profile U = Profile::uniform, D = Profile::with_depth;
  const Member members[] = {
      {false, G::single, FIX, 1, U, 0.1, false},  {false, G::single, FIX, 1, U, 10.0, false},
      {false, G::single, FIX, 3, D, 0.1, true},   {false, G::square, FIX, 13, U, 0.1, false},
      {false, G::single, FIX, 13, U, 1.0, true},  {false, G::square, PIN, 13, D, 10.0, false},
      {false, G::square, PIN, 1, U, 10.0, true},  {false, G::single, FIX, 2, D, 1.0, true},
      {false, G::square, FIX, 4, U, 10.0, false}, {false, G::single, FIX, 5, D, 0.1, true},
      {false, G::square, PIN, 7, U, 1.0, true},   {false, G::single, FIX, 8, D, 10.0, false},
      {false, G::single, FIX, 9, U, 0.01, true},  {false, G::square, FIX, 10, D, 1.0, false},
      {false, G::single, FIX, 11, U, 0.1, false}, {false, G::square, PIN, 12, D, 0.01, true},
      {false, G::single, FIX, 14, U, 1.0, false}, {false, G::single, FIX, 6, U, 0.1, true},
      {true, G::square, FIX, 1, U, 1.0, false},   {true, G::single, FIX, 1, D, 10.0, true},
      {true, G::single, FIX, 3, D, 0.1, false},   {true, G::square, PIN, 13, U, 0.1, true},
      {true, G::single, FIX, 2, U, 10.0, false},  {true, G::square, FIX, 4, D, 1.0, true},
      {true, G::square, PIN, 5, U, 1.0, false},   {true, G::single, FIX, 7, D, 0.01, false},
      {true, G::square, FIX, 8, U, 0.1, true},    {true, G::single, FIX, 9, D, 1.0, false},
      {true, G::square, PIN, 10, U, 10.0, true},  {true, G::single, FIX, 11, D, 1.0, true},
      {true, G::square, FIX, 12, U, 10.0, false}, {true, G::single, FIX, 14, D, 0.1, true},
      {true, G::square, FIX, 6, D, 0.01, false},
  };
  std::vector<Member> with_twins(std::begin(members), std::end(members));
  for (const Member& m : members) {
    if (m.profile != Profile::uniform) continue;
    Member twin = m;
    twin.profile = Profile::near_uniform;
    with_twins.push_back(twin);
  }
  expect_members_complete(with_twins);
}

// Where a cap iterate leaves piles far from their soil (10 in of movement
// over sand, stiff clay or weak rock, 0.1 in over rock) the plain secant
// iteration of a pile stalls; the safeguarded iteration closes it, so no
// lateral solution is left open and the run completes and balances.
TEST_F(MovingSoilFamilies, LateralSolutionsCloseInMovingSoil) {
  using G = FamilyGroup;
  constexpr int FIX = CONN_FIXED_HEAD, PIN = CONN_PINNED_HEAD;
  constexpr Profile U = Profile::uniform;
  const Member members[] = {
      {false, G::square, PIN, 4, U, 10.0, true}, {true, G::square, PIN, 4, U, 10.0, false},
      {false, G::single, FIX, 6, U, 0.1, false}, {false, G::single, FIX, 2, U, 1.0, true},
      {true, G::single, FIX, 9, U, 10.0, true},  {false, G::square, PIN, 10, U, 10.0, false},
  };
  for (const Member& m : FAMILY_MEMBERS(members, [](const Member& m) { return m.road(); })) {
    SCOPED_TRACE(m.name());
    const MovingRun r = run_deck(deck_of(m), m.plane);
    expect_completed_and_balanced(r, m.plane);
    EXPECT_EQ(r.log.find("NO CLOSURE OF A LLP"), std::string::npos);
  }
}

// A fixed pile in soil moving uniformly, with no load on the cap: the cap
// moves with the soil, and the pile with it, so nothing bends and the soil
// pushes on nothing. Its first step completes (no halved step, no lateral
// solution left open), the cap moves by the soil's movement to the pile
// tolerance, and the head forces stay below what a pile moved against the
// soil by that tolerance could feel, here a thousandth of what the soil
// can hold it with at all. Curves that rise as y^(1/3) (soft clay, soft
// clay with J), towards +Y and, in the plane, towards -Y.
TEST_F(MovingSoilFamilies, PileMovingWithItsSoilCompletesInItsFirstStep) {
  for (const bool plane : {true, false}) {
    for (const int code : ROAD_REPEATS({1, 13})) {
      for (const double movement : ROAD_REPEATS({0.1, 1.0, -0.1})) {
        if (!plane && movement < 0.0) continue;
        const Member m{plane, FamilyGroup::single, CONN_FIXED_HEAD, code, Profile::uniform, movement, false};
        SCOPED_TRACE(m.name());
        const MovingRun r = run_deck(deck_of(m), plane);
        expect_completed_and_balanced(r, plane);
        EXPECT_EQ(r.log.find("DTCUR     0.1250"), std::string::npos) << "a step was halved";
        EXPECT_EQ(r.log.find("NO CLOSURE OF A LLP"), std::string::npos);
        EXPECT_NEAR(r.outcome.displacement[1], movement, 10.0 * PILE_TOLERANCE);
        ASSERT_EQ(r.heads.size(), 1u);
        const double cohesion = soil(code).props[1] / 144.0;  // psi
        const double hold = 9.0 * cohesion * 24.0 * PILE_LENGTH;
        EXPECT_LT(largest(r.heads[0], 0, 3), 1e-3 * hold);
      }
    }
  }
}

// In the plane, soil moving towards -Y gives the mirror of soil moving
// towards +Y: the cap moves the other way by as much and turns the other
// way, and the rows' head forces are the mirror images of their mirror
// rows': the same along the piles, the other way across them and turning. The
// soil springs take a node's displacement against the soil, whichever way
// the soil moves.
TEST_F(MovingSoilFamilies, SoilMovingTowardsMinusYIsTheMirrorOfPlusY) {
  for (const int code : ROAD_REPEATS({1, 3, 4, 13})) {
    for (const int head : {CONN_FIXED_HEAD, CONN_PINNED_HEAD}) {
      Member m{true, FamilyGroup::square, head, code, Profile::with_depth, 0.5, false};
      SCOPED_TRACE(m.name());
      const MovingRun plus = run_deck(deck_of(m), true);
      m.movement = -0.5;
      const MovingRun minus = run_deck(deck_of(m), true);
      expect_completed_and_balanced(plus, true);
      expect_completed_and_balanced(minus, true);
      // Both runs converge to the cap tolerance (1e-6 of the movement) on
      // their own roads.
      const double size = std::max(1e-9, largest(plus.outcome.displacement, 0, 3));
      EXPECT_NEAR(minus.outcome.displacement[0], plus.outcome.displacement[0], 1e-4 * size);
      EXPECT_NEAR(minus.outcome.displacement[1], -plus.outcome.displacement[1], 1e-4 * size);
      EXPECT_NEAR(minus.outcome.displacement[5], -plus.outcome.displacement[5], 1e-4 * size / PILE_LENGTH);
      ASSERT_EQ(minus.heads.size(), plus.heads.size());
      // The mirror of the row at Y is the row at -Y.
      for (std::size_t p = 0; p < plus.heads.size(); ++p) {
        const Vector6& a = plus.heads[plus.heads.size() - 1 - p];
        const Vector6& b = minus.heads[p];
        const double force = std::max(1.0, largest(a, 0, 3) + largest(a, 3, 6) / PILE_LENGTH);
        EXPECT_NEAR(b[0], a[0], 1e-3 * force) << "row " << p + 1;
        EXPECT_NEAR(b[1], -a[1], 1e-3 * force) << "row " << p + 1;
        EXPECT_NEAR(b[5], -a[5], 1e-3 * force * PILE_LENGTH) << "row " << p + 1;
      }
    }
  }
}

// Small sideways loads at the head of a fixed pile in 80 ft of liquefied
// sand, whose curves start flat: 20, 40 and 60 ft piles, 300 lb to 10 kips,
// in the plane and in space, complete at the minimum step 0.01 and balance.
// (The first Newton increment of the 20 ft pile, from a tangent of nearly
// zero, threw the cap tens of inches onto the curves' flat ends.)
TEST_F(MovingSoilFamilies, SmallSidewaysLoadsOnLiquefiedSandComplete) {
  for (const bool plane : {true, false}) {
    for (const double length : ROAD_REPEATS({240.0, 480.0, 720.0})) {
      for (const double load : ROAD_REPEATS({300.0, 3000.0, 10000.0})) {
        SCOPED_TRACE(liquefied_sand_name(plane, length, load));
        expect_completed_and_balanced(run_deck(liquefied_sand_deck(plane, length, load), plane), plane);
      }
    }
  }
}

// A fixed pile in the plane in stiff clay without free water, the soil
// moving 0.01 in uniformly and no load. The exact answer is the cap moving
// with the soil and no force. Near it the response grows as y^(1/4) from a
// cusp, and the plain Newton iteration of the cap (central-difference
// tangents, overshoot damping) wanders around it without settling; the
// safeguarded iteration, which takes over where the plain one would end the
// run, shortens each increment until the residual falls, and the run
// completes and balances.
TEST_F(MovingSoilFamilies, FixedPileInDryStiffClayMovingWithItsSoilCompletes) {
  const Member m{true, FamilyGroup::single, CONN_FIXED_HEAD, 3, Profile::uniform, 0.01, false};
  SCOPED_TRACE(m.name());
  expect_completed_and_balanced(run_deck(deck_of(m), m.plane), m.plane);
}

// Piles in vuggy limestone whose soil moves 1 to 10 in. The rock's curve is
// steep up to 0.0004 b, twenty times flatter beyond and flat at b s_u from
// 0.0024 b (0.06 in for these piles), so the cap's force from its piles is
// a sigmoid of its displacement against the soil: steep within a few
// hundredths of an inch of the answer, bounded beyond. From a start farther
// away than that, every Newton increment rests on a flat tangent and
// throws the cap past the answer by more than it was away, and the plain
// iteration's halving of a reversed increment cycles about the answer (a
// 2-cycle where the secant to the answer is four times the tangent) or
// diverges beyond it, at every step size down to the minimum. The
// safeguarded iteration shortens each increment until the residual falls,
// and every run completes and balances.
TEST_F(MovingSoilFamilies, PilesInLimestoneMovingOneToTenInchesComplete) {
  using G = FamilyGroup;
  constexpr int FIX = CONN_FIXED_HEAD, PIN = CONN_PINNED_HEAD;
  constexpr Profile U = Profile::uniform, D = Profile::with_depth;
  const Member members[] = {
      {false, G::single, FIX, 6, U, 1.0, false}, {false, G::single, FIX, 6, D, 10.0, true},
      {false, G::square, FIX, 6, D, 1.0, false}, {false, G::square, PIN, 6, U, 10.0, true},
      {true, G::single, FIX, 6, D, 1.0, true},   {true, G::single, FIX, 6, U, 10.0, false},
      {true, G::square, FIX, 6, U, 1.0, true},   {true, G::square, PIN, 6, D, 10.0, false},
  };
  expect_members_complete(members);
}

// Fixed piles in stiff clay without free water under uniform movement: the
// answer lies at the cusp of the curves (p grows as y^(1/4)), where a pile
// 1e-7 in from its soil already carries kips and a balanced state stands
// within the last bits of the soil's movement. The difference tangent spans
// the cusp, so no Newton direction reaches it, and the safeguarded
// iteration polishes the cap degree by degree (bisection of each
// component's sign between neighbouring numbers, the fixed head's
// translation and rotation in turn): single piles and a 2 x 2 group, plane
// and space, 0.01 to 1 in, complete and their printed state balances (the
// measurement below carries the rest of the family, loads and 10 in).
TEST_F(MovingSoilFamilies, FixedPilesInDryStiffClayUnderUniformMovementComplete) {
  using G = FamilyGroup;
  constexpr int FIX = CONN_FIXED_HEAD;
  constexpr Profile U = Profile::uniform;
  const Member members[] = {
      {true, G::single, FIX, 3, U, 0.1, false},
      {true, G::square, FIX, 3, U, 1.0, false},
      {false, G::single, FIX, 3, U, 0.01, false},
      {false, G::single, FIX, 3, U, 1.0, false},
  };
  expect_members_complete(members);
}

// A measurement, not run by default (a minute and a half in a Release
// build): every member of the moving-soil families (plane and space, single
// fixed piles and 2 x 2 groups fixed and pinned, soils 1 to 14, uniform
// and with depth, 0.01 to 10 in, with and without the load) and small
// sideways loads on liquefied sand (20 to 60 ft piles, 300 lb to 10 kips).
// It prints the runs that do not complete and their share; every run that
// completes must balance. Run it with --gtest_also_run_disabled_tests and
// --gtest_filter='MovingSoilFamilies.DISABLED_ShareOfRunsThatComplete'.
TEST_F(MovingSoilFamilies, DISABLED_ShareOfRunsThatComplete) {
  using G = FamilyGroup;
  // A run counted: one that does not complete is printed, one that does
  // must balance.
  struct Tally {
    int total = 0, short_runs = 0;
    void take(const std::string& name, const MovingRun& r, bool plane) {
      ++total;
      if (r.outcome.code == 1) {
        expect_completed_and_balanced(r, plane);
        return;
      }
      ++short_runs;
      std::printf("not completed: %s: code %d, %.2f %%\n", name.c_str(), r.outcome.code, r.outcome.percent);
    }
  };
  Tally moving, sand;
  for (const bool plane : {true, false}) {
    for (const G group : {G::single, G::square}) {
      for (const int head : {CONN_FIXED_HEAD, CONN_PINNED_HEAD}) {
        if (group == G::single && head == CONN_PINNED_HEAD) continue;
        for (int code = 1; code <= 14; ++code) {
          for (const Profile profile : {Profile::uniform, Profile::with_depth}) {
            for (const double movement : {0.01, 0.1, 1.0, 10.0}) {
              for (const bool loaded : {false, true}) {
                const Member m{plane, group, head, code, profile, movement, loaded};
                SCOPED_TRACE(m.name());
                moving.take(m.name(), run_deck(deck_of(m), plane), plane);
              }
            }
          }
        }
      }
    }
  }
  std::printf("moving soil: %d runs, %d not completed (%.2f %%)\n", moving.total, moving.short_runs,
              100.0 * moving.short_runs / moving.total);
  for (const bool plane : {true, false}) {
    for (const double length : {240.0, 360.0, 480.0, 600.0, 720.0}) {
      for (const double load : {300.0, 1000.0, 3000.0, 10000.0}) {
        const std::string name = "liquefied sand, " + liquefied_sand_name(plane, length, load);
        SCOPED_TRACE(name);
        sand.take(name, run_deck(liquefied_sand_deck(plane, length, load), plane), plane);
      }
    }
  }
  std::printf("liquefied sand: %d runs, %d not completed\n", sand.total, sand.short_runs);
}

}  // namespace test_moving_soil_families
}  // namespace
}  // namespace pilecap::testing
