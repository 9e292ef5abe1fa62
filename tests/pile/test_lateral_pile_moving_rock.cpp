// A pile in vuggy limestone whose soil moves, through the real p-y springs
// and both forms of the lateral solution. The rock's curve reaches its limit
// b s_u a twentieth of an inch from the soil, so a rigid pile held inches
// from its soil takes that limit at every node below the ground line, pushed
// back towards the soil whichever side it is held on (also in space, where
// the springs read the resultant deflection against the magnitude of the
// movement); a pile held where its soil has moved takes nothing.
#include <cmath>

#include "tests/pile/pile_fixture.hpp"

namespace pilecap {
namespace {

constexpr double LENGTH = 240.0;     // in
constexpr int INCREMENTS = 20;       // h = 12 in
constexpr double RIGID_EI = 1.0e17;  // lb-in^2: bends by 1e-4 in under the limit
constexpr double DIAMETER = 24.0;    // in
constexpr double STRENGTH = 2000.0;  // q_u, psi; s_u = q_u / 2
constexpr double LAYER_BOTTOM = 480.0;

class LateralPileInMovingRock : public testing::PileTest {
 protected:
  LateralPileWork work{};
  PileRowVector axial_profile{};

  void TearDown() override {
    SoilMovementProfile.count = 0;
    testing::PileTest::TearDown();
  }

  // A vertical pile with its head at the ground line in one limestone layer,
  // its soil moving by `movement` along Y at every depth.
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
    SoilMovementProfile.count = 2;
    SoilMovementProfile.depth(1) = 0.0;
    SoilMovementProfile.depth(2) = LAYER_BOTTOM;
    SoilMovementProfile.move_y(1) = SoilMovementProfile.move_y(2) = movement;
    SoilMovementProfile.move_z(1) = SoilMovementProfile.move_z(2) = 0.0;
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
    AnalysisControl.llp_max_iterations = 200;
    AnalysisControl.loading_kind = 1;
  }

  // The lateral head force (y) of the pile held at `head` without rotation,
  // and the z force in space.
  void solve(bool plane, double head, double& force_y, double& force_z, int& status) {
    force_y = force_z = 0.0;
    status = 0;
    if (plane) {
      const double u[3] = {};
      const double transform[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
      double moment = 0.0;
      SOLVE_LATERAL_PILE_2D(1, head, 0.0, 0.0, force_y, moment, status, u, transform, axial_profile, axial_profile,
                            work);
    } else {
      const double u[6] = {};
      Matrix6 rotation{};
      double moment_zz = 0.0, moment_yy = 0.0;
      SOLVE_LATERAL_PILE_3D(1, head, 0.0, 0.0, 0.0, 0.0, 0.0, force_y, force_z, moment_zz, moment_yy, status, u,
                            rotation, axial_profile, axial_profile, work);
    }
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
    build(c.plane, c.movement);
    double force_y = 0.0, force_z = 0.0;
    int status = 0;
    PileErrorWord.code = 0;
    solve(c.plane, c.head, force_y, force_z, status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(PileErrorWord.code, 0) << "the solution closed";
    EXPECT_NEAR(force_y, c.sign * held, 1e-6 * held);
    EXPECT_EQ(force_z, 0.0);
  }
}

}  // namespace
}  // namespace pilecap

namespace pilecap {
namespace {

// A fault left open: the 24 in steel pipe of the whole-run families (EI
// 7.4e10 lb-in^2, 20 ft in 20 increments) in the same rock moving 2.5 in,
// held 21.8 in from its start and turned by 0.09 rad, as a far iterate of
// the cap puts it. The solution exists (the springs never soften below 0),
// but the rock holds the pile far harder than the pile can bend (b s_u L^4 /
// 8 EI is 135 in), and the secant iteration crawls: the tip, on the flat of
// the curve 2.3 in behind its soil, moves by 2.6e-4 in per iteration, that
// shrinking by a hundredth each time, and the safeguard never takes over
// (the change keeps reaching new lows), so the solution is left open at the
// limit of 200 iterations. About 1 in 250 head states inches from the soil
// ends so; near the answer every one closes within 20 iterations.
TEST_F(LateralPileInMovingRock, DISABLED_FlexiblePileHeldFarFromItsSoilCloses) {
  build(true, 2.5);
  PileSection.ei_zz(SET, 1) = PileSection.ei_zz_bottom(SET, 1) = 29e6 * 2549.0;
  PileSection.ei_yy(SET, 1) = PileSection.ei_yy_bottom(SET, 1) = 29e6 * 2549.0;
  const double u[3] = {};
  const double transform[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  double force = 0.0, moment = 0.0;
  int status = 0;
  PileErrorWord.code = 0;
  SOLVE_LATERAL_PILE_2D(1, 21.8, -0.090242, 0.0, force, moment, status, u, transform, axial_profile, axial_profile,
                        work);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(PileErrorWord.code, 0) << "the solution closed";
  // No node can take more than the rock's limit.
  EXPECT_LE(std::fabs(force), DIAMETER * STRENGTH / 2.0 * LENGTH);
}

}  // namespace
}  // namespace pilecap
