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
// the stable branch.
#include <gtest/gtest.h>

#include <cmath>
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

using LoadPathFamilies = EngineTest;

constexpr double DOWN = 360000.0, SIDEWAYS = 4242.6;  // lb, the deck's
constexpr double BRANCH_END = 0.74;                   // of the deck's load
constexpr double BRANCH_END_KNOWN = 1e-3;             // to what the independent models agree on
constexpr double END_HEAD = 0.32;                     // in, along Y and Z there
constexpr double SMALLEST_STEP = 1.0 / 64.0;          // of a run's load, as given

struct Road {
  const char* name;
  const char* control;  // the case's tolerance line
  double smallest_step;
};

const Road ROADS[] = {{"as given", "1E-05 1E-05 0.25 0.01", SMALLEST_STEP},
                      {"the whole load at once", "1E-05 1E-05 1 0.01", SMALLEST_STEP},
                      {"fine steps", "1E-05 1E-05 0.05 0.0005", 0.05 / 128.0},
                      {"pile tolerance 1e-4 in", "1E-05 1E-04 0.25 0.01", SMALLEST_STEP},
                      {"pile tolerance 1e-2 in", "1E-05 1E-02 0.25 0.01", SMALLEST_STEP}};

struct RayEnd {
  RunOutcome outcome;
  std::string line;
};

// The deck's loads times `level`, with the road's tolerance line.
RayEnd run_ray(double level, const Road& road) {
  std::string deck = SHORT_PILE_OVERLOADED_DECK;
  auto replace = [&deck](const std::string& from, const std::string& to) {
    const std::size_t at = deck.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) deck.replace(at, from.size(), to);
  };
  const double side = SIDEWAYS * level;
  replace("360000 4242.6 0 4242.6", deck_number(DOWN * level) + " " + deck_number(side) + " 0 " + deck_number(side));
  replace("1E-05 1E-05 0.25 0.01", road.control);
  RunFolder folder("load_ray");
  const auto runs = RUN_DECK_OUTCOMES(folder, deck);
  RayEnd e;
  e.outcome = read_run_outcome(folder, false);
  e.line = runs.size() == 1u ? host::describe(runs[0]) : std::string("no single run");
  return e;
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

}  // namespace
}  // namespace pilecap::testing
