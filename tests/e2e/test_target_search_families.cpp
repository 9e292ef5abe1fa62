// Whole runs of target-deflection searches on monotonic load paths: one
// fixed pile, or a 2 x 2 group, in dry stiff clay, the soil still or moving
// along Y, targets from 0.1 to 10 times the displacement of the run at the
// point's own load. Every point either reaches its target within the
// tolerance in the runs the deck allows, or says that it did not (the "-1"
// mark, result code 11, the outcome line, the exit status of pilecap-run).
// A reached point is checked against a plain case of the same deck at the
// load the search found: its displacement must be the one the search
// printed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/deck_2d.hpp"
#include "tests/e2e/deck_3d.hpp"
#include "tests/e2e/estimation_decks.hpp"
#include "tests/e2e/run_folder.hpp"
#include "tests/e2e/run_outcomes.hpp"
#include "tests/support/engine_state.hpp"
#include "tests/support/family_members.hpp"
#include "tools/run_report.hpp"

namespace pilecap::testing {
namespace {
namespace test_target_search_families {

constexpr double TOLERANCE_PERCENT = 1.0;
constexpr int RUNS = 12;
constexpr double LOAD_Y = 1000.0;  // lb at the cap, a small share of the capacity
constexpr int DOF_Y = 2;

struct Member {
  const char* name;
  bool group;    // 2 x 2 piles at 3 ft from the centre, else one pile
  bool moving;   // the soil moves 0.1 in along Y at the ground, none at 10 ft
  double times;  // the target over the displacement at the point's own load
  std::string road() const { return std::string(group ? "group" : "pile") + (moving ? " moving" : " still"); }
};

Deck3D member_deck(const Member& m) {
  Deck3D d;
  d.title = m.name;
  d.piles = m.group ? std::vector<DeckPile3D>{{-3, -3}, {3, -3}, {-3, 3}, {3, 3}} : std::vector<DeckPile3D>{{0, 0}};
  d.length = 30.0;
  d.increments = 30;
  d.layers = {{FAMILY_SOILS[2].code, 0.0, 60.0, FAMILY_SOILS[2].props}};
  if (m.moving) d.movement_profile = {{0.0, 0.1, 0.0}, {10.0, 0.0, 0.0}, {60.0, 0.0, 0.0}};
  d.cases = {{.fy = LOAD_Y * (m.group ? 4 : 1)}};
  return d;
}

// The target search of one point at factor 1 on the deck's case.
std::string search_deck(const Deck3D& d, double target) {
  std::vector<double> values = {1.0, 1.0, DOF_Y};
  for (int dof = 1; dof <= 6; ++dof) values.push_back(dof == DOF_Y ? target : 0.0);
  values.insert(values.end(), {TOLERANCE_PERCENT, RUNS, 0.0, 0.0});
  return with_point_values(deck_3d(d), "1 11 0 0 0 0 0 0", values);
}

// The six values of the row after a title of the computation report (its
// last occurrence: the case's own run at its total load when there is one).
std::vector<double> row_after(const std::string& text, const std::string& title, bool last = true) {
  const std::size_t at = last ? text.rfind(title) : text.find(title);
  std::vector<double> values;
  if (at == std::string::npos) return values;
  std::istringstream row(text.substr(text.find('\n', at) + 1));
  for (double v = 0.0; values.size() < 6 && row >> v;) values.push_back(v);
  return values;
}

class TargetSearchFamilies : public EngineTest {
 protected:
  static void run(RunFolder& folder, const std::string& deck) { RUN_TO_THE_END(folder, deck); }
  // The cap's displacement along Y under the deck's case at the load fy.
  static double plain_displacement(Deck3D d, double fy) {
    d.cases[0].fy = fy;
    RunFolder folder("target_plain");
    run(folder, deck_3d(d));
    const auto u = row_after(folder.read(RunFolder::COMPUTATION_LINE), "* DISPLACEMENT OF PILE CAP AT ORIGIN *");
    return u.size() == 6 ? u[DOF_Y - 1] : NAN;
  }
  // What pilecap-run makes of the files of a folder of one case.
  static host::RunOutcome only_outcome(const RunFolder& folder) {
    const auto outcomes = FOLDER_OUTCOMES(folder);
    EXPECT_EQ(outcomes.size(), 1u);
    return outcomes.empty() ? host::RunOutcome{} : outcomes[0];
  }
};

TEST_F(TargetSearchFamilies, EveryPointReachesItsTargetOrSaysItDidNot) {
  std::vector<Member> members;
  for (bool group : {false, true}) {
    for (bool moving : {false, true}) {
      for (double times : {0.1, 0.5, 2.0, 10.0}) members.push_back({"target search", group, moving, times});
    }
  }
  int reached = 0;
  for (const Member& m : FAMILY_MEMBERS(members, [](const Member& m) { return m.road(); })) {
    SCOPED_TRACE(m.road() + ", target x " + std::to_string(m.times));
    const Deck3D d = member_deck(m);
    const double first = plain_displacement(d, d.cases[0].fy);
    ASSERT_GT(first, 0.0);
    const double target = m.times * first;
    RunFolder folder("target_family");
    run(folder, search_deck(d, target));
    const std::string codes = folder.read(RunFolder::RESULT_CODES_LINE);
    const std::string computation = folder.read(RunFolder::COMPUTATION_LINE);
    const std::string log = folder.read(RunFolder::RUN_LOG_LINE);
    EXPECT_LE(count_text(codes, "STIFFNESS ESTIMATION, ITER :"), RUNS);
    // What pilecap-run makes of the files.
    const host::RunOutcome outcome = only_outcome(folder);
    const std::string line = host::describe(outcome);

    if (computation.find("       -1   N:    1") != std::string::npos) {
      // Not reached: it says so everywhere, and nothing claims a stiffness.
      EXPECT_EQ(count_text(codes, "    11 TARGET DEFLECTION NOT REACHED\n"), 1) << codes;
      EXPECT_NE(log.find("** WARNING **  TARGET NOT REACHED: ERROR"), std::string::npos);
      EXPECT_EQ(computation.find("        1   N:"), std::string::npos);
      EXPECT_NE(line.find("target deflection not reached at 1 stiffness point"), std::string::npos) << line;
      EXPECT_FALSE(host::fully_completed(outcome)) << line;
      continue;
    }
    ++reached;
    EXPECT_EQ(count_text(codes, "    11 TARGET DEFLECTION NOT REACHED"), 0) << codes;
    EXPECT_TRUE(host::fully_completed(outcome)) << line;
    // The point's load and displacement (computation report, unconverted).
    const auto load = row_after(computation, "* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *", false);
    const auto disp = row_after(computation, "* DISPLACEMENT OF PILE CAP AT ORIGIN *", false);
    ASSERT_EQ(load.size(), 6u);
    ASSERT_EQ(disp.size(), 6u);
    EXPECT_NEAR(disp[DOF_Y - 1], target, TOLERANCE_PERCENT / 100 * target);
    // The independent reference: a plain case at the load the search found.
    EXPECT_NEAR(plain_displacement(d, load[DOF_Y - 1]), disp[DOF_Y - 1], 1e-3 * target);
  }
  // Monotonic paths bracket every one of these targets: the search reaches
  // most of them in the runs allowed.
  if (!SANITIZED_BUILD) {
    EXPECT_GE(reached, 14);
  }
}

// The deck of the report: one fixed pile in dry stiff clay, targets 0.25 in
// and 0.5 in along Y (points 1 and 2 of 0.25 in at factor 1) from a case of
// 1 kip, ten runs a point. Its second prediction is thrown to a factor of
// thousands and the plain false position then crept up from a factor of 3 a
// few tenths a run; both points now reach their targets, and plain cases
// at the loads found give those displacements.
TEST_F(TargetSearchFamilies, FixedPileInDryStiffClayReachesBothTargets) {
  constexpr double TARGET = 0.25;  // in, at point factor 1
  Deck3D d;
  d.title = "FIXED PILE, DRY STIFF CLAY";
  d.piles = {{0.0, 0.0}};
  d.length = 40.0;
  d.increments = 40;
  d.layers = {{FAMILY_SOILS[2].code, 0.0, 80.0, FAMILY_SOILS[2].props}};
  d.cases = {{.fy = 1000.0}};
  std::vector<double> values = {1.0, 2.0, 1.0, DOF_Y, 0.0, TARGET, 0.0, 0.0, 0.0, 0.0, TOLERANCE_PERCENT, 10, 0, 0};
  RunFolder folder("target_issue_deck");
  run(folder, with_point_values(deck_3d(d), "1 11 0 0 0 0 0 0", values));
  const std::string computation = folder.read(RunFolder::COMPUTATION_LINE);
  ASSERT_NE(computation.find("        1   N:    2"), std::string::npos) << computation;
  EXPECT_EQ(count_text(folder.read(RunFolder::RESULT_CODES_LINE), "TARGET DEFLECTION NOT REACHED"), 0);
  std::size_t at = 0;
  for (double target : {TARGET, 2 * TARGET}) {
    at = computation.find("        1   N:", at);
    ASSERT_NE(at, std::string::npos);
    const std::string point = computation.substr(at);
    const auto load = row_after(point, "* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *", false);
    const auto disp = row_after(point, "* DISPLACEMENT OF PILE CAP AT ORIGIN *", false);
    ASSERT_EQ(disp.size(), 6u);
    EXPECT_NEAR(disp[DOF_Y - 1], target, TOLERANCE_PERCENT / 100 * target);
    EXPECT_NEAR(plain_displacement(d, load[DOF_Y - 1]), disp[DOF_Y - 1], 1e-3 * target);
    ++at;
  }
}

// Searches that pass what the group carries, in the plane and in space: a
// bent of three battered rows, or four vertical piles, on a load-settlement
// curve that softens at 0.05 in and ends flat at 300 kips from 1 in, so
// that the extrapolation from the run at the point's load throws the next
// run past the group's capacity (it stops part way). Such a run brackets
// the target with its displacement at the share it carried; every run of
// the search has one result-code line, the partial-load line when it
// stopped below its load; the point ends within its tolerance of the
// target, or says it did not reach it.
namespace overshoot {

constexpr int DOF_X = 1;  // vertical in both models
constexpr double TOLERANCE = 2.0;
constexpr const char* CURVE_PLAIN_HEADER = "USER LOAD-SETTLEMENT CURVES\n1\n1 3\n";
constexpr const char* CURVE =
    "USER LOAD-SETTLEMENT CURVES\n1\n1 7\n-150000 -10\n-150000 -1\n0 0\n150000 0.05\n"
    "270000 0.25\n300000 1\n300000 10\n";

// The deck with the softening curve in place of its straight one.
std::string with_softening_curve(std::string deck) {
  const std::size_t at = deck.find(CURVE_PLAIN_HEADER);
  std::size_t end = at + std::string(CURVE_PLAIN_HEADER).size();
  for (int line = 0; line < 3; ++line) end = deck.find('\n', end) + 1;
  return deck.replace(at, end - at, CURVE);
}

struct Overshoot {
  const char* name;
  bool space;
  double target;   // in, of the vertical displacement
  bool reachable;  // inside what the group carries
  int runs;        // the runs the point allows
  // The solver's road; under the sanitizers the plane's reached target and
  // the space's missed one stand for the four.
  std::string road() const { return space ? "space" : "plane"; }
};

// The bent of three battered rows in soft clay, loaded down, sideways and
// turned.
Deck2D bent(const char* title) {
  Deck2D d;
  d.title = title;
  d.rows = {{0.0, -6.0, -14.0, 1}, {0.0, 0.0, 0.0, 1}, {0.0, 6.0, 14.0, 1}};
  d.length = 60.0;
  d.increments = 30;
  d.layers = {{FAMILY_SOILS[0].code, 0.0, 80.0, FAMILY_SOILS[0].props}};
  d.cases = {{.fx = 450000.0, .fy = 60000.0, .mz = 4.5e6}};
  return d;
}

std::string overshoot_deck(const Overshoot& m) {
  std::vector<double> values = {1.0, 1.0, DOF_X};
  for (int dof = 1; dof <= 6; ++dof) values.push_back(dof == DOF_X ? m.target : 0.0);
  values.insert(values.end(), {TOLERANCE, double(m.runs), 0.0, 0.0});
  std::string deck;
  if (m.space) {
    Deck3D d;
    d.title = m.name;
    d.piles = {{-6, -6}, {6, -6}, {-6, 6}, {6, 6}};
    d.length = 60.0;
    d.increments = 30;
    d.layers = {{FAMILY_SOILS[0].code, 0.0, 80.0, FAMILY_SOILS[0].props}};
    d.max_iterations = 40;
    d.min_step = 1e-4;
    d.cases = {{.fx = 600000.0, .fy = 20000.0}};
    deck = deck_3d(d);
  } else {
    Deck2D d = bent(m.name);
    d.max_iterations = 40;
    d.min_step = 1e-4;
    deck = deck_2d(d);
  }
  return with_point_values(with_softening_curve(deck), "1 11 0 0 0 0 0 0", values);
}

// The lines of the result-code file from the point's heading to the case's
// own run.
std::vector<std::string> point_codes(const std::vector<std::string>& lines) {
  std::vector<std::string> kept;
  bool in_point = false;
  for (const std::string& line : lines) {
    if (line.find("STIFFNESS ESTIMATION, POINT") != std::string::npos) in_point = true;
    if (line.find("ANALYSIS DUE TO TOTAL LOAD") != std::string::npos) break;
    if (in_point) kept.push_back(line);
  }
  return kept;
}

}  // namespace overshoot

TEST_F(TargetSearchFamilies, RunsPastWhatTheGroupCarriesBracketTheTargetInThePlaneAsInSpace) {
  using namespace overshoot;
  const std::vector<Overshoot> members = {
      {"plane bent, target inside the reach", false, 0.1711, true, 10},
      {"space group, target out of reach", true, 100.0, false, 4},
      {"plane bent, target out of reach", false, 100.0, false, 4},
      {"space group, target inside the reach", true, 0.1711, true, 10},
  };
  for (const Overshoot& m : FAMILY_MEMBERS(members, [](const Overshoot& m) { return m.road(); })) {
    SCOPED_TRACE(m.name);
    RunFolder folder("target_overshoot");
    run(folder, overshoot_deck(m));
    const std::vector<std::string> codes = point_codes(folder.lines(RunFolder::RESULT_CODES_LINE));
    const std::string computation = folder.read(RunFolder::COMPUTATION_LINE);
    const std::string log = folder.read(RunFolder::RUN_LOG_LINE);
    // One code line under every run; a run that stopped part way says so.
    int runs = 0, partial = 0, estimation = 0, missed = 0, other = 0;
    for (const std::string& line : codes) {
      if (line.find("STIFFNESS ESTIMATION, ITER :") != std::string::npos) {
        ++runs;
      } else if (line.rfind("    2 SOLUTION AT ", 0) == 0) {
        ++partial;
        const double percent = std::atof(line.substr(18, 8).c_str());
        EXPECT_GT(percent, 0.0) << line;
        EXPECT_LT(percent, 100.0) << line;
      } else if (line == "    10 ANALYSIS COMPLETED") {
        ++estimation;
      } else if (line == "    11 TARGET DEFLECTION NOT REACHED") {
        ++missed;
      } else if (line.find("STIFFNESS ESTIMATION, POINT") == std::string::npos) {
        ++other;  // the code of the run that met the target (1 or 2)
      }
    }
    EXPECT_LE(runs, m.runs);
    EXPECT_GE(partial, 1) << "no run passed what the group carries";
    EXPECT_EQ(partial + estimation + missed + other, runs);
    // Every run the log judged against the target: as many as the codes.
    EXPECT_EQ(count_text(log, "COMPUTED DEF.:"), runs);
    const host::RunOutcome outcome = only_outcome(folder);
    const std::string line = host::describe(outcome);
    if (!m.reachable) {
      EXPECT_EQ(missed, 1);
      EXPECT_EQ(codes.back(), "    11 TARGET DEFLECTION NOT REACHED");
      EXPECT_NE(computation.find("       -1   N:    1"), std::string::npos);
      EXPECT_NE(log.find("** WARNING **  TARGET NOT REACHED: ERROR"), std::string::npos);
      EXPECT_NE(line.find("target deflection not reached at 1 stiffness point"), std::string::npos) << line;
      continue;
    }
    EXPECT_EQ(missed, 0);
    EXPECT_EQ(other, 1);
    EXPECT_NE(computation.find("        1   N:    1"), std::string::npos) << computation;
    EXPECT_TRUE(host::fully_completed(outcome)) << line;
    const auto disp = row_after(computation, "* DISPLACEMENT OF PILE CAP AT ORIGIN *", false);
    ASSERT_GE(disp.size(), 3u);
    EXPECT_NEAR(disp[DOF_X - 1], m.target, TOLERANCE / 100 * m.target);
  }
}

// A search whose factor does not move the targeted displacement: only the
// vertical load is factored and there is none, the sideways load stays. Its
// runs at factors 0 and 1 give one displacement, so no factor follows from
// them: the search stops there with its warning, the point did not reach
// its target (code 11 under its last run, which no further run repeats).
TEST_F(TargetSearchFamilies, TwoRunsOfOneDisplacementStopTheSearchInThePlaneAsInSpace) {
  constexpr int DOF_X = 1;
  for (const bool space : ROAD_REPEATS({true, false})) {
    SCOPED_TRACE(space ? "space" : "plane");
    std::string deck;
    if (space) {
      Deck3D d;
      d.piles = {{0.0, 0.0}};
      d.length = 30.0;
      d.increments = 30;
      d.layers = {{FAMILY_SOILS[2].code, 0.0, 60.0, FAMILY_SOILS[2].props}};
      d.cases = {{.fy = 1000.0}};
      deck = deck_3d(d);
    } else {
      Deck2D d;
      d.rows = {{0.0, 0.0, 0.0, 1}};
      d.length = 30.0;
      d.increments = 30;
      d.layers = {{FAMILY_SOILS[2].code, 0.0, 60.0, FAMILY_SOILS[2].props}};
      d.cases = {{.fy = 1000.0}};
      deck = deck_2d(d);
    }
    std::vector<double> values = {1.0, 1.0, DOF_X, 0.5, 0.0, 0.0, 0.0, 0.0, 0.0, TOLERANCE_PERCENT, RUNS, 0.0, 1.0};
    RunFolder folder("target_stalled");
    run(folder, with_point_values(deck, "1 11 0 0 0 0 0 0", values));
    const std::string codes = folder.read(RunFolder::RESULT_CODES_LINE);
    const std::string log = folder.read(RunFolder::RUN_LOG_LINE);
    EXPECT_NE(codes.find("      STIFFNESS ESTIMATION, ITER :     0 FACTOR :      0.00000\n"
                         "    10 ANALYSIS COMPLETED\n"
                         "      STIFFNESS ESTIMATION, ITER :     1 FACTOR :      1.00000\n"
                         "    11 TARGET DEFLECTION NOT REACHED\n"
                         "      ANALYSIS DUE TO TOTAL LOAD\n"),
              std::string::npos)
        << codes;
    EXPECT_EQ(count_text(log, "\n     ** WARNING **  TARGET SEARCH STOPPED: TWO RUNS GAVE THE SAME DISPLACEMENT\n"), 1)
        << log;
    EXPECT_EQ(count_text(log, "** WARNING **  TARGET NOT REACHED: ERROR"), 1);
    EXPECT_NE(folder.read(RunFolder::COMPUTATION_LINE).find("       -1   N:    1"), std::string::npos);
  }
}

// Searches whose targets the point's load cannot reach, in space and in the
// plane: a vertical target past the flat end of the piles' curve (its
// extrapolation kept predicting the factor of a run that stopped part way,
// 1.70370 six times), a sideways target of 500 in and a bent turned
// 0.05 rad (their extrapolated run found no converged step; the search
// stopped with code 3 and a note of bearing beyond 0.00 % of the load), and
// a turn of 0.5 rad of a pile whose cap turns the other way under its load
// (the extrapolation reverses the load). No search makes a run at a factor
// it has run (the factors of its run lines differ as printed); each ends
// with "target deflection not reached", code 11 as the last code of its
// point, and reports the run that came nearest its target: the COMPUTED of
// its target line is the nearest of the displacements its runs printed on
// the run log, and the closest run's line names that run's factor.
namespace unreached {

struct Unreached {
  const char* name;
  bool space;
  int dof;           // searched: 1..6 in space, 1..3 in the plane
  double target;     // in or rad
  int runs;          // the runs the point allows
  const char* stop;  // the run log's word on the stop (the road under the sanitizers)
  std::string road() const { return std::string(space ? "space, " : "plane, ") + stop; }
};

std::string unreached_deck(const Unreached& m) {
  std::vector<double> values = {1.0, 1.0, double(m.dof)};
  const int slot = !m.space && m.dof == 3 ? 6 : m.dof;  // the plane's turn takes the sixth target
  for (int dof = 1; dof <= 6; ++dof) values.push_back(dof == slot ? m.target : 0.0);
  values.insert(values.end(), {overshoot::TOLERANCE, double(m.runs), 0.0, 0.0});
  if (!m.space) {
    // The bent of the overshooting searches, at the case's steps.
    return with_point_values(overshoot::with_softening_curve(deck_2d(overshoot::bent(m.name))), "1 11 0 0 0 0 0 0",
                             values);
  }
  Deck3D d;
  d.title = m.name;
  d.piles = {{0.0, 0.0}};
  d.layers = {{FAMILY_SOILS[0].code, 0.0, 80.0, FAMILY_SOILS[0].props}};
  d.tolerance = 1e-5;
  d.llp_tolerance = 1e-5;
  if (m.dof == 1) {
    // Down to within a tenth of the curve's flat end, pushed and turned.
    d.length = 60.0;
    d.increments = 60;
    d.cases = {{.fx = 270000.0, .fy = 20000.0, .fz = 15000.0, .mx = 1e6, .my = 2e6, .mz = 1.5e6, .initial_step = 0.25}};
  } else {
    d.length = 40.0;
    d.increments = 40;
    d.cases = {{.fx = 180000.0, .fy = 30000.0, .fz = 10000.0, .initial_step = 0.25}};
  }
  return with_point_values(overshoot::with_softening_curve(deck_3d(d)), "1 11 0 0 0 0 0 0", values);
}

// The value after a label on a line, e.g. the FACTOR of a run line.
double value_after(const std::string& line, const std::string& label) {
  const std::size_t at = line.find(label);
  return at == std::string::npos ? NAN : std::atof(line.c_str() + at + label.size());
}

}  // namespace unreached

TEST_F(TargetSearchFamilies, UnreachedTargetsRunNoFactorTwiceAndReportTheClosestRun) {
  using namespace unreached;
  const std::vector<Unreached> members = {
      {"pile, vertical target past the curve's flat end", true, 1, 5.0, 10, "ITS NEXT FACTOR WOULD REPEAT A RUN"},
      {"pile, sideways target of 500 in", true, 2, 500.0, 30, "THE RUN FOUND NO CONVERGED STEP"},
      {"bent, turn of 0.05 rad", false, 3, 0.05, 10, "THE RUN FOUND NO CONVERGED STEP"},
      {"pile, turn of 0.5 rad about Z (it turns the other way)", true, 6, 0.5, 30,
       "ITS NEXT FACTOR WOULD REVERSE THE LOAD"},
  };
  for (const Unreached& m : FAMILY_MEMBERS(members, [](const Unreached& m) { return m.road(); })) {
    SCOPED_TRACE(m.name);
    RunFolder folder("target_unreached");
    run(folder, unreached_deck(m));
    const std::vector<std::string> codes = overshoot::point_codes(folder.lines(RunFolder::RESULT_CODES_LINE));
    const std::vector<std::string> log = folder.lines(RunFolder::RUN_LOG_LINE);
    const std::string log_text = folder.read(RunFolder::RUN_LOG_LINE);
    const std::string all_codes = folder.read(RunFolder::RESULT_CODES_LINE);

    // The run lines: no factor twice, as the lines print it.
    std::vector<std::string> factors;
    for (const std::string& line : codes) {
      if (line.find("STIFFNESS ESTIMATION, ITER :") == std::string::npos) continue;
      const std::string factor = line.substr(line.find("FACTOR :"));
      for (const std::string& before : factors) EXPECT_NE(factor, before) << all_codes;
      factors.push_back(factor);
    }
    ASSERT_GE(factors.size(), 2u) << all_codes;
    EXPECT_LE(factors.size(), std::size_t(m.runs));
    // One not-reached code, the point's last; no run of it without a code
    // of its own, none "without convergence".
    EXPECT_EQ(count_text(all_codes, "    11 TARGET DEFLECTION NOT REACHED\n"), 1) << all_codes;
    EXPECT_EQ(codes.back(), "    11 TARGET DEFLECTION NOT REACHED") << all_codes;
    EXPECT_EQ(count_text(all_codes, "    3 NO CONVERGENCE ON PILE CAP"), 0) << all_codes;
    EXPECT_EQ(codes.size(), 1 + 2 * factors.size()) << all_codes;
    EXPECT_EQ(count_text(log_text, std::string("** WARNING **  TARGET SEARCH STOPPED: ") + m.stop + "\n"), 1);
    // A run that carried no share names none.
    EXPECT_EQ(count_text(log_text, "   0.00 % OF THE LOAD"), 0);
    EXPECT_NE(folder.read(RunFolder::COMPUTATION_LINE).find("       -1   N:    1"), std::string::npos);

    // The closest run: the nearest of the displacements the runs printed.
    double nearest = NAN;
    for (const std::string& line : log) {
      const double d = value_after(line, "COMPUTED DEF.:");
      if (!std::isnan(d) && (std::isnan(nearest) || std::fabs(d - m.target) < std::fabs(nearest - m.target))) {
        nearest = d;
      }
    }
    const std::string results = folder.read(RunFolder::RESULTS_LINE);
    const std::size_t target_line = results.find(", COMPUTED =");
    ASSERT_NE(target_line, std::string::npos) << results;
    EXPECT_NEAR(value_after(results.substr(target_line), "COMPUTED ="), nearest, 1e-4 * (1.0 + std::fabs(nearest)));
    const std::size_t closest = log_text.find("CLOSEST RUN: ITER :");
    ASSERT_NE(closest, std::string::npos) << log_text;
    const std::string closest_line = log_text.substr(closest, log_text.find('\n', closest) - closest);
    const int iter = static_cast<int>(value_after(closest_line, "ITER :"));
    char run_line[64];
    std::snprintf(run_line, sizeof run_line, "STIFFNESS ESTIMATION, ITER : %5d FACTOR : ", iter);
    const std::size_t run_at = all_codes.find(run_line);
    ASSERT_NE(run_at, std::string::npos) << closest_line;
    EXPECT_DOUBLE_EQ(value_after(all_codes.substr(run_at), "FACTOR :"), value_after(closest_line, "FACTOR :"));

    // What pilecap-run makes of it.
    const host::RunOutcome outcome = only_outcome(folder);
    const std::string line = host::describe(outcome);
    EXPECT_NE(line.find("target deflection not reached at 1 stiffness point"), std::string::npos) << line;
    EXPECT_EQ(line.find("without convergence"), std::string::npos) << line;
  }
}

// One fixed 10 ft pile in soft clay under 100 kips down and 2 kips along Y,
// the search factoring only the load along Y to a 3 in target (20 %, eight
// runs). With the vertical load whole the pile loses its lateral stability
// a little above 3.6 times the load along Y, its head under 2.4 in, the
// tolerance's lower bound: no state of the point's loads meets the target.
// The runs past that limit stop part way, and a run that stops carried the
// vertical load at its share as well: one that stopped at 73 % of 5.7
// times the load along Y lay within the tolerance and stood for the point,
// with a matrix and the partial-load code, in both units. Such a run
// brackets the target but does not meet it, and the closest run is one that
// carried the point's loads.
TEST_F(TargetSearchFamilies, TargetOnlyRunsStoppedPartWayDoNotMeetTheTarget) {
  constexpr double LOWER_BOUND = 2.4;  // in: 3 in less its 20 %
  for (const char* name :
       ROAD_REPEATS({"target_lateral_only_past_stability_english.inp", "target_lateral_only_past_stability_si.inp"})) {
    SCOPED_TRACE(name);
    RunFolder folder("target_lateral_only");
    run(folder, RunFolder::read_file(std::string(PILECAP_TEST_DATA) + "/" + name));
    const std::string codes = folder.read(RunFolder::RESULT_CODES_LINE);
    EXPECT_EQ(count_text(codes, "    11 TARGET DEFLECTION NOT REACHED\n"), 1) << codes;
    EXPECT_NE(folder.read(RunFolder::COMPUTATION_LINE).find("       -1   N:    1"), std::string::npos);
    EXPECT_EQ(folder.read(RunFolder::COMPUTATION_LINE).find("        1   N:"), std::string::npos);
    EXPECT_NE(folder.read(RunFolder::SUMMARY_LINE).find("CARRYING 100.00 % OF ITS LOAD"), std::string::npos)
        << folder.read(RunFolder::SUMMARY_LINE);
    const host::RunOutcome outcome = only_outcome(folder);
    const std::string line = host::describe(outcome);
    EXPECT_NE(line.find("target deflection not reached at 1 stiffness point"), std::string::npos) << line;
    EXPECT_EQ(line.find("partial"), std::string::npos) << line;
  }
  // The reference: the plain case, its vertical load whole, pushed in fine
  // steps to 3.7 times the load along Y, loses its stability before its head
  // reaches the tolerance's lower bound (its numbers are the plain build's
  // to check; the SI twin is the English road).
  if (SANITIZED_BUILD) return;
  std::string plain =
      RunFolder::read_file(std::string(PILECAP_TEST_DATA) + "/target_lateral_only_past_stability_english.inp");
  const auto swap = [&plain](const std::string& from, const std::string& to) {
    const std::size_t at = plain.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    plain.replace(at, from.size(), to);
  };
  swap("1E-05 1e-05 0.25 0.01\n", "1E-05 1e-05 0.05 0.0005\n");
  swap("0 11 0 0 0 0 0 0\n", "0 0 0 0 0 0 0 0\n");
  swap("100000 2000 0", "100000 7400 0");
  swap("13\n1\n1\n2\n0\n3\n0\n0\n0\n0\n20\n8\n0\n1\n", "0\n");
  RunFolder folder("target_lateral_only_plain");
  run(folder, plain);
  const std::string log = folder.read(RunFolder::RUN_LOG_LINE);
  EXPECT_NE(log.find("NOTE: THE FOUNDATION LOSES ITS STABILITY BEYOND"), std::string::npos) << log;
  const auto u = row_after(folder.read(RunFolder::COMPUTATION_LINE), "* DISPLACEMENT OF PILE CAP AT ORIGIN *");
  ASSERT_EQ(u.size(), 6u);
  EXPECT_GT(u[DOF_Y - 1], 1.0);
  EXPECT_LT(u[DOF_Y - 1], LOWER_BOUND);
}

}  // namespace test_target_search_families
}  // namespace
}  // namespace pilecap::testing
