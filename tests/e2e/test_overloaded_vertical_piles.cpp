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
std::string with_flat_curve(std::string deck, int units = DECK_ENGLISH) {
  const std::string head = "USER LOAD-SETTLEMENT CURVES\n1\n1 3\n";
  const std::size_t at = deck.find(head);
  const std::size_t end = deck.find("MOMENT-CURVATURE SETS", at);
  auto n = [](double v) { return deck_number(v); };
  const double force = CAPACITY * deck_unit_factors(units).lb;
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
  for (const int units : {DECK_ENGLISH, DECK_SI}) {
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
  EXPECT_GT(percent[1], 65.0);
  EXPECT_LE(std::fabs(percent[0] - percent[1]), STEP + 1e-9) << percent[0] << " % against " << percent[1] << " %";
}

}  // namespace
}  // namespace pilecap::testing
