// The shares of the soil's movement an iteration of the cap's stepping
// applies: the profile at the step's load fraction, the movement sets ramped
// from the last converged fraction to it over the first ten iterations.
#include <gtest/gtest.h>

#include "cap/cap_solver.hpp"
#include "pile/pile.hpp"
#include "tests/support/engine_state.hpp"

namespace pilecap {
namespace {
namespace test_step_fraction {

using StepFraction = testing::EngineTest;

// A step from 0.25 to 0.75: the sets move by a tenth of the step's 0.5 an
// iteration, then stay at 0.75; the profile is at 0.75 throughout.
TEST_F(StepFraction, SetsRampOverTenIterationsAndTheProfileTakesTheStep) {
  struct Case {
    int iteration;
    double set_share;
  } cases[] = {{1, 0.30}, {4, 0.45}, {9, 0.70}, {10, 0.75}, {11, 0.75}, {40, 0.75}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.iteration);
    const double applied = APPLY_STEP_FRACTION(0.75, 0.25, c.iteration);
    EXPECT_DOUBLE_EQ(SoilMovementNow.set_fraction, c.set_share);
    EXPECT_EQ(applied, SoilMovementNow.set_fraction);
    EXPECT_EQ(SoilMovementNow.profile_fraction, 0.75);
  }
}

}  // namespace test_step_fraction
}  // namespace
}  // namespace pilecap
