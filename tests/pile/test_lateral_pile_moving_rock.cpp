// A pile in vuggy limestone whose soil moves, through the real p-y springs
// and both forms of the lateral solution. The rock's curve reaches its limit
// b s_u a twentieth of an inch from the soil, so a rigid pile held inches
// from its soil takes that limit at every node below the ground line, pushed
// back towards the soil whichever side it is held on (also in space, where
// the springs read the resultant deflection against the magnitude of the
// movement); a pile held where its soil has moved takes nothing. A flexible
// pile held far from its soil, where the plain secant iteration crawls,
// closes within the iteration limit on the answer the plain iteration
// reaches when given the iterations it needs. A movement alike at every node
// is the problem in still rock translated.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "tests/pile/pile_fixture.hpp"

namespace pilecap {
namespace {
namespace test_lateral_pile_moving_rock {

constexpr double LENGTH = 240.0;     // in
constexpr int INCREMENTS = 20;       // h = 12 in
constexpr double RIGID_EI = 1.0e17;  // lb-in^2: bends by 1e-4 in under the limit
constexpr double DIAMETER = 24.0;    // in
constexpr double STRENGTH = 2000.0;  // q_u, psi; s_u = q_u / 2
constexpr double LAYER_BOTTOM = 480.0;
constexpr int ITERATION_LIMIT = 200;
// The movement falls by this share of itself from the ground line to the
// layer's bottom. A movement alike at every node only translates the pile's
// problem, and the solution takes it out and solves against still soil,
// where the states below do not crawl; a movement that varies with depth
// keeps the moving-soil iteration whose safeguards these tests are about.
constexpr double MOVEMENT_TILT = 1e-9;

// A head state: the plane form takes y and its rotation; space adds z.
struct HeadState {
  const char* name;
  bool plane;
  double movement;  // in, along Y
  double y, rotation_y, z, rotation_z;
};

// What a solution gives: its status, the pile error word, the head forces
// and moments, the deflections and their largest change over the last solve.
struct HeadResponse {
  int status = 0;
  int error = 0;
  double force_y = 0.0, force_z = 0.0, moment_zz = 0.0, moment_yy = 0.0;
  PileRowVector y{}, z{};
  double last_change = 0.0;
};

class LateralPileInMovingRock : public testing::PileTest {
 protected:
  LateralPileWork work{};
  PileRowVector axial_profile{};
  double tilt = MOVEMENT_TILT;
  bool still_soil = false;  // no soil movement at all

  void TearDown() override {
    SoilMovementProfile.count = 0;
    testing::PileTest::TearDown();
  }

  // A vertical pile with its head at the ground line in one limestone layer,
  // its soil moving by `movement` along Y at the ground line, by `tilt` of
  // it less at the layer's bottom (or still).
  void build(bool plane, double movement) {
    RunOptions.dimension = plane ? MODEL_2D : MODEL_3D;
    set_pile(1, 0.0, LENGTH, INCREMENTS, RIGID_EI);
    PileSection.diameter(SET, 1) = PileSection.diameter_bottom(SET, 1) = DIAMETER;
    PileTable.ground(1) = 0.0;
    PileTable.beta(1) = std::acos(-1.0) / 2.0;  // vertical in space
    PileTable.conn_zz(1) = PileTable.conn_yy(1) = CONN_FIX;
    auto& layer = SoilLayerInput;
    layer.count = 1;
    layer.soil_code(1) = SOIL_VUGGY_LIMESTONE;
    layer.top(1) = 0.0;
    layer.bottom(1) = LAYER_BOTTOM;
    for (int point = 1; point <= 2; ++point) {
      layer.props(1)(1, point) = 60.0 / 1728.0;  // unit weight, lb/in^3
      layer.props(1)(2, point) = STRENGTH;
    }
    SoilMovementProfile.count = still_soil ? 0 : 2;
    SoilMovementProfile.depth(1) = 0.0;
    SoilMovementProfile.depth(2) = LAYER_BOTTOM;
    SoilMovementProfile.scaled_move_y(1) = movement;
    SoilMovementProfile.scaled_move_y(2) = movement * (1.0 - tilt);
    SoilMovementProfile.scaled_move_z(1) = SoilMovementProfile.scaled_move_z(2) = 0.0;
    int status = 0;
    BUILD_SOIL_PROFILE(status);
    PREPARE_NODE_LAYOUT(status);
    if (plane) {
      NODE2D(1, status);
    } else {
      NODE(1, status);
    }
    ASSERT_EQ(status, 0);
    AnalysisControl.llp_tolerance = 1e-7;
    AnalysisControl.llp_max_iterations = ITERATION_LIMIT;
    AnalysisControl.loading_kind = 1;
  }

  // The solution of a pile of rigidity `ei` held at `state`, with the given
  // limit of lateral iterations.
  HeadResponse respond(const HeadState& state, double ei, int iteration_limit) {
    HeadResponse r;
    build(state.plane, state.movement);
    PileSection.ei_zz(SET, 1) = PileSection.ei_zz_bottom(SET, 1) = ei;
    PileSection.ei_yy(SET, 1) = PileSection.ei_yy_bottom(SET, 1) = ei;
    AnalysisControl.llp_max_iterations = iteration_limit;
    PileErrorWord.code = 0;
    if (state.plane) {
      const double u[3] = {};
      const double transform[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
      SOLVE_LATERAL_PILE_2D(1, state.y, state.rotation_y, 0.0, r.force_y, r.moment_zz, r.status, u, transform,
                            axial_profile, axial_profile, work);
    } else {
      const double u[6] = {};
      Matrix6 rotation{};
      SOLVE_LATERAL_PILE_3D(1, state.y, state.rotation_y, state.z, state.rotation_z, 0.0, 0.0, r.force_y, r.force_z,
                            r.moment_zz, r.moment_yy, r.status, u, rotation, axial_profile, axial_profile, work);
    }
    r.error = PileErrorWord.code;
    r.y = work.deflection_y;
    r.z = work.deflection_z;
    for (int row = 4; row <= INCREMENTS + 4; ++row) {
      r.last_change = std::max(r.last_change, std::fabs(work.deflection_y(row) - work.previous_deflection_y(row)));
      r.last_change = std::max(r.last_change, std::fabs(work.deflection_z(row) - work.previous_deflection_z(row)));
    }
    return r;
  }
};

TEST_F(LateralPileInMovingRock, PileHeldFromItsSoilTakesTheRocksLimitAtEveryNode) {
  // The limit per length b s_u at every node, the head node at the ground
  // line included: the trapezoidal head force is b s_u L, towards the soil.
  const double held = DIAMETER * STRENGTH / 2.0 * LENGTH;
  struct Case {
    const char* name;
    bool plane;
    double movement, head;
    double sign;  // of the head force: + pushed back towards -Y
  };
  const Case cases[] = {
      {"plane, held 2 in ahead of its soil", true, 1.0, 3.0, 1.0},
      {"plane, held 2 in behind its soil", true, 1.0, -1.0, -1.0},
      {"plane, soil moving towards -Y, held 2 in ahead", true, -1.0, 1.0, 1.0},
      {"plane, held where its soil moved", true, 1.0, 1.0, 0.0},
      {"space, held 2 in ahead of its soil", false, 1.0, 3.0, 1.0},
      {"space, held on the far side of its start, against the movement", false, 1.0, -1.0, -1.0},
      {"space, held where its soil moved", false, 1.0, 1.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HeadResponse r = respond({c.name, c.plane, c.movement, c.head, 0.0, 0.0, 0.0}, RIGID_EI, ITERATION_LIMIT);
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.error, 0) << "the solution closed";
    EXPECT_NEAR(r.force_y, c.sign * held, 1e-6 * held);
    EXPECT_EQ(r.force_z, 0.0);
  }
}

}  // namespace test_lateral_pile_moving_rock
}  // namespace
}  // namespace pilecap

namespace pilecap {
namespace {
namespace test_lateral_pile_moving_rock {

// The 24 in steel pipe of the whole-run families (EI 7.4e10 lb-in^2, 20 ft
// in 20 increments) held inches from its soil, as a far iterate of the cap
// puts it. The solution exists (the springs never soften below 0), but the
// rock holds the pile far harder than the pile can bend (b s_u L^4 / 8 EI is
// 135 in), and the plain secant iteration may crawl: held 21.8 in from its
// start and turned by 0.09 rad in rock moving 2.5 in, the tip, on the flat
// of the curve 2.3 in behind its soil, moves by 2.6e-4 in per iteration,
// that shrinking by under a hundredth each time, so that the plain
// iteration would close only after some 1300 iterations. About 1 in 125
// head states within 30 in and 0.15 rad of the start crawls so.
constexpr double PIPE_EI = 29e6 * 2549.0;  // lb-in^2
// The most iterations the input allows: enough for the plain iteration to
// close every state below on its own.
constexpr int UNHURRIED_LIMIT = MAX_ITERATION_LIMIT;
// The plain iteration here, a contraction of ratio below 0.999, stops at
// the pile tolerance (1e-7 in) up to 1e-7 / (1 - 0.999) from its fixed
// point: the deflections of two closed solutions agree to this (in).
constexpr double SLOW_STOP_REACH = 1e-4;
// Their head forces agree to this share of b s_u L (and their moments of
// b s_u L^2).
constexpr double HEAD_AGREEMENT = 1e-6;

// Head states inches from the soil, movements from 1 to 10 in, at which the
// plain secant iteration crawled (and was left open at 200 iterations) when
// it ran on y rather than on the displacement against the soil.
const HeadState CRAWLING_STATES[] = {
    {"plane, rock moving 2.5 in, held 21.8 in and turned 0.09 rad", true, 2.5, 21.8, -0.090242, 0.0, 0.0},
    {"plane, rock moving 5 in, held 16.5 in behind its start", true, 5.0, -16.5, 0.1, 0.0, 0.0},
    {"plane, rock moving 5 in, held 18.6 in ahead", true, 5.0, 18.6, -0.05, 0.0, 0.0},
    {"plane, rock moving 10 in, held 11.1 in behind its start", true, 10.0, -11.1, 0.1, 0.0, 0.0},
    {"plane, rock moving 10 in, held 5.1 in ahead", true, 10.0, 5.1, -0.075, 0.0, 0.0},
    {"space, rock moving 1 in, held 24 in along y and 12 in along z", false, 1.0, 24.0, 0.05, 12.0, -0.025},
    {"space, rock moving 2.5 in, held behind its start", false, 2.5, -21.9, -0.05, -10.95, 0.025},
    {"space, rock moving 5 in, held 13.2 in along y and 6.6 in along z", false, 5.0, 13.2, -0.075, 6.6, 0.0375},
    {"space, rock moving 10 in, held 3 in behind and turned 0.15 rad", false, 10.0, -3.0, 0.15, -1.5, -0.075},
    {"space, rock moving 10 in, held 29.4 in along y and 14.7 in along z", false, 10.0, 29.4, 0.05, 14.7, -0.025},
};

// Head states at which the plain iteration on y was seen to crawl early on,
// then sped up and closed within the limit (at iterations 133, 167 and 131).
const HeadState LATE_CLOSING_STATES[] = {
    {"plane, rock moving 2.5 in, held 29.4 in ahead", true, 2.5, 29.4, -0.125, 0.0, 0.0},
    {"plane, rock moving 10 in, held 16.5 in behind its start", true, 10.0, -16.5, 0.125, 0.0, 0.0},
    {"space, rock moving 10 in, held 27.3 in behind its start", false, 10.0, -27.3, 0.025, -13.65, -0.0125},
};

bool same_bits(const HeadResponse& a, const HeadResponse& b) {
  if (a.force_y != b.force_y || a.force_z != b.force_z) return false;
  if (a.moment_zz != b.moment_zz || a.moment_yy != b.moment_yy) return false;
  for (int row = 4; row <= INCREMENTS + 4; ++row) {
    if (a.y(row) != b.y(row) || a.z(row) != b.z(row)) return false;
  }
  return true;
}

// Two closed solutions of one state agree: deflections to SLOW_STOP_REACH,
// head forces and moments to HEAD_AGREEMENT of the rock's limit.
void expect_same_answer(const HeadResponse& a, const HeadResponse& b) {
  const double held = DIAMETER * STRENGTH / 2.0 * LENGTH;
  for (int row = 4; row <= INCREMENTS + 4; ++row) {
    EXPECT_NEAR(a.y(row), b.y(row), SLOW_STOP_REACH) << "row " << row;
    EXPECT_NEAR(a.z(row), b.z(row), SLOW_STOP_REACH) << "row " << row;
  }
  EXPECT_NEAR(a.force_y, b.force_y, HEAD_AGREEMENT * held);
  EXPECT_NEAR(a.force_z, b.force_z, HEAD_AGREEMENT * held);
  EXPECT_NEAR(a.moment_zz, b.moment_zz, HEAD_AGREEMENT * held * LENGTH);
  EXPECT_NEAR(a.moment_yy, b.moment_yy, HEAD_AGREEMENT * held * LENGTH);
}

// Regression: a plain iteration that crawled was left open at the limit.
TEST_F(LateralPileInMovingRock, FlexiblePileHeldFarFromItsSoilCloses) {
  const HeadResponse r = respond(CRAWLING_STATES[0], PIPE_EI, ITERATION_LIMIT);
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.error, 0) << "the solution closed";
  // No node can take more than the rock's limit.
  EXPECT_LE(std::fabs(r.force_y), DIAMETER * STRENGTH / 2.0 * LENGTH);
}

// Every hard state closes within the limit on a fixed point of the secant
// iteration, its head force within the rock's limit b s_u L, and on the
// answer the plain iteration reaches when given the iterations it needs.
// Where the plain iteration closes within the limit it keeps every bit (the
// watch over its pace changes nothing); where it would not, the safeguard
// closes it, and at least one of these states needs the safeguard.
TEST_F(LateralPileInMovingRock, HardStatesCloseOnTheAnswerOfTheUnhurriedIteration) {
  const double held = DIAMETER * STRENGTH / 2.0 * LENGTH;
  std::vector<HeadState> states(std::begin(CRAWLING_STATES), std::end(CRAWLING_STATES));
  states.insert(states.end(), std::begin(LATE_CLOSING_STATES), std::end(LATE_CLOSING_STATES));
  int safeguarded = 0;
  for (const HeadState& state : states) {
    SCOPED_TRACE(state.name);
    const HeadResponse r = respond(state, PIPE_EI, ITERATION_LIMIT);
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.error, 0) << "the solution closed";
    EXPECT_LT(r.last_change, AnalysisControl.llp_tolerance) << "the last solve reproduced its input";
    EXPECT_LE(std::hypot(r.force_y, r.force_z), held);
    const HeadResponse unhurried = respond(state, PIPE_EI, UNHURRIED_LIMIT);
    ASSERT_EQ(unhurried.error, 0);
    if (!same_bits(r, unhurried)) ++safeguarded;
    expect_same_answer(r, unhurried);
  }
  EXPECT_GT(safeguarded, 0) << "no state needs the safeguard: these states no longer test it";
}

// A movement alike at every node only translates the problem. The pile held
// at y in rock moving by m answers as the moving-rock iteration answers the
// same movement varying by a hair with depth, and the states at which that
// iteration crawled close.
TEST_F(LateralPileInMovingRock, UniformMovementClosesOnTheMovingRocksAnswer) {
  for (const HeadState& state : CRAWLING_STATES) {
    SCOPED_TRACE(state.name);
    tilt = 0.0;
    const HeadResponse moving = respond(state, PIPE_EI, ITERATION_LIMIT);
    ASSERT_EQ(moving.status, 0);
    ASSERT_EQ(moving.error, 0) << "the solution closed";
    tilt = MOVEMENT_TILT;
    const HeadResponse tilted = respond(state, PIPE_EI, UNHURRIED_LIMIT);
    ASSERT_EQ(tilted.error, 0);
    expect_same_answer(moving, tilted);
  }
}

// A movement that falls linearly with depth, met by the pile's head at the
// soil's own place and slope: y = m solves the beam (a straight line has no
// moment or shear), its head and tip conditions and the springs (which then
// carry nothing), exactly in the finite-difference scheme. Every node stands
// on its soil, and the head takes no force and no moment, however stiff the
// rock at its cusp, in either form.
TEST_F(LateralPileInMovingRock, PileMeetingALinearMovementStandsOnItsSoil) {
  const double held = DIAMETER * STRENGTH / 2.0 * LENGTH;
  struct Case {
    const char* name;
    bool plane;
    double movement, tilt;
  };
  const Case cases[] = {
      {"plane, 10 in at the ground line falling by half to the layer's bottom", true, 10.0, 0.5},
      {"plane, 2.5 in rising by a tenth", true, 2.5, -0.1},
      {"space, 10 in falling by half", false, 10.0, 0.5},
      {"space, 1 in falling by 1e-4 of itself", false, 1.0, 1e-4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tilt = c.tilt;
    const double slope = -c.movement * c.tilt / LAYER_BOTTOM;  // dm/dx, the soil's slope along the pile
    // The plane's fixed head takes its slope as the rotation, the space's as
    // minus the rotation of its y plane.
    const HeadState state{c.name, c.plane, c.movement, c.movement, c.plane ? slope : -slope, 0.0, 0.0};
    const HeadResponse r = respond(state, PIPE_EI, ITERATION_LIMIT);
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.error, 0) << "the solution closed";
    for (int row = 4; row <= INCREMENTS + 4; ++row) {
      const double x = (row - 4) * LENGTH / INCREMENTS;
      EXPECT_NEAR(r.y(row), c.movement + slope * x, 1e-9 * c.movement) << "row " << row;
      EXPECT_EQ(r.z(row), 0.0) << "row " << row;
    }
    EXPECT_NEAR(r.force_y, 0.0, 1e-9 * held);
    EXPECT_NEAR(r.moment_zz, 0.0, 1e-9 * held * LENGTH);
  }
}

// And it answers, to the bit, as the pile held at y - m in still rock, its
// deflections moved by m: at the states where the iteration in still rock
// closes on its own (elsewhere a still soil's iteration that does not close
// is left to the cap's step halving, and the moving rock's safeguard makes
// the difference).
TEST_F(LateralPileInMovingRock, UniformMovementTranslatesTheAnswerInStillRock) {
  const HeadState states[] = {CRAWLING_STATES[2], LATE_CLOSING_STATES[0], LATE_CLOSING_STATES[1]};
  for (const HeadState& state : states) {
    SCOPED_TRACE(state.name);
    tilt = 0.0;
    const HeadResponse moving = respond(state, PIPE_EI, ITERATION_LIMIT);
    ASSERT_EQ(moving.error, 0) << "the solution closed";
    HeadState held_still = state;
    held_still.y -= state.movement;
    still_soil = true;
    const HeadResponse still = respond(held_still, PIPE_EI, ITERATION_LIMIT);
    ASSERT_EQ(still.error, 0);
    EXPECT_EQ(moving.force_y, still.force_y);
    EXPECT_EQ(moving.force_z, still.force_z);
    EXPECT_EQ(moving.moment_zz, still.moment_zz);
    EXPECT_EQ(moving.moment_yy, still.moment_yy);
    for (int row = 4; row <= INCREMENTS + 4; ++row) {
      EXPECT_NEAR(moving.y(row), still.y(row) + state.movement, 1e-12 * state.movement) << "row " << row;
      EXPECT_EQ(moving.z(row), still.z(row)) << "row " << row;
    }
    still_soil = false;
  }
}

}  // namespace test_lateral_pile_moving_rock
}  // namespace
}  // namespace pilecap
