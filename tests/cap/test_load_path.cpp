// The load path's judgement of a step's balance and its reading of where a
// branch ends, on paths whose shapes are known in closed form: a limit
// point (the movement u = u* - A sqrt(s* - s) near the end of a stable
// branch, with its falling branch u* + A sqrt(s* - s) beyond), the power
// law of a soil curve rising from its cusp (u = C s^m) and a corner of a
// load-settlement curve (the stiffness falls fivefold at once). Each is
// judged in two unit systems and must give one verdict.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <utility>

#include "cap/cap_acceptance.hpp"
#include "cap/cap_dimension.hpp"
#include "tests/support/engine_state.hpp"

namespace pilecap {
namespace {
namespace test_load_path {

using LoadPath = testing::EngineTest;
using D = CapDimension2D;
using State = D::State;

// A path of the plane cap: the vertical movement grows with the share as a
// straight line, the sideways one (DOF 2) and the turn (DOF 3, a
// thousandth of it per unit) as the shape given; lengths times `unit`.
struct Path {
  std::function<double(double)> sideways;
  double unit = 1.0;
  State::Vector at(double share) const {
    State::Vector u;
    u(1) = 0.3 * share * unit;
    u(2) = sideways(share) * unit;
    u(3) = 1e-3 * sideways(share);
    return u;
  }
};

// The limit point's share and movement: u = A (sqrt(s*) - sqrt(s* - s))
// rises from 0 to u* at s*, and beyond it the falling branch
// A (sqrt(s*) + sqrt(s* - s)) balances the same shares.
constexpr double LIMIT_SHARE = 0.74, LIMIT_MOVEMENT = 0.32;

double fold() { return LIMIT_MOVEMENT / std::sqrt(LIMIT_SHARE); }
double stable_branch(double s) { return fold() * (std::sqrt(LIMIT_SHARE) - std::sqrt(std::max(LIMIT_SHARE - s, 0.0))); }
double falling_branch(double s) {
  return fold() * (std::sqrt(LIMIT_SHARE) + std::sqrt(std::max(LIMIT_SHARE - s, 0.0)));
}

// The state after converged steps at `shares` along `path` (the run
// starting at share 0), about to take the step to `next`.
State state_on(const Path& path, std::initializer_list<double> shares, double next) {
  State s;
  s.full_load(1) = 1.0;
  s.full_load(2) = 0.02;
  s.displacement = path.at(0.0);
  CAP_PATH_START<D>(s);
  for (const double share : shares) {
    s.tcur = share;
    s.step_displacement.fill(0.0);
    s.step_start_displacement = path.at(share);
    CAP_PATH_KEEP<D>(s);
    s.converged_fraction = share;
  }
  s.tcur = next;
  return s;
}

// The step's balance at `reached` (a cap displacement) judged by the path.
bool questioned(State s, const State::Vector& reached) {
  for (int k = 1; k <= D::DOFS; ++k) s.step_displacement(k) = reached(k) - s.step_start_displacement(k);
  State::Vector along;
  return CAP_PATH_SUSPECT<D>(s, along);
}

TEST_F(LoadPath, StepsAlongTheStableBranchPassAndBalancesOffItAreQuestioned) {
  for (const double unit : {1.0, 0.0254}) {
    SCOPED_TRACE(unit);
    const Path stable{stable_branch, unit};
    const Path falling{falling_branch, unit};
    struct Case {
      const char* name;
      std::initializer_list<double> shares;
      double next;
    } cases[] = {{"quarter steps, far from the end", {0.25, 0.5}, 0.6},
                 {"a step onto the end itself", {0.5, 0.6875}, LIMIT_SHARE},
                 {"halved steps near the end", {0.6875, 0.71875}, 0.734375},
                 {"a small step after a large one", {0.5, 0.71875}, 0.734375}};
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      const State s = state_on(stable, c.shares, c.next);
      EXPECT_FALSE(questioned(s, stable.at(c.next)));
      if (c.next < LIMIT_SHARE) {
        EXPECT_TRUE(questioned(s, falling.at(c.next)));
      }
      // Leaning back against the sideways load.
      State::Vector leaning = stable.at(c.next);
      leaning(2) = -leaning(2);
      leaning(3) = -leaning(3);
      EXPECT_TRUE(questioned(s, leaning));
    }
  }
}

TEST_F(LoadPath, AFirstStepIsQuestionedOnlyWhereItLeansAgainstItsLoad) {
  const Path stable{stable_branch};
  const State s = state_on(stable, {}, 0.25);
  State::Vector reached = stable.at(0.25);
  EXPECT_FALSE(questioned(s, reached));
  reached(2) = -reached(2);
  EXPECT_TRUE(questioned(s, reached));
}

// Where the path stands within a few steps of its limit point the
// stiffness falling to zero says so; a power-law soil and a corner of the
// axial curve soften the path without an end, and say nothing.
TEST_F(LoadPath, TheEndOfABranchIsReadFromTheLastSteps) {
  constexpr double STEP = 1.0 / 64.0;
  auto power = [](double m) { return [m](double s) { return 0.4 * std::pow(s, m); }; };
  auto corner = [](double s) { return s < 0.5 ? 0.1 * s : 0.05 + 0.5 * (s - 0.5); };
  // The stable branch (the corner), but a newest step moving at 0.95 (0.9)
  // of the rate of the step before.
  auto paused = [](double s) {
    if (s != 0.737) return stable_branch(s);
    return stable_branch(0.733) + 0.95 * (stable_branch(0.733) - stable_branch(0.725)) / 0.008 * 0.004;
  };
  auto corner_paused = [corner](double s) {
    if (s != 0.5625) return corner(s);
    return corner(0.53125) + 0.9 * (corner(0.53125) - corner(0.5)) / 0.03125 * 0.03125;
  };
  // The stable branch, but a newest state a little behind the one before.
  auto hair_back = [](double s) {
    if (s == 0.7355) return stable_branch(0.735) - 0.002;
    if (s == 0.5005) return stable_branch(0.5) - 0.002;
    return stable_branch(s);
  };
  // A branch that ends more abruptly than a limit point's square root (a
  // plane bent of three short battered piles pushed sideways, its sideways
  // movement in inches at the shares of a run at 0.69 of its capacity, the
  // end at 0.983): from its last two steps the end extrapolates to 5 % of
  // the load beyond, from the two before to 11 %: the estimates close in.
  auto abrupt = [](double s) {
    const std::pair<double, double> measured[] = {
        {0.75, 1.7361}, {0.8125, 2.2072}, {0.875, 2.7607}, {0.9375, 3.4064}, {0.96875, 3.8277}};
    for (const auto& [share, movement] : measured) {
      if (s == share) return movement;
    }
    return 0.0;
  };
  struct Case {
    const char* name;
    std::function<double(double)> shape;
    std::initializer_list<double> shares;
    bool ends;
  } cases[] = {
      {"limit point, quarter steps halved", stable_branch, {0.625, 0.6875, 0.71875, 0.734375}, true},
      {"limit point, fine steps", stable_branch, {0.737, 0.7375, 0.738, 0.7385}, true},
      {"limit point, far below it", stable_branch, {0.25, 0.375, 0.5, 0.5625}, false},
      {"cube of the share", power(3.0), {0.625, 0.6875, 0.71875, 0.734375}, false},
      {"fourth power, low shares", power(4.0), {0.109375, 0.125, 0.140625, 0.15625}, false},
      {"corner of the axial curve", corner, {0.4375, 0.46875, 0.5, 0.53125}, false},
      {"a step past a corner", corner, {0.46875, 0.5, 0.53125, 0.5625}, false},
      // A last step beside the end that moved the cap back by a hair (its
      // states resolve no more there): the steps before it tell the end.
      {"limit point, the last step back by a hair", hair_back, {0.70, 0.72, 0.735, 0.7355}, true},
      {"far below it, the last step back by a hair", hair_back, {0.25, 0.375, 0.5, 0.5005}, false},
      // A last step that softened no more after three that did (a kink of
      // a curve stiffens the path for a step): the steps before it tell.
      {"limit point, the last step paused", paused, {0.70, 0.715, 0.725, 0.733, 0.737}, true},
      {"a corner, then a step paused", corner_paused, {0.4375, 0.46875, 0.5, 0.53125, 0.5625}, false},
      // An end whose estimates close in, though the newest lies farther than
      // a thirtysecond of the load carried; a power of the share, whose
      // estimates recede with the load, on the same steps.
      {"an abrupt end the estimates close in on", abrupt, {0.75, 0.8125, 0.875, 0.9375, 0.96875}, true},
      {"fourth power, the last step halved", power(4.0), {0.75, 0.8125, 0.875, 0.9375, 0.96875}, false},
      {"cube, the last step halved", power(3.0), {0.75, 0.8125, 0.875, 0.9375, 0.96875}, false},
  };
  for (const double unit : {1.0, 0.0254}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (unit == 1.0 ? ", in" : ", m"));
      const Path path{c.shape, unit};
      const State s = state_on(path, c.shares, 1.0);
      EXPECT_EQ(CAP_PATH_LOSES_STIFFNESS<D>(s, STEP), c.ends);
    }
  }
}

// The path of a run whose start lies far back, at `share`: it keeps its
// last states alone.
void start_far_back(State& s, double share) {
  CAP_PATH_START<D>(s);
  s.path_share[0] = share;
}

// A state converged at `share`, standing at `at` with `turn_residual` left
// on its turn, kept on the path.
void keep_converged(State& s, double share, const State::Vector& at, double turn_residual) {
  s.tcur = share;
  s.step_displacement.fill(0.0);
  s.step_start_displacement = at;
  s.residual.fill(0.0);
  s.residual(3) = turn_residual;
  CAP_PATH_KEEP<D>(s);
  s.converged_fraction = share;
}

// A pinned 2 x 2 turned by a torque alone, in steps of 1 / 1280 of it at
// 0.8 of the torque its branch carries to the range (an SI deck: kN m,
// rad, m). Its states balanced within a tenth to a fifth of a step's
// torque, and its turn per share jittered by as much (1e-4 rad a step
// 1.0, 1.0, 1.2, then 0.5 times, where its coarse steps soften steadily by
// 5 % a step): the jump and the pause read as a limit point's steady
// softening. Its translation along the piles' axis moved by 1e-17 m a step
// and grew from step to step, far below the 2.5e-13 m the pile solutions
// resolve. Each named the stability at 0.8 of that torque; neither tells
// where the path's stiffness ends but where its states resolve it.
TEST_F(LoadPath, StepsWithinTheirStatesNoiseTellNoEnd) {
  constexpr double STEP = 1.0 / 1280.0, TORQUE = 1627.0, RESOLVED = 2.54e-13;
  struct Case {
    const char* name;
    std::array<double, 4> turn_rate, axial_rate;  // per share, oldest first
    double residual;                              // the turning residual of each state, kN m
    double resolution;                            // of a translation, m
    bool ends;
  } cases[] = {
      {"a turn's jitter within its balance", {0.129126, 0.133603, 0.157933, 0.0695288}, {}, 0.08, RESOLVED, false},
      {"the same jitter, balanced exactly", {0.129126, 0.133603, 0.157933, 0.0695288}, {}, 0.0, RESOLVED, true},
      {"a translation below what the piles resolve",
       {0.14, 0.14, 0.14, 0.14},
       {-3.08879e-16, -1.05446e-15, -7.32762e-15, -1.46037e-14},
       0.08,
       RESOLVED,
       false},
      {"the same translation, resolved fully",
       {0.14, 0.14, 0.14, 0.14},
       {-3.08879e-16, -1.05446e-15, -7.32762e-15, -1.46037e-14},
       0.08,
       0.0,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    State s;
    s.full_load(3) = TORQUE;
    s.resolution_dsp = c.resolution;
    s.resolution_rot = c.resolution / 1.3;
    s.displacement.fill(0.0);
    s.displacement(3) = 0.0617;
    double share = 0.8;
    start_far_back(s, share);
    State::Vector at = s.displacement;
    for (std::size_t i = 0; i < c.turn_rate.size(); ++i) {
      share += STEP;
      at(1) += c.axial_rate[i] * STEP;
      at(3) += c.turn_rate[i] * STEP;
      keep_converged(s, share, at, c.residual);
    }
    s.tcur = share + STEP;
    EXPECT_EQ(CAP_PATH_LOSES_STIFFNESS<D>(s, STEP), c.ends);
  }
}

// A degree the path's symmetry held at rest (its rates noise that changes
// sign, far below the step's movement) that carries the newest step's
// largest movement: the path has no stiffness along it, and the branch ends
// at the newest state. The same rise short of the lead, or the same jump of
// a degree that moved all along (a corner of a curve), ends nothing. In two
// unit systems (lengths in inches and in metres).
TEST_F(LoadPath, ADegreeAtRestThatTakesTheLeadEndsTheBranch) {
  constexpr double STEP = 1.0 / 1000.0, LEVER = 36.0, INCH = 0.0254;
  struct Case {
    const char* name;
    std::array<double, 4> sideways_rate;  // per share, oldest first
    bool ends;
  } cases[] = {
      {"at rest, then leading", {1e-9, -2e-9, 1.5e-9, 5.0}, true},
      {"at rest, then rising short of the lead", {1e-9, -2e-9, 1.5e-9, 0.2}, false},
      {"moving all along, then jumping", {0.1, 0.1, 0.1, 5.0}, false},
  };
  for (const double unit : {1.0, INCH}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (unit == 1.0 ? ", inches" : ", metres"));
      State s;
      s.full_load(1) = 1000.0;
      s.resolution_lever = LEVER * unit;
      s.displacement.fill(0.0);
      double share = 0.5;
      start_far_back(s, share);
      State::Vector at = s.displacement;
      for (std::size_t i = 0; i < c.sideways_rate.size(); ++i) {
        share += STEP;
        at(1) += 0.3 * unit * STEP;
        at(2) += c.sideways_rate[i] * unit * STEP;
        at(3) += 1e-4 * STEP;
        keep_converged(s, share, at, 0.0);
      }
      s.tcur = share + STEP;
      EXPECT_EQ(CAP_PATH_LOSES_STIFFNESS<D>(s, STEP), c.ends);
    }
  }
}

// A point run, which gives displacements, is not judged by its load path;
// a run whose soil moves by movement sets is, as one whose soil moves by
// the profile: the movement follows the load's share along one path.
TEST_F(LoadPath, PointRunsAreNotJudgedRunsInMovingSoilAre) {
  const Path stable{stable_branch};
  State s = state_on(stable, {0.5, 0.6875}, 0.71875);
  State::Vector leaning = stable.at(0.71875);
  leaning(2) = -leaning(2);
  ASSERT_TRUE(questioned(s, leaning));
  s.movements_present = 1;
  EXPECT_TRUE(questioned(s, leaning));
  s.movements_present = 0;
  s.point_run = 1;
  EXPECT_FALSE(questioned(s, leaning));
}

// A state carries its step's share: one that leaves more than half of the
// step's load unbalanced along a loaded degree's load, and more than the
// balance's floor (10 lb, or its equal in kN), is short of it, whatever the
// balance limits the piles' forces set; judged either way (the state with
// its piles closed finer), one whose piles push back that much beyond the
// load, and more than its balance allows, is off its share too. A step of
// 1/64 from half the load: 20,000 lb sideways adds 312.5 lb, of which
// 156.25 may stay unbalanced; the piles' forces here set no limit but the
// floor.
TEST_F(LoadPath, AStateThatLeavesHalfItsStepUnbalancedIsShortOfItsShare) {
  constexpr double KN = 4.4482216152605e-3;  // kN a lb
  struct Case {
    const char* name;
    int units;
    double sideways;  // the full load along the degree, lb
    double left;      // the load it leaves unbalanced along that load, lb
    bool short_of;
    bool off_either_way;
  };
  const Case cases[] = {
      {"within half the step", UNITS_ENGLISH, 2e4, 150.0, false, false},
      {"beyond half the step", UNITS_ENGLISH, 2e4, 160.0, true, true},
      {"carried beyond its share, within half the step", UNITS_ENGLISH, 2e4, -150.0, false, false},
      {"carried beyond its share", UNITS_ENGLISH, 2e4, -500.0, false, true},
      {"a load against the axis", UNITS_ENGLISH, -2e4, 160.0, true, true},
      {"a load against the axis, carried beyond", UNITS_ENGLISH, -2e4, -160.0, false, true},
      {"a small load, within the floor", UNITS_ENGLISH, 100.0, 9.0, false, false},
      {"a small load, beyond the floor", UNITS_ENGLISH, 100.0, 11.0, true, true},
      {"a small load, carried beyond within the floor", UNITS_ENGLISH, 100.0, -9.0, false, false},
      {"a small load in SI, within the floor", UNITS_SI, 100.0, 9.0, false, false},
      {"a small load in SI, beyond the floor", UNITS_SI, 100.0, 11.0, true, true},
      {"a small load in SI, carried beyond the floor", UNITS_SI, 100.0, -11.0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double unit = c.units == UNITS_SI ? KN : 1.0;
    RunOptions.units = c.units;
    const double along = c.sideways < 0.0 ? -1.0 : 1.0;
    // The plane cap: the residual is the load less the piles' resistance.
    {
      State s;
      s.full_load(1) = 1e6 * unit;
      s.full_load(2) = c.sideways * unit;
      s.converged_fraction = 0.5;
      s.tcur = 0.5 + 1.0 / 64.0;
      s.residual(2) = c.left * along * unit;
      s.residual(3) = 1e9 * unit;  // a degree with no load carries no share
      EXPECT_EQ(CAP_SHORT_OF_ITS_SHARE<D>(s), c.short_of) << "plane";
      EXPECT_EQ(CAP_OFF_ITS_SHARE<D>(s, s.residual, s.tcur - s.converged_fraction, CapShareSide::EITHER_WAY),
                c.off_either_way)
          << "plane";
      s.point_run = 1;
      EXPECT_FALSE(CAP_SHORT_OF_ITS_SHARE<D>(s)) << "a point run";
      EXPECT_FALSE(CAP_OFF_ITS_SHARE<D>(s, s.residual, s.tcur - s.converged_fraction, CapShareSide::EITHER_WAY))
          << "a point run";
    }
    // The cap in space: the residual is minus the load and the piles' forces.
    {
      using D3 = CapDimension3D;
      D3::State s;
      double applied[6]{};  // the run's load at the origin, which a run hands the state
      s.cap_load = applied;
      s.full_load(1) = 1e6 * unit;
      s.full_load(3) = c.sideways * unit;
      s.converged_fraction = 0.5;
      s.tcur = 0.5 + 1.0 / 64.0;
      s.residual(3) = -c.left * along * unit;
      s.residual(5) = 1e9 * unit;
      EXPECT_EQ(CAP_SHORT_OF_ITS_SHARE<D3>(s), c.short_of) << "space";
      EXPECT_EQ(CAP_OFF_ITS_SHARE<D3>(s, s.residual, s.tcur - s.converged_fraction, CapShareSide::EITHER_WAY),
                c.off_either_way)
          << "space";
    }
  }
}

// Carried beyond its share, a state's residual counts only past what its
// balance allows: piles whose forces add up to 1e6 lb balance within 500 lb,
// so a load of 0.15 lb sideways carried 400 lb beyond is within it (a row of
// three under 150 kips down balanced it so), 600 lb beyond is not. Left
// unbalanced short of the share, the step's half counts alone.
TEST_F(LoadPath, AStateCarriedBeyondItsShareCountsPastItsBalanceLimits) {
  RunOptions.units = UNITS_ENGLISH;
  struct Case {
    double sideways, left;
    bool off;
  };
  const Case cases[] = {{0.15, -400.0, false}, {0.15, -600.0, true}, {2e4, -400.0, false}, {2e4, 400.0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sideways) + " lb sideways, " + std::to_string(c.left) + " lb left");
    State s;
    s.full_load(1) = 1e6;
    s.full_load(2) = c.sideways;
    s.converged_fraction = 0.5;
    s.tcur = 0.5 + 1.0 / 64.0;
    s.pile_force_scale = 1e6;
    s.residual(2) = c.left;
    EXPECT_EQ(CAP_OFF_ITS_SHARE<D>(s, s.residual, s.tcur - s.converged_fraction, CapShareSide::EITHER_WAY), c.off);
  }
}

}  // namespace test_load_path
}  // namespace
}  // namespace pilecap
