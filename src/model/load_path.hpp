// The load path of a cap, rigid or plate: how a step's movement may grow
// over the path's last step (PATH_GROWTH), and where the path's stiffness
// extrapolates to zero (PATH_STIFFNESS_END, PATH_END_NEAR). The rigid cap
// judges its balances and names the end of its branch by them
// (cap_acceptance.hpp), the plate its own, each over its own degrees: the
// rigid cap's six (three in the plane), the plate's nodal ones.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <type_traits>
#include <vector>

namespace pilecap {

// A movement within CAP_PATH_NOISE_SHARE of the largest of its kind
// (translations, turns) is noise.
constexpr double CAP_PATH_NOISE_SHARE = 1e-3;
// A step of share h after one of share H moves at most sqrt(1 + H / h) + 1
// times the last step's movement per share on the branch; a path that rises
// as the CAP_PATH_SOFTEST_POWER of the share (a soil curve rising as the
// fourth root of its deflection) may grow as fast; CAP_PATH_GROWTH_SLACK
// over the larger.
constexpr double CAP_PATH_GROWTH_SLACK = 1.25;
constexpr double CAP_PATH_SOFTEST_POWER = 4.0;

// Where the path's stiffness falls toward zero, its branch ends: near the
// end (a limit point) the square of the stiffness along a degree (the
// share over the movement of a step) falls linearly with the load, so the
// last two steps tell where it reaches zero (PATH_STIFFNESS_END). A
// run whose halving ended where that end lies within CAP_PATH_END_STEPS of
// its smallest failed step, and closer than CAP_PATH_END_SHARE of the load
// carried, lost its stability there. A soil curve that rises as a power m
// of the share softens the path too, but its stiffness reaches zero only
// at infinite load: extrapolated the same way from steps of a tenth of the
// share carried or less, its end lies at least 1 / 18 of that share beyond
// (1 / (2 (m - 1)) for small steps; m = 4 for the stiffest cusp), and no
// run ends for it. Its estimates recede as the load grows (the power has no
// scale of its own), where a limit point's close in on an end that stands
// still: a branch that ends more abruptly than the square root of a limit
// point extrapolates farther than its end from coarse steps (a plane bent
// of three short battered piles pushed sideways: 5 % of the load beyond
// its last converged share from its last two steps, 11 % from the two
// before, the end 1.5 % beyond), so an end whose newest estimate is nearer
// than the one before stands within CAP_PATH_CLOSING_SHARE of the load
// carried.
constexpr double CAP_PATH_END_STEPS = 4.0;
constexpr double CAP_PATH_END_SHARE = 1.0 / 32.0;
constexpr double CAP_PATH_CLOSING_SHARE = 1.0 / 16.0;

// A first step has no step before it to predict its movement: a balance
// the rigid cap's safeguarded iteration reached stands far from its path
// where it moved the cap against the soil it is carried with by more than
// CAP_FIRST_STEP_REACH times Newton's first increment from the step's
// start. In the family of one fixed 10 ft pile under 200 to
// 340 kips over 3 in of movement, the walked first steps that the fine
// steps confirm balance within half their first increment, the far ones
// 11 to 15 times beyond it; a group carried with its soil, balanced by the
// carry, does not move against it.
constexpr double CAP_FIRST_STEP_REACH = 4.0;
// Nor does a balance that moved the cap against its soil by no more than
// CAP_FIRST_STEP_CARRIED_SHARE of what the soil moved over the step: it
// stands by the state its soil carries it to, where Newton's first
// increment is no measure of the step (piles carried with their soil sit on
// the cusps of their clay curves, stiff beyond any load's share). An
// embedded battered 3 x 3 in firm dry stiff clay moving 0.01 in, under 5
// kips a pile sideways, balanced its first quarter 1.3e-4 in against its
// soil (which moved 2.5e-3 in), 18 times its first increment, and each half
// of it so again, 19 and 21 times, until the whole load at once converged:
// 147 iterations where its steps take 69, to the same answer. The far
// balances of the family above moved against their soil by more than the
// soil moved.
constexpr double CAP_FIRST_STEP_CARRIED_SHARE = 0.25;

// PATH_GROWTH
// How many times the movement the path's last step (from share `before` to
// `carried`) predicts for `share` a step of that share may move on the
// branch (see above).
inline double PATH_GROWTH(double carried, double before, double share) {
  const double last = carried - before;
  const double root = std::sqrt(1.0 + last / share) + 1.0;
  // A path rising as the CAP_PATH_SOFTEST_POWER of the share grows as fast.
  auto rise = [](double from, double to) {
    return (std::pow(to, CAP_PATH_SOFTEST_POWER) - std::pow(from, CAP_PATH_SOFTEST_POWER)) / (to - from);
  };
  return CAP_PATH_GROWTH_SLACK * std::max(root, rise(carried, carried + share) / rise(before, carried));
}

// Where a path's stiffness extrapolates to zero (PATH_STIFFNESS_END), as
// shares of the load beyond the last converged state (infinite where it
// does not): the nearest end of its degrees, and the nearest of those whose
// estimate closes in on the one of the steps before.
struct PathEndEstimate {
  double end = std::numeric_limits<double>::infinity();
  double closing = std::numeric_limits<double>::infinity();
  void keep(double beyond, bool closes) {
    end = std::min(end, beyond);
    if (closes) closing = std::min(closing, beyond);
  }
  void shift(double by) {
    end -= by;
    closing -= by;
  }
};
struct PathStiffnessEnd : PathEndEstimate {
  // The same of the translations alone: where the cap stops being carried
  // sideways (or along the piles), not only turned.
  PathEndEstimate translations;
  // Both estimates taken from a state `by` further on.
  void shift(double by) {
    PathEndEstimate::shift(by);
    translations.shift(by);
  }
};

// PATH_STIFFNESS_END
// For the `steps_kept` loaded steps of a path (their shares `steps`, newest
// first; two at least) and its `degrees` degrees, rate(i, k) the movement
// per share of degree k over step i and translation(k) whether degree k is
// a translation: for each degree whose square of stiffness over the last
// step fell from the step before, where it reaches zero extrapolated
// linearly in the load (each step's stiffness taken at its middle); where
// the path holds a third loaded step, the stiffness must have fallen over
// the step before that too (a corner of a curve softens the path once, a
// limit point steadily). noise(i, k) is the share of rate(i, k) its states
// do not resolve (0 where they resolve it all): a softening counts only
// beyond the noise of the two rates it compares, so steps whose states
// stand apart by no more than they are uncertain tell no trend (a pinned
// 2 x 2 turned by a torque in steps of 1 / 1280 of it, its states balanced
// within a tenth of a step's torque, turned 1.0, 1.0, 1.2 and then 0.5
// times 1e-4 rad a step, and its translation along the piles, 1e-17 m a
// step, grew from step to step: either named the stability at 0.77 of the
// torque its branch carries to the range).
// Where `movement` is given, movement(i, k) is how far degree k moves the
// structure per share over step i, in one measure for every degree (a turn
// over the lever by which it moves points), so that a mode at rest can be
// told from the one that carries a step (see below).
template <class Rate, class Translation, class Noise, class Movement = std::nullptr_t>
PathStiffnessEnd PATH_STIFFNESS_END(int steps_kept, const double* steps, int degrees, Rate rate,
                                    Translation translation, Noise noise, Movement movement = nullptr) {
  PathStiffnessEnd found;
  if (steps_kept < 2) return found;
  // The largest rate of each kind (translations, turns) over each step.
  std::vector<double> largest(static_cast<std::size_t>(2 * steps_kept), 0.0);
  for (int i = 0; i < steps_kept; ++i) {
    for (int k = 1; k <= degrees; ++k) {
      double& own = largest[static_cast<std::size_t>(2 * i + (translation(k) ? 0 : 1))];
      own = std::max(own, std::fabs(rate(i, k)));
    }
  }
  // The largest movement of any degree over each step, in the one measure.
  std::vector<double> most(static_cast<std::size_t>(steps_kept), 0.0);
  if constexpr (!std::is_null_pointer_v<Movement>) {
    for (int i = 0; i < steps_kept; ++i) {
      double& own = most[static_cast<std::size_t>(i)];
      for (int k = 1; k <= degrees; ++k) own = std::max(own, movement(i, k));
    }
  }
  // Whether degree k stood still over every earlier step kept (it moved
  // nothing by a noise share of the step's largest movement) and carries
  // the newest step's largest movement.
  auto takes_over = [&]([[maybe_unused]] int k) {
    if constexpr (std::is_null_pointer_v<Movement>) {
      return false;
    } else {
      if (!(movement(0, k) > 0.0) || movement(0, k) < most[0]) return false;
      for (int i = 1; i < steps_kept; ++i) {
        if (movement(i, k) > CAP_PATH_NOISE_SHARE * most[static_cast<std::size_t>(i)]) return false;
      }
      return true;
    }
  };
  // The end that steps i and i + 1 of a degree whose stiffness squared
  // fell by `softening` (relative) extrapolate to, beyond the last
  // converged state.
  auto end_beyond = [steps](int i, double softening) {
    double beyond = 0.5 * (steps[i] + steps[i + 1]) / softening - 0.5 * steps[i];
    for (int j = 0; j < i; ++j) beyond -= steps[j];
    return beyond;
  };
  for (int k = 1; k <= degrees; ++k) {
    // A newest step whose movement reverses the step before's stands where
    // the path is flattest, within what its states resolve (a step of a
    // thousandth of the load beside the end moved the cap back by a hundredth
    // of an inch after the step before moved it a quarter inch ahead): its
    // rate tells nothing of the trend, which the steps before it tell. So
    // does a newest step that did not soften after three that did, one after
    // the other: a curve's kink stiffens the path for a step (a bent of three
    // short battered piles, its rates 36, 63, 117 and then 114 in per share
    // beside its end, named the iteration in fine steps).
    // Step i moved the way step i + 1 did, and faster per share.
    auto softened = [&rate, k](int i) {
      return rate(i, k) * rate(i + 1, k) > 0.0 && std::fabs(rate(i, k)) > std::fabs(rate(i + 1, k));
    };
    const bool reversed = steps_kept >= 3 && rate(0, k) * rate(1, k) < 0.0;
    const bool paused = steps_kept >= 4 && rate(0, k) * rate(1, k) > 0.0 && !softened(0) && softened(1) && softened(2);
    const int newest = reversed || paused ? 1 : 0;
    const double now = rate(newest, k), then = rate(newest + 1, k);
    const double scale = largest[static_cast<std::size_t>(2 * newest + (translation(k) ? 0 : 1))];
    if (!(std::fabs(now) > CAP_PATH_NOISE_SHARE * scale)) continue;
    // A degree that stood still over every earlier step kept and carries
    // the newest step's movement, resolved: a mode the path's symmetry held
    // at rest has taken over, and the path has no stiffness along it. Its
    // earlier rates are noise that may change sign from step to step, so
    // the rule of the steadily falling stiffness below cannot read it (a
    // pinned 2 x 2 pushed along its diagonal in fine steps twisted by
    // 1.4e-4 rad over its last step at its piles' lateral plateau, where it
    // had turned by 1e-9 to 5e-7 rad a step either way, and named the
    // iteration where its other roads named the stability). The branch
    // ends at the newest state.
    if (newest == 0 && noise(0, k) < 1.0 && takes_over(k)) {
      found.keep(0.0, false);
      if (translation(k)) found.translations.keep(0.0, false);
      continue;
    }
    if (!(now * then > 0.0)) continue;
    // The estimate of the steps before, where the path holds them: only
    // two estimates tell whether they close in.
    bool earlier_known = false;
    double earlier_end = 0.0;
    if (steps_kept >= newest + 3) {
      const double first = rate(newest + 2, k);
      const double unresolved = std::max(CAP_PATH_NOISE_SHARE, noise(newest + 1, k) + noise(newest + 2, k));
      if (!(then * first > 0.0) || !(std::fabs(then) > (1.0 + unresolved) * std::fabs(first))) continue;
      earlier_known = true;
      earlier_end = end_beyond(newest + 1, (then / first) * (then / first) - 1.0);
    }
    // The newest rate outgrew the one before beyond their noise (so the
    // stiffness squared fell).
    if (!(std::fabs(now) > (1.0 + noise(newest, k) + noise(newest + 1, k)) * std::fabs(then))) continue;
    const double softening = (now / then) * (now / then) - 1.0;  // of the stiffness squared, relative
    // The end beyond the newest state the estimate stands on, and so
    // beyond the last converged one.
    const double beyond = end_beyond(newest, softening);
    const bool closes = earlier_known && beyond < earlier_end;
    found.keep(beyond, closes);
    if (translation(k)) found.translations.keep(beyond, closes);
  }
  return found;
}

// PATH_END_NEAR
// Whether an end the path's stiffness extrapolates to (PATH_STIFFNESS_END)
// ends the branch of a run that carried `carried` and failed a share
// `failed_share` beyond it: within CAP_PATH_END_STEPS of that share, and
// within CAP_PATH_END_SHARE of the load carried, or within
// CAP_PATH_CLOSING_SHARE where its estimate closes in.
inline bool PATH_END_NEAR(const PathEndEstimate& found, double carried, double failed_share) {
  const bool near = found.end <= CAP_PATH_END_SHARE * carried;
  const bool closing = found.closing <= CAP_PATH_CLOSING_SHARE * carried;
  return found.end <= CAP_PATH_END_STEPS * failed_share && (near || closing);
}

}  // namespace pilecap
