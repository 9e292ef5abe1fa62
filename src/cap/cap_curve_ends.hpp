// Why a run that ends short of its load ended there, as the note of its
// run log names it: its piles at the ends of their load-settlement curves,
// in bearing or in pull-out, the cap beyond the range the model describes,
// or, where no state shows a cause, the iteration that did not converge.
// One rule for every group: battered groups whose iterates leave the curves
// and vertical groups whose tangent turns singular on the curves' flat ends
// alike.
#pragma once

#include <algorithm>
#include <cmath>

#include "cap/cap_acceptance.hpp"
#include "pile/pile_head.hpp"

namespace pilecap {

// CAP_PILES_AT_CURVE_END
// Whether piles of the state of the last base evaluation stand at the end
// of their load-settlement curves (at or past where the curve reaches its
// greatest force, or its least in uplift, so that the curve gives no more):
// bearing first, then pull-out, else INSIDE.
//   Reads: WarningCounters of the last base evaluation
inline CapRange CAP_PILES_AT_CURVE_END() {
  if (WarningCounters.bearing_end > 0) return CapRange::BEARING;
  if (WarningCounters.pull_out_end > 0) return CapRange::PULL_OUT;
  return CapRange::INSIDE;
}

// The note of a run that ends short where no state shows why: the
// iteration did not converge at the next share of the load (after
// WRITE_CAP_RANGE_NOTE's CapRange kinds).
constexpr int CAP_NOTE_NOT_CONVERGED = 7;

// CAP_RANGE_NOTE_KIND
// The cause the note of a run that ends short names (0 none): only a cause
// a state shows. Piles at the ends of their curves (bearing, pull-out) in
// the state the run prints (its last converged one), else in the first
// state of its last load step tried that stood at them, whatever ended the
// step (a tangent singular on the curves' flat ends is the group's
// capacity; the first such state is the response to the step's load, where
// a later iterate may have been thrown far up or down); else the
// range a state of the failed attempts met, where one balanced outside it
// or the last attempt ended outside it (the cap turned or its heads moved
// beyond it, or piles past their curves' ends or plunged on their plateaus
// there). A cap that turns past the range because piles reached their
// capacity (a pinned pair loaded off centre) is named by its piles: the
// turn follows from them. Where no state shows a cause, the iteration did
// not converge at the next share (CAP_NOTE_NOT_CONVERGED) for a run that
// carried a share; a run that carried none names nothing.
//   Reads: the state's curve ends and range kinds since the last converged
//          step
template <class State>
int CAP_RANGE_NOTE_KIND(const State& s, bool partial) {
  if (s.converged_curve_end != 0) return s.converged_curve_end;
  if (s.failed_curve_end != 0) return s.failed_curve_end;
  if (s.outside_range != 0) return s.outside_range;
  return partial ? CAP_NOTE_NOT_CONVERGED : 0;
}

}  // namespace pilecap
