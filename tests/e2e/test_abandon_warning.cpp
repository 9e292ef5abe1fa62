// The warning of a run abandoned below its smallest load step says how the
// step's last attempt ended, as the run log's trace line of that attempt
// names it: "DOES NOT CONVERGE AFTER, n ITERATIONS" with the case's limit only
// where the attempt used the limit up, else its end and the iterations it
// took ("DOES NOT CONVERGE, NO PROGRESS AFTER 18 ITERATIONS").
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/e2e/deck_3d.hpp"
#include "tests/e2e/run_folder.hpp"

namespace pilecap::testing {
namespace {
namespace test_abandon_warning {

// The end and the iterations of the last attempt on the run log's trace:
//      END OF STEP     4 AFTER   18 ITERATIONS: NO PROGRESS
struct AttemptEnd {
  std::string end;
  int iterations = -1;
};
AttemptEnd last_attempt(const std::string& log) {
  const std::string mark = "END OF STEP ";
  const std::size_t at = log.rfind(mark);
  if (at == std::string::npos) return {};
  const std::string line = log.substr(at, log.find('\n', at) - at);
  int step = 0, iterations = 0, consumed = 0;
  if (std::sscanf(line.c_str(), "END OF STEP %d AFTER %d ITERATIONS: %n", &step, &iterations, &consumed) != 2)
    return {};
  return {line.substr(static_cast<std::size_t>(consumed)), iterations};
}

// Regression: a run whose last attempt ended with no progress after some
// twenty iterations was reported "DOES NOT CONVERGE AFTER,  200  ITERATIONS".
TEST(AbandonWarning, NamesHowTheLastAttemptEndedAndItsIterations) {
  struct Case {
    const char* name;
    std::string deck;
    int max_iterations;  // of the cap solution
    const char* end;     // of the last attempt, on the trace
  };
  // The single pile of the examples under 1000 kips, ten times its load and
  // beyond the end of its generated load-settlement curve: no share above
  // its capacity has an answer, and the residual stops falling.
  std::string bearing = RunFolder::read_file(std::string(PILECAP_EXAMPLES) + "/single_pile.inp");
  const std::string load_line = "100000 20000 0 0 0 0 0 0 0";
  ASSERT_NE(bearing.find(load_line), std::string::npos);
  bearing.replace(bearing.find(load_line), load_line.size(), "1000000 20000 0 0 0 0 0 0 0");
  // Loads given at the origin as a point, the lateral one beyond what the
  // clay can hold, under a limit of 6 iterations, within which its first
  // step does not converge: every step fails on the limit. (Under a limit of 20 its attempts
  // past 40.62 % of the load once used the limit up standing at balances
  // the cap turned beyond the range; they now end at those balances.)
  Deck3D at_point = short_axial_line_pile(50000, 400000);
  at_point.cases[0].loads_at_point = true;
  at_point.max_iterations = 6;
  // The bearing case's last attempt ends by no progress or on a singular
  // tangent on the curve's flat end, as the probes beyond the failed share
  // take it; either way not at the limit ("" below).
  const Case cases[] = {{"beyond the pile's bearing", bearing, 200, ""},
                        {"beyond the clay, loads at a point", deck_3d(at_point), 6, "ITERATION LIMIT"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunFolder folder("abandon_warning");
    folder.write_names();
    folder.put(RunFolder::INPUT_LINE, c.deck);
    folder.run();
    const std::string log = folder.read(RunFolder::RUN_LOG_LINE);
    const AttemptEnd last = last_attempt(log);
    if (*c.end != '\0') {
      ASSERT_EQ(last.end, c.end) << log;
    } else {
      ASSERT_NE(last.end, "ITERATION LIMIT") << log;
    }
    if (last.end == "SINGULAR TANGENT") {
      // The singular tangent's own warning stands for the end: no other.
      EXPECT_NE(log.find("DETERMINANT OF STIFFNESS MATRIX IS ZERO", log.rfind("END OF STEP ") - 200),
                std::string::npos);
      EXPECT_EQ(log.find("DOES NOT CONVERGE", log.rfind("END OF STEP ")), std::string::npos) << log;
      continue;
    }
    char warning[128];
    if (last.end == "ITERATION LIMIT") {
      std::snprintf(warning, sizeof warning, "** WARNING **  PILE CAP DISPL DOES NOT CONVERGE AFTER,%5d  ITERATIONS\n",
                    c.max_iterations);
    } else {
      EXPECT_LT(last.iterations, c.max_iterations);
      std::snprintf(warning, sizeof warning,
                    "** WARNING **  PILE CAP DISPL DOES NOT CONVERGE, %s AFTER%5d  ITERATIONS\n", last.end.c_str(),
                    last.iterations);
    }
    // After the trace's last line, on the run log and the results report.
    EXPECT_NE(log.find(warning, log.rfind("END OF STEP ")), std::string::npos) << log;
    EXPECT_NE(folder.read(RunFolder::RESULTS_LINE).find(warning), std::string::npos);
    EXPECT_EQ(log.find(last.end == "ITERATION LIMIT" ? "NO PROGRESS AFTER" : "DOES NOT CONVERGE AFTER,"),
              std::string::npos);
  }
}

}  // namespace test_abandon_warning
}  // namespace
}  // namespace pilecap::testing
