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
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/deck_3d.hpp"
#include "tests/e2e/estimation_decks.hpp"
#include "tests/e2e/run_folder.hpp"
#include "tests/support/engine_state.hpp"
#include "tests/support/family_members.hpp"
#include "tools/run_report.hpp"

namespace pilecap::testing {
namespace {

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
    auto outcomes =
        host::read_run_outcomes(folder.lines(RunFolder::RESULT_CODES_LINE), folder.lines(RunFolder::RUN_LOG_LINE));
    ASSERT_EQ(outcomes.size(), 1u);
    const std::string line = host::describe(outcomes[0]);

    if (computation.find("       -1   N:    1") != std::string::npos) {
      // Not reached: it says so everywhere, and nothing claims a stiffness.
      EXPECT_EQ(count_text(codes, "    11 TARGET DEFLECTION NOT REACHED\n"), 1) << codes;
      EXPECT_NE(log.find("** WARNING **  TARGET NOT REACHED: ERROR"), std::string::npos);
      EXPECT_EQ(computation.find("        1   N:"), std::string::npos);
      EXPECT_NE(line.find("target deflection not reached at 1 stiffness point"), std::string::npos) << line;
      EXPECT_FALSE(host::fully_completed(outcomes[0])) << line;
      continue;
    }
    ++reached;
    EXPECT_EQ(count_text(codes, "    11 TARGET DEFLECTION NOT REACHED"), 0) << codes;
    EXPECT_TRUE(host::fully_completed(outcomes[0])) << line;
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

}  // namespace
}  // namespace pilecap::testing
