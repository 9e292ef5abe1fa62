// Whole runs of vertical piles loaded past their axial capacity on
// load-settlement curves that end flat: a single pile and a vertical
// 2 x 2 (two rows of two in the plane) past their bearing and pull-out
// capacities, and an eccentric load on a pinned pair of rows past the
// eccentric capacity a hand calculation gives. Each ends partial at about
// that capacity and names its cause on the run log and on the outcome
// line, as battered groups do; below capacity the runs complete.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/cap_results.hpp"
#include "tests/e2e/deck_2d.hpp"
#include "tests/e2e/measured_decks.hpp"
#include "tests/e2e/run_folder.hpp"
#include "tests/e2e/run_outcomes.hpp"
#include "tests/support/engine_state.hpp"
#include "tests/support/family_members.hpp"
#include "tools/run_report.hpp"

namespace pilecap::testing {
namespace {
namespace test_overloaded_vertical_piles {

// A pile carries 1e5 lb along its axis, in bearing and in pull-out, from
// 0.5 in of movement on; the curve stays flat to 10 in.
constexpr double CAPACITY = 1e5;    // lb
constexpr double REACH = 0.5;       // in
constexpr double FLAT_END = 10.0;   // in
constexpr double ROW_OFFSET = 3.0;  // ft, of each row from the origin

enum class Group { single, vertical_2x2, pinned_pair_eccentric };

struct Member {
  const char* name;
  Group group;
  double share;       // of the capacity under the load's direction
  bool pull = false;  // the load lifts the piles
  const char* cause;  // the outcome line's reason, empty below capacity
};

// The curve of the deck helper (a straight line) replaced by one that ends
// flat at the capacity both ways.
// In an SI deck the curve's forces are kN and its movements metres.
std::string with_flat_curve(std::string deck, int units = DECK_ENGLISH, double capacity = CAPACITY) {
  const std::string head = "USER LOAD-SETTLEMENT CURVES\n1\n1 3\n";
  const std::size_t at = deck.find(head);
  const std::size_t end = deck.find("MOMENT-CURVATURE SETS", at);
  auto n = [](double v) { return deck_number(v); };
  const double force = capacity * deck_unit_factors(units).lb;
  const double inch = units == DECK_SI ? 0.0254 : 1.0;
  std::string curve = "USER LOAD-SETTLEMENT CURVES\n1\n1 5\n";
  curve += n(-force) + " " + n(-FLAT_END * inch) + "\n" + n(-force) + " " + n(-REACH * inch) + "\n0 0\n" + n(force) +
           " " + n(REACH * inch) + "\n" + n(force) + " " + n(FLAT_END * inch) + "\n";
  deck.replace(at, end - at, curve);
  return deck;
}

// The eccentricity of the pinned pair's load (ft): its rows of two carry
// V/2 +- V e / (2 x 3 ft) each, so the far row reaches 2 x CAPACITY at
// V = 2 CAPACITY / (1/2 + e/6).
constexpr double ECCENTRICITY = 1.5;

std::string deck_of(const Member& m, int units = DECK_ENGLISH) {
  const DeckUnitFactors u = deck_unit_factors(units);
  Deck2D d;
  d.units = units;
  set_pipe_section(d, u);
  d.length = 20.0 * u.ft;
  d.increments = 20;
  d.layers = {{1, 0.0, 40.0 * u.ft, {50 * u.pcf, 500 * u.psf, 0, 100 * u.pci, 0, 0.01, 0.5}}};
  d.axial_reach *= units == DECK_SI ? 0.0254 : 1.0;
  d.axial_stiffness *= u.lb_per_in;
  d.tolerance = 1e-6;
  d.llp_tolerance = 1e-7 * (units == DECK_SI ? 0.0254 : 1.0);  // a length: the same closure in both units
  d.print_option = 0;
  double capacity = CAPACITY;
  double moment = 0.0;
  switch (m.group) {
    case Group::single:
      d.rows = {{.y = 0.0}};
      break;
    case Group::vertical_2x2:
      d.rows = {{.y = -ROW_OFFSET * u.ft, .identical = 2}, {.y = ROW_OFFSET * u.ft, .identical = 2}};
      capacity = 4.0 * CAPACITY;
      break;
    case Group::pinned_pair_eccentric:
      d.rows = {{.y = -ROW_OFFSET * u.ft, .identical = 2, .conn = CONN_PINNED_HEAD},
                {.y = ROW_OFFSET * u.ft, .identical = 2, .conn = CONN_PINNED_HEAD}};
      capacity = 2.0 * CAPACITY / (0.5 + ECCENTRICITY / (2.0 * ROW_OFFSET));
      break;
  }
  const double fx = (m.pull ? -1.0 : 1.0) * m.share * capacity;
  if (m.group == Group::pinned_pair_eccentric) moment = fx * ECCENTRICITY * 12.0;  // lb-in
  d.cases = {{.fx = fx * u.lb, .mz = moment * u.lb_in, .threads = 1, .initial_step = 0.25}};
  return with_flat_curve(deck_2d(d), units);
}

class OverloadedVerticalPiles : public EngineTest {};

// Past capacity every run ends partial at about the share its piles carry
// and names its cause on the run log (with the share) and on the outcome
// line; below capacity it completes.
TEST_F(OverloadedVerticalPiles, NameTheirCapacity) {
  const Member members[] = {
      {"single pile at 1.05 x", Group::single, 1.05, false, "piles fail in bearing beyond it"},
      {"single pile at 0.9 x", Group::single, 0.9, false, ""},
      {"single pile at 1.5 x", Group::single, 1.5, false, "piles fail in bearing beyond it"},
      {"single pile at 1.1 x pull-out", Group::single, 1.1, true, "piles fail in pull out beyond it"},
      {"vertical 2 x 2 at 1.05 x", Group::vertical_2x2, 1.05, false, "piles fail in bearing beyond it"},
      {"vertical 2 x 2 at 0.9 x", Group::vertical_2x2, 0.9, false, ""},
      {"vertical 2 x 2 at 1.5 x", Group::vertical_2x2, 1.5, false, "piles fail in bearing beyond it"},
      {"vertical 2 x 2 at 1.1 x pull-out", Group::vertical_2x2, 1.1, true, "piles fail in pull out beyond it"},
      {"pinned pair at 1.2 x its eccentric capacity", Group::pinned_pair_eccentric, 1.2, false,
       "piles fail in bearing beyond it"},
  };
  auto road = [](const Member& m) { return std::string(m.cause).empty() ? "below" : "past"; };
  for (const Member& m : FAMILY_MEMBERS(members, road)) {
    SCOPED_TRACE(m.name);
    RunFolder folder("overloaded_vertical");
    const auto runs = RUN_DECK_OUTCOMES(folder, deck_of(m));
    const RunOutcome outcome = read_run_outcome(folder, true);
    const std::string log = folder.read(RunFolder::RUN_LOG_LINE);
    ASSERT_EQ(runs.size(), 1u);
    const std::string line = host::describe(runs[0]);
    if (std::string(m.cause).empty()) {
      EXPECT_EQ(outcome.code, 1) << line;
      EXPECT_EQ(log.find("NOTE: PILES FAIL"), std::string::npos);
      continue;
    }
    ASSERT_EQ(outcome.code, 2) << line << "\n" << log;
    // The share carried is the capacity's, to the step the halving reached.
    EXPECT_NEAR(outcome.percent / 100.0 * m.share, 1.0, 0.05) << line;
    char note[80];
    std::snprintf(note, sizeof note, "NOTE: PILES FAIL IN %s BEYOND %6.2f %% OF THE LOAD",
                  m.pull ? "PULL OUT" : "BEARING", outcome.percent);
    EXPECT_NE(log.find(note), std::string::npos) << note << "\n" << log;
    EXPECT_NE(line.find(m.cause), std::string::npos) << line;
  }
}

// The outcome of a deck of one run and pilecap-run's line for it (empty
// when the run did not write exactly one outcome).
std::pair<RunOutcome, std::string> run_one(const std::string& deck, bool plane) {
  RunFolder folder("overloaded_run");
  const auto runs = RUN_DECK_OUTCOMES(folder, deck);
  return {read_run_outcome(folder, plane), runs.size() == 1u ? host::describe(runs[0]) : std::string()};
}

// One problem in two unit systems is one problem: past capacity the
// English deck and its SI twin end at the same share (within a step of
// the stepping, 1/64 of the load) for the same cause, at their capacity.
TEST_F(OverloadedVerticalPiles, EnglishAndSiTwinsEndAtTheSameShare) {
  const Member members[] = {
      {"single pile at 1.2 x", Group::single, 1.2, false, "piles fail in bearing beyond it"},
      {"vertical 2 x 2 at 1.5 x pull-out", Group::vertical_2x2, 1.5, true, "piles fail in pull out beyond it"},
      {"pinned pair at 1.2 x its eccentric capacity", Group::pinned_pair_eccentric, 1.2, false,
       "piles fail in bearing beyond it"},
  };
  constexpr double STEP = 100.0 / 64.0;  // per cent of the load
  for (const Member& m : FAMILY_MEMBERS(members, [](const Member&) { return "past"; })) {
    SCOPED_TRACE(m.name);
    double percent[2] = {0.0, 0.0};
    for (const int units : {DECK_ENGLISH, DECK_SI}) {
      const auto [outcome, line] = run_one(deck_of(m, units), true);
      ASSERT_EQ(outcome.code, 2) << line;
      EXPECT_NE(line.find(m.cause), std::string::npos) << line;
      EXPECT_NEAR(outcome.percent / 100.0 * m.share, 1.0, 0.05) << line;
      percent[units == DECK_SI ? 1 : 0] = outcome.percent;
    }
    EXPECT_LE(std::fabs(percent[0] - percent[1]), STEP + 1e-9) << percent[0] << " % against " << percent[1] << " %";
  }
}

// A space group past capacity under a combination of down and sideways
// loads ends at one share in both unit systems. The Newton step from the
// soft last segment of the piles' curves overshot onto their flat ends in
// the SI deck, whose tangent there is singular, and the run ended at
// 37.50 % where the English one reached 71.88 %.
TEST_F(OverloadedVerticalPiles, PinnedGroupUnderACombinationEndsAtOneShareInBothUnits) {
  constexpr double STEP = 100.0 / 64.0;  // per cent of the load
  double percent[2] = {0.0, 0.0};
  for (const int units : ROAD_REPEATS({DECK_ENGLISH, DECK_SI})) {
    RunFolder folder("overloaded_combination");
    const auto runs = RUN_DECK_OUTCOMES(
        folder, units == DECK_SI ? PINNED_GROUP_COMBINATION_SI_DECK : PINNED_GROUP_COMBINATION_ENGLISH_DECK);
    ASSERT_EQ(runs.size(), 4u);
    const host::RunOutcome& combination = runs[3];
    const std::string line = host::describe(combination);
    ASSERT_EQ(combination.kind, host::RunKind::Combination) << line;
    ASSERT_EQ(combination.outcome, host::Outcome::Partial) << line;
    EXPECT_NE(line.find("piles fail in bearing beyond it"), std::string::npos) << line;
    percent[units == DECK_SI ? 1 : 0] = std::stod(combination.percent);
  }
  if (SANITIZED_BUILD) return;  // the SI twin is the English road
  EXPECT_GT(percent[1], 65.0);
  EXPECT_LE(std::fabs(percent[0] - percent[1]), STEP + 1e-9) << percent[0] << " % against " << percent[1] << " %";
}

// A short pile under a heavy axial load loses its sideways stiffness to the
// load it carries (the load bends the pile it leans), and past the load at
// which its stable branch ends it balances only leaning against its
// sideways load, or far along it on a branch where more load moves it
// back. Those balances are no answers: where the stepping landed on one,
// the share a run ended at depended on its path.
constexpr double STOCKY_CAPACITY = 3e5;  // lb, of the short piles' curves

struct Stocky {
  const char* name;
  double length;    // ft
  double share;     // of the capacity, down
  double sideways;  // of the down load, along +Y
};

struct StockyRoad {
  const char* name;
  int units = DECK_ENGLISH;
  double down = 1.0, side = 1.0;  // factors on the member's loads
  double initial_step = 0.25;
};

std::string stocky_deck(const Stocky& m, const StockyRoad& r) {
  const DeckUnitFactors u = deck_unit_factors(r.units);
  Deck2D d;
  d.units = r.units;
  set_pipe_section(d, u);
  d.length = m.length * u.ft;
  d.increments = static_cast<int>(4 * m.length);
  d.layers = {{1, 0.0, 40.0 * u.ft, {50 * u.pcf, 500 * u.psf, 0, 100 * u.pci, 0, 0.01, 0.5}}};
  d.axial_reach *= r.units == DECK_SI ? 0.0254 : 1.0;
  d.axial_stiffness *= u.lb_per_in;
  d.tolerance = 1e-5;
  d.llp_tolerance = 1e-5 * (r.units == DECK_SI ? 0.0254 : 1.0);
  d.print_option = 0;
  d.rows = {{.y = 0.0}};
  const double down = r.down * m.share * STOCKY_CAPACITY;
  const double side = r.side * m.sideways * m.share * STOCKY_CAPACITY;
  d.cases = {{.fx = down * u.lb, .fy = side * u.lb, .threads = 1, .initial_step = r.initial_step}};
  return with_flat_curve(deck_2d(d), r.units, STOCKY_CAPACITY);
}

// The down load a run carried (as a share of the capacity) and the cap's
// state it printed.
struct StockyEnd {
  RunOutcome outcome;
  std::string line, log;
  double carried = 0.0;
};

StockyEnd run_stocky(const Stocky& m, const StockyRoad& r) {
  RunFolder folder("stocky");
  const auto runs = RUN_DECK_OUTCOMES(folder, stocky_deck(m, r));
  StockyEnd e;
  e.outcome = read_run_outcome(folder, true);
  e.line = runs.size() == 1u ? host::describe(runs[0]) : std::string();
  e.log = folder.read(RunFolder::RUN_LOG_LINE);
  e.carried = e.outcome.percent / 100.0 * r.down * m.share;
  return e;
}

// Past the load at which its stable branch ends, a short pile ends there
// whatever the path: as given, with its down load moved by a hair, with the
// whole load at once and in SI units it carries one down load, within a
// step of the stepping, and stands with its sideways load. That the state
// it prints is stable is checked apart from the engine's own test: run to
// that state with its sideways load a hundredth less, the pile stands less
// far along it (a push holds it; on the branches past the end of the
// stable one more sideways load moved it back). Where the sideways load is
// small, the pile carries its capacity and fails in bearing.
TEST_F(OverloadedVerticalPiles, ShortPileEndsWhereItsStableBranchEndsWhateverThePath) {
  const Stocky members[] = {
      {"10 ft at 1.2 x capacity, 2 % sideways", 10.0, 1.2, 0.02},
      {"10 ft at 0.8 x capacity, 2 % sideways", 10.0, 0.8, 0.02},
      {"10 ft at 1.2 x capacity, 5 % sideways", 10.0, 1.2, 0.05},
      {"15 ft at 1.2 x capacity, 5 % sideways", 15.0, 1.2, 0.05},
      {"10 ft at 1.2 x capacity, 0.5 % sideways", 10.0, 1.2, 0.005},
  };
  const StockyRoad roads[] = {{"as given"},
                              {"down load moved by a hair", DECK_ENGLISH, 1.0001},
                              {"the whole load at once", DECK_ENGLISH, 1.0, 1.0, 1.0},
                              {"SI", DECK_SI}};
  constexpr double STEP = 1.0 / 64.0;  // of the load
  auto road = [](const Stocky& m) { return m.sideways < 0.01 ? "bearing" : "stable branch"; };
  for (const Stocky& m : FAMILY_MEMBERS(members, road)) {
    SCOPED_TRACE(m.name);
    std::vector<double> carried;
    for (const StockyRoad& r : roads) {
      SCOPED_TRACE(r.name);
      const StockyEnd e = run_stocky(m, r);
      ASSERT_EQ(e.outcome.code, 2) << e.line;
      EXPECT_GT(e.outcome.displacement[1], 0.0) << e.line;
      // A run that met a balance it refused names it with its share.
      if (e.line.find("the foundation loses its stability beyond it") != std::string::npos) {
        char note[80];
        std::snprintf(note, sizeof note, "NOTE: THE FOUNDATION LOSES ITS STABILITY BEYOND %6.2f %% OF THE LOAD",
                      e.outcome.percent);
        EXPECT_NE(e.log.find(note), std::string::npos) << note;
      }
      if (m.sideways < 0.01) {
        EXPECT_NE(e.line.find("piles fail in bearing beyond it"), std::string::npos) << e.line;
        EXPECT_NEAR(e.carried, 1.0, STEP * m.share) << e.line;
      }
      carried.push_back(e.carried);
    }
    // One step of the stepping and the hair.
    const double apart = (STEP + roads[1].down - 1.0) * m.share + 1e-9;
    for (const double c : carried) EXPECT_NEAR(c, carried[0], apart);
    // The state as given ends at, run to with less sideways load.
    // Run to the share carried itself: to the printed 65.62 % for 65.625 %
    // the run to the end fell 7.6e-5 of its load short, 0.11 % of its
    // sideways movement back along a branch that soft.
    const StockyEnd given = run_stocky(m, roads[0]);
    // A run that walked below its smallest step carried a share on the
    // grid of the walk's finest step.
    const double share = CARRIED_SHARE(given.outcome.percent, STEP * WALK_FINEST_SHARE);
    ASSERT_NEAR(share, given.outcome.percent / 100.0, 6e-5);
    const StockyEnd there = run_stocky(m, {"to the end", DECK_ENGLISH, share, share});
    const StockyEnd less = run_stocky(m, {"to the end, less sideways", DECK_ENGLISH, share, 0.99 * share});
    ASSERT_EQ(there.outcome.code, 1) << there.line;
    ASSERT_EQ(less.outcome.code, 1) << less.line;
    EXPECT_NEAR(there.outcome.displacement[1], given.outcome.displacement[1],
                1e-3 * std::fabs(given.outcome.displacement[1]));
    EXPECT_LT(less.outcome.displacement[1], there.outcome.displacement[1]);
  }
}

// One direction of load at many levels (a load ray): a 10 ft pile's down
// load from 0.70 to 0.90 of its capacity, 2 % of it sideways, in English
// and SI units and with the whole load at once. The levels a road
// completes are one run from the bottom; a level above them ends short
// within one step of its stepping below the highest completed level,
// naming the foundation's stability; and a level has one answer whatever
// the road.
TEST_F(OverloadedVerticalPiles, LoadRayCompletesUpToOneLevelAndEndsShortAboveIt) {
  const double levels[] = {0.70, 0.74, 0.76, 0.78, 0.80, 0.84, 0.90};
  const StockyRoad roads[] = {{"as given"}, {"SI", DECK_SI}, {"the whole load at once", DECK_ENGLISH, 1.0, 1.0, 1.0}};
  constexpr double STEP = 1.0 / 64.0;  // of a level's load
  std::vector<double> heads;           // of the completed levels, as given
  for (const StockyRoad& r : ROAD_REPEATS(roads)) {
    SCOPED_TRACE(r.name);
    double highest = 0.0, first_short = 0.0;
    std::size_t completed = 0;
    for (const double level : levels) {
      SCOPED_TRACE(level);
      const StockyEnd e = run_stocky({"ray", 10.0, level, 0.02}, r);
      if (e.outcome.code == 1) {
        EXPECT_EQ(first_short, 0.0) << "a level completes above one that ended short: " << e.line;
        highest = level;
        const double head = e.outcome.displacement[1] / (r.units == DECK_SI ? 0.0254 : 1.0);
        if (completed < heads.size()) {
          EXPECT_NEAR(head, heads[completed], 2e-3 * heads[completed]) << e.line;
        } else {
          if (!heads.empty()) {
            EXPECT_GT(head, heads.back()) << e.line;
          }
          heads.push_back(head);
        }
        ++completed;
        continue;
      }
      ASSERT_EQ(e.outcome.code, 2) << e.line;
      EXPECT_NE(e.line.find("the foundation loses its stability beyond it"), std::string::npos) << e.line;
      if (first_short == 0.0) first_short = level;
      EXPECT_GE(e.carried, highest - STEP * level - 1e-9) << e.line;
      EXPECT_LT(e.carried, first_short) << e.line;
    }
    EXPECT_GE(completed, 2u);
    EXPECT_GT(first_short, 0.0) << "the ray's top levels lie past the end of the branch";
  }
}

// The team's deck of that pile in space (10 ft under 1.2 x its capacity,
// 2 % of it sideways along the diagonal of the plan) ends at one down load
// whatever the path: as given, with its down load moved by a hair (the
// quarter steps no longer land on a kink of the curves, and the stepping
// jumped to a balance leaning against the sideways load: 82.81 % with the
// head 1.6 in back, where as given it ended at 73.44 %), and at 0.8 x its
// loads at once (which completed leaning 1.66 in back). Each stands with
// its sideways load.
TEST_F(OverloadedVerticalPiles, ShortPileInSpaceEndsAtOneDownLoadWhateverThePath) {
  struct Road {
    const char* name;
    double down, all, initial_step;
  };
  const Road roads[] = {{"down load moved by a hair", 1.0001, 1.0, 0.25},
                        {"as given", 1.0, 1.0, 0.25},
                        {"0.8 x the loads at once", 1.0, 0.8, 1.0}};
  constexpr double DOWN = 360000.0, SIDEWAYS = 4242.6;  // lb, the deck's
  constexpr double STEP = 1.0 / 64.0;                   // of the load
  std::vector<double> carried;
  for (const Road& r : ROAD_REPEATS(roads)) {
    SCOPED_TRACE(r.name);
    std::string deck = SHORT_PILE_OVERLOADED_DECK;
    auto replace = [&deck](const std::string& from, const std::string& to) {
      const std::size_t at = deck.find(from);
      ASSERT_NE(at, std::string::npos) << from;
      deck.replace(at, from.size(), to);
    };
    const double down = DOWN * r.down * r.all, side = SIDEWAYS * r.all;
    replace("360000 4242.6 0 4242.6", deck_number(down) + " " + deck_number(side) + " 0 " + deck_number(side));
    replace("1E-05 1E-05 0.25 0.01", "1E-05 1E-05 " + deck_number(r.initial_step) + " 0.01");
    RunFolder folder("short_pile_in_space");
    const auto runs = RUN_DECK_OUTCOMES(folder, deck);
    const RunOutcome o = read_run_outcome(folder, false);
    ASSERT_EQ(runs.size(), 1u);
    const std::string line = host::describe(runs[0]);
    ASSERT_EQ(o.code, 2) << line;
    EXPECT_GT(o.displacement[1], 0.0) << line;
    EXPECT_GT(o.displacement[2], 0.0) << line;
    carried.push_back(o.percent / 100.0 * down);
  }
  for (const double c : carried) EXPECT_NEAR(c, carried[0], (STEP + 1e-4) * DOWN);
}

// A fixed plane bent of three 20 ft pipes 4 ft apart, down at exactly the
// three piles' capacity with 2 % of it sideways: the bent carries it with
// every pile on the flat end of its curve, the cap turned so that the
// heads' moments balance without a couple of axial forces. At the corner
// the verdict is one on every road, in both units and at pile tolerances
// of 1e-5 and 1e-3 in: the load completes with each pile's warning, and
// 2 % more ends within a step below the capacity naming bearing. (A bent
// of 10 ft pipes sits on its sideways stability limit at that load too,
// and there the verdict moves with the tolerance: a corner of two limits
// at once.)
TEST_F(OverloadedVerticalPiles, PlaneBentAtItsCapacityHasOneVerdictOnEveryRoad) {
  struct BentRoad {
    const char* name;
    int units;
    double llp_in, initial_step;
  };
  const BentRoad roads[] = {{"as given", DECK_ENGLISH, 1e-5, 0.25},
                            {"SI", DECK_SI, 1e-5, 0.25},
                            {"the whole load at once", DECK_ENGLISH, 1e-5, 1.0},
                            {"SI, the whole load at once", DECK_SI, 1e-5, 1.0},
                            {"pile tolerance 1e-3 in", DECK_ENGLISH, 1e-3, 0.25},
                            {"SI, pile tolerance 1e-3 in", DECK_SI, 1e-3, 0.25}};
  constexpr double STEP = 1.0 / 64.0;  // of a run's load, as given
  auto run_bent = [](const BentRoad& r, double level) {
    const DeckUnitFactors u = deck_unit_factors(r.units);
    Deck2D d;
    d.units = r.units;
    set_pipe_section(d, u);
    d.length = 20.0 * u.ft;
    d.increments = 80;
    d.layers = {{1, 0.0, 40.0 * u.ft, {50 * u.pcf, 500 * u.psf, 0, 100 * u.pci, 0, 0.01, 0.5}}};
    d.axial_reach *= r.units == DECK_SI ? 0.0254 : 1.0;
    d.axial_stiffness *= u.lb_per_in;
    d.tolerance = 1e-5;
    d.llp_tolerance = r.llp_in * (r.units == DECK_SI ? 0.0254 : 1.0);
    d.print_option = 0;
    d.rows = {{.y = -4.0 * u.ft}, {.y = 0.0}, {.y = 4.0 * u.ft}};
    const double down = 3.0 * level * STOCKY_CAPACITY;
    d.cases = {{.fx = down * u.lb, .fy = 0.02 * down * u.lb, .threads = 1, .initial_step = r.initial_step}};
    RunFolder folder("bent_at_capacity");
    const auto runs = RUN_DECK_OUTCOMES(folder, with_flat_curve(deck_2d(d), r.units, STOCKY_CAPACITY));
    StockyEnd e;
    e.outcome = read_run_outcome(folder, true);
    e.line = runs.size() == 1u ? host::describe(runs[0]) : std::string();
    e.carried = e.outcome.percent / 100.0 * level;
    return e;
  };
  for (const BentRoad& r : roads) {
    SCOPED_TRACE(r.name);
    const StockyEnd at = run_bent(r, 1.0);
    EXPECT_EQ(at.outcome.code, 1) << at.line;
    EXPECT_NE(at.line.find("completed, 3 pile warnings"), std::string::npos) << at.line;
    const StockyEnd past = run_bent(r, 1.02);
    ASSERT_EQ(past.outcome.code, 2) << past.line;
    EXPECT_NE(past.line.find("piles fail in bearing beyond it"), std::string::npos) << past.line;
    EXPECT_LE(past.carried, 1.0 + 1e-9) << past.line;
    EXPECT_GE(past.carried, 1.0 - STEP * 1.02 - 1e-9) << past.line;
  }
}

}  // namespace test_overloaded_vertical_piles
}  // namespace
}  // namespace pilecap::testing
