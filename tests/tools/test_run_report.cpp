// The stand-in host's reading of a run: outcomes from the result-code file
// with names and pile warnings from the run log, the final message, and the
// progress lines rebuilt from status records of which a poll sees only some.
// The file texts are laid out as the engine writes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tools/run_report.hpp"

namespace pilecap::host {
namespace {
namespace test_run_report {

const std::vector<std::string> RESULT_CODES = {
    "COMPUTATION RESULTS",
    "2 PILES UNDER A CAP",  // a title that starts like a result-code line
    "LOAD CASES RESULTS ",
    "LOAD CASE :     1",
    "      ANALYSIS DUE TO TOTAL LOAD",
    "    1 ANALYSIS COMPLETED",
    "LOAD CASE :     2",
    "      ANALYSIS DUE TO TOTAL LOAD",
    "    2 SOLUTION AT     1.56 % OF THE TOTAL LOAD",
    "LOAD CASE :     3",
    "       ANALYSIS TO NOT RUN   ",
    "     9 ANALYSIS NOT PERFORMED",
    "LOAD CASE :     4",
    "      STIFFNESS ESTIMATION, POINT :    1/   2 FACTOR :      0.50000",
    "    1 ANALYSIS COMPLETED",
    "      STIFFNESS ESTIMATION, POINT :    2/   2 FACTOR :      1.00000",
    "    2 SOLUTION AT    80.00 % OF THE TOTAL LOAD",
    "      ANALYSIS DUE TO TOTAL LOAD",
    "    2 SOLUTION AT    62.50 % OF THE TOTAL LOAD",
    "LOAD CASE :     5",
    "      DOF :     1 POINT :     1",
    "    1 ANALYSIS COMPLETED",
    "      DOF :     2 POINT :     1",
    "    5 ANALYSIS SKIPPPED APPLIED FORCE AT CAP IS ZERO",
    "      DOF :     3 POINT :     1",
    "    2 SOLUTION AT    50.00 % OF THE TOTAL LOAD",
    "      ANALYSIS DUE TO TOTAL LOAD",
    "    1 ANALYSIS COMPLETED",
    "LOAD CASE :     6",
    "      ANALYSIS DUE TO TOTAL LOAD",
    "    3 NO CONVERGENCE ON PILE CAP",
    "LOAD CASE :     7",
    "      ANALYSIS DUE TO TOTAL LOAD",
    "LOAD CASE ENV : 1",
    "      MINIMUM ENVELOPE",
    "    1 CALCULATED AND PRINTED",
    "LOAD COMBINATIONS RESULTS ",
    "LOAD COMB. :     1",
    "      ANALYSIS DUE TO TOTAL LOAD",
    "   10 ANALYSIS COMPLETED",
};

const std::vector<std::string> RUN_LOG = {
    "     READING LOAD CASES",
    "     ** WARNING **  APPARENT FAILURE IN BEARING    ,  PILE GROUP    9",  // while curves are generated
    "     LOAD CASE :     1",
    "     CASE NAME : DEAD LOAD                                                   ",
    "     ANALYSIS FOR LOAD CASE   1/  7 FINISHED",
    "     LOAD CASE :     2",
    "     CASE NAME : OVERLOAD",
    "     ** WARNING **  SOME PILES MAY FAIL IN BEARING!",
    "     ** WARNING **  APPARENT FAILURE IN BEARING    ,  PILE GROUP    1",
    "                    AX. DISP.=  0.3691E+01 >   0.2094E+01     AX. FORCE=  0.0000E+00",
    "     ** WARNING **  APPARENT FAILURE IN BEARING    ,  PILE GROUP    2",
    "     ** WARNING **  DETERMINANT OF STIFFNESS MATRIX IS ZERO",
    "     ANALYSIS FOR LOAD CASE   2/  7 FINISHED",
    "     LOAD CASE :     3",
    "     CASE NAME : SKIPPED",
    "     NOTE: LOAD CASE WILL NOT BE ANALYZED",
    "     LOAD CASE :     4",
    "     CASE NAME :",
    "     ** WARNING **  MAXIMUM MOMENT REACHED IN TORSION   PILE GROUP    4",
    "     LOAD COMB. :     1",
    "     COMB. NAME : 1.2 DEAD + 1.6 WIND",
};

TEST(RunOutcomes, EveryRunWithItsNameOwnCodeAndPileWarnings) {
  const std::vector<std::string> expected = {
      "load case 1 \"DEAD LOAD\": completed, no pile warnings",
      "load case 2 \"OVERLOAD\": partial at 1.56 % of the load, 2 pile warnings",
      "load case 3 \"SKIPPED\": not analysed: marked not to be analysed",
      "load case 4: partial at 62.50 % of the load, 1 of its 2 stiffness estimation points partial, 1 pile warning",
      "load case 5: completed, DOF 2 (force Y) skipped (the applied force at the cap is zero), 1 of its 2 "
      "flexibility levels partial, no pile warnings",
      "load case 6: no convergence on the pile cap, no pile warnings",
      "load case 7: no result recorded",
      "load combination 1 \"1.2 DEAD + 1.6 WIND\": completed, no pile warnings",
  };
  const auto runs = read_run_outcomes(RESULT_CODES, RUN_LOG);
  ASSERT_EQ(runs.size(), expected.size());
  for (std::size_t k = 0; k < runs.size(); ++k) EXPECT_EQ(describe(runs[k]), expected[k]);
}

// The pile warnings counted are those of the states a run prints, after
// the trace of each of its solver runs (here a pushover point's run and the
// case's own): a lateral solution that did not close in an attempt that was
// tried again stays in the trace and is not counted (a group whose retried
// attempts met 15 of them counted 15 where its printed state had none).
TEST(RunOutcomes, PileWarningsAreThoseOfThePrintedStates) {
  const std::vector<std::string> codes = {
      "LOAD CASE :     1",        "      INCREMENTAL/PUSHOVER ANALYSIS",
      "    1 ANALYSIS COMPLETED", "      ANALYSIS DUE TO TOTAL LOAD",
      "    1 ANALYSIS COMPLETED",
  };
  const std::vector<std::string> log = {
      "     LOAD CASE :     1",
      "     CASE NAME : PUSHED",
      "     GLOBAL ITERATIONS",
      "     STEP     1, TCUR     1.0000, DTCUR     1.0000",
      "     ** WARNING **  NO CLOSURE OF A LLP AFTER   100  ITERATIONS          PILE GROUP    7",
      "     ** WARNING **  NO CLOSURE OF A LLP AFTER   100  ITERATIONS          PILE GROUP    8",
      "     END OF STEP     1 AFTER    5 ITERATIONS: PILE EVALUATION FAILED",
      "     STEP     1, TCUR     0.5000, DTCUR     0.5000",
      "     END OF STEP     1 AFTER    4 ITERATIONS: CONVERGED",
      "     STEP     2, TCUR     1.0000, DTCUR     0.5000",
      "     END OF STEP     2 AFTER    4 ITERATIONS: CONVERGED",
      "     ** WARNING **  REACHED MAXIMUM LOAD IN BEARING    PILE GROUP    3",
      "     GLOBAL ITERATIONS",
      "     STEP     1, TCUR     1.0000, DTCUR     1.0000",
      "     ** WARNING **  NO CLOSURE OF A LLP AFTER   100  ITERATIONS          PILE GROUP    1",
      "     END OF STEP     1 AFTER    3 ITERATIONS: CONVERGED",
      "     ** WARNING **  REACHED MAXIMUM LOAD IN BEARING    PILE GROUP    3",
      "     ** WARNING **  REACHED MAXIMUM LOAD IN BEARING    PILE GROUP    4",
      "     ANALYSIS FOR LOAD CASE   1/  1 FINISHED",
  };
  const auto runs = read_run_outcomes(codes, log);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].pile_warnings, 3);
}

// A run the engine refused says why on its line; a case the deck marks not
// to be analysed has no reason to give.
TEST(RunOutcomes, RefusedRunShowsTheReasonOfItsNote) {
  const std::vector<std::string> codes = {"LOAD CASE :     1", "     9 ANALYSIS NOT PERFORMED",
                                          "LOAD CASE :     2", "    1 ANALYSIS COMPLETED",
                                          "LOAD CASE :     3", "     9 ANALYSIS NOT PERFORMED"};
  const std::vector<std::string> log = {
      "     LOAD CASE :     1",
      "     CASE NAME : STIFFNESS",
      "     NOTE: ESTIMATION AND PUSHOVER POINTS NEED A RIGID CAP, NOT THE PLATE MODEL OF THE CAP, RUN NOT ANALYZED",
      "     LOAD CASE :     2",
      "     LOAD CASE :     3",
      "     NOTE: LOAD CASE WILL NOT BE ANALYZED"};
  const auto runs = read_run_outcomes(codes, log);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(describe(runs[0]),
            "load case 1 \"STIFFNESS\": not analysed: estimation and pushover points need a rigid cap, not the plate "
            "model of the cap");
  EXPECT_EQ(describe(runs[1]), "load case 2: completed, no pile warnings");
  EXPECT_EQ(describe(runs[2]), "load case 3: not analysed: marked not to be analysed");
}

// A run that ended short because its piles pass the ends of their
// load-settlement curves says so on its line, as one whose iteration did
// not converge at the next share or whose foundation balances beyond it
// only where no balance is stable; a partial run without a note keeps its
// plain line.
TEST(RunOutcomes, PartialRunNamesThePilesThatFail) {
  const std::vector<std::string> codes = {"LOAD CASE :     1", "    2 SOLUTION AT    76.56 % OF THE TOTAL LOAD",
                                          "LOAD CASE :     2", "    2 SOLUTION AT    50.00 % OF THE TOTAL LOAD",
                                          "LOAD CASE :     3", "    2 SOLUTION AT    12.50 % OF THE TOTAL LOAD",
                                          "LOAD CASE :     4", "    2 SOLUTION AT    37.50 % OF THE TOTAL LOAD",
                                          "LOAD CASE :     5", "    2 SOLUTION AT   100.00 % OF THE TOTAL LOAD",
                                          "LOAD CASE :     6", "    2 SOLUTION AT    20.31 % OF THE TOTAL LOAD",
                                          "LOAD CASE :     7", "    2 SOLUTION AT    62.50 % OF THE TOTAL LOAD"};
  const std::vector<std::string> log = {
      "     LOAD CASE :     1",
      "     NOTE: PILES FAIL IN BEARING BEYOND  76.56 % OF THE LOAD",
      "     LOAD CASE :     2",
      "     NOTE: PILES FAIL IN PULL OUT BEYOND  50.00 % OF THE LOAD",
      "     LOAD CASE :     3",
      "     LOAD CASE :     4",
      "     NOTE: THE CAP TURNS BEYOND THE RANGE PAST  37.50 % OF THE LOAD",
      "     LOAD CASE :     5",
      "     NOTE: THE CAP MOVES BEYOND THE RANGE PAST 100.00 % OF THE LOAD",
      "     LOAD CASE :     6",
      "     NOTE: THE ITERATION DID NOT CONVERGE AT THE NEXT SHARE PAST  20.31 % OF THE LOAD",
      "     LOAD CASE :     7",
      "     NOTE: THE FOUNDATION LOSES ITS STABILITY BEYOND  62.50 % OF THE LOAD",
  };
  const auto runs = read_run_outcomes(codes, log);
  ASSERT_EQ(runs.size(), 7u);
  EXPECT_EQ(describe(runs[3]),
            "load case 4: partial at 37.50 % of the load: the cap turns beyond the range past it, no pile warnings");
  EXPECT_EQ(describe(runs[4]),
            "load case 5: partial at 100.00 % of the load: the cap moves beyond the range past it, no pile warnings");
  EXPECT_EQ(describe(runs[0]),
            "load case 1: partial at 76.56 % of the load: piles fail in bearing beyond it, no pile warnings");
  EXPECT_EQ(describe(runs[1]),
            "load case 2: partial at 50.00 % of the load: piles fail in pull out beyond it, no pile warnings");
  EXPECT_EQ(describe(runs[2]), "load case 3: partial at 12.50 % of the load, no pile warnings");
  EXPECT_EQ(describe(runs[5]),
            "load case 6: partial at 20.31 % of the load: the iteration did not converge at the next share, no pile "
            "warnings");
  EXPECT_EQ(describe(runs[6]),
            "load case 7: partial at 62.50 % of the load: the foundation loses its stability beyond it, no pile "
            "warnings");
}

// The result-code lines of a flexibility estimation over the DOFs 1..n at
// two levels: a DOF in skipped has the engine's code 5 at each level, the
// others code 1 or the codes given by DOF; then the run at the total load.
std::vector<std::string> flexibility_codes(int n, const std::vector<int>& skipped,
                                           const std::vector<std::pair<int, const char*>>& level_codes = {}) {
  std::vector<std::string> codes = {"LOAD CASE :     1"};
  for (int dof = 1; dof <= n; ++dof) {
    for (int level = 1; level <= 2; ++level) {
      codes.push_back("      DOF :     " + std::to_string(dof) + " POINT :     " + std::to_string(level));
      std::string code = "    1 ANALYSIS COMPLETED";
      if (std::find(skipped.begin(), skipped.end(), dof) != skipped.end()) {
        code = "    5 ANALYSIS SKIPPPED APPLIED FORCE AT CAP IS ZERO";
      }
      for (const auto& [failing, text] : level_codes) {
        if (failing == dof && level == 2) code = text;
      }
      codes.push_back(code);
    }
  }
  codes.push_back("      ANALYSIS DUE TO TOTAL LOAD");
  codes.push_back("    1 ANALYSIS COMPLETED");
  return codes;
}

// A flexibility estimation takes its outcome from its own run at the total
// load: the DOFs it skipped for want of load are named, by their load once
// the count of DOFs is known, and leave it completed; a level short of its
// load is counted and keeps the run from counting as completed.
TEST(RunOutcomes, FlexibilityEstimationNamesItsSkippedDofs) {
  const std::string skipped = " skipped (the applied force at the cap is zero), no pile warnings";
  struct Case {
    const char* name;
    std::vector<std::string> codes;
    std::string line;
    bool completed;
  };
  std::vector<std::string> cut = flexibility_codes(6, {4});
  cut.resize(cut.size() - 2 * 2 * 2 - 2);  // ended before DOF 5 by an error: no total-load run
  const std::vector<Case> cases = {
      {"all six loaded", flexibility_codes(6, {}), "load case 1: completed, no pile warnings", true},
      {"one skipped", flexibility_codes(6, {3}), "load case 1: completed, DOF 3 (force Z)" + skipped, true},
      {"two skipped", flexibility_codes(6, {4, 6}),
       "load case 1: completed, DOF 4 (moment X) and DOF 6 (moment Z)" + skipped, true},
      {"five skipped", flexibility_codes(6, {1, 3, 4, 5, 6}),
       "load case 1: completed, DOF 1 (force X), DOF 3 (force Z), DOF 4 (moment X), DOF 5 (moment Y) and DOF 6 "
       "(moment Z)" +
           skipped,
       true},
      {"plane", flexibility_codes(3, {3}), "load case 1: completed, DOF 3 (moment Z)" + skipped, true},
      {"a level partial", flexibility_codes(6, {5}, {{2, "    2 SOLUTION AT    43.75 % OF THE TOTAL LOAD"}}),
       "load case 1: completed, DOF 5 (moment Y) skipped (the applied force at the cap is zero), 1 of its 10 "
       "flexibility levels partial, no pile warnings",
       false},
      {"a level failed", flexibility_codes(3, {}, {{1, "    3 NO CONVERGENCE ON PILE CAP"}}),
       "load case 1: completed, 1 of its 6 flexibility levels without convergence, no pile warnings", false},
      {"no total-load run", cut, "load case 1: no result recorded", false},
  };
  for (const Case& c : cases) {
    const auto runs = read_run_outcomes(c.codes, {});
    ASSERT_EQ(runs.size(), 1u) << c.name;
    EXPECT_EQ(describe(runs[0]), c.line) << c.name;
    EXPECT_EQ(fully_completed(runs[0]), c.completed) << c.name;
  }
}

// A stiffness estimation takes its outcome from its own run at the total
// load; each factor point reports by the last run of its search (the runs
// before it have code 10, or their partial code), counted as pushover
// points are.
TEST(RunOutcomes, StiffnessEstimationCountsItsPointsByTheirLastRun) {
  const std::vector<std::string> codes = {
      "LOAD CASE :     1",
      "      STIFFNESS ESTIMATION, POINT :    1/   3 FACTOR :      0.50000",
      "      STIFFNESS ESTIMATION, ITER :     0 FACTOR :      0.00000",
      "    10 ANALYSIS COMPLETED",
      "      STIFFNESS ESTIMATION, ITER :     1 FACTOR :      1.00000",
      "    2 SOLUTION AT    40.62 % OF THE TOTAL LOAD",  // an overshoot the search comes back from
      "      STIFFNESS ESTIMATION, ITER :     2 FACTOR :      0.40000",
      "    1 ANALYSIS COMPLETED",
      "      STIFFNESS ESTIMATION, POINT :    2/   3 FACTOR :      2.00000",
      "      STIFFNESS ESTIMATION, ITER :     1 FACTOR :      2.00000",
      "    2 SOLUTION AT    65.62 % OF THE TOTAL LOAD",
      "      STIFFNESS ESTIMATION, POINT :    3/   3 FACTOR :      4.00000",
      "      STIFFNESS ESTIMATION, ITER :     1 FACTOR :      4.00000",
      "    3 NO CONVERGENCE ON PILE CAP",
      "      ANALYSIS DUE TO TOTAL LOAD",
      "    1 ANALYSIS COMPLETED",
      "LOAD CASE :     2",
      "      STIFFNESS ESTIMATION, POINT :    1/   1 FACTOR :      1.00000",
      "      STIFFNESS ESTIMATION, ITER :     1 FACTOR :      1.00000",
      "    1 ANALYSIS COMPLETED",
      "      ANALYSIS DUE TO TOTAL LOAD",
      "    1 ANALYSIS COMPLETED",
  };
  const auto runs = read_run_outcomes(codes, {});
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(describe(runs[0]),
            "load case 1: completed, 1 of its 3 stiffness estimation points partial, 1 of its 3 stiffness estimation "
            "points without convergence, no pile warnings");
  EXPECT_FALSE(fully_completed(runs[0]));
  EXPECT_EQ(describe(runs[1]), "load case 2: completed, no pile warnings");
  EXPECT_TRUE(fully_completed(runs[1]));
}

// A run stopped in case 2 inside its load steps, with a pushover case 1
// whose second point stopped part way and a refused case 3 before it.
TEST(RunOutcomes, StoppedRunPushoverPointsAndRefusalReasons) {
  const std::vector<std::string> codes = {
      "LOAD CASES RESULTS ",
      "LOAD CASE :     1",
      "      INCREMENTAL/PUSHOVER ANALYSIS, POINT :    1/   2 FACTOR :      0.50000",
      "    1 ANALYSIS COMPLETED",
      "      INCREMENTAL/PUSHOVER ANALYSIS, POINT :    2/   2 FACTOR :      2.00000",
      "    2 SOLUTION AT    68.75 % OF THE TOTAL LOAD",
      "      ANALYSIS DUE TO TOTAL LOAD",
      "    1 ANALYSIS COMPLETED",
      "LOAD CASE :     3",
      "       ANALYSIS TO NOT RUN   ",
      "     9 ANALYSIS NOT PERFORMED",
      "LOAD CASE :     4",
      "      ANALYSIS DUE TO TOTAL LOAD",
  };
  const std::vector<std::string> log = {
      "     LOAD CASE :     1",
      "     CASE NAME : PUSHED",
      "     GLOBAL ITERATIONS",
      "     STEP     1, TCUR     0.2500, DTCUR     0.2500",
      "     LOAD CASE :     3",
      "     NOTE: CLOSE-SPACING FACTORS WITH A PLATE CAP IS NOT YET SUPPORTED, RUN NOT ANALYZED",
      "     LOAD CASE :     4",
      "     GLOBAL ITERATIONS",
      "     STEP     1, TCUR     0.2500, DTCUR     0.2500",
      "     STEP     2, TCUR     0.5000, DTCUR     0.2500",
      "     STEP     3, TCUR     0.6250, DTCUR     0.1250",
  };
  const std::vector<std::string> echo = {
      "     NUMBER OF LOAD CASES :    5", "     LOAD CASE    :     1",  "     CASE NAME    : PUSHED",
      "     LOAD CASE    :     2",        "     CASE NAME    : SECOND", "     LOAD CASE    :     3",
      "     LOAD CASE    :     4",        "     LOAD CASE    :     5",  "     CASE NAME    : LAST",
      "     NUMBER OF LOAD COMB. :    1", "     LOAD COMB. :     1",    "     COMB. NAME : ALL",
  };
  struct Case {
    bool stopped;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {true,
       {"load case 1 \"PUSHED\": completed, 1 of its 2 pushover points partial, no pile warnings",
        "load case 3: not analysed: close-spacing factors with a plate cap is not supported",
        "load case 4: stopped by request at 50.00 % of the load, no results reported, no pile warnings",
        "load case 5 \"LAST\": not analysed: stopped by request",
        "load combination 1 \"ALL\": not analysed: stopped by request"}},
      // Without a stop the runs the engine never reached have no result.
      {false,
       {"load case 1 \"PUSHED\": completed, 1 of its 2 pushover points partial, no pile warnings",
        "load case 3: not analysed: close-spacing factors with a plate cap is not supported",
        "load case 4: no result recorded", "load case 5 \"LAST\": no result recorded",
        "load combination 1 \"ALL\": no result recorded"}},
  };
  for (const Case& c : cases) {
    auto runs = read_run_outcomes(codes, log);
    settle_unreached_runs(runs, echo, c.stopped);
    std::vector<std::string> lines;
    for (const RunOutcome& run : runs) lines.push_back(describe(run));
    EXPECT_EQ(lines, c.lines) << c.stopped;
    EXPECT_FALSE(fully_completed(runs.front()));
  }
}

// A stiffness point whose search ended outside its tolerance (code 11) is
// named in the case's line and keeps the case from counting as completed;
// the case's own runs keep their outcome.
TEST(RunOutcomes, TargetNotReachedIsNamedAndNotCompleted) {
  const std::vector<std::string> codes = {
      "LOAD CASES RESULTS ",
      "LOAD CASE :     1",
      "      STIFFNESS ESTIMATION, POINT :    1/   2 FACTOR :      1.00000",
      "      STIFFNESS ESTIMATION, ITER :     0 FACTOR :      0.00000",
      "    10 ANALYSIS COMPLETED",
      "      STIFFNESS ESTIMATION, ITER :     1 FACTOR :      1.00000",
      "    11 TARGET DEFLECTION NOT REACHED",
      "      STIFFNESS ESTIMATION, POINT :    2/   2 FACTOR :      2.00000",
      "      STIFFNESS ESTIMATION, ITER :     1 FACTOR :      1.00000",
      "    1 ANALYSIS COMPLETED",
      "      ANALYSIS DUE TO TOTAL LOAD",
      "    1 ANALYSIS COMPLETED",
      "LOAD CASE :     2",
      "      ANALYSIS DUE TO TOTAL LOAD",
      "    1 ANALYSIS COMPLETED",
  };
  const auto runs = read_run_outcomes(codes, {"     LOAD CASE :     1", "     CASE NAME : SEARCHED"});
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(
      describe(runs[0]),
      "load case 1 \"SEARCHED\": completed, target deflection not reached at 1 stiffness point, no pile warnings");
  EXPECT_FALSE(fully_completed(runs[0]));
  EXPECT_TRUE(fully_completed(runs[1]));
}

TEST(RunOutcomes, StopAndInputWarningsInTheRunLog) {
  EXPECT_TRUE(analysis_stopped({"*** ANALYSIS STOPPED BY USER ***"}));
  EXPECT_FALSE(analysis_stopped({"ANALYSIS COMPLETED"}));
  EXPECT_FALSE(analysis_stopped({}));
  const std::vector<std::string> log = {
      "     READING LOAD CASES",
      "     ** WARNING **  INPUT SECTION 3 (LOAD CASES), LINE 23 HOLDS 7 VALUES, 6 ARE READ",
      "     ** WARNING **  APPARENT FAILURE IN BEARING    ,  PILE GROUP    9",
  };
  EXPECT_EQ(
      input_warnings(log),
      (std::vector<std::string>{"** WARNING **  INPUT SECTION 3 (LOAD CASES), LINE 23 HOLDS 7 VALUES, 6 ARE READ"}));
}

TEST(RunOutcomes, NoResultCodeFileListsNoRuns) { EXPECT_TRUE(read_run_outcomes({}, RUN_LOG).empty()); }

TEST(FinalMessage, TheLinesAboveTheLastExecutionTime) {
  const std::vector<std::string> timing = {"     Execution Time    :  237 ms", "     Number Processors :  1/ 8"};
  const std::vector<std::string> case_end = {"     ANALYSIS FOR LOAD CASE   1/  1 FINISHED", "",
                                             "     Execution Time    :  237 ms", "     Number Processors :  1/ 8",
                                             "     Serial processing :     0.208 sec"};
  struct Case {
    const char* name;
    std::vector<std::string> tail;  // the log after the case's timing block
    std::vector<std::string> message;
  };
  const std::vector<Case> cases = {
      {"completed", {"     ", "     ANALYSIS COMPLETED"}, {"ANALYSIS COMPLETED"}},
      {"input error",
       {"     ", "     * ERROR IN ANALYSIS *", "     ERROR IN INPUT DATA",
        "     INPUT SECTION 3 (LOAD CASES), LINE 17: 'O'"},
       {"* ERROR IN ANALYSIS *", "ERROR IN INPUT DATA", "INPUT SECTION 3 (LOAD CASES), LINE 17: 'O'"}},
      {"stopped", {"     ", "      *** ANALYSIS STOPPED BY USER ***"}, {"*** ANALYSIS STOPPED BY USER ***"}},
      {"empty detail line",
       {"     ", "     * ERROR IN ANALYSIS *", "     FILE CANNOT BE OPENED", " "},
       {"* ERROR IN ANALYSIS *", "FILE CANNOT BE OPENED"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> log = case_end;
    log.insert(log.end(), c.tail.begin(), c.tail.end());
    log.insert(log.end(), timing.begin(), timing.end());
    EXPECT_EQ(final_message(log), c.message) << c.name;
    EXPECT_EQ(analysis_completed(final_message(log)), c.message.front() == "ANALYSIS COMPLETED") << c.name;
  }
  // A log cut off in a case (a killed run) has no final message, although a
  // case's timing block ends it.
  EXPECT_TRUE(final_message(case_end).empty());
  EXPECT_FALSE(analysis_completed(final_message(case_end)));
}

TEST(Progress, RecordsOfTheRunLoopAndTheSolver) {
  struct Case {
    const char* text;
    bool parsed;
    RunKind kind;
    int number, total;
    bool finished;
  };
  const std::vector<Case> cases = {
      {"- ANALYSIS FOR LOAD CASE   2/  3 STARTED\n\n\n", true, RunKind::Case, 2, 3, false},
      {"- ANALYSIS FOR LOAD CASE   3/  3 FINISHED\n\n\n", true, RunKind::Case, 3, 3, true},
      {"- ANALYSIS FOR LOAD COMB.   1/  2 STARTED\n\n\n", true, RunKind::Combination, 1, 2, false},
      {"- ANALYSIS FOR LOAD CASE   1/  4 ( 4/ 8 proc.)\n STEP:    2 TCUR:    0.5000 ITERATION:    3\n\n", true,
       RunKind::Case, 1, 4, false},
      {"- ANALYSIS FOR LOAD COMB   2/  2 ( 1/ 8 proc.)\n STEP:    1 COMPLETED\n\n", true, RunKind::Combination, 2, 2,
       false},
      {" - ANALYSIS STARTED\n\n", false, RunKind::Case, 0, 0, false},
      {"", false, RunKind::Case, 0, 0, false},
      {"- ANALYSIS FOR LOAD CASE   2/  3 STAR", false, RunKind::Case, 0, 0, false},
      {"- ANALYSIS FOR LOAD CASE   2/", false, RunKind::Case, 0, 0, false},
      {"- ANALYSIS FOR LOAD CASE   4/  3 STARTED\n", false, RunKind::Case, 0, 0, false},
  };
  for (const Case& c : cases) {
    const auto record = parse_progress(c.text);
    ASSERT_EQ(record.has_value(), c.parsed) << c.text;
    if (!record) continue;
    EXPECT_EQ(record->kind, c.kind) << c.text;
    EXPECT_EQ(record->number, c.number) << c.text;
    EXPECT_EQ(record->total, c.total) << c.text;
    EXPECT_EQ(record->finished, c.finished) << c.text;
  }
}

// Where a solver is within its run, from the second line of its record:
// the step, the share of the load being solved (or reached, after a step),
// the iteration, and the DOF or point of a run that has them.
TEST(Progress, SolverPositionWithinARun) {
  struct Case {
    const char* text;
    const char* line;  // describe_progress; empty: nothing to show
  };
  const std::vector<Case> cases = {
      {"- ANALYSIS FOR LOAD CASE   1/  4 ( 4/ 8 proc.)\n STEP:    2 TCUR:    0.3750 ITERATION:    3\n\n",
       "load case 1/4: step 2, 37.50 % of the load, iteration 3"},
      {"- ANALYSIS FOR LOAD COMB   2/  2 ( 1/ 8 proc.)\n STEP:   12 TCUR:    0.0500 COMPLETED\n\n",
       "load combination 2/2: step 12 ended, 5.00 % of the load reached"},
      {"- ANALYSIS FOR LOAD CASE   3/  3 ( 2/ 8 proc.)\n DOF:  2/  1 STEP:    1 TCUR:    0.500 ITERATION:    7\n\n",
       "load case 3/3, DOF 2, level 1: step 1, 50.00 % of the load, iteration 7"},
      {"- ANALYSIS FOR LOAD CASE   1/  1 ( 2/ 8 proc.)\n POINT:  3/  4 STEP:    5 TCUR:    1.000 COMPLETED\n\n",
       "load case 1/1, point 3: step 5 ended, 100.00 % of the load reached"},
      {"- ANALYSIS FOR LOAD COMB   2/  2 ( 1/ 8 proc.)\n STEP:    1 COMPLETED\n\n", ""},
      {"- ANALYSIS FOR LOAD CASE   1/  4 ( 4/ 8 proc.)\n STEP:    2 TCUR:    0.37", ""},
      {"- ANALYSIS FOR LOAD CASE   2/  3 STARTED\n\n\n", ""},
  };
  for (const Case& c : cases) {
    const auto record = parse_progress(c.text);
    ASSERT_TRUE(record.has_value()) << c.text;
    EXPECT_EQ(describe_progress(*record), c.line) << c.text;
  }
}

// The share of the load reached, read from the run log's step lines, beside
// the share being tried: it stands still while a step is halved, tried at
// the whole load or cut back to the end of the load, and starts anew with
// every solver run (a step cut back to the end of the load: below).
TEST(Progress, ShareReachedFromTheRunLogBesideTheShareTried) {
  const std::vector<std::string> log = {
      "     GLOBAL ITERATIONS",
      "     STEP     1, TCUR     0.2500, DTCUR     0.2500",
      "     END OF STEP     1 AFTER    4 ITERATIONS: CONVERGED",
      "     STEP     2, TCUR     0.5000, DTCUR     0.2500",
      "     END OF STEP     2 AFTER   30 ITERATIONS: NO PROGRESS, THE WHOLE LOAD TRIED IN ONE STEP",
      "     STEP     2, TCUR     1.0000, DTCUR     0.7500",
      "     END OF STEP     2 AFTER   48 ITERATIONS: ITERATION LIMIT",
      "     STEP     2, TCUR     0.3750, DTCUR     0.1250",
      "     END OF STEP     2 AFTER   12 ITERATIONS: CONVERGED, SAFEGUARDED ITERATION",
      "     STEP     3, TCUR     0.5000, DTCUR     0.1250",
      "     END OF STEP     3 AFTER    3 ITERATIONS: CONVERGED",
      "     STEP     4, TCUR     0.6250, DTCUR     0.1250",
      "     END OF STEP     4 AFTER    3 ITERATIONS: CONVERGED",
      "     STEP     5, TCUR     0.7500, DTCUR     0.1250",
      "     END OF STEP     5 AFTER    3 ITERATIONS: CONVERGED",
      "     STEP     6, TCUR     0.8750, DTCUR     0.1250",
      "     END OF STEP     6 AFTER    3 ITERATIONS: CONVERGED",
      "     STEP     7, TCUR     1.0000, DTCUR     0.1250",
      "     END OF STEP     7 AFTER    3 ITERATIONS: BEYOND THE CURVES",
      // Halved: tried again from the share reached.
      "     STEP     7, TCUR     0.9375, DTCUR     0.0625",
  };
  struct Case {
    int lines;  // of the log read
    const char* status;
    const char* line;
  };
  const std::vector<Case> cases = {
      {2, " STEP:    1 TCUR:    0.2500 ITERATION:    4",
       "load case 1/1: step 1, 0.00 % of the load reached, trying 25.00 %, iteration 4"},
      {6, " STEP:    2 TCUR:    1.0000 ITERATION:   18",
       "load case 1/1: step 2, 25.00 % of the load reached, trying 100.00 %, iteration 18"},
      {8, " STEP:    2 TCUR:    0.3750 ITERATION:    2",
       "load case 1/1: step 2, 25.00 % of the load reached, trying 37.50 %, iteration 2"},
      {static_cast<int>(log.size()), " STEP:    7 TCUR:    0.9375 ITERATION:    1",
       "load case 1/1: step 7, 87.50 % of the load reached, trying 93.75 %, iteration 1"},
      // A record of a step the log has not shown (a poll between the two
      // writes) keeps the share being tried alone.
      {2, " STEP:    2 TCUR:    0.5000 ITERATION:    1", "load case 1/1: step 2, 50.00 % of the load, iteration 1"},
  };
  for (const Case& c : cases) {
    StepTrace trace;
    for (int k = 0; k < c.lines; ++k) trace.read(log[static_cast<std::size_t>(k)]);
    auto record = parse_progress(std::string("- ANALYSIS FOR LOAD CASE   1/  1 ( 1/ 8 proc.)\n") + c.status + "\n\n");
    ASSERT_TRUE(record.has_value()) << c.status;
    record->reached = trace.start_of(record->step);
    EXPECT_EQ(describe_progress(*record), c.line) << c.lines;
  }
  // A new solver run forgets the steps of the last one.
  StepTrace trace;
  for (const std::string& line : log) trace.read(line);
  ASSERT_TRUE(trace.reached().has_value());
  EXPECT_DOUBLE_EQ(*trace.reached(), 0.875);
  trace.read("     GLOBAL ITERATIONS");
  EXPECT_FALSE(trace.reached().has_value());
  EXPECT_FALSE(trace.start_of(2).has_value());
}

// The share a run stopped inside its steps had reached, as the outcome
// line gives it: that of its last converged step, also where the step
// tried last was cut back to the end of the load.
TEST(RunOutcomes, StoppedRunKeepsTheShareOfItsLastConvergedStep) {
  const std::vector<std::string> codes = {"LOAD CASE :     1", "      ANALYSIS DUE TO TOTAL LOAD"};
  const std::vector<std::string> log = {
      "     LOAD CASE :     1",
      "     GLOBAL ITERATIONS",
      "     STEP     1, TCUR     0.7500, DTCUR     0.7500",
      "     END OF STEP     1 AFTER    4 ITERATIONS: CONVERGED",
      "     STEP     2, TCUR     1.0000, DTCUR     0.7500",
  };
  const std::vector<std::string> echo = {"     NUMBER OF LOAD CASES :    1", "     LOAD CASE    :     1"};
  auto runs = read_run_outcomes(codes, log);
  settle_unreached_runs(runs, echo, true);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(describe(runs[0]),
            "load case 1: stopped by request at 75.00 % of the load, no results reported, no pile warnings");
}

ProgressRecord progress(RunKind kind, int number, int total, bool finished) {
  ProgressRecord record;
  record.kind = kind;
  record.number = number;
  record.total = total;
  record.finished = finished;
  return record;
}

TEST(Progress, MissedRecordsAreFilledInAndOldOnesIgnored) {
  struct Step {
    ProgressRecord seen;
    std::vector<std::string> lines;
  };
  const std::vector<Step> steps = {
      {progress(RunKind::Case, 2, 3, false), {"load case 1/3 started", "load case 1/3 ended", "load case 2/3 started"}},
      {progress(RunKind::Case, 2, 3, false), {}},  // seen again
      {progress(RunKind::Case, 2, 3, true), {"load case 2/3 ended"}},
      {progress(RunKind::Case, 1, 3, true), {}},  // older
      {progress(RunKind::Combination, 2, 2, false),
       {"load case 3/3 started", "load case 3/3 ended", "load combination 1/2 started", "load combination 1/2 ended",
        "load combination 2/2 started"}},
      {progress(RunKind::Combination, 2, 2, true), {"load combination 2/2 ended"}},
  };
  ProgressTracker tracker;
  for (const Step& step : steps) EXPECT_EQ(tracker.advance(step.seen), step.lines);

  // A run whose first record seen is a combination's (a short run can end
  // every case between two polls) learns its cases from the host, which saw
  // each start; a host that knows nothing of them gives the combinations.
  ProgressTracker late(nullptr, [] { return 2; });
  EXPECT_EQ(
      late.advance(progress(RunKind::Combination, 1, 1, true)),
      (std::vector<std::string>{"load case 1/2 started", "load case 1/2 ended", "load case 2/2 started",
                                "load case 2/2 ended", "load combination 1/1 started", "load combination 1/1 ended"}));
  ProgressTracker unknown;
  EXPECT_EQ(unknown.advance(progress(RunKind::Combination, 1, 1, true)),
            (std::vector<std::string>{"load combination 1/1 started", "load combination 1/1 ended"}));
}

}  // namespace test_run_report
}  // namespace
}  // namespace pilecap::host
