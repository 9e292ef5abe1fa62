// Whole runs along a load ray of one short pile whose stable branch ends
// under its axial load: the team's fixed 10 ft pipe in soft clay, its down
// load and the sideways load along the diagonal of the plan scaled
// together. An independent beam-column model of it (the rows of the pile
// rewritten apart from the engine, and a finite-element model beside
// them) puts the end of its stable branch at 74.0 % of the deck's load
// (73.96 % on a finer division of the pile), the head 0.32 in along Y and
// along Z there. Below it every road (as given, the whole load at once,
// fine steps, the pile tolerance from 1e-5 to 1e-2 in) completes on the
// stable branch; past it every road ends within one of its smallest steps
// below the end, names the foundation's stability and prints a state on
// the stable branch. A pinned group of four such pipes does the same at
// every pile tolerance; a pinned group turned by a torque alone ends on
// every road where it turns beyond the range, naming it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/cap_results.hpp"
#include "tests/e2e/deck_3d.hpp"
#include "tests/e2e/measured_decks.hpp"
#include "tests/e2e/run_folder.hpp"
#include "tests/e2e/run_outcomes.hpp"
#include "tests/support/engine_state.hpp"
#include "tests/support/family_members.hpp"
#include "tools/run_report.hpp"

namespace pilecap::testing {
namespace {
namespace test_load_path_families {

using LoadPathFamilies = EngineTest;

constexpr double DOWN = 360000.0, SIDEWAYS = 4242.6;  // lb, the deck's
constexpr double BRANCH_END = 0.74;                   // of the deck's load
constexpr double BRANCH_END_KNOWN = 1e-3;             // to what the independent models agree on
constexpr double END_HEAD = 0.32;                     // in, along Y and Z there
constexpr double SMALLEST_STEP = 1.0 / 64.0;          // of a run's load, as given
// The finest step a run walks below its smallest toward the share that
// failed, where its branch ends: two runs of one branch (two unit systems,
// a movement given two ways) end within it of each other.
constexpr double WALK_STEP = SMALLEST_STEP * WALK_FINEST_SHARE;

struct Road {
  const char* name;
  const char* control;  // the case's tolerance line
  double smallest_step;
};

// The roads most families take: the steps as given, the whole load at
// once, and the piles closed to 1e-3 and 1e-2 in.
const Road AS_GIVEN{"as given", "1E-05 1E-05 0.25 0.01", SMALLEST_STEP};
const Road WHOLE_LOAD{"the whole load at once", "1E-05 1E-05 1 0.01", SMALLEST_STEP};
const Road TOLERANCE_4{"pile tolerance 1e-4 in", "1E-05 1E-04 0.25 0.01", SMALLEST_STEP};
const Road TOLERANCE_3{"pile tolerance 1e-3 in", "1E-05 1E-03 0.25 0.01", SMALLEST_STEP};
const Road TOLERANCE_2{"pile tolerance 1e-2 in", "1E-05 1E-02 0.25 0.01", SMALLEST_STEP};

const Road ROADS[] = {
    AS_GIVEN, WHOLE_LOAD, {"fine steps", "1E-05 1E-05 0.05 0.0005", 0.05 / 128.0}, TOLERANCE_4, TOLERANCE_2};

struct RayEnd {
  RunOutcome outcome;
  std::string line;
};

// A run that carried `carried` (of its capacity, its torque, or its own
// load) ends at most one step of `step` below the `end` its branch reaches,
// and not beyond it.
void expect_within_a_step_below(double carried, double end, double step, const std::string& line) {
  EXPECT_LE(carried, end + 1e-4) << line;
  EXPECT_GE(carried, end - step - 1e-4) << line;
}

// The text `from` of the deck replaced by `to` (a failure where the deck
// does not hold it).
void replace_in_deck(std::string& deck, const std::string& from, const std::string& to) {
  const std::size_t at = deck.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) deck.replace(at, from.size(), to);
}

// The outcome of a deck of one case and pilecap-run's line on it.
RayEnd run_to_end(const std::string& deck) {
  RunFolder folder("load_ray");
  const auto runs = RUN_DECK_OUTCOMES(folder, deck);
  RayEnd e;
  e.outcome = read_run_outcome(folder, false);
  e.line = runs.size() == 1u ? host::describe(runs[0]) : std::string("no single run");
  return e;
}

// The deck under `down` lb and `side` lb along Y and along Z, with the
// road's tolerance line.
std::string loaded_deck(double down, double side, const Road& road) {
  std::string deck = SHORT_PILE_OVERLOADED_DECK;
  replace_in_deck(deck, "360000 4242.6 0 4242.6",
                  deck_number(down) + " " + deck_number(side) + " 0 " + deck_number(side));
  replace_in_deck(deck, "1E-05 1E-05 0.25 0.01", road.control);
  return deck;
}

// The deck with a stiff plate (30 x 30 x 4 ft of concrete, one element) in
// place of the rigid cap.
std::string on_plate(std::string deck) {
  replace_in_deck(deck, "1 3 0 0 0 1 1 0", "1 3 0 1 0 1 1 0");
  replace_in_deck(deck, "PILE CAP\n12 12 3 0 0 0\n", "PILE CAP\n30 30 4 0 0 0\n0 0 1 1 3e6 0.2\n");
  return deck;
}

// The deck's loads times `level`, with the road's tolerance line.
RayEnd run_ray(double level, const Road& road) { return run_to_end(loaded_deck(DOWN * level, SIDEWAYS * level, road)); }

// The soil's movement follows the load's share along one path, given by
// movement sets as by the movement profile, and the pile's stability under
// its axial load ends the branch whether its soil moves or not: the short
// pile under 290 kips (with its 1.2 % sideways), its soil moving 0.03 in
// sideways at the surface and nothing 30 ft down, ends as in still soil
// (about 266 kips, 91 % of the load) naming its stability, the movement by
// a set and by the profile at one share. A run whose soil moved by a set
// was not judged by its path: it completed at 290 kips (and under 320 kips
// went on to its bearing at 300 kips).
TEST_F(LoadPathFamilies, PileInSoilMovedBySetsEndsItsBranchAsByTheProfile) {
  constexpr double LEVEL = 290000.0 / DOWN;
  const char* const kinds[] = {"still soil", "the profile", "a movement set"};
  std::vector<double> shares;
  for (const char* kind : kinds) {
    SCOPED_TRACE(kind);
    std::string deck = loaded_deck(DOWN * LEVEL, SIDEWAYS * LEVEL, AS_GIVEN);
    if (kind == kinds[1]) {
      replace_in_deck(deck, "1 3 0 0 0 1 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0",
                      "1 3 0 0 0 1 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0");
      deck += "SOIL MOVEMENT PROFILE\n3\n0 0.03 0\n9 0.012 0\n30 0 0\n";
    } else if (kind == kinds[2]) {
      replace_in_deck(deck, "0 0 0 0 0 0 0 0\n0\nLOAD COMBINATIONS",
                      "0 0 0 0 0 0 0 0\n1\n1 1 1 0 0 1 1 0 0\nLOAD COMBINATIONS");
      replace_in_deck(deck, "SOIL MOVEMENT SETS\n0\n", "SOIL MOVEMENT SETS\n1\n3\n0 0.03\n9 0.012\n30 0\n");
    }
    const RayEnd end = run_to_end(deck);
    ASSERT_EQ(end.outcome.code, 2) << end.line;
    EXPECT_NE(end.line.find(": the foundation loses its stability beyond it"), std::string::npos) << end.line;
    shares.push_back(end.outcome.percent / 100.0);
  }
  EXPECT_NEAR(shares.at(2), shares.at(1), WALK_STEP + 1e-4) << "a movement set and the profile";
  EXPECT_NEAR(shares.at(1), shares.at(0), SMALLEST_STEP) << "moving 0.03 in and still soil";
}

// The whole load at once is tried where a run's first step fails; from a
// start the path knows no step of, its balance is a jump, not a path. The
// short pile under 290 kips, its soil moving 3 in sideways at the surface
// (along the load), failed its first quarter, and the whole load at once
// balanced at -0.50 and -0.93 in sideways, against its loads and its soil,
// and completed, where steps of 0.0005 end the branch at 62 % with the head
// along them. Every road ends within one of its smallest steps of where
// the fine steps end, naming the stability, its head along its loads.
const Road FINE_STEPS{"fine steps", "1E-05 1E-05 0.05 0.0005", 0.05 / 128.0};

// The short pile under `down` lb (`side_share` of it sideways along Y and
// along Z, the deck's 1.2 % unless given), its soil moving `surface` in
// along Y at the surface and nothing 30 ft down, by the road; with
// `plate_divisions`, under a 30 x 30 x 4 ft plate of that many elements
// each way (3e6 psi unless given).
RayEnd run_in_moving_soil(double down, double surface, const Road& road, int plate_divisions = 0,
                          double side_share = SIDEWAYS / DOWN, const char* plate_modulus = "3e6") {
  const bool plate = plate_divisions > 0;
  std::string deck = loaded_deck(down, side_share * down, road);
  replace_in_deck(
      deck, "1 3 0 0 0 1 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0",
      plate ? "1 3 0 1 0 1 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0" : "1 3 0 0 0 1 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0");
  if (plate) {
    const std::string n = std::to_string(plate_divisions);
    replace_in_deck(deck, "PILE CAP\n12 12 3 0 0 0\n",
                    "PILE CAP\n30 30 4 0 0 0\n0 0 " + n + " " + n + " " + plate_modulus + " 0.2\n");
  }
  deck +=
      "SOIL MOVEMENT PROFILE\n3\n0 " + deck_number(surface) + " 0\n9 " + deck_number(0.4 * surface) + " 0\n30 0 0\n";
  return run_to_end(deck);
}

TEST_F(LoadPathFamilies, PileInSoilMovedFarEndsItsBranchOnEveryRoad) {
  const Road roads[] = {FINE_STEPS, AS_GIVEN, WHOLE_LOAD};
  double fine_end = 0.0;
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    const RayEnd e = run_in_moving_soil(290000.0, 3.0, road);
    ASSERT_EQ(e.outcome.code, 2) << e.line;
    EXPECT_NE(e.line.find(": the foundation loses its stability beyond it"), std::string::npos) << e.line;
    EXPECT_GT(e.outcome.displacement[1], 0.0) << e.line;
    EXPECT_GT(e.outcome.displacement[2], 0.0) << e.line;
    const double carried = e.outcome.percent / 100.0;
    if (fine_end == 0.0) fine_end = carried;
    expect_within_a_step_below(carried, fine_end, road.smallest_step, e.line);
  }
}

// A long first step that Newton's iteration from rest cannot take is
// balanced by the safeguarded iteration wherever its line searches lead:
// the pile under 310 kips, 2 % of it sideways along the diagonal, its soil
// moving 3 in along Y, balanced the half of its whole load at once at
// 3.5 in, where its steps stand at 1.7 in, and ended at 50 % where its
// fine steps end the branch at 55.94 %. Such a first step is reached again
// in halves; the whole load at once ends within one of its smallest steps
// below the fine steps' end, naming the stability.
TEST_F(LoadPathFamilies, WholeLoadWalkedToAFarBalanceIsReachedAgainInHalves) {
  const double share = 0.02 / std::sqrt(2.0);
  const RayEnd fine = run_in_moving_soil(310000.0, 3.0, FINE_STEPS, 0, share);
  ASSERT_EQ(fine.outcome.code, 2) << fine.line;
  const RayEnd whole = run_in_moving_soil(310000.0, 3.0, WHOLE_LOAD, 0, share);
  ASSERT_EQ(whole.outcome.code, 2) << whole.line;
  EXPECT_NE(whole.line.find(": the foundation loses its stability beyond it"), std::string::npos) << whole.line;
  expect_within_a_step_below(whole.outcome.percent / 100.0, fine.outcome.percent / 100.0, SMALLEST_STEP, whole.line);
}

// The plate judges its first step as the rigid cap does: over the pile
// under 280 kips, its soil moving 3 in, the whole load at once balanced at
// -0.60 and -0.96 in sideways, leaning against its loads and soil and
// stable along that movement, and completed. A long first step that leans
// is reached again in halves: the plate ends within one of its smallest
// steps of where its rigid twin's fine steps end its branch, naming the
// stability.
//
// So is a long first step the plate balanced only with tangents sized by
// its piles' movement: the plate of 2 x 2 elements (3.6e6 psi) under
// 300 kips, 2 % of it sideways along the diagonal, balanced the half of its
// whole load so and ended at 50 % in English, where its SI twin ends at
// 57.23 % and its rigid twin's fine steps end the branch at 57.42 % (its
// sideways load as the family's deck wrote it, to ten digits: where that
// balance lands moved with the load's last digits).
TEST_F(LoadPathFamilies, PlateOverPileInSoilMovedFarEndsItsBranchAsItsRigidTwin) {
  if (SANITIZED_BUILD) GTEST_SKIP() << "a plate run past the end of its branch in moving soil";
  struct Member {
    double down, side_share;
    const char* modulus;
  };
  for (const Member m : {Member{280000.0, SIDEWAYS / DOWN, "3e6"}, Member{300000.0, 4242.640687 / 300000.0, "3.6e6"}}) {
    SCOPED_TRACE(m.down);
    const RayEnd rigid = run_in_moving_soil(m.down, 3.0, FINE_STEPS, 0, m.side_share);
    ASSERT_EQ(rigid.outcome.code, 2) << rigid.line;
    const RayEnd plate = run_in_moving_soil(m.down, 3.0, WHOLE_LOAD, 2, m.side_share, m.modulus);
    ASSERT_EQ(plate.outcome.code, 2) << plate.line;
    EXPECT_NE(plate.line.find(": the foundation loses its stability beyond it"), std::string::npos) << plate.line;
    EXPECT_NEAR(plate.outcome.percent / 100.0, rigid.outcome.percent / 100.0, SMALLEST_STEP) << plate.line;
  }
}

// A pile between the plate's nodes meets the plate as a pile on a node
// does. The piles' tangents by differences are not symmetric; when the
// plate's solver read only the upper triangle of each element's matrix,
// the plate of one element, its pile at the element's centre, took the
// upper half of every pair of its nodes' blocks and the mirror of it for
// the other, a tangent unlike the one of a pile on a node. Over soil
// moving 3 in its iteration wandered from the first quarter on: against
// the load under 240 kips it ended at 30.66 % where its rigid twin
// completes. The plate, under 240 kips against 3 in of movement, completes
// with its pile's head where its rigid twin's stands.
TEST_F(LoadPathFamilies, PlateOfOneElementOverMovingSoilEndsAsItsRigidTwin) {
  if (SANITIZED_BUILD) GTEST_SKIP() << "plate runs over soil moving 3 in";
  const RayEnd rigid = run_in_moving_soil(240000.0, -3.0, AS_GIVEN);
  ASSERT_EQ(rigid.outcome.code, 1) << rigid.line;
  const RayEnd plate = run_in_moving_soil(240000.0, -3.0, AS_GIVEN, 1);
  ASSERT_EQ(plate.outcome.code, 1) << plate.line;
  // Each prints its pile's head; the plate's sideways, within 1 % of the
  // rigid cap's.
  ASSERT_EQ(rigid.outcome.head_displacements.size(), 1u) << rigid.line;
  ASSERT_EQ(plate.outcome.head_displacements.size(), 1u) << plate.line;
  for (int k = 1; k <= 2; ++k) {
    const double along = rigid.outcome.head_displacements[0][k];
    EXPECT_NEAR(plate.outcome.head_displacements[0][k], along, 1e-2 * std::fabs(along) + 1e-3) << k;
  }
}

// The plate of one element over the short pile in still soil, 240 kips
// with 2 % of it sideways along the diagonal, past the end of its branch:
// its steps as given and its steps of 0.0005 both name the stability,
// within one step as given of each other. With the piles' tangents taken
// by their symmetric part its iteration stalled beside the end at the
// piles' noise, and the fine steps ended at 97.89 % naming the iteration
// where the steps as given named the stability at 97.85 %.
TEST_F(LoadPathFamilies, PlateInFineStepsEndsItsBranchNamingTheStability) {
  if (SANITIZED_BUILD) GTEST_SKIP() << "a plate run past the end of its branch in fine steps";
  constexpr double PLATE_DOWN = 240000.0;
  const double side = 0.02 * PLATE_DOWN / std::sqrt(2.0);
  std::vector<double> shares;
  for (const Road& road : {AS_GIVEN, FINE_STEPS}) {
    SCOPED_TRACE(road.name);
    const RayEnd end = run_to_end(on_plate(loaded_deck(PLATE_DOWN, side, road)));
    ASSERT_EQ(end.outcome.code, 2) << end.line;
    EXPECT_NE(end.line.find(": the foundation loses its stability beyond it"), std::string::npos) << end.line;
    shares.push_back(end.outcome.percent / 100.0);
  }
  EXPECT_NEAR(shares.at(1), shares.at(0), SMALLEST_STEP);
}

// One load may have several balances: from rest the whole load at once
// can land on one no path from rest reaches. The short pile under 145 kips,
// its soil moving 1.5 in along the load, balanced in one step 4.12 in
// sideways, beyond a fold of its branch where the pile does not resist the
// movement that took it there, and completed; its steps of 0.0005 stand at
// 1.59 in. Soil moving 3 in against the load carries the pile with it on
// every road. Each load completes at the head its fine steps reach.
TEST_F(LoadPathFamilies, WholeLoadInMovingSoilStandsWhereItsStepsStand) {
  struct Member {
    double down, surface;
  };
  for (const Member m : {Member{145000.0, 1.5}, Member{200000.0, -3.0}}) {
    SCOPED_TRACE(m.surface);
    const RayEnd fine = run_in_moving_soil(m.down, m.surface, FINE_STEPS);
    ASSERT_EQ(fine.outcome.code, 1) << fine.line;
    for (const Road& road : {AS_GIVEN, WHOLE_LOAD}) {
      SCOPED_TRACE(road.name);
      const RayEnd e = run_in_moving_soil(m.down, m.surface, road);
      ASSERT_EQ(e.outcome.code, 1) << e.line;
      for (int k = 1; k <= 2; ++k) {
        const double along = fine.outcome.displacement[k];
        EXPECT_NEAR(e.outcome.displacement[k], along, 1e-3 + 1e-2 * std::fabs(along)) << k;
      }
    }
  }
}

// Below the end of the branch every road completes, on the branch: the
// head stands short of the end's, its two sideways components equal, and
// every road within 1 % of the as-given answer (the coarsest pile
// tolerance within 25 %: its piles close to a hundredth of an inch).
TEST_F(LoadPathFamilies, BelowTheEndOfItsBranchEveryRoadCompletesOnIt) {
  for (const double level : ROAD_REPEATS({0.7188, 0.73})) {
    SCOPED_TRACE(level);
    double given = 0.0;
    for (const Road& road : ROADS) {
      SCOPED_TRACE(road.name);
      const RayEnd e = run_ray(level, road);
      ASSERT_EQ(e.outcome.code, 1) << e.line;
      const double head = e.outcome.displacement[1];
      EXPECT_GT(head, 0.0);
      EXPECT_LT(head, END_HEAD);
      EXPECT_NEAR(e.outcome.displacement[2], head, 1e-6 + 1e-4 * head);
      if (given == 0.0) given = head;
      const double within = std::string(road.name) == "pile tolerance 1e-2 in" ? 0.25 : 0.01;
      EXPECT_NEAR(head, given, within * given) << e.line;
    }
  }
}

// Past the end every road ends short within one of its smallest steps below
// the end, names the foundation's stability and prints a state on the
// branch (its head short of the end's).
TEST_F(LoadPathFamilies, PastTheEndOfItsBranchEveryRoadEndsThereNamingItsStability) {
  for (const double level : ROAD_REPEATS({0.8, 1.0})) {
    SCOPED_TRACE(level);
    for (const Road& road : ROADS) {
      SCOPED_TRACE(road.name);
      const RayEnd e = run_ray(level, road);
      ASSERT_EQ(e.outcome.code, 2) << e.line;
      EXPECT_NE(e.line.find("the foundation loses its stability beyond it"), std::string::npos) << e.line;
      const double carried = e.outcome.percent / 100.0 * level;
      EXPECT_LE(carried, BRANCH_END + BRANCH_END_KNOWN) << e.line;
      EXPECT_GE(carried, BRANCH_END - road.smallest_step * level - 1e-4) << e.line;
      EXPECT_GT(e.outcome.displacement[1], 0.0);
      EXPECT_LT(e.outcome.displacement[1], END_HEAD + 0.005) << e.line;
    }
  }
}

// The same pile in softer clay (300 to 700 psf over the layer, e50 0.02,
// J 0.25) under the deck's 360 kip down load and 15 % of it sideways along
// the diagonal: its branch ends at 7.83 % of that load (steps of 0.0005).
// With the piles closed to 1e-4 and 1e-3 in, the quarter steps converged
// first at 6.25 %, then at 7.81 %, and every share past it failed: a path
// of one loaded step, which cannot show its stiffness falling, and they
// named the iteration where every other road (a step at 3.12 % below, and
// SI at the same closures) named the stability. Every road in both units
// ends at one share within a step below the fine steps' end, naming the
// stability.
// The team's deck (or one made from it) in the softer clay.
std::string in_softer_clay(std::string deck) {
  replace_in_deck(deck, "2 7\n50 500 0 100 0 0.01 0.5\n50 1000 0 100 0 0.01 0.5\n",
                  "2 7\n50 300 0 0 0 0.02 0.25\n50 700 0 0 0 0.02 0.25\n");
  replace_in_deck(deck, "1 1\n0 80\n", "1 13\n0 80\n");
  return deck;
}

std::string pushed_hard_deck(const char* control) {
  std::string deck = in_softer_clay(SHORT_PILE_OVERLOADED_DECK);
  // 15 % of the down load along each of Y and Z over the square root of 2,
  // written to ten digits.
  replace_in_deck(deck, "360000 4242.6 0 4242.6", "360000 38183.76618 0 38183.76618");
  replace_in_deck(deck, "1E-05 1E-05 0.25 0.01", control);
  return deck;
}

TEST_F(LoadPathFamilies, PilePushedHardEndsItsBranchWithinItsSecondStepNamingItsStability) {
  constexpr double FINE_END = 0.0783;  // of the load, steps of 0.0005
  if (!SANITIZED_BUILD) {
    const RayEnd fine = run_to_end(pushed_hard_deck("1E-05 1E-05 0.05 0.0005"));
    ASSERT_EQ(fine.outcome.code, 2) << fine.line;
    EXPECT_NEAR(fine.outcome.percent / 100.0, FINE_END, 1e-4) << fine.line;
  }
  auto expect_end = [&](const std::string& line, double carried) {
    EXPECT_NE(line.find("the foundation loses its stability beyond it"), std::string::npos) << line;
    expect_within_a_step_below(carried, FINE_END, SMALLEST_STEP, line);
  };
  // The roads in the order of the SI deck's cases.
  const Road roads[] = {AS_GIVEN, WHOLE_LOAD, TOLERANCE_4, TOLERANCE_3, TOLERANCE_2};
  std::vector<double> english;
  for (const Road& road : roads) {
    // Under the sanitizers the road that named the iteration.
    if (SANITIZED_BUILD && std::string(road.name) != TOLERANCE_4.name) continue;
    SCOPED_TRACE(road.name);
    const RayEnd e = run_to_end(pushed_hard_deck(road.control));
    ASSERT_EQ(e.outcome.code, 2) << e.line;
    english.push_back(e.outcome.percent / 100.0);
    expect_end(e.line, english.back());
  }
  if (SANITIZED_BUILD) return;
  RunFolder folder("pushed_hard_si");
  const auto runs = RUN_DECK_OUTCOMES(
      folder, RunFolder::read_file(std::string(PILECAP_TEST_DATA) + "/pile_10ft_soft_clay_pushed_hard_si.inp"));
  ASSERT_EQ(runs.size(), english.size());
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const std::string line = host::describe(runs[i]);
    ASSERT_EQ(runs[i].outcome, host::Outcome::Partial) << line;
    const double carried = std::stod(runs[i].percent) / 100.0;
    expect_end(line, carried);
    EXPECT_NEAR(carried, english[i], WALK_STEP + 1e-4) << line;
  }
}

// The same pile under a stiff plate (30 x 30 x 4 ft of concrete, one
// element) in place of the rigid cap: the plate holds the head as the
// rigid cap does, and its branch ends where the rigid cap's does (its fine
// steps 74.06 % of the deck's load, the rigid cap's 73.98 %). At its
// bearing capacity (300 kips, 0.8333 of the deck) the whole load at once
// completed leaning 1.6 in against its sideways load, and every plate past
// the end named the iteration. Every road ends within one of its smallest
// steps below the end, names the stability and prints its head on the
// branch, short of the end's.
std::string plate_ray_deck(double level, const Road& road) {
  return on_plate(loaded_deck(DOWN * level, SIDEWAYS * level, road));
}

void expect_plate_ends_at_its_branch_end(double level) {
  const std::vector<Road> roads = ROAD_REPEATS({WHOLE_LOAD, AS_GIVEN, TOLERANCE_3});
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    const RayEnd e = run_to_end(plate_ray_deck(level, road));
    ASSERT_EQ(e.outcome.code, 2) << e.line;
    EXPECT_NE(e.line.find("the foundation loses its stability beyond it"), std::string::npos) << e.line;
    const double carried = e.outcome.percent / 100.0 * level;
    EXPECT_LE(carried, BRANCH_END + BRANCH_END_KNOWN) << e.line;
    EXPECT_GE(carried, BRANCH_END - road.smallest_step * level - 1e-4) << e.line;
    // The plate prints its pile's head (no cap table).
    ASSERT_EQ(e.outcome.head_displacements.size(), 1u) << e.line;
    const Vector6& head = e.outcome.head_displacements[0];
    EXPECT_GT(head[1], 0.0) << e.line;
    EXPECT_LT(head[1], END_HEAD + 0.005) << e.line;
    EXPECT_NEAR(head[2], head[1], 1e-3 * head[1]) << e.line;
  }
}

TEST_F(LoadPathFamilies, UnderAStiffPlateAtItsBearingCapacityEveryRoadEndsWhereItsBranchEnds) {
  expect_plate_ends_at_its_branch_end(300000.0 / DOWN);
}

TEST_F(LoadPathFamilies, UnderAStiffPlatePastItsEndEveryRoadEndsWhereItsBranchEnds) {
  if (SANITIZED_BUILD) GTEST_SKIP() << "the road repeats of the plate's family run in the plain build";
  expect_plate_ends_at_its_branch_end(1.0);
}

// The pile under a stiff plate of 2 x 2 elements over 12 x 12 ft, 3 ft
// thick, loaded to 0.735 of the deck's load, just beside the end of its
// branch: the plate's attempts there stop converging, and where it took a
// state within the balance limits of an answer instead, it printed its head
// 1.6 % short of its rigid twin's as given and 16 % short in fine steps
// (the stiffness left along the path is a small share of its tangent's).
// Every road answers as the rigid twin does.
TEST_F(LoadPathFamilies, UnderAStiffPlateBesideItsEndEveryRoadAnswersAsItsRigidTwin) {
  constexpr double LEVEL = 0.735;
  constexpr double SAME_HEAD = 2e-3;  // of the rigid twin's head movement
  for (const Road& road : ROAD_REPEATS({AS_GIVEN, ROADS[2]})) {
    SCOPED_TRACE(road.name);
    const RayEnd rigid = run_ray(LEVEL, road);
    ASSERT_EQ(rigid.outcome.code, 1) << rigid.line;
    std::string deck = plate_ray_deck(LEVEL, road);
    replace_in_deck(deck, "30 30 4 0 0 0\n0 0 1 1 3e6 0.2\n", "12 12 3 0 0 0\n0 0 2 2 3.6e6 0.2\n");
    const RayEnd plate = run_to_end(deck);
    ASSERT_EQ(plate.outcome.code, 1) << plate.line;
    ASSERT_EQ(plate.outcome.head_displacements.size(), 1u) << plate.line;
    const Vector6& head = plate.outcome.head_displacements[0];
    for (const int k : {1, 2}) {
      const double expected = rigid.outcome.displacement[static_cast<std::size_t>(k)];
      EXPECT_NEAR(head[static_cast<std::size_t>(k)], expected, SAME_HEAD * expected) << plate.line;
    }
  }
}

// A 20 ft pipe of the same kind, fixed to a cap free to turn, under 100
// kip sideways and a third of its capacity down (the curves' end load held
// to a tenth of the pile's length, option 19): its head moves 5 in over the
// last 1.6 % of the load before its stable branch ends near 40.76 % of it
// (runs in fine steps scaled to 0.4066 of the load complete at 13.3 in,
// scaled to 0.40762 they complete; scaled to 0.408 and 0.4085 they carry
// 40.763 and 40.764 %; the fine road walks below its smallest step to
// 40.74 %, where it stopped at 40.70 % before it walked). There the
// stiffness that is left is a small difference of large terms, which a
// tangent over differences below the pile solutions' noise loses: every
// road but the fine one ended at 39.06 % at some pile tolerances, a step
// short of a balance 5 in further on. Every road ends within one of its
// smallest steps below the end, names the stability, and prints the balance
// a run straight to its share in fine steps reaches (the root past the end
// at that load stands some 3 in further out).
constexpr double TURNS_BRANCH_END = 0.4076;  // of the deck's load
constexpr double TURNS_END_KNOWN = 1e-4;     // to what the fine-step runs bound it
constexpr double TURNS_SAME_BALANCE = 1e-2;  // of the head's movement
// Within a few ten-thousandths of the end the balances scatter with the
// piles' noise: runs in fine steps straight to 40.750, 40.755, 40.760 and
// 40.762 % stand at 14.77, 15.08, 14.86 and 14.89 in, and one at 15.76 in.
constexpr double TURNS_FOLD_REACH = 3e-4;   // of the load, below the end
constexpr double TURNS_FOLD_SPREAD = 8e-2;  // of the head's movement

// The deck with its loads times `share` and the road's tolerance line.
std::string turns_deck(double share, const char* control) {
  std::string deck = SHORT_PILE_OVERLOADED_DECK;
  replace_in_deck(deck, "1 3 0 0 0 1 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0",
                  "1 3 0 0 0 1 1 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0");
  replace_in_deck(deck, "360000 4242.6 0 4242.6",
                  deck_number(90000.0 * share) + " " + deck_number(100000.0 * share) + " 0 0");
  replace_in_deck(deck, "40 10 1\n0 10 1", "40 20 1\n0 20 1");
  replace_in_deck(deck, "1E-05 1E-05 0.25 0.01", control);
  return deck;
}

TEST_F(LoadPathFamilies, TwentyFootPilePushedSidewaysEndsWhereItsBranchEnds) {
  const Road roads[] = {
      ROADS[0], ROADS[1], ROADS[2], TOLERANCE_3, {"pile tolerance 1e-6 in", "1E-05 1E-06 0.25 0.01", SMALLEST_STEP}};
  for (const Road& road : ROAD_REPEATS(roads)) {
    SCOPED_TRACE(road.name);
    const RayEnd end = run_to_end(turns_deck(1.0, road.control));
    const RunOutcome& e = end.outcome;
    const std::string& line = end.line;
    ASSERT_EQ(e.code, 2) << line;
    EXPECT_NE(line.find("the foundation loses its stability beyond it"), std::string::npos) << line;
    const double share = CARRIED_SHARE(e.percent, road.smallest_step * WALK_FINEST_SHARE);
    ASSERT_NEAR(share, e.percent / 100.0, 6e-5) << line;
    EXPECT_LE(share, TURNS_BRANCH_END + TURNS_END_KNOWN) << line;
    EXPECT_GE(share, TURNS_BRANCH_END - road.smallest_step - TURNS_END_KNOWN) << line;

    const RunOutcome there = run_to_end(turns_deck(share, "1E-05 1E-05 0.05 0.0005")).outcome;
    ASSERT_EQ(there.code, 1) << "the run straight to " << share;
    const double same = share > TURNS_BRANCH_END - TURNS_FOLD_REACH ? TURNS_FOLD_SPREAD : TURNS_SAME_BALANCE;
    EXPECT_NEAR(e.displacement[1], there.displacement[1], same * there.displacement[1]);
  }
}

// The same kind of pile written by the deck writer in English and in SI: a
// 20 ft pipe fixed to a cap free to turn, in soft clay of 500 psf
// throughout, its axial line the first segment of the curve above (3e6
// lb/in), under 90 kip down and 100 kip sideways. Its branch ends a little
// above 37.48 % of that load, where runs in steps of a ten-thousandth end;
// the quarter steps' grid reaches 35.94 % below it, and their walk below
// the smallest step 37.30 % (37.50 % failed). On every road the two unit systems
// end within the walk's finest step of each other naming the stability (in
// fine steps they ended at 37.27 and 37.19 % over the rule's rotation
// steps), and the roads on the grid end within one of its steps below the
// finest road's end.
// A deck of the team's pipes in soft clay of 500 psf throughout, in English
// or SI: an axial line of 3e6 lb/in reaching 10 in, torsion of 1e9 lb-in a
// radian, the cap tolerance 1e-5; `llp_in` the pile tolerance in inches.
Deck3D soft_clay_pipe_deck(int units, const char* title, double length_ft, int increments, double llp_in,
                           double min_step) {
  const DeckUnitFactors u = deck_unit_factors(units);
  const double in = units == DECK_SI ? 0.0254 : 1.0;
  Deck3D d;
  d.units = units;
  d.title = title;
  d.length = length_ft * u.ft;
  d.increments = increments;
  set_pipe_section(d, u);
  d.layers = {{1, 0.0, 80.0 * u.ft, {50 * u.pcf, 500 * u.psf, 0, 100 * u.pci, 0, 0.01, 0.5}}};
  d.axial_stiffness = 3e6 * u.lb_per_in;
  d.axial_reach = 10.0 * in;
  d.torsion_stiffness = 1e9 * u.lb_in;
  d.tolerance = 1e-5;
  d.llp_tolerance = llp_in * in;
  d.min_step = min_step;
  return d;
}

std::string turns_twin_deck(int units, double initial_step, double min_step, double llp_in, double down = 90000.0) {
  const DeckUnitFactors u = deck_unit_factors(units);
  Deck3D d = soft_clay_pipe_deck(units, "A 20 FT PILE PUSHED SIDEWAYS", 20.0, 40, llp_in, min_step);
  d.piles = {{}};
  d.cases = {{.fx = down * u.lb, .fy = 100000.0 * u.lb, .threads = 1, .initial_step = initial_step}};
  return deck_3d(d);
}

TEST_F(LoadPathFamilies, TwentyFootPileEndsAtOneShareInBothUnits) {
  struct TwinRoad {
    const char* name;
    double initial_step, min_step, llp_in;
    bool on_grid;  // of quarter steps halved to 1/64
  };
  const TwinRoad roads[] = {{"as given", 0.25, 0.01, 1e-5, true},
                            {"fine steps", 0.05, 0.0005, 1e-5, false},
                            {"the whole load at once", 1.0, 0.01, 1e-5, true},
                            {"pile tolerance 1e-3 in", 0.25, 0.01, 1e-3, true},
                            {"pile tolerance 1e-6 in", 0.25, 0.01, 1e-6, true}};
  auto end_of = [](const TwinRoad& r, int units) {
    const RayEnd e = run_to_end(turns_twin_deck(units, r.initial_step, r.min_step, r.llp_in));
    EXPECT_EQ(e.outcome.code, 2) << e.line;
    EXPECT_NE(e.line.find("the foundation loses its stability beyond it"), std::string::npos) << e.line;
    return e.outcome.percent / 100.0;
  };
  const double finest = end_of({"steps of a ten-thousandth", 0.01, 0.0001, 1e-5, false}, DECK_ENGLISH);
  for (const TwinRoad& road : ROAD_REPEATS(roads)) {
    SCOPED_TRACE(road.name);
    const double english = end_of(road, DECK_ENGLISH);
    const double si = end_of(road, DECK_SI);
    EXPECT_NEAR(si, english, WALK_STEP + 1e-4);
    EXPECT_LE(english, finest + 1e-4);
    if (road.on_grid) {
      EXPECT_GE(english, finest - SMALLEST_STEP);
      // The roads on the grid walk below their smallest step toward the
      // share that failed and meet it before stepping past it: each ends
      // within the walk's finest step below the finest road (they ended at
      // 36.72 %, having stepped past the failed 37.50 % from the walk's
      // first share).
      for (const double share : {english, si}) {
        EXPECT_GE(CARRIED_SHARE(100.0 * share, WALK_STEP), finest - WALK_STEP - 1e-4);
      }
    }
  }
}

// The same pile under 30 kip down and 100 kip sideways: it reaches its
// soil's plateau near 40.2 % of that load, its head turning toward 0.1 rad
// while the load barely grows (in soil stiffening to 1,000 psf at 80 ft the
// same: 11 in along Y at 42.2 %, 17.7 in at 43.7 %). The quarter steps
// named the stability where their path's stiffness ran out; the fine steps
// walked on, and the share after it turned the cap past 0.1 rad, so they
// named the turn: one member, two causes. The branch ends where the pile
// stops being carried sideways, however far its head turned on the way:
// every road names the stability in both units, within a step below the
// fine steps (the quarter steps at 39.06 %, walking below their smallest
// step to 39.84 %; the fine steps at 40.16 and 40.17 %, a hundredth of a
// percent as printed apart).
TEST_F(LoadPathFamilies, TwentyFootPileOnItsSoilsPlateauNamesItsStabilityOnEveryRoad) {
  constexpr double DOWN_LOAD = 30000.0;  // lb
  struct TwinRoad {
    const char* name;
    double initial_step, min_step, llp_in;
  };
  const TwinRoad roads[] = {{"as given", 0.25, 0.01, 1e-5},
                            {"the whole load at once", 1.0, 0.01, 1e-5},
                            {"pile tolerance 1e-3 in", 0.25, 0.01, 1e-3}};
  auto end_of = [](const TwinRoad& r, int units) {
    const RayEnd e = run_to_end(turns_twin_deck(units, r.initial_step, r.min_step, r.llp_in, DOWN_LOAD));
    EXPECT_EQ(e.outcome.code, 2) << e.line;
    EXPECT_NE(e.line.find("the foundation loses its stability beyond it"), std::string::npos) << e.line;
    return e.outcome.percent / 100.0;
  };
  const TwinRoad fine{"fine steps", 0.05, 0.0005, 1e-5};
  const double finest = end_of(fine, DECK_ENGLISH);
  EXPECT_NEAR(end_of(fine, DECK_SI), finest, 1e-4 + 1e-9);  // one in the printed last digit
  for (const TwinRoad& road : ROAD_REPEATS(roads)) {
    SCOPED_TRACE(road.name);
    const double english = end_of(road, DECK_ENGLISH);
    EXPECT_NEAR(end_of(road, DECK_SI), english, WALK_STEP + 1e-4);
    expect_within_a_step_below(english, finest, SMALLEST_STEP, road.name);
  }
}

// A pinned 2 x 2 of those pipes at (+-3, +-3) ft under its 1,200 kip
// capacity times a level down and 2 % of that along Y. Its stable branch
// ends near 79.25 % of the capacity (runs in fine steps at pile tolerances
// of 1e-5 and 1e-3 in; 79.56 % at 1e-2 in, whose piles close to a
// hundredth of an inch). Near the end the group's sideways stiffness is a
// small difference of large forces, and piles closed to a loose tolerance
// balance a load past the end that piles closed finely do not carry: at
// pile tolerances of 1e-3 and 1e-2 in the level 0.80 completed as given,
// its head 0.50 and 0.56 in along Y (the end's is 0.53 in), where its fine
// steps end at 99.06 and 99.45 %. Below the end every road completes; past
// it every road ends within one of its smallest steps below the end,
// naming the stability.
constexpr double GROUP_CAPACITY = 1.2e6;           // lb, four piles of 300 kip
constexpr double GROUP_BRANCH_END = 0.7925;        // of the capacity, fine steps at 1e-5 in
constexpr double GROUP_LOOSE_BRANCH_END = 0.7956;  // fine steps at 1e-2 in

std::string pinned_group_deck(double level, const char* control, double sideways = 0.02) {
  std::string deck = SHORT_PILE_OVERLOADED_DECK;
  std::string piles = "PILE ARRANGEMENT\n4\n";
  for (const char* at : {"-3 -3", "-3 3", "3 -3", "3 3"}) {
    piles += std::string("1 1 1 0 1 1 0 0 0 0\n0 0 1 1 1 1 1\n0 ") + at + " 0 90 0 0\n";
  }
  replace_in_deck(deck, "PILE ARRANGEMENT\n1\n2 2 1 0 1 1 0 0 0 0\n0 0 1 1 1 1 1\n0 0 0 0 90 0 0\n", piles);
  const double down = GROUP_CAPACITY * level;
  replace_in_deck(deck, "360000 4242.6 0 4242.6", deck_number(down) + " " + deck_number(sideways * down) + " 0 0");
  replace_in_deck(deck, "1E-05 1E-05 0.25 0.01", control);
  return deck;
}

TEST_F(LoadPathFamilies, PinnedGroupEndsWhereItsBranchEndsAtEveryPileTolerance) {
  const Road roads[] = {AS_GIVEN, WHOLE_LOAD, TOLERANCE_3, TOLERANCE_2};
  for (const Road& road : ROAD_REPEATS(roads)) {
    SCOPED_TRACE(road.name);
    const RayEnd below = run_to_end(pinned_group_deck(0.78, road.control));
    EXPECT_EQ(below.outcome.code, 1) << below.line;
    for (const double level : ROAD_REPEATS({0.80, 0.84})) {
      SCOPED_TRACE(level);
      const RayEnd e = run_to_end(pinned_group_deck(level, road.control));
      ASSERT_EQ(e.outcome.code, 2) << e.line;
      EXPECT_NE(e.line.find("the foundation loses its stability beyond it"), std::string::npos) << e.line;
      const double carried = e.outcome.percent / 100.0 * level;
      EXPECT_LE(carried, GROUP_LOOSE_BRANCH_END) << e.line;
      EXPECT_GE(carried, GROUP_BRANCH_END - road.smallest_step * level - 1e-4) << e.line;
    }
  }
}

// The same group pushed along Y by 5 % of its down load: its branch ends
// near 42.8 % of the capacity (fine steps at 1e-5 in reach 42.75 to
// 42.82 % from the levels 0.6, 0.74 and 0.5, each ending on the last state
// that still moves the cap along the load; they reached 42.85 % on states
// that moved it back, balanced sideways within limits the axial load set,
// until a state had to carry its step's share). Next to the end the path's
// last converged step can move the cap back by a hair (fine steps from
// 0.5: a step of 0.08 % of the load moved it back 0.009 in after the step
// before moved it 0.24 in ahead), and a plain attempt one smallest step
// below the end can balance beyond it: fine steps named "the iteration did
// not converge at the next share" where the whole load named the stability,
// and the level 0.435 as given ended two of its smallest steps below the
// end. Every road ends within one of its smallest steps below the end,
// naming the stability.
constexpr double PUSHED_GROUP_SIDEWAYS = 0.05;      // of the down load
constexpr double PUSHED_GROUP_BRANCH_END = 0.4282;  // of the capacity, fine steps at 1e-5 in

TEST_F(LoadPathFamilies, PinnedGroupPushedHarderSidewaysNamesItsStabilityOnEveryRoad) {
  struct PushedRoad {
    Road road;
    double level;
  };
  const PushedRoad roads[] = {
      {AS_GIVEN, 0.435}, {{"fine steps", "1E-05 1E-05 0.05 0.0005", 0.05 / 128.0}, 0.5}, {WHOLE_LOAD, 0.5}};
  for (const PushedRoad& r : ROAD_REPEATS(roads)) {
    SCOPED_TRACE(r.road.name);
    const RayEnd e = run_to_end(pinned_group_deck(r.level, r.road.control, PUSHED_GROUP_SIDEWAYS));
    ASSERT_EQ(e.outcome.code, 2) << e.line;
    EXPECT_NE(e.line.find("the foundation loses its stability beyond it"), std::string::npos) << e.line;
    const double carried = e.outcome.percent / 100.0 * r.level;
    expect_within_a_step_below(carried, PUSHED_GROUP_BRANCH_END, r.road.smallest_step * r.level, e.line);
  }
}

// The pinned group under `level` of its capacity down and `sideways` of
// that along its diagonal (half of it along Y and half along Z, each over
// the square root of two), with the road's tolerance line `control`.
std::string diagonal_group_deck(double level, const char* control, double sideways) {
  std::string deck = pinned_group_deck(level, control, sideways);
  const double down = GROUP_CAPACITY * level, along = sideways * down / std::sqrt(2.0);
  replace_in_deck(deck, deck_number(down) + " " + deck_number(sideways * down) + " 0 0",
                  deck_number(down) + " " + deck_number(along) + " 0 " + deck_number(along));
  return deck;
}

// Every road of the diagonal push at `level` ends short naming the
// stability, and all within one smallest step as given of each other.
void expect_roads_end_together_at_the_stability(double level, double sideways, std::initializer_list<Road> roads) {
  double least = 1.0, most = 0.0;
  for (const Road& road : ROAD_REPEATS(roads)) {
    SCOPED_TRACE(road.name);
    const RayEnd e = run_to_end(diagonal_group_deck(level, road.control, sideways));
    ASSERT_EQ(e.outcome.code, 2) << e.line;
    EXPECT_NE(e.line.find("the foundation loses its stability beyond it"), std::string::npos) << e.line;
    least = std::min(least, e.outcome.percent / 100.0);
    most = std::max(most, e.outcome.percent / 100.0);
  }
  EXPECT_LE(most - least, AS_GIVEN.smallest_step + 1e-4);
}

// The pinned group pushed by 2 % of its down load along its diagonal at
// 0.92 of its capacity. Its balance limits are shares of the piles' forces,
// which the axial load sets (475 lb), where a fine step adds 11 lb
// sideways: beside the top of its branch the fine steps went on 0.9 % of
// the load past it, each state moving the cap back against the load, and
// named the iteration where the other roads named the stability. Every
// road names the stability, within one of the smallest steps as given of
// the others.
TEST_F(LoadPathFamilies, PinnedGroupPushedAlongItsDiagonalNamesItsStabilityOnEveryRoad) {
  expect_roads_end_together_at_the_stability(
      0.92, 0.02, {AS_GIVEN, WHOLE_LOAD, {"fine steps", "1E-05 1E-05 0.05 0.0005", 0.05 / 128.0}});
}

// The same group pushed by 2 % along its diagonal with its piles closed to
// 1e-3 and 1e-2 in. Beside the end of its branch the piles' sideways
// solutions contract slowly, and closed that coarsely they balanced loads
// its branch does not reach: at 0.86 of its capacity a step of 1/16 from
// 0.875 of the load landed at 0.9375, 0.406 in sideways, where the branch
// ends near 0.914 at 0.381 in (the finer tolerances' end), and at 0.80 of
// it the piles closed to 1e-3 in completed the load in English units,
// where their SI twin and the finer tolerances end at 98.44 %. At 0.92
// of its capacity the piles closed to 1e-2 in ended at 87.50 % of the load,
// where the given road ends at 85.55 %: its last step, 1/16 long, balanced
// within half its own load with the piles closed finer, 475 lb of its
// 15,613 lb sideways left, six times half the minimum step's. Every
// tolerance ends within one smallest step of the others, and none
// completes a load past the end.
TEST_F(LoadPathFamilies, PinnedGroupAtCoarsePileTolerancesEndsWhereItsBranchEnds) {
  expect_roads_end_together_at_the_stability(0.86, 0.02, {AS_GIVEN, TOLERANCE_3, TOLERANCE_2});
  // The level 0.92 as given is the diagonal family's road.
  if (SANITIZED_BUILD) return;
  expect_roads_end_together_at_the_stability(0.92, 0.02, {AS_GIVEN, TOLERANCE_2});
  const RayEnd past = run_to_end(diagonal_group_deck(0.80, TOLERANCE_3.control, 0.02));
  EXPECT_EQ(past.outcome.code, 2) << past.line;
}

// The bent of three short battered pipes under its capacity times a level
// down and a share of that sideways. Pushed by 2 % of its load its piles
// reach the flat ends of their load-settlement curves near 0.99 x capacity,
// and every road names bearing. Pushed by 30 % its branch ends near
// 67.84 % of the capacity (fine steps) with no printed pile within a tenth
// of its 300 kip: the piles' soil yields sideways. There the tangent beside
// the end threw the cap far across its piles, pushing the battered ones to
// their curves' ends, and 12 of 34 roads (levels 0.7 to 1.1, pile
// tolerances 1e-5 and 1e-3 in) named bearing from such a state: every road
// names the stability, within one of its smallest steps below the end (the
// level 0.85 ended a step and a tenth below it, the level 1.0 at a pile
// tolerance of 1e-2 in a step and a third: at the share one step short of
// the end their Newton attempts balanced beyond it, and no safeguarded
// attempt followed). In steps of 0.0005 the level 0.8 named the iteration:
// its rates over the last steps (36, 63, 117 and 114 in per share) stopped
// growing for one step beside the end. At the level 0.69 as the whole load
// at once and at a pile tolerance of 1e-3 in it named bearing, its last
// converged share a step below the end: the path's stiffness, extrapolated
// from the last two steps, ended 5 % of the load beyond it (the end lies
// 1.5 % beyond), farther than a thirtysecond of the load carried, though
// the steps before put it twice as far: its estimates closed in on the end.
// At 0.79 as the whole load and at 0.765 at 1e-3 in the last converged
// steps were an eighth and a sixteenth, a quarter and an eighth of the
// load: from them the end lay 6.7 % and 17.6 % beyond, and the failed
// share's state thrown to the curves' ends named bearing; the steps below
// the smallest walk toward the share first, and their states show the end.
constexpr double BENT_CAPACITY = 9e5;              // lb, three piles of 300 kip
constexpr double BENT_PUSHED_BRANCH_END = 0.6784;  // of the capacity, fine steps at 1e-5 in

// The same group with its heads fixed, pushed along Y by 5 % of its down
// load: near its capacity two balances carry one load, and Newton's
// iteration from the last converged state landed on the far one across a
// step of a quarter. At 0.90 of the capacity the run as given (and at a
// pile tolerance of 1e-3 in) completed at 2.55 in sideways, where fine
// steps and the whole load at once stand at 0.8466 in; at 0.96 it
// completed at -3.94 in, turned 0.074 rad, where fine steps end at 0.922
// of the capacity naming bearing. Every road completes 0.90 on the branch
// of its fine steps, and 0.96 ends partial below that end.
constexpr double FIXED_GROUP_SIDEWAYS = 0.05;      // of the down load
constexpr double FIXED_GROUP_BRANCH_END = 0.9225;  // of the capacity, fine steps at 1e-5 in

std::string fixed_group_deck(double level, const char* control, double sideways = FIXED_GROUP_SIDEWAYS) {
  std::string deck = pinned_group_deck(level, control, sideways);
  for (int pile = 0; pile < 4; ++pile) replace_in_deck(deck, "\n1 1 1 0 1 1 0 0 0 0\n", "\n2 2 1 0 1 1 0 0 0 0\n");
  return deck;
}

TEST_F(LoadPathFamilies, FixedGroupAnswersOnTheBranchItsFineStepsFollow) {
  const RayEnd fine = run_to_end(fixed_group_deck(0.90, "1E-05 1E-05 0.0625 0.001"));
  ASSERT_EQ(fine.outcome.code, 1) << fine.line;
  const double branch = fine.outcome.displacement[1];
  EXPECT_NEAR(branch, 0.8466, 1e-3);
  const Road roads[] = {AS_GIVEN, WHOLE_LOAD, TOLERANCE_3};
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    const RayEnd e = run_to_end(fixed_group_deck(0.90, road.control));
    ASSERT_EQ(e.outcome.code, 1) << e.line;
    EXPECT_NEAR(e.outcome.displacement[1], branch, 0.01 * branch) << "the cap's sideways movement";
  }
  const RayEnd past = run_to_end(fixed_group_deck(0.96, "1E-05 1E-05 0.25 0.01"));
  ASSERT_EQ(past.outcome.code, 2) << past.line;
  EXPECT_LE(past.outcome.percent / 100.0 * 0.96, FIXED_GROUP_BRANCH_END) << past.line;
}

// Past the end of its branch a step of the fixed group at its smallest
// size balanced on the other side of the limit, far from where the path
// stood: pushed by 2 % of its down load at a pile tolerance of 1e-2 in, the
// level 1.00 completed at -2.35 in sideways (the cap swung against its load,
// every pile at the end of its load-settlement curve), where fine steps end
// at 0.988 of the capacity; at 1e-4 in the level 0.96 completed at -3.49 in,
// where fine steps stand at +0.242 in; pushed by 5 %, the level 0.96 taken
// whole ended partial printing 1.70 in sideways at 0.915 of the capacity,
// on the falling side of the limit its fine steps reach at 0.9225 and
// 1.103 in. The printed state of every road stands on the fine steps' branch
// (taken whole, it walks below its smallest step to the end where its
// piles fail in bearing, 1.103 in sideways).
constexpr double FIXED_GROUP_TWO_PERCENT_END = 0.9883;  // of the capacity, fine steps at 1e-5 in
constexpr double FIXED_GROUP_END_SIDEWAYS = 1.11;       // in, at the end of the 5 % branch (1.103)

TEST_F(LoadPathFamilies, FixedGroupPrintsNoStateOffItsBranch) {
  const RayEnd fine = run_to_end(fixed_group_deck(0.96, "1E-05 1E-05 0.0625 0.001", 0.02));
  ASSERT_EQ(fine.outcome.code, 1) << fine.line;
  const double branch = fine.outcome.displacement[1];
  EXPECT_NEAR(branch, 0.2416, 1e-3);
  {
    SCOPED_TRACE("2 %, level 0.96, pile tolerance 1e-4 in");
    const RayEnd e = run_to_end(fixed_group_deck(0.96, "1E-05 1E-04 0.25 0.01", 0.02));
    ASSERT_EQ(e.outcome.code, 1) << e.line;
    EXPECT_NEAR(e.outcome.displacement[1], branch, 0.01 * branch) << "the cap's sideways movement";
  }
  {
    SCOPED_TRACE("2 %, level 1.00, pile tolerance 1e-2 in");
    const RayEnd e = run_to_end(fixed_group_deck(1.00, "1E-05 1E-02 0.25 0.01", 0.02));
    ASSERT_EQ(e.outcome.code, 2) << e.line;
    EXPECT_LE(e.outcome.percent / 100.0, FIXED_GROUP_TWO_PERCENT_END) << e.line;
    EXPECT_GT(e.outcome.displacement[1], 0.0) << "the cap's sideways movement";
  }
  {
    SCOPED_TRACE("5 %, level 0.96, the whole load at once");
    const RayEnd e = run_to_end(fixed_group_deck(0.96, "1E-05 1E-05 1 0.01"));
    ASSERT_EQ(e.outcome.code, 2) << e.line;
    EXPECT_LE(e.outcome.percent / 100.0 * 0.96, FIXED_GROUP_BRANCH_END) << e.line;
    EXPECT_GT(e.outcome.displacement[1], 0.0) << "the cap's sideways movement";
    EXPECT_LE(e.outcome.displacement[1], FIXED_GROUP_END_SIDEWAYS) << "the cap's sideways movement";
  }
}

// Near the end of its branch a share of the fixed group can carry two
// balances, and a step and its halves can land on both: pushed by 2 % of
// its down load at 0.98 of its capacity at a pile tolerance of 1e-2 in, the
// step from 0.75 of the load landed on the fine steps' balance (0.257 in
// sideways), was questioned and halved, and the half from 0.875 landed on
// a far one, taken as the second far balance of the share: completed at
// 1.05 in sideways turned 0.012 rad. Pushed by 5 % at 0.88 at 1e-3 in the
// roles turn: the first step lands far (3.55 in) and the half on the fine
// steps' balance. Under an embedded cap, pushed by 2 % at 0.98 as given,
// the whole load was questioned and the half from 0.9375 of the load, below
// it, landed 3.6 in from its prediction where the questioned balance stood
// 0.4 in from it, and was taken: completed 1.05 in sideways and 1.16 in
// down, two piles at their bearing capacity. Every road stands where the
// fine steps stand.
TEST_F(LoadPathFamilies, FixedGroupTakesTheBalanceOfItsShareNearerThePath) {
  struct Member {
    const char* name;
    double level, sideways;
    Road road;
    bool embedded = false;
  };
  const Member members[] = {
      {"2 %, level 0.98", 0.98, 0.02, TOLERANCE_2},
      {"5 %, level 0.88", 0.88, 0.05, TOLERANCE_3},
      {"2 %, level 0.98, embedded cap", 0.98, 0.02, AS_GIVEN, true},
  };
  for (const Member& m : ROAD_REPEATS(members)) {
    SCOPED_TRACE(m.name);
    auto deck = [&](const char* control) {
      std::string text = fixed_group_deck(m.level, control, m.sideways);
      if (m.embedded) replace_in_deck(text, "OPTIONS\n1 3 0 ", "OPTIONS\n1 3 1 ");
      return text;
    };
    const RayEnd fine = run_to_end(deck("1E-05 1E-05 0.0625 0.001"));
    ASSERT_EQ(fine.outcome.code, 1) << fine.line;
    const double branch = fine.outcome.displacement[1];
    const RayEnd e = run_to_end(deck(m.road.control));
    ASSERT_EQ(e.outcome.code, 1) << e.line;
    EXPECT_NEAR(e.outcome.displacement[1], branch, 0.01 * branch) << m.road.name << ": the cap's sideways movement";
  }
}

// The fixed group past its capacity, pushed by 2 % of its down load at
// 1.04 of it, ends where two piles reach their bearing capacity: its fine
// steps carry 95.00 % of the load. Every other road ended at 93.75 %
// naming bearing from the first state of the share that failed, its
// printed piles short of their capacity, a step and a quarter below; a
// road names bearing from the piles it prints, or ends within the walk's
// finest step below that end.
TEST_F(LoadPathFamilies, FixedGroupPastItsCapacityPrintsPilesAtTheirBearing) {
  constexpr double LEVEL = 1.04, SIDEWAYS = 0.02;
  constexpr double PILE_CAPACITY = GROUP_CAPACITY / 4.0;
  const RayEnd fine = run_to_end(fixed_group_deck(LEVEL, "1E-05 1E-05 0.05 0.0005", SIDEWAYS));
  ASSERT_EQ(fine.outcome.code, 2) << fine.line;
  const double end = fine.outcome.percent / 100.0;
  for (const Road& road : ROAD_REPEATS({AS_GIVEN, WHOLE_LOAD, TOLERANCE_3, TOLERANCE_2})) {
    SCOPED_TRACE(road.name);
    const RayEnd e = run_to_end(fixed_group_deck(LEVEL, road.control, SIDEWAYS));
    ASSERT_EQ(e.outcome.code, 2) << e.line;
    EXPECT_NE(e.line.find("piles fail in bearing beyond it"), std::string::npos) << e.line;
    const double carried = e.outcome.percent / 100.0;
    EXPECT_LE(carried, end + 1e-4) << e.line;
    EXPECT_GE(carried, end - WALK_STEP - 1e-4) << e.line;
    ASSERT_EQ(e.outcome.head_reactions.size(), 4u);
    double most = 0.0;
    for (const Vector6& f : e.outcome.head_reactions) most = std::max(most, f[0]);
    EXPECT_GE(most, 0.999 * PILE_CAPACITY) << e.line;
  }
}

// The pinned group pushed by 5 % of its down load at 0.98 of its capacity,
// as given: its branch ends at 0.428 of the capacity, a step of a quarter
// failed past it and the whole load tried from 0.375 of the load balanced
// at -2.97 in sideways, across its load from +0.40 in, and completed. Pushed
// by 10 % at 1.00, a partial run printed half the load, where its branch
// ends at 0.27. Each now ends within a smallest step below the end its
// fine steps reach, naming the stability.
TEST_F(LoadPathFamilies, PinnedGroupEndsWhereItsBranchEndsOnEveryRoad) {
  struct Member {
    const char* name;
    double level, sideways;
  };
  const Member members[] = {{"5 %, level 0.98", 0.98, 0.05}, {"10 %, level 1.00", 1.00, 0.10}};
  for (const Member& m : ROAD_REPEATS(members)) {
    SCOPED_TRACE(m.name);
    const RayEnd fine = run_to_end(pinned_group_deck(m.level, "1E-05 1E-05 0.0625 0.001", m.sideways));
    ASSERT_EQ(fine.outcome.code, 2) << fine.line;
    const double end = fine.outcome.percent / 100.0;
    const RayEnd e = run_to_end(pinned_group_deck(m.level, AS_GIVEN.control, m.sideways));
    ASSERT_EQ(e.outcome.code, 2) << e.line;
    EXPECT_NE(e.line.find("the foundation loses its stability beyond it"), std::string::npos) << e.line;
    const double carried = e.outcome.percent / 100.0;
    expect_within_a_step_below(carried, end, AS_GIVEN.smallest_step, e.line);
  }
}

// The fixed group pushed by a fifth of its down load at 0.78 of its
// capacity, as given: its smallest step from 0.875 of the load failed
// where a balance stands (the safeguarded attempt's first increment landed
// where no later one descended), and it ended at 87.50 % naming the
// stability, where its fine steps carry 90.43 % and name its piles'
// bearing. It ends within a smallest step below them, naming bearing.
TEST_F(LoadPathFamilies, FixedGroupPushedByAFifthEndsAtItsPilesBearing) {
  constexpr double LEVEL = 0.78, SIDEWAYS = 0.20;
  const char* const bearing = "piles fail in bearing beyond it";
  const RayEnd fine = run_to_end(fixed_group_deck(LEVEL, "1E-05 1E-05 0.0625 0.001", SIDEWAYS));
  ASSERT_EQ(fine.outcome.code, 2) << fine.line;
  EXPECT_NE(fine.line.find(bearing), std::string::npos) << fine.line;
  const RayEnd e = run_to_end(fixed_group_deck(LEVEL, AS_GIVEN.control, SIDEWAYS));
  ASSERT_EQ(e.outcome.code, 2) << e.line;
  EXPECT_NE(e.line.find(bearing), std::string::npos) << e.line;
  const double end = fine.outcome.percent / 100.0, carried = e.outcome.percent / 100.0;
  expect_within_a_step_below(carried, end, AS_GIVEN.smallest_step, e.line);
}

// The bent under `level` of its capacity down and `sideways` of that along
// Y, with the road's tolerance line `control`: in English units, or its SI
// twin's (kN, m).
std::string pushed_bent_deck(double level, double sideways, const char* control, int units = DECK_ENGLISH) {
  const bool si = units == DECK_SI;
  std::string deck = si ? SHORT_BATTERED_BENT_DECK_SI : SHORT_BATTERED_BENT_DECK;
  const double down = BENT_CAPACITY * deck_unit_factors(units).lb * level;
  replace_in_deck(deck, si ? "12010.19836 80.06798907 0" : "2700000 18000 0",
                  deck_number(down) + " " + deck_number(sideways * down) + " 0");
  replace_in_deck(deck, si ? "1E-05 2.54E-07 0.25 0.01" : "1E-05 1E-05 0.25 0.01", control);
  return deck;
}

TEST_F(LoadPathFamilies, BatteredBentNamesOneCausePerPhysicsOnEveryRoad) {
  const Road fine{"fine steps", "1E-05 1E-05 0.05 0.0005", 0.05 / 128.0};
  const char* const stability = "the foundation loses its stability beyond it";
  const char* const bearing = "piles fail in bearing beyond it";
  struct BentRoad {
    double sideways, level;
    Road road;
    const char* cause;
  };
  const BentRoad roads[] = {
      {0.30, 0.70, TOLERANCE_3, stability},  {0.30, 0.80, AS_GIVEN, stability},    {0.30, 0.85, AS_GIVEN, stability},
      {0.30, 0.90, AS_GIVEN, stability},     {0.30, 1.00, AS_GIVEN, stability},    {0.30, 1.00, TOLERANCE_2, stability},
      {0.30, 0.80, fine, stability},         {0.02, 1.00, AS_GIVEN, bearing},      {0.02, 1.15, TOLERANCE_3, bearing},
      {0.30, 0.69, WHOLE_LOAD, stability},   {0.30, 0.69, TOLERANCE_3, stability}, {0.30, 0.79, WHOLE_LOAD, stability},
      {0.30, 0.765, TOLERANCE_3, stability},
  };
  for (const BentRoad& r : ROAD_REPEATS(roads)) {
    SCOPED_TRACE(std::to_string(r.sideways) + " sideways, level " + std::to_string(r.level) + ", " + r.road.name);
    const RayEnd e = run_to_end(pushed_bent_deck(r.level, r.sideways, r.road.control));
    ASSERT_EQ(e.outcome.code, 2) << e.line;
    EXPECT_NE(e.line.find(r.cause), std::string::npos) << e.line;
    if (r.sideways > 0.1) {
      const double carried = e.outcome.percent / 100.0 * r.level;
      expect_within_a_step_below(carried, BENT_PUSHED_BRANCH_END, r.road.smallest_step * r.level, e.line);
    }
  }
}

// Pushed by 5 % of its load the bent's branch ends at its bearing near
// 94.88 % of the capacity (fine steps at 1e-5 in): one outer pile on the
// flat end of its curve, the middle one reaching its own. At a pile
// tolerance of 1e-3 in the level 0.96 completed, its middle pile 0.12 in
// short of its curve's end (the fine steps carry 98.8 % of it, the middle
// pile then at its end; its SI twin at that tolerance ended at 98.44 %),
// and the level 1.0 ended at 96.88 % of the capacity: balances of the
// coarse closure, whose piles, closed finer, pushed back 10,100 lb
// sideways against a step's 1,350 lb. Every road, in both unit systems,
// ends within one of its smallest steps below the end, naming bearing.
constexpr double BENT_BEARING_END = 0.9488;  // of the capacity, pushed by 5 %, fine steps at 1e-5 in

TEST_F(LoadPathFamilies, BatteredBentPushedBesideItsBearingEndsThereAtEveryPileTolerance) {
  struct BentTwin {
    Road road;
    int units;
  };
  const BentTwin twins[] = {{TOLERANCE_3, DECK_ENGLISH},
                            {AS_GIVEN, DECK_ENGLISH},
                            {{"SI, pile tolerance 2.54e-5 m", "1E-05 2.54E-05 0.25 0.01", SMALLEST_STEP}, DECK_SI},
                            {{"SI as given", "1E-05 2.54E-07 0.25 0.01", SMALLEST_STEP}, DECK_SI}};
  for (const BentTwin& t : twins) {
    for (const double level : ROAD_REPEATS({0.96, 1.0})) {
      SCOPED_TRACE(std::string(t.road.name) + ", level " + std::to_string(level));
      const RayEnd e = run_to_end(pushed_bent_deck(level, 0.05, t.road.control, t.units));
      ASSERT_EQ(e.outcome.code, 2) << e.line;
      EXPECT_NE(e.line.find("piles fail in bearing beyond it"), std::string::npos) << e.line;
      const double carried = e.outcome.percent / 100.0 * level;
      expect_within_a_step_below(carried, BENT_BEARING_END, t.road.smallest_step * level, e.line);
    }
  }
}

// The bent's deck on 100 ft pipes at `level` times its capacity down and
// 5 % of it sideways, with a road's tolerance line.
std::string long_bent_deck(double level, const char* control) {
  std::string deck = pushed_bent_deck(level, 0.05, control);
  replace_in_deck(deck, "\n40 10 1\n0 10 1\n", "\n200 100 1\n0 100 1\n");
  return deck;
}

// The bent on 100 ft pipes pushed past its capacity: its piles reach their
// bearing while their bending carries more of the down load, and near the
// end its shares fail on lateral solutions that do not close. Every road
// ends within one smallest step below where steps of 0.0005 end (they
// carry 1.0332 of its capacity at the level 1.08 and fail at 1.0337),
// naming bearing: as given the level 1.08 ended at 1.0125, its attempts at
// the next share failing so, where its other levels carried 1.031.
constexpr double LONG_BENT_BEARING_END = 1.0337;
TEST_F(LoadPathFamilies, LongBentPushedPastItsBearingEndsThereOnEveryRoad) {
  for (const Road& road : ROAD_REPEATS({AS_GIVEN, TOLERANCE_3})) {
    for (const double level : ROAD_REPEATS({1.08, 1.10})) {
      SCOPED_TRACE(std::string(road.name) + ", level " + std::to_string(level));
      const RayEnd e = run_to_end(long_bent_deck(level, road.control));
      ASSERT_EQ(e.outcome.code, 2) << e.line;
      EXPECT_NE(e.line.find("piles fail in bearing beyond it"), std::string::npos) << e.line;
      const double carried = e.outcome.percent / 100.0 * level;
      expect_within_a_step_below(carried, LONG_BENT_BEARING_END, road.smallest_step * level, e.line);
    }
  }
}

// A 2 x 2 of 100 ft pipes battered outward along its diagonals, pushed past
// its bearing as given, in English and in SI: 1.04 times its capacity with
// 0.67 % of it sideways, and 1.08 times with 5 %. Each case ends within one
// smallest step below where steps of 0.0005 fail (1.0078 and 0.9955 of its
// capacity), naming bearing, and the twins end at one share. They ended a
// step apart (95.31 % in English, 96.68 % in SI; 91.99 and 90.62 %) where
// the last attempt at the failed share of one ended on piles it could not
// evaluate and that of the other without progress after one that did.
TEST_F(LoadPathFamilies, BatteredGroupPastItsBearingEndsAtOneShareInBothUnits) {
  const double levels[] = {1.04, 1.08};
  const double ends[] = {1.0078, 0.9955};
  std::vector<std::string> shares[2];
  for (const char* units : ROAD_REPEATS({"english", "si"})) {
    const std::string name = std::string("battered_2x2_100ft_past_bearing_") + units + ".inp";
    RunFolder folder("battered_group");
    const auto runs = RUN_DECK_OUTCOMES(folder, RunFolder::read_file(std::string(PILECAP_TEST_DATA) + "/" + name));
    ASSERT_EQ(runs.size(), 2u) << name;
    for (std::size_t c = 0; c < runs.size(); ++c) {
      const std::string line = name + ": " + host::describe(runs[c]);
      ASSERT_EQ(runs[c].outcome, host::Outcome::Partial) << line;
      EXPECT_NE(line.find("piles fail in bearing beyond it"), std::string::npos) << line;
      const double carried = std::stod(runs[c].percent) / 100.0 * levels[c];
      expect_within_a_step_below(carried, ends[c], SMALLEST_STEP * levels[c], line);
      shares[units[0] == 's' ? 1 : 0].push_back(runs[c].percent);
    }
  }
  if (SANITIZED_BUILD) return;  // the SI twin is the English road
  EXPECT_EQ(shares[1], shares[0]);
}

// The bent on 100 ft pipes at 1.08 times its capacity as given ends with
// its piles at their bearing after attempts that failed on lateral
// solutions that did not close. The results report carries the warnings of
// the state it prints, whose piles closed: the three piles at their
// bearing, and none of the pile warnings of the attempts thrown away,
// which stay on the run log (the report once printed five of them above
// the state).
TEST_F(LoadPathFamilies, LongBentPrintsTheWarningsOfItsPrintedStateAlone) {
  RunFolder folder("long_bent_warnings");
  const auto runs = RUN_DECK_OUTCOMES(folder, long_bent_deck(1.08, AS_GIVEN.control));
  ASSERT_EQ(runs.size(), 1u);
  const std::string line = host::describe(runs[0]);
  ASSERT_EQ(runs[0].outcome, host::Outcome::Partial) << line;
  EXPECT_NE(line.find("piles fail in bearing beyond it, 3 pile warnings"), std::string::npos) << line;
  const std::string pile_no_closure = "** WARNING **  NO CLOSURE OF A LLP";
  EXPECT_GT(count_text(folder.read(RunFolder::RUN_LOG_LINE), pile_no_closure), 0);
  const std::string results = folder.read(RunFolder::RESULTS_LINE);
  EXPECT_EQ(count_text(results, pile_no_closure), 0);
  EXPECT_EQ(count_text(results, "** WARNING **  MAXIMUM LOAD REACHED IN BEARING    PILE GROUP"), 3);
}

// A pinned 2 x 2 of 30 ft pipes at (+-3, +-3) ft in soft clay, turned by a
// torque alone: its piles' soil yields sideways, its path softens toward
// the torque the soil carries, and the cap turns past 0.1 rad, the range of
// the model's kinematics, near 70.7 % of the torque (runs in steps of
// 0.0005 balance the next share beyond it). Near there the iteration
// wanders over the flattening curves, and where each road's last attempts
// stalled decided what it named: three of these twelve roads named the
// foundation's stability (the path's stiffness extrapolated to nil within
// the failed share, though the secant already turned the cap past the
// range there), and the pinned 2 x 2 of 100 ft pipes beside it named "the
// iteration did not converge at the next share" as given and the range in
// fine steps. Every road, in both units, ends within one of its smallest
// steps below the fine steps' end, naming the range.
constexpr double TORSION_GROUP_RANGE_END = 0.7070;  // of the torque, steps of 0.0005
constexpr double TORSION_GROUP_TORQUE = 1.6e7;      // lb-in

std::string torsion_group_deck(int units, const char* control_english, double torque_factor) {
  const DeckUnitFactors u = deck_unit_factors(units);
  double tolerance = 0.0, llp_in = 0.0, initial_step = 0.0, min_step = 0.0;
  EXPECT_EQ(std::sscanf(control_english, "%lf %lf %lf %lf", &tolerance, &llp_in, &initial_step, &min_step), 4);
  Deck3D d = soft_clay_pipe_deck(units, "A PINNED 2 X 2 IN TORSION", 30.0, 30, llp_in, min_step);
  d.tolerance = tolerance;
  d.piles = {{.y = -3 * u.ft, .z = -3 * u.ft},
             {.y = -3 * u.ft, .z = 3 * u.ft},
             {.y = 3 * u.ft, .z = -3 * u.ft},
             {.y = 3 * u.ft, .z = 3 * u.ft}};
  d.connection = CONN_PINNED_HEAD;
  d.cases = {{.mx = TORSION_GROUP_TORQUE * torque_factor * u.lb_in, .threads = 1, .initial_step = initial_step}};
  return deck_3d(d);
}

TEST_F(LoadPathFamilies, PinnedGroupInTorsionTurnsBeyondTheRangeOnEveryRoad) {
  struct Member {
    Road road;
    int units;
    double factor;  // of the torque
  };
  std::vector<Member> members;
  const Road roads[] = {AS_GIVEN, WHOLE_LOAD, TOLERANCE_3};
  for (const Road& road : roads) {
    for (const int units : {DECK_ENGLISH, DECK_SI}) {
      for (const double factor : {1.0, 1.00001}) members.push_back({road, units, factor});
    }
  }
  members.push_back({{"fine steps", "1E-05 1E-05 0.05 0.0005", 0.05 / 128.0}, DECK_ENGLISH, 1.0});
  // One road through the engine: a rigid cap in space under a load.
  for (const Member& m : FAMILY_MEMBERS(members, [](const Member&) { return "rigid torsion"; })) {
    SCOPED_TRACE(std::string(m.road.name) + (m.units == DECK_SI ? ", SI" : ", English") + " x " +
                 std::to_string(m.factor));
    const RayEnd e = run_to_end(torsion_group_deck(m.units, m.road.control, m.factor));
    ASSERT_EQ(e.outcome.code, 2) << e.line;
    EXPECT_NE(e.line.find("the cap turns beyond the range past it"), std::string::npos) << e.line;
    const double carried = e.outcome.percent / 100.0 * m.factor;
    expect_within_a_step_below(carried, TORSION_GROUP_RANGE_END, m.road.smallest_step * m.factor, e.line);
  }
}

// Two members of the team's 20 ft pipe family past their stable branch,
// each a deck of several roads in English and in SI: under 60 kips down
// and 125 kips along the diagonal in soft clay (as given, the whole load
// at once, steps of 0.0005, piles closed to 1e-3 and 1e-2 in), and in clay
// twice as strong under 30 kips down and 100 kips along Y (and the down
// load times 1.00001). Their quarter steps stopped where the path's last
// coarse steps extrapolated its stiffness to zero behind the state they
// reached, or on a balance off the path at the next share, more than a
// step below where the fine steps end (31.25 % as given and whole where
// the fine steps carry 34.14 %), and in SI the fine steps in the stronger
// clay named the turn where every other road named the stability. Every
// road now walks toward its failed share below its smallest step before it
// names the stability: each ends within a step below the farthest road of
// both units, naming the stability (today 33.59 to 34.18 % and 82.03 to
// 82.70 %).
TEST_F(LoadPathFamilies, TwentyFootPileMembersEndTogetherOnEveryRoad) {
  struct Member {
    const char* stem;
    std::size_t fine_road;  // 0-based, steps of 0.05 halved to 1/128 of them
  };
  const Member members[] = {{"pile_20ft_diagonal_past_stability", 2}, {"pile_20ft_stiff_clay_past_stability", 2}};
  // Under the sanitizers one member in one unit system walks the road.
  for (const Member& member : FAMILY_MEMBERS(members, [](const Member&) { return "a 20 ft pile past its branch"; })) {
    SCOPED_TRACE(member.stem);
    struct End {
      double share, step;
      std::string line;
    };
    std::vector<End> ends;  // every road, in both units
    for (const char* units : ROAD_REPEATS({"_english", "_si"})) {
      const std::string name = std::string(member.stem) + units + ".inp";
      RunFolder folder("twenty_foot_member");
      const auto runs = RUN_DECK_OUTCOMES(folder, RunFolder::read_file(std::string(PILECAP_TEST_DATA) + "/" + name));
      ASSERT_GE(runs.size(), 5u) << name;
      for (std::size_t road = 0; road < runs.size(); ++road) {
        const std::string line = name + ": " + host::describe(runs[road]);
        ASSERT_EQ(runs[road].outcome, host::Outcome::Partial) << line;
        EXPECT_NE(line.find("the foundation loses its stability beyond it"), std::string::npos) << line;
        const double step = road == member.fine_road ? FINE_STEPS.smallest_step : SMALLEST_STEP;
        ends.push_back({std::stod(runs[road].percent) / 100.0, step, line});
      }
    }
    double farthest = 0.0;
    for (const End& e : ends) farthest = std::max(farthest, e.share);
    for (const End& e : ends) expect_within_a_step_below(e.share, farthest, e.step, e.line);
  }
}

// A 20 ft pipe under 90 kips down and 200 kips along the diagonal in SI,
// its piles closed to 1e-2 in: its quarter steps fail at 20.31 % and the
// walk below the smallest step carries that share (the iteration failed
// there, not the branch); the next share fails at the smallest step in
// turn and is walked toward again. The road ends within the walk's finest
// step below the end of its fine steps (21.44 %): it ended at 21.09 %
// where the walk stepped past the share that failed, and at 20.31 % where
// a walk that met its share was the run's last.
TEST_F(LoadPathFamilies, WalkThatMeetsItsFailedShareWalksAgain) {
  RunFolder folder("walks_again");
  const auto runs = RUN_DECK_OUTCOMES(
      folder, RunFolder::read_file(std::string(PILECAP_TEST_DATA) + "/pile_20ft_diagonal_walks_again_si.inp"));
  ASSERT_EQ(runs.size(), 2u);
  for (const host::RunOutcome& run : runs) {
    ASSERT_EQ(run.outcome, host::Outcome::Partial) << host::describe(run);
    EXPECT_NE(host::describe(run).find("the foundation loses its stability beyond it"), std::string::npos)
        << host::describe(run);
  }
  const double walked = CARRIED_SHARE(std::stod(runs[0].percent), WALK_STEP);
  const double fine = std::stod(runs[1].percent) / 100.0;
  EXPECT_LE(walked, fine + 1e-4) << host::describe(runs[0]);
  EXPECT_GE(walked, fine - WALK_STEP - 1e-4) << host::describe(runs[0]);
}

// The longest run of iterations in a row, within one attempt of a run
// log's trace, whose increment is a positive share of at most `share` of
// the step's movement while that movement is beyond `far` (an iterate
// that stands still far out, its increments vanishing).
int longest_stand_far_out(const std::string& log, double share, double far) {
  int longest = 0, run = 0;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("END OF STEP") != std::string::npos || line.find(", TCUR") != std::string::npos) {
      run = 0;
      continue;
    }
    double err = 0.0, inc = 0.0, tot = 0.0;
    const std::size_t at = line.find("- ErrDsp");
    if (at == std::string::npos ||
        std::sscanf(line.c_str() + at, "- ErrDsp %lf, IncDsp %lf, TotDsp %lf", &err, &inc, &tot) != 3) {
      continue;
    }
    run = err > 0.0 && err <= share && std::fabs(tot) > far ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

// A pinned 2 x 2 of 100 ft piles pushed sideways at 3.5 times its lateral
// case moves its heads across their piles beyond the range near 67.2 % of
// that load on every road (steps of 0.0005 end at 67.56 % at both pile
// tolerances): one cause at both tolerances, within a step of each other.
// Its attempts past the end balance far beyond the range: an attempt ends
// at that balance, where it stood still 85 in out for 30 iterations, each
// increment under a millionth of the step's movement, until its watch
// called the stall (the deck took 1,112 iterations, 767 now:
// bench/compare_past_limit.sh). Under the sanitizers the deck's second
// case alone walks the road (the two took 80 s there).
TEST_F(LoadPathFamilies, PinnedGroupPushedPastItsRangeNamesTheMovementAtEveryPileTolerance) {
  RunFolder folder("group_past_range");
  std::string deck =
      RunFolder::read_file(std::string(PILECAP_TEST_DATA) + "/group_100ft_pushed_past_range_english.inp");
  if (SANITIZED_BUILD) {
    const std::size_t first = deck.find("LOAD CASES\n2 0 0 0 0\n");
    const std::size_t second = deck.find("0 0 0 1 100 200 100\n1E-05 0.01 0.25 0.01\n");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    deck.replace(first, second - first, "LOAD CASES\n1 0 0 0 0\n");
  }
  const auto runs = RUN_DECK_OUTCOMES(folder, deck);
  ASSERT_EQ(runs.size(), SANITIZED_BUILD ? 1u : 2u);
  const double as_given = std::stod(runs[0].percent) / 100.0;
  for (const host::RunOutcome& run : runs) {
    const std::string line = host::describe(run);
    ASSERT_EQ(run.outcome, host::Outcome::Partial) << line;
    EXPECT_NE(line.find("the cap moves beyond the range past it"), std::string::npos) << line;
    EXPECT_NEAR(std::stod(run.percent) / 100.0, as_given, SMALLEST_STEP) << line;
  }
  // The case's tolerance is 1e-5; the printed states stand 117.6 in
  // sideways. Iterates that stand far out unbalanced, which the watch
  // leaves to their stall, vanish for up to three iterations in a row here.
  EXPECT_LE(longest_stand_far_out(folder.read(RunFolder::RUN_LOG_LINE), 1e-5, 10.0), 5);
}

// Every case of the pushed group's deck `file` (in tests/data, `cases` of
// them) ends partial, naming the movement beyond the range, within a walk's
// step below `fine_end`, the share its steps of 0.0005 carry.
void expect_pushed_group_ends_at_the_range(const char* file, std::size_t cases, double fine_end) {
  RunFolder folder(std::string("pushed_") + file);
  const auto runs = RUN_DECK_OUTCOMES(folder, RunFolder::read_file(std::string(PILECAP_TEST_DATA) + "/" + file));
  ASSERT_EQ(runs.size(), cases);
  for (const host::RunOutcome& run : runs) {
    const std::string line = host::describe(run);
    ASSERT_EQ(run.outcome, host::Outcome::Partial) << line;
    EXPECT_NE(line.find("the cap moves beyond the range past it"), std::string::npos) << line;
    const double carried = std::stod(run.percent) / 100.0;
    EXPECT_LE(carried, fine_end + 1e-4) << line;
    EXPECT_GE(carried, fine_end - WALK_STEP - 1e-4) << line;
  }
}

// The same pinned 2 x 2 in SI units, pushed at 3.85 times its lateral case
// (1.1 times the deck above), as given and with the whole load in one
// step: steps of 0.0005 carry 61.42 % inside the range, where the next
// share moves the heads beyond it. Both roads balanced beyond the range at
// their smallest step and ended there, the whole load at 59.38 % and the
// steps as given at 60.94 %, where the English twin's whole load, which
// walked, carried 61.33 %: a share that balances beyond the range at the
// smallest step is walked toward as one that names no cause, and the walk
// names the range. Each road ends within a walk's step below the fine
// steps' end, naming the range. Under the sanitizers the pushed deck above
// walks that road.
TEST_F(LoadPathFamilies, PinnedGroupPushedPastItsRangeInSIEndsWithinAWalkStepOfItsEnd) {
  if (SANITIZED_BUILD) GTEST_SKIP() << "the pushed deck's road, walked by its English test";
  expect_pushed_group_ends_at_the_range("group_100ft_pushed_past_range_si.inp", 2, 0.6142);
}

// The same pinned 2 x 2 in SI units at 4.2 times its lateral case (1.2
// times the English deck): steps of 0.0005 carry 56.30 %, where the next
// share moves the heads beyond the range. As given the run carries 56.25 %,
// a boundary of its steps of 1/64, and every share beyond it balances with
// the heads beyond the range; the path's stiffness, extrapolated from those
// coarse steps, runs out within the same share. The balance beyond the
// range is a state the path reached, the stiffness's end an estimate: the
// run named the stability where its fine steps, its whole load and its
// English twin name the range.
TEST_F(LoadPathFamilies, PinnedGroupPushedToAStepBoundaryBeforeItsRangeNamesTheRange) {
  if (SANITIZED_BUILD) GTEST_SKIP() << "the pushed deck's road, walked by its English test";
  expect_pushed_group_ends_at_the_range("group_100ft_pushed_past_range_si_4.2x.inp", 1, 0.5630);
}

// Groups of four of the pipes in that softer clay, pushed hard along the
// diagonal: `load` the deck's load line (down, along Y, 0, along Z, written
// as the family that found them wrote it: which road meets a knife edge rests
// on the last digits), the piles' heads fixed or pinned.
std::string softer_group_deck(bool fixed, const char* load, const char* control) {
  std::string deck = in_softer_clay(pinned_group_deck(1.0, control, 0.0));
  replace_in_deck(deck, "1200000 0 0 0", load);
  if (fixed) {
    for (int pile = 0; pile < 4; ++pile) replace_in_deck(deck, "\n1 1 1 0 1 1 0 0 0 0\n", "\n2 2 1 0 1 1 0 0 0 0\n");
  }
  return deck;
}

// Every road of `roads` (under the sanitizers the first) of the softer
// group ends short, naming the stability, within one of its smallest steps
// below `end`.
void expect_softer_group_ends_at_its_stability(bool fixed, const char* load, const std::vector<Road>& roads,
                                               double end) {
  for (const Road& road : ROAD_REPEATS(roads)) {
    SCOPED_TRACE(road.name);
    const RayEnd e = run_to_end(softer_group_deck(fixed, load, road.control));
    ASSERT_EQ(e.outcome.code, 2) << e.line;
    EXPECT_NE(e.line.find("the foundation loses its stability beyond it"), std::string::npos) << e.line;
    expect_within_a_step_below(e.outcome.percent / 100.0, end, SMALLEST_STEP, e.line);
  }
}

// A fixed group under 1,032 kips down and a fifth of it sideways: its
// stiffness sideways falls by a quarter between 55.50 and 55.63 % of the
// load, where its branch ends (steps of 0.0005: 55.62 %), its printed piles
// at two thirds of their bearing. The quarter steps carry 55.47 %; their
// walk below the smallest step failed at 55.66 %, every road named the
// iteration or, from iterates thrown 270 to 5,400 in sideways where a head
// touched the end of its curve, bearing. A walk that fails at its finest
// step with no cause goes deeper, and a state beyond the range of the
// kinematics names no pile's curve end: every road names the stability
// within a step below the fine steps' end.
TEST_F(LoadPathFamilies, FixedGroupAtAnAbruptEndOfItsBranchNamesItsStabilityOnEveryRoad) {
  constexpr const char* LOAD = "1032000 145946.8396 0 145946.8396";
  constexpr double FINE_END = 0.5562;  // of the load, steps of 0.0005
  if (!SANITIZED_BUILD) {
    const RayEnd fine = run_to_end(softer_group_deck(true, LOAD, "1E-05 1E-05 0.05 0.0005"));
    ASSERT_EQ(fine.outcome.code, 2) << fine.line;
    EXPECT_NEAR(fine.outcome.percent / 100.0, FINE_END, 1e-4) << fine.line;
  }
  // As given the iteration was named; with the piles closed to 1e-4 in and
  // the whole load at once, bearing.
  expect_softer_group_ends_at_its_stability(true, LOAD, {AS_GIVEN, WHOLE_LOAD, TOLERANCE_4, TOLERANCE_3, TOLERANCE_2},
                                            FINE_END);
}

// A pinned group under 1,080 kips down and a tenth of it sideways ends its
// branch at 13.7 % of the load. Its quarter balanced off the path and its
// eighth failed; with the piles closed to 1e-2 in the whole load tried from
// 12.5 % balanced 3.3 in sideways and the run completed, where every other
// road ends at 13.67 %. A larger share that left the path from the same
// start says the whole load lies beyond the path's turn: it is not tried.
TEST_F(LoadPathFamilies, PinnedGroupWhoseQuarterLeftItsPathTriesNoWholeLoad) {
  expect_softer_group_ends_at_its_stability(false, "1080000 76367.53237 0 76367.53237", {TOLERANCE_2, AS_GIVEN},
                                            0.1369);
}

// The fixed group under 960 kips down and 15 % of it sideways: its heads
// reach the soil's plateau, where its branch ends at 79.69 % of the load
// (steps of 0.0005 too). With its piles closed to 1e-4 in, the step from
// 78.12 % to 79.69 % balanced 16.5 in sideways, beyond the range, and its
// walk below the smallest step then reached 79.69 % at 7.1 in, inside it;
// every later share failed and the walk kept the range that far balance
// had shown, where every other road named the stability. A walk that
// carries the share it walked toward keeps nothing of that share's failure.
TEST_F(LoadPathFamilies, FixedGroupWhoseWalkReachesTheShareOfAFarBalanceNamesItsStability) {
  expect_softer_group_ends_at_its_stability(true, "960000 101823.3765 0 101823.3765", {TOLERANCE_4, AS_GIVEN}, 0.7969);
}

// The fixed group under 888 kips down and a fifth of it sideways ends its
// branch near 64.6 % of the load (steps of 0.0005 at 64.57 %, the piles
// closed to 1e-2 in at 64.65 %), its heads 2.3 in short of the range. As
// given, with the whole load at once and in SI at 1e-3 in, a step of a
// fifth of a percent beyond 64.45 % balanced beyond the range, and the run
// named the range where its other roads named the stability. The path's
// last step, carried on to that share, stays far short of the range: the
// balance stood across a fold of the path, and the stability is named.
TEST_F(LoadPathFamilies, FixedGroupWhoseBalanceBeyondTheRangeLiesAcrossAFoldNamesItsStability) {
  expect_softer_group_ends_at_its_stability(true, "888000 125582.1643 0 125582.1643",
                                            {AS_GIVEN, WHOLE_LOAD, TOLERANCE_2}, 0.6465);
}

// The SI group deck `file` (one case) ends short naming the stability,
// within one smallest step below `fine_end`, and (in Release) within a
// walk's finest step of its English twin: the softer group, fixed or
// pinned, under `load` with its piles closed as `twin`.
void expect_si_group_ends_at_its_stability(const char* file, bool fixed, const char* load, const Road& twin,
                                           double fine_end) {
  auto expect_end = [&](const std::string& line, double carried) {
    EXPECT_NE(line.find("the foundation loses its stability beyond it"), std::string::npos) << line;
    expect_within_a_step_below(carried, fine_end, SMALLEST_STEP, line);
  };
  double english = 0.0;
  if (!SANITIZED_BUILD) {
    const RayEnd e = run_to_end(softer_group_deck(fixed, load, twin.control));
    ASSERT_EQ(e.outcome.code, 2) << e.line;
    english = e.outcome.percent / 100.0;
    expect_end(e.line, english);
  }
  RunFolder folder("pushed_group_si");
  const auto runs = RUN_DECK_OUTCOMES(folder, RunFolder::read_file(std::string(PILECAP_TEST_DATA) + "/" + file));
  ASSERT_EQ(runs.size(), 1u);
  const std::string line = host::describe(runs[0]);
  ASSERT_EQ(runs[0].outcome, host::Outcome::Partial) << line;
  const double carried = std::stod(runs[0].percent) / 100.0;
  expect_end(line, carried);
  if (!SANITIZED_BUILD) {
    EXPECT_NEAR(carried, english, WALK_STEP + 1e-4) << line;
  }
}

// The pinned group under 840 kips down and 15 % of it along the diagonal
// ends its branch at 13.44 % of the load (steps of 0.0005, English and SI).
// In SI with its piles closed to 2.54e-5 m (1e-3 in) its steps converged at
// 12.50 and 13.28 %, the next share failed on piles that could not be
// evaluated, and it named the iteration where every other road named the
// stability: the path's stiffness is told from two loaded steps, and this
// path held one, a step below the smallest. Such a path is stepped again
// in parts down to the walk's finest step: it names the stability, a tenth
// of a percent nearer the end.
TEST_F(LoadPathFamilies, PinnedGroupWhoseOneLoadedStepIsBelowTheSmallestNamesItsStability) {
  if (SANITIZED_BUILD) GTEST_SKIP() << "a Release road; the fixed group's SI road runs under the sanitizers";
  expect_si_group_ends_at_its_stability("group_pinned_soft_clay_pushed_si.inp", false,
                                        "840000 89095.45443 0 89095.45443", TOLERANCE_3, 0.1344);
}

// The fixed group under its capacity down and a quarter of it along the
// diagonal ends its branch at 38.22 % of the load (steps of 0.0005, English
// and SI), its printed piles at 0.57 of their bearing at most. In SI with its
// piles closed to 2.54e-4 m (1e-2 in) its walk below the smallest step
// failed at 38.28 %, an iterate of that share thrown to a curve's end, and
// it named bearing at 38.09 % where every other road named the stability
// at 38.23 %. Within a walk such an iterate names no curve's end unless the
// path's last step carried on to the share reaches one: the walk goes
// deeper and names the stability.
TEST_F(LoadPathFamilies, FixedGroupWhoseWalkThrewAnIterateToACurvesEndNamesItsStability) {
  expect_si_group_ends_at_its_stability("group_fixed_soft_clay_pushed_si.inp", true,
                                        "1200000 212132.0344 0 212132.0344", TOLERANCE_2, 0.3822);
}

// The fixed 10 ft pipe under a stiff plate, 255 kips down and a tenth of
// it along Y, ends its branch at 31.65 % of the load (the plate's steps of
// 0.0005; its rigid twin's 31.66 %). As given and with the whole load at
// once the plate converged at 25.00 and 31.25 %, its walk below the
// smallest step failed at its finest step with no state showing a cause,
// and it named the iteration where its fine steps and its rigid twin name
// the stability: a path of one loaded step cannot show its stiffness
// falling. The walk goes deeper, once, as the rigid cap's does: its states
// show the stability, within one of the smallest steps below the end.
TEST_F(LoadPathFamilies, PlateWhoseWalkFailsAtItsFinestStepWalksDeeperAndNamesItsStability) {
  if (SANITIZED_BUILD) GTEST_SKIP() << "plate runs past the end of their branch";
  constexpr double PLATE_FINE_END = 0.3165;  // of the load, steps of 0.0005
  for (const Road& road : {AS_GIVEN, WHOLE_LOAD}) {
    SCOPED_TRACE(road.name);
    std::string deck = on_plate(SHORT_PILE_OVERLOADED_DECK);
    replace_in_deck(deck, "360000 4242.6 0 4242.6", "255000 25500 0 0");
    replace_in_deck(deck, "1E-05 1E-05 0.25 0.01", road.control);
    const RayEnd e = run_to_end(deck);
    ASSERT_EQ(e.outcome.code, 2) << e.line;
    EXPECT_NE(e.line.find("the foundation loses its stability beyond it"), std::string::npos) << e.line;
    expect_within_a_step_below(e.outcome.percent / 100.0, PLATE_FINE_END, road.smallest_step, e.line);
  }
}

// The pinned group of four such pipes under a stiff plate, 1,020 kips down
// and a tenth of it along Y, ends its branch at 31.65 % of the load (the
// plate's steps of 0.0005; 26.9 % of its capacity, as at every level of its
// ray). As given and with the whole load at once its second quarter
// balanced at half the load, 8.2 in against its sideways load, where the
// first stood 0.56 in along it; the piles resisted that state, and the run
// printed it, past its branch's end. A step that swings the plate across its
// load against the path is refused as the rigid cap's is: every road ends
// at the end of the branch, its heads printed along the load.
TEST_F(LoadPathFamilies, PlateThatSwungAcrossItsLoadIsRefusedAndEndsWhereItsBranchEnds) {
  if (SANITIZED_BUILD) GTEST_SKIP() << "plate runs past the end of their branch";
  constexpr double PLATE_FINE_END = 0.3165;  // of the load, steps of 0.0005
  for (const Road& road : {AS_GIVEN, WHOLE_LOAD}) {
    SCOPED_TRACE(road.name);
    const RayEnd e = run_to_end(on_plate(pinned_group_deck(0.85, road.control, 0.10)));
    ASSERT_EQ(e.outcome.code, 2) << e.line;
    EXPECT_NE(e.line.find("the foundation loses its stability beyond it"), std::string::npos) << e.line;
    expect_within_a_step_below(e.outcome.percent / 100.0, PLATE_FINE_END, road.smallest_step, e.line);
    ASSERT_EQ(e.outcome.head_displacements.size(), 4u) << e.line;
    for (const Vector6& head : e.outcome.head_displacements) EXPECT_GT(head[1], 0.0) << e.line;
  }
}

// A level of a fixed 10 ft pipe's 300 kip capacity down, and a share of it
// sideways along the diagonal.
struct DiagonalLoad {
  double level;       // the run's
  double deck_level;  // the deck's own
  double side;        // of the down load
};
// The deck's own load line, in English and in SI.
struct DeckLoadLines {
  const char* english;
  const char* si;
};

// The plate deck `name` of the test data (SI where it ends "_si.inp") run
// to its end, its load set for the level where it differs from the deck's.
RayEnd run_plate_deck_at(const std::string& name, const DiagonalLoad& load, const DeckLoadLines& lines) {
  const bool si = name.ends_with("_si.inp");
  const double force = si ? deck_unit_factors(DECK_SI).lb : 1.0;
  std::string deck = RunFolder::read_file(std::string(PILECAP_TEST_DATA) + "/" + name);
  if (load.level != load.deck_level) {
    const double down = 300000.0 * load.level, side = load.side * down / std::sqrt(2.0);
    replace_in_deck(deck, si ? lines.si : lines.english,
                    deck_number(down * force) + " " + deck_number(side * force) + " 0 " + deck_number(side * force));
  }
  return run_to_end(deck);
}

// A level of the capacity, and where the rigid twin's branch ends there (of
// the load).
struct PlateLevel {
  double level;
  double rigid_end;
};

// Each plate deck of `decks` (English and SI) at each of `levels` (the
// deck's own load at `deck_level`, `side` of it sideways) ends within `step`
// below where its rigid twin's branch ends, naming the stability.
void expect_plate_levels_end_as_rigid_twin(std::initializer_list<const char*> decks,
                                           std::initializer_list<PlateLevel> levels, double deck_level, double side,
                                           const DeckLoadLines& lines, double step) {
  for (const char* name : decks) {
    for (const PlateLevel& l : levels) {
      SCOPED_TRACE(std::string(name) + " at " + deck_number(l.level));
      const RayEnd e = run_plate_deck_at(name, {l.level, deck_level, side}, lines);
      ASSERT_EQ(e.outcome.code, 2) << e.line;
      EXPECT_NE(e.line.find("the foundation loses its stability beyond it"), std::string::npos) << e.line;
      expect_within_a_step_below(e.outcome.percent / 100.0, l.rigid_end, step, e.line);
    }
  }
}

// A fixed 10 ft pipe in soft clay under a stiff plate (30 x 30 x 4 ft, one
// element), 0.6 and 1.1 of its 300 kip capacity down and 15 % of it
// sideways along the diagonal, the whole load at once: its rigid twin ends
// its branch at 15.62 and 8.40 % on every road. The plate balanced the
// whole of the first at once 2.4 in sideways, tilted 0.062 rad, 120 times
// its first correction from rest, and completed; it balanced half of the
// second at once and ended at 50 %, in English and in SI. Such a first step
// is reached again in halves, as the rigid cap's is: both end within a
// step of their branch's end, naming its stability, in both units.
TEST_F(LoadPathFamilies, PlateWhoseWholeLoadLandsFarFromItsFirstCorrectionEndsWhereItsBranchEnds) {
  if (SANITIZED_BUILD) GTEST_SKIP() << "plate runs past the end of their branch";
  expect_plate_levels_end_as_rigid_twin(
      {"plate_10ft_soft_clay_pushed_whole.inp", "plate_10ft_soft_clay_pushed_whole_si.inp"},
      {{0.6, 0.1562}, {1.1, 0.0840}}, 0.6, 0.15,
      {"180000 19091.88309 0 19091.88309", "800.6798907 84.92492705 0 84.92492705"}, SMALLEST_STEP);
}

// A fixed 10 ft pipe in soft clay under a stiff plate (30 x 30 x 4 ft, one
// element), 0.7 and 0.75 of its 300 kip capacity down and a quarter of it
// sideways along the diagonal, in steps of 0.05 down to 0.0005: its rigid
// twin ends its branch at 20.67 and 19.30 % of the load, and below there
// the plate's path is the rigid cap's (3.0957 against 3.0966 in sideways at
// 19.04 %). Beside the end the stiffness left along the sway is a small
// difference of the pile's large ones, and the plate's tangents, taken over
// the rule's rotation steps, read it buried in the pile solutions' rounding:
// every attempt stalled with the pile's head moment some 40 lb-in off, and
// the plate stopped 0.2 to 0.3 points short, naming the iteration in English
// at both levels and in SI at 0.7. A step whose attempts stalled so is tried
// once more with rotation steps above that noise, as the rigid cap's
// safeguarded iteration forms them: the plate ends where its rigid twin
// does, naming the stability, in both units.
TEST_F(LoadPathFamilies, PlateBesideItsBranchEndFormsItsTangentsAboveThePilesNoise) {
  if (SANITIZED_BUILD) GTEST_SKIP() << "plate runs past the end of their branch";
  constexpr double FINE_STEP = 0.05 / 128.0;
  // Where the rigid twin's fine steps end.
  expect_plate_levels_end_as_rigid_twin(
      {"plate_10ft_soft_clay_quarter_sideways_fine.inp", "plate_10ft_soft_clay_quarter_sideways_fine_si.inp"},
      {{0.75, 0.1930}, {0.7, 0.2067}}, 0.75, 0.25,
      {"225000 39774.75644 0 39774.75644", "1000.849863 176.9269313 0 176.9269313"}, FINE_STEP);
}

// A free-head 10 ft pipe in soft clay pushed sideways, its cap free to
// turn, by a displacement: its cap moved 4, 8 and 8.84 in along Y, the last
// a hair short of the 0.1 rad the model's kinematics reach. Each point's
// load along Y and the cap's movement along Y there.
struct PushedPoint {
  double load_y, moved_y;
};
std::vector<PushedPoint> pushed_free_turn_pile() {
  RunFolder pushed("pushed_by_displacement");
  RUN_TO_THE_END(pushed, RunFolder::read_file(std::string(PILECAP_TEST_DATA) +
                                              "/pile_10ft_soft_clay_free_turn_pushed_by_displacement.inp"));
  EXPECT_EQ(count_text(pushed.read(RunFolder::RESULT_CODES_LINE), "    1 ANALYSIS COMPLETED"), 4);
  std::vector<PushedPoint> points;
  for (const ComputationBlock& b : computation_blocks(pushed)) {
    // The pushover points; the run at the total load (factor 0) moves nothing.
    if (b.factor > 0.0 && b.load.size() > 1 && b.displacement.size() > 1)
      points.push_back({b.load[1], b.displacement[1]});
  }
  return points;
}

// The same pipe loaded along Y by `load` lb, on the road.
RayEnd free_turn_pile_loaded(double load, const Road& road) {
  std::string deck =
      RunFolder::read_file(std::string(PILECAP_TEST_DATA) + "/pile_10ft_soft_clay_free_turn_pushed_sideways.inp");
  replace_in_deck(deck, "0 16244 0 0 0 0 0 0 0", "0 " + deck_number(load) + " 0 0 0 0 0 0 0");
  replace_in_deck(deck, "1E-05 1E-05 0.25 0.01", road.control);
  return run_to_end(deck);
}

// The pushed pipe carries the loads that move it to each point, its curve
// still rising at 8.84 in (some 270 lb/in, a fortieth of its first
// stiffness). The load and the displacement control one branch: loaded by
// each push's load, every road completes and stands where the push stood,
// within what the balance leaves along that stiffness (10 lb). Near the
// range the load path's stiffness is all but spent, and a road that read
// its softening as the branch's end would refuse these balances.
TEST_F(LoadPathFamilies, PileLoadedByWhatItsPushCarriesStandsWhereThePushStood) {
  constexpr double PUSH_MATCH = 0.05;  // in, the balance's 10 lb over the stiffness left near the range
  const std::vector<PushedPoint> points = pushed_free_turn_pile();
  ASSERT_EQ(points.size(), 3u);
  for (const PushedPoint& p : points) {
    SCOPED_TRACE(p.moved_y);
    for (const Road& road : ROADS) {
      SCOPED_TRACE(road.name);
      const RayEnd e = free_turn_pile_loaded(p.load_y, road);
      EXPECT_EQ(e.outcome.code, 1) << e.line;
      EXPECT_NEAR(e.outcome.displacement[1], p.moved_y, PUSH_MATCH) << e.line;
    }
  }
}

// Loaded by 60 kips along Y, beyond the range, the pipe carries its branch
// up to where the push reaches the range (16,243 lb at 8.84 in, 27.07 % of
// the load): every road ends within the walk's finest step below it, and
// none beyond. As given and with the whole load at once it stopped at
// 26.56 % (the safeguarded iteration stood 0.15 in short of the balance of
// the next share, its tangent reading the cusp of a node at zero
// deflection: CAP_WIDE_TANGENT_NEXT); they reach 26.95 %, the fine steps
// 27.07 %.
TEST_F(LoadPathFamilies, PilePushedPastItsRangeEndsWhereItsPushReachesTheRange) {
  constexpr double LOAD = 60000.0;  // lb
  const std::vector<PushedPoint> points = pushed_free_turn_pile();
  ASSERT_EQ(points.size(), 3u);
  const double range_share = points.back().load_y / LOAD;
  for (const Road& road : ROADS) {
    SCOPED_TRACE(road.name);
    const RayEnd e = free_turn_pile_loaded(LOAD, road);
    ASSERT_EQ(e.outcome.code, 2) << e.line;
    expect_within_a_step_below(e.outcome.percent / 100.0, range_share, WALK_STEP, e.line);
  }
}

}  // namespace test_load_path_families
}  // namespace
}  // namespace pilecap::testing
