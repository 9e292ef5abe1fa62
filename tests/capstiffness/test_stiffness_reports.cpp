// The load-factor prediction of the target search (a table of cases) and
// the heading and point report of a stiffness estimation as exact text.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/fio.hpp"
#include "base/unit_labels.hpp"
#include "capstiffness/capstiffness.hpp"
#include "model/analysis_control.hpp"
#include "model/input_records.hpp"
#include "model/run_state.hpp"
#include "tests/support/engine_state.hpp"

namespace pilecap::testing {
namespace {
namespace test_stiffness_reports {

struct Pair {
  double displacement, factor;
};

class TargetPrediction : public EngineTest {
 protected:
  static void store(const std::vector<Pair>& pairs, double target) {
    TargetDeflectionSearch = TargetDeflectionSearchRecord{};
    TargetDeflectionSearch.target = target;
    TargetDeflectionSearch.pair_count = static_cast<int>(pairs.size());
    for (std::size_t k = 0; k < pairs.size(); ++k) {
      TargetDeflectionSearch.pair_displacement(static_cast<int>(k) + 1) = pairs[k].displacement;
      TargetDeflectionSearch.pair_factor(static_cast<int>(k) + 1) = pairs[k].factor;
    }
  }
};

TEST_F(TargetPrediction, FactorFollowsTheBracketingPairs) {
  struct Case {
    const char* name;
    std::vector<Pair> pairs;
    double target, factor;
    int failed;
  };
  const Case cases[] = {
      {"no pair: the unloaded run", {}, 3.0, 0.0, 0},
      {"one pair scales to the target", {{0.5, 1.0}}, 1.0, 2.0, 0},
      {"one pair without displacement", {{1e-5, 1.0}}, 1.0, 1.0, 0},
      {"extrapolated above the last pair", {{0.0, 0.0}, {2.0, 1.0}}, 3.0, 1.5, 0},
      {"interpolated inside", {{0.0, 0.0}, {2.0, 1.0}}, 1.0, 0.5, 0},
      {"the target at the first pair", {{1.0, 0.5}, {2.0, 1.0}, {4.0, 2.0}}, 1.0, 0.5, 0},
      {"extrapolated below the first pair", {{1.0, 0.5}, {2.0, 1.0}}, 0.5, 0.25, 0},
      {"equal displacements stop the search", {{0.0, 0.0}, {0.0, 1.0}}, 1.0, 1.0, 1},
      // Two runs past the capacity that stopped where an earlier one did:
      // the extrapolation through the last two pairs would repeat a run.
      {"the newest run repeats an earlier displacement",
       {{0.0, 0.0}, {1.0, 1.0}, {5.0, 2.0}, {5.0, 1.5}},
       15.0,
       1.5,
       1},
  };
  for (const Case& c : cases) {
    store(c.pairs, c.target);
    PREDICT_TARGET_LOAD_FACTOR();
    EXPECT_DOUBLE_EQ(TargetDeflectionSearch.new_factor, c.factor) << c.name;
    EXPECT_EQ(TargetDeflectionSearch.prediction_failed, c.failed) << c.name;
  }
}

TEST_F(TargetPrediction, NewestPairIsSortedInByFactor) {
  store({{0.0, 0.0}, {1.0, 1.0}, {1.6, 1.5}, {1.3, 1.2}}, 1.4);
  PREDICT_TARGET_LOAD_FACTOR();
  const double factors[] = {0.0, 1.0, 1.2, 1.5}, displacements[] = {0.0, 1.0, 1.3, 1.6};
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(TargetDeflectionSearch.pair_factor(k), factors[k - 1]) << k;
    EXPECT_EQ(TargetDeflectionSearch.pair_displacement(k), displacements[k - 1]) << k;
  }
  EXPECT_NEAR(TargetDeflectionSearch.new_factor, 1.2 + 0.1 * 0.3 / 0.3, 1e-12);
}

// A displacement that falls as the factor grows (a load along -Y, a
// positive target) is bracketed as well as one that grows.
TEST_F(TargetPrediction, BracketWhicheverWayTheDisplacementRuns) {
  // (Taking the first two pairs because the first lies above the target
  // would extrapolate to 2.5, past the bracket, at every run.)
  store({{0.0, 0.0}, {-0.1, 1.0}, {-0.4, 2.0}}, -0.25);
  PREDICT_TARGET_LOAD_FACTOR();
  EXPECT_DOUBLE_EQ(TargetDeflectionSearch.new_factor, 1.5);
  // Beyond every pair: through the end nearer the target.
  store({{0.0, 0.0}, {-0.1, 1.0}}, -0.25);
  PREDICT_TARGET_LOAD_FACTOR();
  EXPECT_DOUBLE_EQ(TargetDeflectionSearch.new_factor, 2.5);
}

// On a convex path d = F^2 / 100 (target 1 at F = 10) from the bracket
// (1, 0.01)-(40, 16) false position keeps the far end for ever; the search
// here halves that bracket in the logarithm while it is wide, then takes
// Illinois steps, and meets the target to 1e-6 within 12 predictions.
TEST_F(TargetPrediction, KeptBracketEndDoesNotStallTheSearch) {
  auto path = [](double f) { return f * f / 100.0; };
  store({{0.0, 0.0}, {path(1.0), 1.0}, {path(40.0), 40.0}}, 1.0);
  std::vector<double> factors;
  for (int run = 0; run < 12 && TargetDeflectionSearch.pair_count < MAX_TARGET_PAIRS; ++run) {
    PREDICT_TARGET_LOAD_FACTOR();
    const double f = TargetDeflectionSearch.new_factor;
    factors.push_back(f);
    if (std::fabs(path(f) - 1.0) < 1e-6) break;
    const int n = ++TargetDeflectionSearch.pair_count;
    TargetDeflectionSearch.pair_displacement(n) = path(f);
    TargetDeflectionSearch.pair_factor(n) = f;
  }
  ASSERT_FALSE(factors.empty());
  // The first prediction is plain false position inside the bracket.
  EXPECT_DOUBLE_EQ(factors[0], 1.0 + 0.99 * 39.0 / 15.99);
  EXPECT_NEAR(path(factors.back()), 1.0, 1e-6) << factors.size() << " predictions";
}

// A path that jumps past the capacity: d = F / 10 up to F = 2, then 300
// times that (a plane bent whose piles plunge). From the bracket (1, 0.1)
// -(2.2, 66) the target 0.17 lies at F = 1.7; false position creeps from
// the near end (0.2 % of the bracket a run, doubled by Illinois), so once a
// run came hardly nearer than the one before it the bracket is halved at
// its middle, and the search meets the target within the ten runs a deck
// allows (7 predictions after the first three runs; it takes 6).
TEST_F(TargetPrediction, CreepingFromOneEndHalvesTheBracket) {
  auto path = [](double f) { return f <= 2.0 ? f / 10.0 : 30.0 * f; };
  store({{0.0, 0.0}, {path(1.0), 1.0}, {path(2.2), 2.2}}, 0.17);
  std::vector<double> factors;
  for (int run = 0; run < 7; ++run) {
    PREDICT_TARGET_LOAD_FACTOR();
    const double f = TargetDeflectionSearch.new_factor;
    factors.push_back(f);
    if (std::fabs(path(f) - 0.17) < 0.01 * 0.17) break;
    const int n = ++TargetDeflectionSearch.pair_count;
    TargetDeflectionSearch.pair_displacement(n) = path(f);
    TargetDeflectionSearch.pair_factor(n) = f;
  }
  ASSERT_GE(factors.size(), 3u);
  // Plain false position first, then (the same end kept) a middle.
  EXPECT_LT(factors[0], 1.01);
  EXPECT_LT(factors[1], 1.02);
  EXPECT_NEAR(path(factors.back()), 0.17, 0.01 * 0.17) << factors.size() << " predictions";
}

// The factor stays within what its fields print; held at the limit where
// the newest run was made, the prediction says the search can go no further.
TEST_F(TargetPrediction, FactorStaysWithinItsFields) {
  store({{0.0, 0.0}, {1e-6, 1.0}}, 1.0);
  PREDICT_TARGET_LOAD_FACTOR();
  EXPECT_EQ(TargetDeflectionSearch.new_factor, POINT_FACTOR_MAX);
  EXPECT_EQ(TargetDeflectionSearch.prediction_failed, 0);
  store({{0.0, 0.0}, {1e-6, 1.0}, {2e-6, POINT_FACTOR_MAX}}, 1.0);
  PREDICT_TARGET_LOAD_FACTOR();
  EXPECT_EQ(TargetDeflectionSearch.new_factor, POINT_FACTOR_MAX);
  EXPECT_EQ(TargetDeflectionSearch.prediction_failed, PREDICTION_AT_FACTOR_LIMIT);
  store({{0.0, 0.0}, {1e-6, -1.0}}, 1.0);
  PREDICT_TARGET_LOAD_FACTOR();
  EXPECT_EQ(TargetDeflectionSearch.new_factor, POINT_FACTOR_MIN);
}

// Two factors are one run when equal or apart by less than 1e-5 of the
// larger of them and 1 (they print alike in the F12.5 run lines).
TEST_F(TargetPrediction, SameFactorIsExactAndBlindToTheLastBits) {
  struct Case {
    double f, g;
    bool same;
  };
  const Case cases[] = {
      {1.70370, 1.70370, true},
      {1.70370, std::nextafter(1.70370, 2.0), true},
      {0.0, 1e-6, true},
      {0.0, 2e-5, false},
      {20.0, 20.0001, true},
      {20.0, 20.001, false},
      {1e4, 1e4 * (1 + 2e-5), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SAME_SEARCH_FACTOR(c.f, c.g), c.same) << c.f << " " << c.g;
    EXPECT_EQ(SAME_SEARCH_FACTOR(c.g, c.f), c.same) << c.g << " " << c.f;
  }
}

// No run is made twice: a prediction that lands on a factor the point has
// run halves the bracket when the pairs bracket the target and its middle
// was not run; otherwise the search can go no further and the prediction
// says why. So it does for a factor below 0 (the point's load reversed),
// unless the unloaded run moved the cap past the target (soil moving along
// the piles): then the reversed load holds it back.
TEST_F(TargetPrediction, NoFactorIsRunTwice) {
  struct Case {
    const char* name;
    std::vector<Pair> pairs;
    std::vector<double> runs;  // the factors the point ran
    double target, factor;
    int failed, bisected;
  };
  const double third = 1.0 + 1.0 / 3.0;  // 4/3 apart from it in the last bit
  const Case cases[] = {
      {"a new factor is run", {{0.0, 0.0}, {1.0, 1.0}}, {0.0, 1.0}, 3.0, 3.0, 0, 0},
      {"a factor run already, no bracket",
       {{0.0, 0.0}, {1.0, 1.0}},
       {0.0, 1.0, 3.0},
       3.0,
       3.0,
       PREDICTION_REPEATS_A_RUN,
       0},
      {"a factor run apart in its last bits",
       {{0.0, 0.0}, {1.0, 1.0}},
       {0.0, 1.0, std::nextafter(3.0, 4.0)},
       3.0,
       3.0,
       PREDICTION_REPEATS_A_RUN,
       0},
      {"a factor 1e-4 from a run is new", {{0.0, 0.0}, {1.0, 1.0}}, {0.0, 1.0, 3.0003}, 3.0, 3.0, 0, 0},
      {"a factor run already inside a bracket",
       {{0.0, 0.0}, {1.0, 1.0}, {4.0, 2.0}},
       {0.0, 1.0, 2.0, third},
       2.0,
       1.5,
       0,
       1},
      {"the bracket's middle run too",
       {{0.0, 0.0}, {1.0, 1.0}, {4.0, 2.0}},
       {0.0, 1.0, 2.0, 4.0 / 3.0, 1.5},
       2.0,
       4.0 / 3.0,
       PREDICTION_REPEATS_A_RUN,
       0},
      {"below a run that stopped part way (at 3, its pair at 1.5)",
       {{0.0, 0.0}, {1.0, 1.0}, {1.5, 1.5}},
       {0.0, 1.0, 3.0},
       1.25,
       1.25,
       0,
       0},
      {"the load turns the cap away from the target: reversed",
       {{0.0, 0.0}, {-0.1, 1.0}},
       {0.0, 1.0},
       0.5,
       -5.0,
       PREDICTION_REVERSES_THE_LOAD,
       0},
      {"the target beyond the origin: reversed",
       {{0.5, 0.0}, {1.0, 1.0}},
       {0.0, 1.0},
       -0.2,
       -1.4,
       PREDICTION_REVERSES_THE_LOAD,
       0},
      {"the unloaded cap moved past the target: held back", {{0.5, 0.0}, {1.0, 1.0}}, {0.0, 1.0}, 0.2, -0.6, 0, 0},
  };
  for (const Case& c : cases) {
    store(c.pairs, c.target);
    TargetDeflectionSearch.run_count = static_cast<int>(c.runs.size());
    for (std::size_t k = 0; k < c.runs.size(); ++k)
      TargetDeflectionSearch.run_factor(static_cast<int>(k) + 1) = c.runs[k];
    PREDICT_TARGET_LOAD_FACTOR();
    EXPECT_NEAR(TargetDeflectionSearch.new_factor, c.factor, 1e-12) << c.name;
    EXPECT_EQ(TargetDeflectionSearch.prediction_failed, c.failed) << c.name;
    EXPECT_EQ(TargetDeflectionSearch.bisected, c.bisected) << c.name;
  }
}

class StiffnessReports : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    for (int unit : {UNIT_RUN_LOG, UNIT_COMPUTATION_REPORT, UNIT_RESULTS_REPORT, UNIT_SUMMARY}) fio::open_memory(unit);
    int english = 1, kips = 0;
    SET_UNIT_LABELS(english, kips);
  }
  void TearDown() override { fio::close_all(); }
};

TEST_F(StiffnessReports, HeadingOfA3dEstimationOnTheTotalLoad) {
  PRINT_CAP_STIFFNESS_HEADER(BASIS_TOTAL_LOAD, MODEL_3D);
  const std::string results = fio::memory_contents(UNIT_RESULTS_REPORT);
  EXPECT_EQ(results, fio::memory_contents(UNIT_SUMMARY));
  for (const char* line : {
           "\n\n     * PILE CAP STIFFNESS ESTIMATION *\n     - BASED ON TOTAL APPLIED LOAD  \n\n    UNITS, LOAD AND "
           "DISP\n",
           "\n   LOAD         LBS            LBS            LBS          LBS-IN         LBS-IN         LBS-IN     \n",
           "\n   DISP         IN             IN             IN             RAD            RAD            RAD      \n",
           "\n    DOF          1              2              3              4              5              6    \n",
           "\n      1       LBS/IN         LBS/IN         LBS/IN         LBS/RAD        LBS/RAD        LBS/RAD\n",
           "\n      4         LBS            LBS            LBS        LBS-IN/RAD     LBS-IN/RAD     LBS-IN/RAD\n",
       }) {
    EXPECT_NE(results.find(line), std::string::npos) << line << results;
  }
  EXPECT_EQ(fio::memory_contents(UNIT_RUN_LOG), "\n     * PILE CAP STIFFNESS ESTIMATION *\n");
}

TEST_F(StiffnessReports, TargetLineOfThePlaneRotationHasNoUnit) {
  // Two factors, then basis 1 and target DOF 3.
  const double values[14] = {0.5, 1.0, 1.0, 3.0};
  PRINT_TARGET_VS_COMPUTED(UNIT_RESULTS_REPORT, 2, MODEL_2D, 0.00123, 0.00125, values);
  PRINT_TARGET_VS_COMPUTED(UNIT_SUMMARY, 2, MODEL_3D, 0.123, 0.125, values);
  EXPECT_EQ(fio::memory_contents(UNIT_RESULTS_REPORT),
            "           ROTATION Z,  TARGET =  1.25000E-03 , COMPUTED =  1.23000E-03 \n");
  EXPECT_EQ(fio::memory_contents(UNIT_SUMMARY),
            "       DISPLACEMENT Z,  TARGET =      0.12500 IN , COMPUTED =      0.12300 IN \n");
}

}  // namespace test_stiffness_reports
}  // namespace
}  // namespace pilecap::testing
