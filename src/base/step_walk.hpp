// The walk of a load stepping below its smallest step, shared by the rigid
// cap's stepping and the plate's: a share that fails at the smallest step
// is walked toward from the last converged state in steps halved below it,
// each a load step of its own, and every converged step of the walk doubles
// the step again until it is back at the step that failed, where the walk
// ends. A stepping keeps the step it walks from (0 while it does not walk).
#pragma once

#include <algorithm>
#include <cmath>

namespace pilecap {

// The halvings a walk goes below the smallest step, at most.
constexpr int WALK_HALVINGS = 3;

// WALK_SMALLEST_STEP
// The smallest step a stepping's halving goes to: its own, and
// WALK_HALVINGS halvings below it while it walks, as many again where the
// walk goes deeper (its finest step failed with no cause shown).
//   in: smallest   the stepping's smallest step (its minimum step)
//       walk_from  the step the walk started from, 0 while it does not walk
//       deeper     whether the walk goes deeper
inline double WALK_SMALLEST_STEP(double smallest, double walk_from, bool deeper = false) {
  if (!(walk_from > 0.0)) return smallest;
  return std::ldexp(smallest, deeper ? -2 * WALK_HALVINGS : -WALK_HALVINGS);
}

// WALK_GRID
// Half the finest step of a walk from walk_from: the walk's steps and
// shares lie on the grid of its finest step but for rounding, and what
// stands within this of a share counts as at it.
inline double WALK_GRID(double walk_from) { return std::ldexp(walk_from, -WALK_HALVINGS - 1); }

// WALK_STEP_BACK
// After a converged step of a walk: the step doubles, up to the step the
// walk started from, where the walk ends (walk_from back to 0); but while
// the share that failed lies ahead, the step is halved until it goes no
// farther than that share, so that the walk meets it before stepping past
// it, on the grid of its finest step. Nothing while the stepping does not
// walk.
//   in,out: step       the stepping's current step
//           walk_from  the step the walk started from, 0 while it does not walk
//   in:     converged  the share the converged step reached
//           walk_to    the share that failed, where the walk heads
inline void WALK_STEP_BACK(double& step, double& walk_from, double converged, double walk_to) {
  if (!(walk_from > 0.0)) return;
  step = std::min(2.0 * step, walk_from);
  const double grid = WALK_GRID(walk_from);
  const double ahead = walk_to - converged;
  if (ahead > grid) {
    while (step > ahead + grid) step /= 2.0;
  }
  if (walk_from - step < grid) {
    step = walk_from;
    walk_from = 0.0;
  }
}

}  // namespace pilecap
