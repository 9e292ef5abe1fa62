// Why a run that ends short of its load ended there, as the note of its
// run log names it: its piles at the ends of their load-settlement curves,
// in bearing or in pull-out. One rule for every group: battered groups
// whose iterates leave the curves and vertical groups whose tangent turns
// singular on the curves' flat ends alike.
#pragma once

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

// CAP_RANGE_NOTE_KIND
// The cause the note of a run that ends short names (CapRange, 0 none):
// the range the failed attempts met (where the iteration first left it,
// when the last attempt ended outside it, else where that attempt ended)
// where that is the piles' own (past their curves, or plunged or pulled out
// on the extended plateau); else the piles at the ends of their curves in
// the state where the last failed attempt ended, whatever ended it (a
// tangent singular on the curves' flat ends is the group's capacity), or
// in the state the run converged to last; else the cap's turn or move
// beyond the range. A cap that turns past the range because piles reached
// their capacity (a pinned pair loaded off centre) is named by its piles:
// the turn follows from them.
//   Reads: the state's range kinds since the last converged step
template <class State>
int CAP_RANGE_NOTE_KIND(const State& s) {
  const int outside = s.first_outside_range != 0 && s.outside_range != 0 ? s.first_outside_range : s.outside_range;
  const bool kinematic = outside == static_cast<int>(CapRange::TURNED) || outside == static_cast<int>(CapRange::MOVED);
  if (outside != 0 && !kinematic) return outside;
  if (s.failed_curve_end != 0) return s.failed_curve_end;
  if (s.converged_curve_end != 0) return s.converged_curve_end;
  return outside;
}

}  // namespace pilecap
