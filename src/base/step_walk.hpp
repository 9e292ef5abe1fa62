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
// WALK_HALVINGS halvings below it while it walks.
//   in: smallest   the stepping's smallest step (its minimum step)
//       walk_from  the step the walk started from, 0 while it does not walk
inline double WALK_SMALLEST_STEP(double smallest, double walk_from) {
  return walk_from > 0.0 ? std::ldexp(smallest, -WALK_HALVINGS) : smallest;
}

// WALK_STEP_BACK
// After a converged step of a walk: the step doubles, up to the step the
// walk started from, where the walk ends (walk_from back to 0). Nothing
// while the stepping does not walk.
//   in,out: step       the stepping's current step
//           walk_from  the step the walk started from, 0 while it does not walk
inline void WALK_STEP_BACK(double& step, double& walk_from) {
  if (!(walk_from > 0.0)) return;
  step = std::min(2.0 * step, walk_from);
  if (!(step < walk_from)) walk_from = 0.0;
}

}  // namespace pilecap
