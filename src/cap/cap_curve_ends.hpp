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

// CAP_NOTE_FAILED_CURVE_END
// Keeps in s.failed_curve_end the piles at the ends of their curves in the
// first state of the step that stood at them, where no pile of that state
// stands beyond its curve's ends: an iterate thrown past the curves (Newton's
// first increment from the wrong side of a kink lands piles tens of inches
// out) shows nothing of where the group's capacity lies. Nor does an
// iterate the cap reached by moving or turning beyond the range of the
// model's kinematics (CAP_RANGE_OF_KINEMATICS): a fixed 2 x 2 of 10 ft
// pipes in soft clay, pushed sideways by a fifth of its down load at the
// end of its lateral branch, threw its iterates 270 to 5,400 in sideways
// where a head touched its curve's end, and named bearing from them with
// its printed piles at two thirds of their capacity. Whether the load
// path questions that state's movement (CAP_PATH_SUSPECT) is kept beside it
// (s.failed_curve_end_off_path), and a later state at the ends that it does
// not question takes its place: next to the end of a branch the softened
// tangent throws the cap far across its piles, which can push battered
// piles to their ends with the branch ending before them (CAP_RANGE_NOTE_KIND).
//   Reads: WarningCounters of the last base evaluation
template <class D>
void CAP_NOTE_FAILED_CURVE_END(typename D::State& s) {
  if (s.failed_curve_end != 0 && !s.failed_curve_end_off_path) return;
  if (WarningCounters.bearing > 0 || WarningCounters.pull_out > 0) return;
  const CapRange at_end = CAP_PILES_AT_CURVE_END();
  if (at_end == CapRange::INSIDE) return;
  if (CAP_RANGE_OF_KINEMATICS<D>(s.displacement) != CapRange::INSIDE) return;
  typename D::State::Vector along;
  const bool off_path = CAP_PATH_SUSPECT<D>(s, along);
  if (s.failed_curve_end != 0 && off_path) return;
  s.failed_curve_end = static_cast<int>(at_end);
  s.failed_curve_end_off_path = off_path;
}

// CAP_SOLVE_ON_CURVE_ENDS
// The increment of a plain run whose tangent has no inverse while piles of
// the iterate stand at the ends of their load-settlement curves: there the
// flat ends give the heads no stiffness along their piles, and where every
// pile of a direction stands on them the group has none in it (a row whose
// piles carry their capacities in pull-out and in bearing, the answer at the
// corner where the last of them reaches its end). The tangent as assembled
// takes on its diagonal CAP_CURVE_END_STIFFNESS_SHARE of the largest
// diagonal term of its kind (translation, rotation): the increment then
// moves the cap where the curves give nothing only as far as the residual
// asks, and far (beyond the range) where the load exceeds what the ends
// carry, which the attempt then meets. A degree the tangent gives no
// stiffness at all (its column nil) whose residual is within the balance
// floors, and stays there as the increment leaves it, stands still: the
// iterate balances in it, at the corner where its piles reach their ends (a
// vertical 2 x 2 loaded with exactly its four piles' capacities, the load a
// rounding hair above them in SI), and the share of the diagonal would move
// it across the corner and back by the residual over that share (2.7e-8 m
// at every iteration, 0.13 per mill of the step), the attempt never
// converging where its English twin does.
// False where no pile stands at an end, in a point run, or where it does
// not help: the tangent has no stiffness at all, or none of a kind whose
// residual is not nil (below); the increment
// leaves the curves' reach or the range the model describes (the load
// exceeds what the ends carry: the attempt ends on its singular tangent, as
// it would without, and the safeguarded iteration tries the step); the
// residual is no smaller than where the attempt last solved so (past a
// capacity the iterate walks along the flat ends with the same residual).
// Only the plain iteration solves so: the safeguarded one's line search
// along such increments costs many group evaluations a run past its
// capacity pays at every failed share (a 3 x 4 group's partial runs took
// 1.8 and 3.4 x their CPU with it).
constexpr double CAP_CURVE_END_STIFFNESS_SHARE = 1e-3;
template <class D>
bool CAP_SOLVE_ON_CURVE_ENDS(typename D::State& s) {
  if (s.point_run == 1 || s.safeguarded || CAP_PILES_AT_CURVE_END() == CapRange::INSIDE) return false;
  const double size = CAP_STATE_RESIDUAL_SIZE<D>(s, s.residual, CAP_RESIDUAL_LEVER<D>());
  if (!(size < s.curve_end_residual)) return false;
  s.curve_end_residual = size;
  // The largest diagonal term of each kind, and the strongest of all with
  // its sign: the plane's model assembles the stiffness against the load
  // less the resistance, the space model its negative against the
  // resistance less the load, so the increment a stiffness of the
  // tangent's sign gives a degree has its residual's sign times that sign.
  double largest[2] = {0.0, 0.0};
  double strongest = 0.0;
  for (int k = 1; k <= D::DOFS; ++k) {
    const double diagonal = s.assembled_tangent(k, k);
    double& l = largest[k <= D::TRANSLATIONS ? 0 : 1];
    l = std::max(l, std::fabs(diagonal));
    if (std::fabs(diagonal) > std::fabs(strongest)) strongest = diagonal;
  }
  const double orientation = strongest < 0.0 ? -1.0 : 1.0;
  // A kind without any stiffness: every pile stands on a flat end and
  // nothing else resists it (a pinned pair pulled out whole has none against
  // turning). Where the residual of that kind is within the balance floors
  // (the iterate balances in it, a hair past the corner where the whole
  // load puts it, which the steps reach a hair before), the increment leaves
  // it as it stands; elsewhere the attempt ends on its singular tangent.
  const bool stiffless[2] = {!(largest[0] > 0.0), !(largest[1] > 0.0)};
  if (stiffless[0] && stiffless[1]) return false;
  const int units = RunOptions.units == UNITS_SI ? 1 : 0;
  auto floor_of = [units](int k) {
    return k <= D::TRANSLATIONS ? CAP_BALANCE_FORCE_FLOOR[units] : CAP_BALANCE_MOMENT_FLOOR[units];
  };
  // The degrees that stand still: without any stiffness (their column
  // empty: nothing resists their movement), balanced within the floors. A
  // row may keep entries of the differences' noise (a pinned plane pair on
  // its ends turned by 1.9 kN a metre of sideways movement, against 49,000
  // kN/m sideways): the degree's residual as the increment leaves it must
  // stay within the floors too (below).
  bool still[D::DOFS + 1] = {};
  for (int k = 1; k <= D::DOFS; ++k) {
    const int kind = k <= D::TRANSLATIONS ? 0 : 1;
    bool free = true;
    for (int j = 1; j <= D::DOFS; ++j) free = free && s.assembled_tangent(j, k) == 0.0;
    const bool balanced = free && std::fabs(s.residual(k)) <= floor_of(k);
    if (stiffless[kind] && !balanced) return false;
    // Beside stiffness of its kind a degree stands still only where its
    // residual asks it on the way the step moved it, onto the ends that
    // give no more: a load a hair below what the ends carry balances a hair
    // inside the curves, where the steps and Newton's increment from within
    // reach it.
    still[k] = balanced && (stiffless[kind] || orientation * s.residual(k) * s.step_displacement(k) >= 0.0);
  }
  s.tangent = s.assembled_tangent;
  for (int k = 1; k <= D::DOFS; ++k) {
    const int kind = k <= D::TRANSLATIONS ? 0 : 1;
    if (still[k]) {
      s.tangent(k, k) = 1.0;  // uncoupled: its increment is set to 0 below
      continue;
    }
    const double added = CAP_CURVE_END_STIFFNESS_SHARE * largest[kind];
    s.tangent(k, k) += std::copysign(added, s.tangent(k, k) == 0.0 ? 1.0 : s.tangent(k, k));
  }
  s.singular = 0;
  if (!D::solve_plain(s)) return false;
  for (int k = 1; k <= D::DOFS; ++k) {
    if (!still[k]) continue;
    s.increment(k) = 0.0;
    double left = s.residual(k);
    for (int j = 1; j <= D::DOFS; ++j) left -= s.assembled_tangent(k, j) * s.increment(j);
    if (!(std::fabs(left) <= floor_of(k))) return false;
  }
  if (!D::increment_finite(s)) return false;
  typename D::State::Vector reached = s.displacement;
  for (int k = 1; k <= D::DOFS; ++k) reached(k) += s.increment(k);
  return CAP_DISPLACEMENT_WITHIN_REACH<D>(reached) && CAP_RANGE_OF_KINEMATICS<D>(reached) == CapRange::INSIDE;
}

// The note of a run that ends short where no state shows why: the
// iteration did not converge at the next share of the load (after
// WRITE_CAP_RANGE_NOTE's CapRange kinds).
constexpr int CAP_NOTE_NOT_CONVERGED = 7;

// CAP_NOTE_ENDS_BRANCH
// Whether a note names an end of the branch itself (its stability, or
// piles at the ends of their curves), not the range or the iteration.
inline bool CAP_NOTE_ENDS_BRANCH(int note) {
  return note == static_cast<int>(CapRange::UNSTABLE) || note == static_cast<int>(CapRange::BEARING) ||
         note == static_cast<int>(CapRange::PULL_OUT);
}

// CAP_RANGE_NOTE_KIND
// The cause the note of a run that ends short names (0 none): only a cause
// a state shows. Piles at the ends of their curves (bearing, pull-out) in
// the state the run prints (its last converged one), else in the first
// state of its last load step tried that stood at them, whatever ended the
// step (a tangent singular on the curves' flat ends is the group's
// capacity; the first such state is the response to the step's load, where
// a later iterate may have been thrown far up or down); else the path's
// stiffness falling to zero within the failed share (`path_ends`,
// CAP_PATH_LOSES_STIFFNESS: the foundation loses its stability); else the
// range a balance on the load path met beyond the converged share (the cap
// turned or its heads moved beyond it, or piles plunged on their plateaus
// there). A cap that turns past the range because piles reached their
// capacity (a pinned pair loaded off centre) is named by its piles: the
// turn follows from them. Where no state shows a cause, the iteration did
// not converge at the next share (CAP_NOTE_NOT_CONVERGED) for a run that
// carried a share; a run that carried none names nothing. A failed share's
// state at the curves' ends that the path questions (thrown across the
// piles by the softened tangent beside the end) names nothing at first:
// where the path's stiffness falls to zero the stability is named, else
// the steps below the smallest walk toward the failed share
// (CAP_WALK_BELOW_SMALLEST), whose states show the path's end, and only a
// run that walked names the piles from it: a plane bent of three short
// battered piles pushed sideways by 30 % of its down load named bearing on
// some roads, its printed piles a tenth short of their capacity, where the
// path's last coarse steps put its end beyond four of the smallest.
//   Reads: the state's curve ends and range kinds since the last converged
//          step
template <class State>
int CAP_RANGE_NOTE_KIND(const State& s, bool partial, bool path_ends) {
  if (!partial) return 0;
  if (s.converged_curve_end != 0) return s.converged_curve_end;
  if (s.failed_curve_end != 0 && !s.failed_curve_end_off_path) return s.failed_curve_end;
  if (path_ends) return static_cast<int>(CapRange::UNSTABLE);
  if (s.failed_curve_end != 0 && s.walk_from_step > 0.0) return s.failed_curve_end;
  if (s.outside_range != 0) return s.outside_range;
  return CAP_NOTE_NOT_CONVERGED;
}

}  // namespace pilecap
