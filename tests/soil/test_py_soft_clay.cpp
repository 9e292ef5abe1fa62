// Soft clay p-y curves against the published closed form: pu = min((3 +
// gamma z / c + J z / b) c b, 9 c b), y50 = 2.5 e50 b, p = 0.5 pu (y/y50)^(1/3)
// up to pu at 8 y50; cyclic 0.72 pu beyond 3 y50, falling above the
// transition depth to 0.72 pu z / xr at 15 y50.
#include <algorithm>
#include <cmath>

#include "tests/soil/py_fixture.hpp"

namespace pilecap::testing {
namespace {
namespace test_py_soft_clay {

constexpr double C = 10.0, GAMMA = 0.04, E50 = 0.01, B = 12.0, H = 12.0;
constexpr double Y50 = 2.5 * E50 * B;

double ultimate(double z, double j = 0.5) { return std::min((3.0 + GAMMA * z / C + j * z / B) * C * B, 9.0 * C * B); }

class SoftClayTest : public PyTest {
 protected:
  void SetUp() override {
    PyTest::SetUp();
    set_layers({{0.0, 2000.0}}, SOIL_SOFT_CLAY);
    set_constant(SoilProfile.cohesion, C);
    set_constant(SoilProfile.e50, E50);
    set_unit_weight(GAMMA);
    set_pile(41, H, B);
    set_range(1, 1, 41);
  }
};

struct ClayCase {
  const char* name;
  int kind;      // loading kind
  int node;      // node (z = (node - 1) H)
  double u_y50;  // deflection in y50
  double p_pu;   // expected p / pu (0: computed below)
};

TEST_F(SoftClayTest, CurveMatchesClosedFormAtHandCheckedPoints) {
  // Shallow node 3: z = 24, xr = 6 c b / (gamma b + 0.5 c) = 720 / 5.48 = 131.4.
  const double z_shallow = 24.0;
  const double xr = 6.0 * C * B / (GAMMA * B + 0.5 * C);
  const double pr_pu = 0.72 * z_shallow / xr;
  const ClayCase cases[] = {
      {"static at y50", 1, 3, 1.0, 0.5},
      {"static at 8 y50 reaches pu", 1, 3, 8.0, 1.0},
      {"static beyond 8 y50 stays pu", 1, 3, 20.0, 1.0},
      {"static at 2 y50", 1, 3, 2.0, 0.5 * std::cbrt(2.0)},
      {"static deep node, pu = 9 c b", 1, 41, 8.0, 1.0},
      {"cyclic below 3 y50 is the static curve", 0, 3, 2.0, 0.5 * std::cbrt(2.0)},
      {"cyclic deep (z >= xr) holds 0.72 pu", 0, 41, 5.0, 0.72},
      {"cyclic shallow reaches residual at 15 y50", 0, 3, 15.0, pr_pu},
      {"cyclic shallow stays residual", 0, 3, 40.0, pr_pu},
      {"cyclic shallow halfway at 9 y50", 0, 3, 9.0, 0.5 * (0.72 + pr_pu)},
  };
  for (const ClayCase& c : cases) {
    AnalysisControl.loading_kind = c.kind;
    double p = 0.0, es = 0.0;
    const double u = c.u_y50 * Y50;
    evaluate_at(c.node, u, p, es);
    const double pu = ultimate((c.node - 1) * H);
    expect_close(-p, c.p_pu * pu, 1e-6, c.name);
    expect_close(es * u, -p, 1e-12, c.name);
  }
  // Node 41 lies below the depth where Np reaches 9.
  EXPECT_GT(3.0 + GAMMA * 480.0 / C + 0.5 * 480.0 / B, 9.0);
}

TEST_F(SoftClayTest, UserJAndInitialKVariants) {
  SoilProfile.layer_code(1) = SOIL_SOFT_CLAY_USER_J;
  set_constant(SoilProfile.j_factor, 0.25);
  double p = 0.0, es = 0.0;
  evaluate_at(5, Y50, p, es);
  expect_close(-p, 0.5 * ultimate(48.0, 0.25), 1e-12, "code 13 uses the layer's J");

  // Code 14 with a small k lies on the initial line k z u.
  SoilProfile.layer_code(1) = SOIL_MOD_SOFT_CLAY_INITIAL_K;
  set_constant(SoilProfile.subgrade_k, 1.0);
  evaluate_at(5, Y50, p, es);
  expect_close(-p, 1.0 * 48.0 * Y50, 1e-12, "code 14 capped by k z u");
  // With a very large k it is the code 13 curve.
  set_constant(SoilProfile.subgrade_k, 1e12);
  evaluate_at(5, 4.0 * Y50, p, es);
  expect_close(-p, 0.5 * ultimate(48.0, 0.25) * std::cbrt(4.0), 1e-6, "code 14, large k");
  // Zero deflection: p = 0, Es = k z.
  evaluate_at(5, 0.0, p, es);
  EXPECT_EQ(p, 0.0);
  expect_close(es, 1e12 * 48.0, 1e-12, "code 14 initial modulus");
  // k of 0 takes the clay default: c = 10 psi lies in the band from 6.94 to
  // 13.9 psi, static 500 lb/in^3.
  set_constant(SoilProfile.subgrade_k, 0.0);
  evaluate_at(5, 1e-3 * Y50, p, es);
  expect_close(-p, std::min(500.0 * 48.0 * 1e-3 * Y50, 0.5 * ultimate(48.0, 0.25) * std::cbrt(1e-3)), 1e-6,
               "code 14 default k");
}

TEST_F(SoftClayTest, CodesOutsideTheTableAreSoftClay) {
  double p1 = 0.0, es = 0.0;
  evaluate_at(7, 3.0 * Y50, p1, es);
  for (int code : {0, 15, -3}) {
    SoilProfile.layer_code(1) = code;
    double p = 0.0;
    evaluate_at(7, 3.0 * Y50, p, es);
    EXPECT_EQ(p, p1) << "code " << code;
  }
}

TEST_F(SoftClayTest, SweepInvariants) {
  ClosePileFactors.p_factor_1(PILE) = 0.8;
  ClosePileFactors.y_factor_1(PILE) = 1.25;
  SoilMovementProfile.count = 1;  // soil movements present
  for (int code : {SOIL_SOFT_CLAY, SOIL_SOFT_CLAY_USER_J, SOIL_MOD_SOFT_CLAY_INITIAL_K}) {
    SoilProfile.layer_code(1) = code;
    set_constant(SoilProfile.j_factor, 0.5);
    set_constant(SoilProfile.subgrade_k, 50.0);
    for (int kind : {1, 0}) {
      AnalysisControl.loading_kind = kind;
      const int j = 9;
      const double m = 0.3;
      at(move1_, j) = m * 0.6;
      at(move2_, j) = m * 0.8;
      double previous = -1.0;
      for (int step = -60; step <= 60; ++step) {
        const double y = m + step * 0.5 * Y50;
        at(y_, j) = y;
        ASSERT_EQ(run(), 0);
        const double p = at(p_, j), es = at(es_, j);
        const double u = std::abs(y - m);
        if (step == 0) {
          EXPECT_GE(p, 0.0) << "y = m gives a non-negative reaction";
          EXPECT_NEAR(p, 0.0, 1e-9);
          EXPECT_GT(es, 0.0) << "initial modulus at u = 0, code " << code;
          continue;
        }
        EXPECT_TRUE(step > 0 ? p < 0.0 : p > 0.0) << "p opposes y - m, code " << code << " step " << step;
        expect_close(es * u * 1.25, std::abs(p), 1e-12, "Es u Y = |p|");
        expect_close(at(es_move_, j), es * m, 1e-12, "es_move = Es m");
        if (step > 0 && kind == 1) {
          // (the single-precision cube root overshoots pu by a few parts in 1e8 at 8 y50)
          EXPECT_GE(std::abs(p), previous * (1.0 - 1e-7)) << "static curve is monotone, code " << code;
          previous = std::abs(p);
        }
      }
    }
  }
}

TEST_F(SoftClayTest, LayerIntegralFollowsLoadingKind) {
  // Nodes 1..5 of a layer 0..48: node 1 is at the ground (skipped), nodes 2-5
  // have length h in the layer except node 5 at the bottom, with h / ... .
  set_layers({{0.0, 48.0}, {48.0, 2000.0}}, SOIL_SOFT_CLAY);
  set_constant(SoilProfile.cohesion, C);
  set_constant(SoilProfile.e50, E50);
  set_unit_weight(GAMMA);
  set_range(1, 1, 5);
  set_range(2, 5, 41);
  double expected = 0.0;
  for (int j = 2; j <= 5; ++j) expected += (j == 5 ? H : H) * ultimate((j - 1) * H);
  // Node 5 sits on the layer bottom: length = h + (bottom - x) = h.
  AnalysisControl.loading_kind = 1;
  ASSERT_EQ(run(), 0);
  expect_close(PileLayerData.ultimate_resistance(PILE, 1), expected, 1e-12, "static integral");
  PileLayerData.eq_depth(PILE, 2) = 0.0;
  AnalysisControl.loading_kind = 0;
  ASSERT_EQ(run(), 0);
  expect_close(PileLayerData.ultimate_resistance(PILE, 1), 0.72 * expected, 1e-6, "cyclic integral");
  AnalysisControl.loading_kind = 2;
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(PileLayerData.ultimate_resistance(PILE, 1), 0.0) << "kind 2 adds nothing";
}

TEST_F(SoftClayTest, GeneratedCurveHasSeventeenDefaultPoints) {
  RunOptions.print_py_curves = 1;
  GeneratedPyCurve.active = 1;
  GeneratedPyCurve.from_plot_list = 1;
  set_range(1, 3, 3);
  at(y_, 3) = 1.0;
  ASSERT_EQ(run(), 0);
  const double pu = ultimate(24.0);
  for (int i = 1; i <= 17; ++i) {
    const double u = DEFAULT_PY_CURVE_POINTS(i) * 8.0 * Y50;
    const double expected = u == 0.0 ? 0.0 : (u >= 8.0 * Y50 ? pu : 0.5 * pu * std::cbrt(u / Y50));
    expect_close(GeneratedPyCurve.y(i), u, 1e-12, "deflection");
    expect_close(GeneratedPyCurve.p(i), expected, 1e-6, "reaction");
  }
  EXPECT_EQ(GeneratedPyCurve.plot_soil_code, 1);
  EXPECT_EQ(GeneratedPyCurve.plot_in_soil, 1);
  EXPECT_EQ(GeneratedPyCurve.plot_depth, 24.0);
}

TEST_F(SoftClayTest, PrintedCurveBlock) {
  RunOptions.print_py_curves = 1;
  GeneratedPyCurve.active = 1;
  GeneratedPyCurve.from_plot_list = 0;
  GeneratedPyCurve.request = 1;
  GeneratedPyCurve.num_points = 2;
  PyPrintRequest.y(1, 1) = 0.0;
  PyPrintRequest.y(1, 2) = Y50;
  set_range(1, 3, 3);
  ASSERT_EQ(run(), 0);
  // z = 24 in = 2 ft; c = 10 psi = 1440 lb/ft^2; gamma = 0.04 lb/in^3 = 69.12 lb/ft^3.
  const std::string expected =
      "\n"
      "         DEPTH BELOW GS      DIAM         C         GAMMA         E50\n"
      "               FT             IN       LBS/FT**2    LBS/FT**3\n"
      "              2.00          12.000    0.1440E+04   0.6912E+02   0.1000E-01\n"
      "             EQ. DEPTH =    2.00 FT\n"
      "\n"
      "                                     Y,IN             P,LBS/IN\n";
  const std::string echo = fio::memory_contents(UNIT_ECHO);
  ASSERT_GE(echo.size(), expected.size());
  EXPECT_EQ(echo.substr(0, expected.size()), expected);
  // Two point rows follow, the second at y50 with 0.5 pu = 0.5 x 491.52 lb/in.
  EXPECT_NE(echo.find(expected + std::string(34, ' ') + "0.00000" + std::string(13, ' ') + "0.00000 \n" +
                      std::string(34, ' ') + "0.30000" + std::string(13, ' ') + "245.760 \n"),
            std::string::npos)
      << echo;
  EXPECT_EQ(echo.find("WARNING"), std::string::npos) << "no warning for the first point at 0";
}

}  // namespace test_py_soft_clay
}  // namespace
}  // namespace pilecap::testing
