// The safeguards of the rigid cap's iteration, in either dimension: the
// trials of an increment before it is taken, the first-increment limit
// and the overshoot damping of the plain iteration, the line search and
// the degree-by-degree polish of the safeguarded iteration, the watch that
// ends an attempt whose residual stopped falling, and the cap moved with
// its soil wherever the soil moves. Internal to the cap
// floor; the dimension comes in as the stepping trait D (cap_stepping.hpp).
//
// What a trial may assume: it evaluates the piles (and an embedded cap) at
// a displacement near U with the loads, movements and factors of the
// iteration's base evaluation, and its residual is the iteration's less
// the change of the forces (CAP_TRIAL_RESIDUAL); it records no warning and
// leaves the pile error word and the warning counters as the base
// evaluation left them (PileTrialGuard). In a point run the residual is
// judged at the point without the components whose displacement is given
// there (CAP_STATE_RESIDUAL_SIZE), and a trial is made only once the cap
// holds the point (CAP_POINT_HELD); its increments keep the point there.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/arrays.hpp"
#include "base/check.hpp"
#include "cap/cap_acceptance.hpp"
#include "cap/cap_solver.hpp"
#include "model/analysis_control.hpp"
#include "model/input_records.hpp"
#include "model/model_store.hpp"
#include "model/run_state.hpp"
#include "model/sections.hpp"
#include "pile/pile.hpp"
#include "pile/pile_head.hpp"
#include "soil/soil.hpp"

namespace pilecap {

constexpr double CAP_STEP_HALVING = 0.5;
constexpr double CAP_OVERSHOOT_RATIO = 0.5;    // a reversed increment this size of the last is an overshoot
constexpr double CAP_OVERSHOOT_DAMPING = 0.5;  // and is cut to this fraction
constexpr int CAP_CYCLE_REVERSALS = 2;         // from the second such increment in a row

// What a trial evaluation reads and must leave as the iteration's base
// evaluation set it: the closure asked of the pile solutions, the shares
// of the soil's movement applied, the soil's movement that carries the cap,
// the print pass. Debug builds compare it around every trial
// (CAP_TRIAL_RESIDUAL).
struct CapTrialWitness {
  double closure = LATERAL_CLOSURE_TOLERANCE();
  double profile_fraction = SoilMovementNow.profile_fraction;
  double set_fraction = SoilMovementNow.set_fraction;
  double soil_movement_y = CapPassiveState.soil_movement_y;
  double soil_movement_z = CapPassiveState.soil_movement_z;
  int pass_mode = AnalysisControl.pass_mode;
  bool operator==(const CapTrialWitness&) const = default;
};

// CAP_TRIAL_FORCES
// The forces of the piles and the embedded cap at the trial displacement
// `at` (D::trial_forces, the same forces the base evaluation summed). The
// caller keeps the pile error word and the warning counters around its
// trials (PileTrialGuard): a trial records no warning.
//   returns whether the piles could be solved there (and gave numbers);
//   false also when the status word was set (status tells)
template <class D>
bool CAP_TRIAL_FORCES(const typename D::State::Vector& at, typename D::State::Vector& force, int& status) {
  PILECAP_ASSERT(WarningCounters.trial == 1, "a trial of the cap runs under a PileTrialGuard");
  PileErrorWord.code = PILE_ERR_NONE;
  WarningCounters.base_evaluation = 0;
#ifndef NDEBUG
  const CapTrialWitness before;
#endif
  D::trial_forces(force.data(), at.data(), status);
#ifndef NDEBUG
  PILECAP_ASSERT(CapTrialWitness{} == before,
                 "a trial evaluates the piles with the loads, movements and closure of its iteration");
#endif
  return status == STATUS_OK && !CAP_LATERAL_FAILURE() && CAP_VALUES_FINITE(force);
}

// CAP_TRIAL_RESIDUAL
// The residual at the trial displacement `at` (near U): the iteration's
// residual less the change of the forces of the piles and the embedded cap
// (CAP_TRIAL_FORCES), which holds wherever the residual is the load against
// those forces (in a point run too: the point's given displacements are
// rows of its bordered system, not of the residual).
//   returns whether the piles could be solved there (and gave numbers);
//   false also when the status word was set (status tells)
template <class D>
bool CAP_TRIAL_RESIDUAL(const typename D::State& s, const typename D::State::Vector& at,
                        typename D::State::Vector& residual, int& status) {
  typename D::State::Vector force;
  const bool solved = CAP_TRIAL_FORCES<D>(at, force, status);
  if (status != STATUS_OK) return false;
  for (int k = 1; k <= D::DOFS; ++k) residual(k) = s.residual(k) - (force(k) - s.pile_force(k));
  return solved;
}

// The questioned movement of a balance (CAP_PATH_SUSPECT) is probed over
// CAP_PATH_PROBE_SHARE of itself. Where that probe moves the cap by
// CAP_PATH_PROBE_CLOSURES of the closure the balance's piles were solved to
// or more, one trial beyond the balance is compared with the balance's own
// forces; a shorter probe is made either way with the piles closed to
// 1 / CAP_PATH_PROBE_CLOSURES of it (so that the change of their forces
// stands clear of their closure, whatever the case's tolerance). The work
// of that change along the movement counts as negative below
// CAP_PATH_PROBE_MARGIN of the sum of its parts' sizes. A monotone soil
// spring adds positive work over any probe, also one that crosses the cusp
// of its curve, so the probe need not be small against the curves' kinks.
constexpr double CAP_PATH_PROBE_SHARE = 1e-2;
constexpr double CAP_PATH_PROBE_CLOSURES = 100.0;
constexpr double CAP_PATH_PROBE_MARGIN = 1e-3;

// CAP_PATH_PROBE_LENGTH
// The length of the probe of a movement (see above): CAP_PATH_PROBE_SHARE
// of its translation and of its rotation over the resolution lever.
template <class D>
double CAP_PATH_PROBE_LENGTH(const typename D::State& s, const typename D::State::Vector& along) {
  return CAP_PATH_PROBE_SHARE * CAP_MOVEMENT_LENGTH<D>(s, along);
}

// CAP_PATH_RESISTS
// Whether the piles and the cap's soil at s.displacement resist a movement
// along `along` (see above): the work their resistance's change does over
// the probe is not negative; true where the probe cannot be made (the
// piles cannot be solved there: the probe says nothing). The pile error
// word and warning counters are kept (PileTrialGuard).
//   Reads: s.pile_force, the forces of the balance's own evaluation
//   the status word set by a trial is left in status
template <class D>
bool CAP_PATH_RESISTS(const typename D::State& s, const typename D::State::Vector& along, int& status) {
  const double probe = CAP_PATH_PROBE_LENGTH<D>(s, along);
  if (!(probe > 0.0)) return true;
  const PileTrialGuard guard;
  const double closure = LateralClosure.finer;
  const bool one_sided = probe >= CAP_PATH_PROBE_CLOSURES * LATERAL_CLOSURE_TOLERANCE();
  typename D::State::Vector plus = s.displacement, minus = s.displacement, f_plus, f_minus = s.pile_force;
  for (int k = 1; k <= D::DOFS; ++k) {
    plus(k) += CAP_PATH_PROBE_SHARE * along(k);
    minus(k) -= CAP_PATH_PROBE_SHARE * along(k);
  }
  if (!one_sided) LateralClosure.finer = probe / CAP_PATH_PROBE_CLOSURES;
  bool solved = CAP_TRIAL_FORCES<D>(plus, f_plus, status);
  if (solved && !one_sided) solved = CAP_TRIAL_FORCES<D>(minus, f_minus, status);
  LateralClosure.finer = closure;
  if (!solved) return true;
  double work = 0.0, parts = 0.0;
  for (int k = 1; k <= D::DOFS; ++k) {
    const double part = along(k) * D::RESISTANCE_SIGN * (f_plus(k) - f_minus(k));
    work += part;
    parts += std::fabs(part);
  }
  return !(work < -CAP_PATH_PROBE_MARGIN * parts);
}

// CAP_PATH_CLOSURE_TOO_COARSE
// Whether a balance the path questions stands on pile solutions closed
// more coarsely than the movement it is questioned for resolves: the
// probe's own closure (CAP_PATH_PROBE_SHARE / CAP_PATH_PROBE_CLOSURES of
// that movement). Next to the end of a branch the cap's stiffness is a
// small difference of large forces, and piles closed to a loose tolerance
// balance a load beyond the end that piles closed finely do not carry (a
// pinned 2 x 2 at pile tolerances of 1e-3 and 1e-2 in completed a load
// 1 % past the end its fine steps found). Where it is, the run learns that
// closure as its floor (CAP_PILE_CLOSURE) and the iteration goes on from
// the balance with its piles closed so finely.
//   in,out: s.closure_floor
template <class D>
bool CAP_PATH_CLOSURE_TOO_COARSE(typename D::State& s, const typename D::State::Vector& along) {
  const double tolerance = std::max(AnalysisControl.llp_tolerance, 0.0);
  const double needed =
      std::max(CAP_PATH_PROBE_LENGTH<D>(s, along) / CAP_PATH_PROBE_CLOSURES, CAP_CLOSURE_FINEST<D>(s, tolerance));
  if (!(s.closure > needed) || !(needed < tolerance)) return false;
  s.closure_floor = std::min(s.closure_floor, needed);
  return true;
}

// A state must carry its step's share with its piles closed
// CAP_CHECK_CLOSURE_SHARE as finely as they were: beside the end of a
// branch the piles' sideways solutions contract slowly, and one that stops
// where its last change is within a coarse tolerance stands far from its
// answer, its forces carrying loads the branch does not reach (a pinned
// 2 x 2 at a pile tolerance of 1e-3 in completed a load its branch ends
// 1.3 % short of, in English units alone; at 1e-2 in it ended 2.3 % beyond
// the end its finer tolerances find). Closed finer, the piles may as well
// push back more than half the step's load beyond the load: such a state
// stands as far from its share, and the coarse closure put it there, not
// the load (a plane bent of three battered 10 ft pipes pushed by 5 % of its
// load completed 0.96 of its capacity at a pile tolerance of 1e-3 in, where
// every finer road ends at 0.949 naming bearing: closed finer, its piles
// pushed back 10,100 lb sideways against a step's 1,350 lb, and left
// 1.7e6 lb-in unbalanced). So the finer state is judged either way
// (CAP_OFF_ITS_SHARE), and against half the case's minimum step where the
// step is longer: the run brackets its load to that step, and a long step
// allowed the coarse closure a state a step beyond the end its finer
// closures find (the pinned 2 x 2 pushed by 2 % along its diagonal at 0.92
// of its capacity ended at 87.50 % at 1e-2 in, where its finer roads end at
// 85.5 to 85.9 %: closed finer, its last state, a step of 1/16 long, left
// 475 lb of its 15,613 lb sideways load unbalanced, within half its step
// and six times half the minimum step of 0.01). Where the soil moves the
// piles' solves follow it slowly, and one closed finer costs up to
// LATERAL_FINER_SOLVES solves a pile a step (the moving-soil families took
// 40 % longer): there the check is not made.
constexpr double CAP_CHECK_CLOSURE_SHARE = 0.1;

// CAP_CARRIES_CLOSED_FINER
// Whether the candidate state carries its step's share to half the step or
// half the case's minimum step, whichever is shorter, neither short of it
// nor beyond it (CAP_OFF_ITS_SHARE), with its piles closed CAP_CHECK_CLOSURE_SHARE as
// finely as they were (never finer than CAP_CLOSURE_FINEST). Where it does
// not, the run learns that closure as its floor (CAP_PILE_CLOSURE) and the
// iteration goes on from the state. True in a point run, in moving soil
// (see above), where the piles' closure is already the finest, and where
// the piles cannot be solved so (the check says nothing).
//   in,out: s.closure_floor
//   the status word set by the trial is left in status
template <class D>
bool CAP_CARRIES_CLOSED_FINER(typename D::State& s, int& status) {
  if (s.point_run == 1 || s.movements_present == 1) return true;
  const double tolerance = std::max(AnalysisControl.llp_tolerance, 0.0);
  const double finer = std::max(CAP_CHECK_CLOSURE_SHARE * s.closure, CAP_CLOSURE_FINEST<D>(s, tolerance));
  if (!(finer < s.closure)) return true;
  typename D::State::Vector residual;
  {
    const PileTrialGuard guard;
    const double closure = LateralClosure.finer;
    LateralClosure.finer = finer;
    const bool solved = CAP_TRIAL_RESIDUAL<D>(s, s.displacement, residual, status);
    LateralClosure.finer = closure;
    if (!solved || status != STATUS_OK) return true;
  }
  double share = s.tcur - s.converged_fraction;
  if (AnalysisControl.min_step > 0.0) share = std::min(share, AnalysisControl.min_step);
  const bool carries = !CAP_OFF_ITS_SHARE<D>(s, residual, share, CapShareSide::EITHER_WAY);
  if (!carries) s.closure_floor = std::min(s.closure_floor, finer);
  return carries;
}

// CAP_PATH_STABLE_ALONG
// Whether a balance the path questions (CAP_PATH_SUSPECT, movement `along`)
// continues the branch: the piles and soil resist the part of that
// movement across the piles (CAP_PATH_RESISTS), the translation along them
// left out (CAP_FIRST_ACROSS_PILES): the piles' axial force takes their
// sideways stiffness, and a part along them would weigh in the stiffness
// their load-settlement curves keep positive. True where nothing moved
// across.
//   the status word set by a trial is left in status
template <class D>
bool CAP_PATH_STABLE_ALONG(const typename D::State& s, const typename D::State::Vector& along, int& status) {
  typename D::State::Vector across = along;
  for (int k = 1; k < CAP_FIRST_ACROSS_PILES; ++k) across(k) = 0.0;
  return CAP_PATH_RESISTS<D>(s, across, status);
}

// CAP_HALVE_INCREMENT_UNTIL
// The increment dU tried before it is taken (CAP_TRIAL_RESIDUAL): at
// U + a dU for a = 1, 1/2, 1/4, ... (at most `halvings` halvings) until the
// residual there has a size (CAP_RESIDUAL_SIZE over `lever`) of at most
// bound(a) and the piles can be solved there; the increment becomes a dU of
// the first such a.
//   in,out: s.increment  (unchanged when no trial passed)
//   out: found  whether a trial passed; a_last  the last share tried
//   returns false when the status word was set
template <class D, class Bound>
bool CAP_HALVE_INCREMENT_UNTIL(typename D::State& s, double lever, int halvings, Bound bound, bool& found,
                               double& a_last, int& status) {
  found = false;
  a_last = 1.0;
  const PileTrialGuard guard;
  typename D::State::Vector trial, residual;
  double a = 1.0;
  for (int halving = 0; halving <= halvings; ++halving, a *= CAP_STEP_HALVING) {
    a_last = a;
    for (int k = 1; k <= D::DOFS; ++k) trial(k) = s.displacement(k) + a * s.increment(k);
    const bool solved = CAP_TRIAL_RESIDUAL<D>(s, trial, residual, status);
    if (status != STATUS_OK) break;
    if (solved && CAP_STATE_RESIDUAL_SIZE<D>(s, residual, lever) <= bound(a)) {
      for (int k = 1; k <= D::DOFS; ++k) s.increment(k) *= a;
      found = true;
      break;
    }
  }
  return status == STATUS_OK;
}

// The share of a displacement given at a point (at least one unit of it)
// by which the cap of a point run may miss it and still hold the point.
constexpr double CAP_POINT_MISFIT_SHARE = 1e-9;

// CAP_POINT_DISPLACEMENT_GIVEN
// Whether a point run gives a displacement at its point. A point run that
// gives loads alone is a case with its loads carried to the point: every
// safeguard serves it as it serves a case. Given displacements tie the
// cap's degrees together, which a part of the increment scaled alone, or
// one degree moved alone, would break.
template <class D>
bool CAP_POINT_DISPLACEMENT_GIVEN(const typename D::State& s) {
  if (s.point_run != 1) return false;
  for (int k = 0; k < D::DOFS; ++k) {
    if (s.dof_flags[k] == 0) return true;
  }
  return false;
}

// CAP_POINT_HELD
// Whether the cap holds the point of a point run where its given
// displacements put it: the misfits of the last bordered system
// (CAP_SOLVE_POINT_SYSTEM) are within CAP_POINT_MISFIT_SHARE of them.
// The given displacements are linear in the cap's displacement, so that
// once they hold, every share of Newton's increment keeps them; before,
// the increment is taken whole, which makes them hold. True in other runs.
template <class D>
bool CAP_POINT_HELD(const typename D::State& s) {
  if (s.point_run != 1) return true;
  for (int k = 1; k <= D::DOFS; ++k) {
    if (s.dof_flags[k - 1] != 0) continue;
    const double misfit = s.point_rhs(D::DOFS + k), given = s.point_force_target(D::DOFS + k);
    if (!(std::fabs(misfit) <= CAP_POINT_MISFIT_SHARE * std::max(1.0, std::fabs(given)))) return false;
  }
  return true;
}

// CAP_LIMIT_FIRST_INCREMENT
// The first Newton increment of a step attempt rests on the tangent at the
// step's start. Where the soil curves start flat (liquefied sand: p grows
// as a power of y above 1) that tangent is nearly zero, and the increment
// throws the cap far onto the curves' flat ends, where no later tangent
// brings it back. So the increment is tried first (CAP_HALVE_INCREMENT_UNTIL)
// and halved, up to CAP_FIRST_INCREMENT_HALVINGS times, while the residual
// at U + dU is more than CAP_FIRST_INCREMENT_GROWTH times that at U (or the
// piles cannot be solved there); when no halving brings the residual back
// within that bound the increment stays as the tangent gave it. An
// increment that keeps the residual within the bound stays as it is, and so
// does one that moves no head by CAP_FIRST_INCREMENT_SHARE of the narrowest
// pile's diameter (translations, and rotations over the lever), so a run
// whose first increments all do so is solved as before. Point runs that
// give displacements (CAP_POINT_DISPLACEMENT_GIVEN) and embedded caps
// (whose residuals hold more than the piles) keep their increments.
//   in,out: s.increment
//   returns false when the status word was set
constexpr int CAP_FIRST_INCREMENT_HALVINGS = 30;
constexpr double CAP_FIRST_INCREMENT_GROWTH = 2.0;
constexpr double CAP_FIRST_INCREMENT_SHARE = 0.01;
template <class D>
bool CAP_LIMIT_FIRST_INCREMENT(typename D::State& s, int& status) {
  if (s.iteration != 1 || CAP_POINT_DISPLACEMENT_GIVEN<D>(s) || RunOptions.cap_passive_option > 0) return true;
  const double lever = CAP_RESIDUAL_LEVER<D>();
  if (!(lever > 0.0)) return true;
  // An increment that moves no head by a hundredth of the narrowest pile's
  // diameter stays on the near-straight start of any curve: it is kept.
  double diameter = 0.0;
  for (int p = 1; p <= PileTable.n_piles; ++p) {
    const int set = PileTable.prop(p);
    // A pile with no sections (a head response given whole) has no diameter.
    const double d = set >= 1 && PileProperty.n_sections(set) >= 1 ? SECTION_DIAMETER_AT(p, set, 0.0) : 0.0;
    if (d > 0.0 && (diameter == 0.0 || d < diameter)) diameter = d;
  }
  double movement = 0.0;
  for (int k = 1; k <= D::DOFS; ++k) {
    movement = std::max(movement, std::fabs(s.increment(k)) * (k <= D::TRANSLATIONS ? 1.0 : lever));
  }
  if (!(movement > CAP_FIRST_INCREMENT_SHARE * diameter)) return true;
  const double bound = CAP_FIRST_INCREMENT_GROWTH * CAP_STATE_RESIDUAL_SIZE<D>(s, s.residual, lever);
  if (!(bound > 0.0)) return true;
  bool found = false;
  double a = 1.0;
  return CAP_HALVE_INCREMENT_UNTIL<D>(
      s, lever, CAP_FIRST_INCREMENT_HALVINGS, [bound](double) { return bound; }, found, a, status);
}

// CAP_SEARCH_LINE
// The increment of the safeguarded iteration, which a run takes over from
// the plain one where the plain one would end it short of its load (see
// FINISH_FAILED_STEP). Newton's increment is the right direction wherever
// the tangent is, but its length is not where the response is far from
// straight: from a cusp at zero deflection (a response growing as y^(1/4))
// it overshoots the solution many times over (the difference tangent spans
// the cusp), and from the flat end of a curve that turns steep near the
// solution (rock, a sigmoid of the cap's displacement against its soil) it
// throws the cap past the solution by more than it was away. So the
// increment is shortened by halving until the residual falls: to at most
// 1 - CAP_LINE_SEARCH_DECREASE a of its size at U (CAP_HALVE_INCREMENT_UNTIL,
// up to CAP_LINE_SEARCH_HALVINGS times), which makes the residual fall at
// every iteration. Where no share makes it fall (s.search_stuck: within
// what the pile solutions resolve of a solution, or at a tangent that is
// no stiffness) the iterate stays where it is: no share of that increment
// brings it nearer an answer. A point run whose cap does not yet hold the
// point (CAP_POINT_HELD) takes the increment whole.
//   in,out: s.increment  (the share taken of it)
//   out: s.search_share  the share of Newton's increment taken
//        s.search_stuck  no share lowered the residual
//   returns false when the status word was set
constexpr int CAP_LINE_SEARCH_HALVINGS = 20;
constexpr double CAP_LINE_SEARCH_DECREASE = 1e-4;
constexpr int CAP_STUCK_ITERATIONS = 5;  // in a row, after which the attempt fails
template <class D>
bool CAP_SEARCH_LINE(typename D::State& s, int& status) {
  s.search_share = 1.0;
  s.search_stuck = false;
  if (!CAP_POINT_HELD<D>(s)) return true;
  const double lever = CAP_RESIDUAL_LEVER<D>();
  if (!(lever > 0.0)) return true;
  const double size = CAP_STATE_RESIDUAL_SIZE<D>(s, s.residual, lever);
  bool found = false;
  if (!CAP_HALVE_INCREMENT_UNTIL<D>(
          s, lever, CAP_LINE_SEARCH_HALVINGS,
          [size](double share) { return (1.0 - CAP_LINE_SEARCH_DECREASE * share) * size; }, found, s.search_share,
          status)) {
    return false;
  }
  if (!found) s.increment.fill(0.0);
  s.search_stuck = !found;
  return true;
}

// CAP_NEWTON_NORMS
// The convergence tests of the safeguarded iteration judge Newton's
// increment, of which the increment taken is the share s.search_share: its
// norms are those of the increment taken over the share (the norms are
// homogeneous). Where no share lowered the residual, the iterate stands as
// close to the solution as the pile solutions resolve, and the resolution
// serves both tests. The plain iteration's norms stay as they are.
template <class D>
void CAP_NEWTON_NORMS(typename D::State& s) {
  if (!s.safeguarded) return;
  const double share = s.search_share;
  if (share > 0.0 && share < 1.0) {
    s.inc_dsp /= share;
    s.inc_rot /= share;
    s.max_dsp /= share;
    s.max_rot /= share;
    s.err_dsp = s.tot_dsp == 0.0 ? s.inc_dsp : s.inc_dsp / s.tot_dsp;
    s.err_rot = s.tot_rot == 0.0 ? s.inc_rot : s.inc_rot / s.tot_rot;
  }
  s.overshoot_dsp = s.overshoot_rot = s.search_stuck;
}

// CAP_INCREMENT_REVERSES
// The part first..last of the increment points against that of the
// previous increment and keeps more than half its size: the iterate crossed
// the solution and overshot it by as much as it was away.
template <class Vector>
bool CAP_INCREMENT_REVERSES(const Vector& increment, const Vector& previous, int first, int last) {
  double dot = 0.0, now = 0.0, before = 0.0;
  for (int k = first; k <= last; ++k) {
    dot += increment(k) * previous(k);
    now += increment(k) * increment(k);
    before += previous(k) * previous(k);
  }
  return dot < 0.0 && now > CAP_OVERSHOOT_RATIO * CAP_OVERSHOOT_RATIO * before;
}

// CAP_DAMP_OVERSHOOT
// Near the cusp of the soil curves at zero deflection (soft clay: p grows
// as y^(1/3)), where the cap of a group under a nearly centred load finds its
// solution, the tangent at an iterate is softer than the secant to the
// solution, and Newton's increments overshoot it: they reverse without
// shrinking and the cap cycles across the solution. The translations or the
// rotations whose increment so reverses a second time in a row are halved, which brings a response
// growing as y^p back to its solution for p down to 1/4, and leaves an
// iteration that converges (whose increments shrink) as it was. Point runs
// that give displacements (CAP_POINT_DISPLACEMENT_GIVEN) and the iterations
// that ramp soil movements in keep their full increments.
//   out: s.overshoot_dsp, s.overshoot_rot  whether the part was halved
template <class D>
void CAP_DAMP_OVERSHOOT(typename D::State& s, const typename D::State::Vector& previous) {
  s.overshoot_dsp = s.overshoot_rot = false;
  if (CAP_POINT_DISPLACEMENT_GIVEN<D>(s) ||
      (s.movements_present == 1 && s.iteration < CAP_MOVEMENT_FIRST_CONVERGENCE)) {
    return;
  }
  // One reversal happens on the way to any solution; a cycle reverses in a row.
  s.reversals_dsp = CAP_INCREMENT_REVERSES(s.increment, previous, 1, D::TRANSLATIONS) ? s.reversals_dsp + 1 : 0;
  s.reversals_rot =
      CAP_INCREMENT_REVERSES(s.increment, previous, D::TRANSLATIONS + 1, D::DOFS) ? s.reversals_rot + 1 : 0;
  s.overshoot_dsp = s.reversals_dsp >= CAP_CYCLE_REVERSALS;
  s.overshoot_rot = s.reversals_rot >= CAP_CYCLE_REVERSALS;
  for (int k = 1; k <= D::DOFS; ++k) {
    if (k <= D::TRANSLATIONS ? s.overshoot_dsp : s.overshoot_rot) s.increment(k) *= CAP_OVERSHOOT_DAMPING;
  }
}

// CAP_POLISH_BY_DEGREES
// The last resort of a safeguarded attempt that would fail (no share of
// Newton's increment helped for CAP_STUCK_ITERATIONS iterations, or the
// iteration limit): each degree of freedom in turn is moved alone to where
// its component of the residual changes sign, found by bisection between
// neighbouring numbers, the state of the least residual of all it met
// standing at the end. Where the answer lies at a cusp of the curves (the
// piles moving with their soil), the difference tangent spans the cusp and
// no Newton direction reaches the answer, while the sign of one component
// of the residual along its own degree of freedom brackets it to the last
// bit. A degree whose component does not change sign within
// CAP_POLISH_DOUBLINGS doublings of its own Newton estimate R_j / K_jj (or
// whose diagonal is zero) stays; so does one whose doublings leave the
// reach of the curves (CAP_DISPLACEMENT_WITHIN_REACH) or turn the cap
// beyond the range (CAP_TURN_WITHIN_RANGE) first, where no answer lies
// (past a group's capacity the doublings went on to 1e16 in, and every
// such trial is a set of pile solutions far off their curves). At most
// CAP_POLISH_SWEEPS sweeps over the degrees, which alternate towards an
// answer at a cusp of two of them (a fixed head's translation and
// rotation), often to a residual of zero; none after a sweep that moved
// nothing or lowered the least residual by less than a share
// (CAP_POLISH_PROGRESS_SHARE): a residual that sweeps no longer lower is a
// load the piles cannot carry, and past a capacity the twenty sweeps cost
// thousands of group evaluations per failed attempt.
// The trials record no warning; U, the step's displacement, the force
// vector and the residual move together.
//   returns false when the status word was set
constexpr int CAP_POLISH_SWEEPS = 20;
constexpr double CAP_POLISH_PROGRESS_SHARE = 0.9;

constexpr int CAP_POLISH_DOUBLINGS = 60;
constexpr int CAP_POLISH_BISECTIONS = 1100;  // more than the doubles between any two
template <class D>
bool CAP_POLISH_BY_DEGREES(typename D::State& s, int& status) {
  using Vector = typename D::State::Vector;
  // One degree moved alone would move the point of a point run off its
  // given displacements.
  if (CAP_POINT_DISPLACEMENT_GIVEN<D>(s)) return true;
  const double lever = CAP_RESIDUAL_LEVER<D>();
  if (!(lever > 0.0)) return true;
  const PileTrialGuard guard;
  Vector residual;
  double least_size = CAP_STATE_RESIDUAL_SIZE<D>(s, s.residual, lever);
  Vector least_displacement = s.displacement, least_step = s.step_displacement;
  Vector least_residual = s.residual, least_force = s.pile_force;
  // The residual at U with degree j moved to the value v.
  auto residual_at = [&](int j, double v, Vector& r) {
    Vector at = s.displacement;
    at(j) = v;
    return CAP_TRIAL_RESIDUAL<D>(s, at, r, status);
  };
  bool moved = true;
  double sweep_start = 2.0 * least_size;
  for (int sweep = 1; sweep <= CAP_POLISH_SWEEPS && moved && least_size > 0.0; ++sweep) {
    if (!(least_size < CAP_POLISH_PROGRESS_SHARE * sweep_start)) break;
    sweep_start = least_size;
    moved = false;
    for (int j = 1; j <= D::DOFS; ++j) {
      const double r0 = s.residual(j);
      const double k = s.assembled_tangent(j, j);
      // The tangent's sign follows the dimension's residual (R = P - F in the
      // plane, -(P + F) in space): the one-degree Newton estimate R_j / K_jj
      // points the way in both.
      if (r0 == 0.0 || k == 0.0 || !std::isfinite(r0 / k)) continue;
      const double start = s.displacement(j);
      const double direction = r0 / k > 0.0 ? 1.0 : -1.0;
      double reach = std::fabs(r0 / k);
      // The far end of the bracket: the component's sign changes there.
      double far = start;
      bool bracketed = false;
      for (int doubling = 0; doubling <= CAP_POLISH_DOUBLINGS; ++doubling, reach *= 2.0) {
        far = start + direction * reach;
        Vector at = s.displacement;
        at(j) = far;
        if (!CAP_DISPLACEMENT_WITHIN_REACH<D>(at) || !CAP_TURN_WITHIN_RANGE<D>(at)) break;
        if (!residual_at(j, far, residual)) {
          if (status != STATUS_OK) return false;
          break;
        }
        if (!(residual(j) * r0 > 0.0)) {
          bracketed = true;
          break;
        }
      }
      if (!bracketed) continue;
      double near = start, best = start, best_component = std::fabs(r0);
      Vector best_residual = s.residual;
      if (std::fabs(residual(j)) < best_component) {
        best = far;
        best_component = std::fabs(residual(j));
        best_residual = residual;
      }
      for (int bisection = 0; bisection < CAP_POLISH_BISECTIONS && best_component > 0.0; ++bisection) {
        const double middle = near + 0.5 * (far - near);
        if (middle == near || middle == far) break;
        if (!residual_at(j, middle, residual)) {
          if (status != STATUS_OK) return false;
          far = middle;
          continue;
        }
        if (std::fabs(residual(j)) < best_component) {
          best = middle;
          best_component = std::fabs(residual(j));
          best_residual = residual;
        }
        (residual(j) * r0 > 0.0 ? near : far) = middle;
      }
      if (best == start) continue;
      moved = true;
      for (int m = 1; m <= D::DOFS; ++m) s.pile_force(m) -= best_residual(m) - s.residual(m);
      s.residual = best_residual;
      s.step_displacement(j) += best - start;
      s.displacement(j) = best;
      const double size = CAP_STATE_RESIDUAL_SIZE<D>(s, s.residual, lever);
      if (size < least_size) {
        least_size = size;
        least_displacement = s.displacement;
        least_step = s.step_displacement;
        least_residual = s.residual;
        least_force = s.pile_force;
      }
    }
  }
  // The state of the least residual stands.
  s.displacement = least_displacement;
  s.step_displacement = least_step;
  s.residual = least_residual;
  s.pile_force = least_force;
  return status == STATUS_OK;
}

// The share of a movement by which the cap's translation that carries one
// pile with its soil may miss carrying another (rounding of the piles' axes
// only; piles that the soil moves differently miss by far more).
constexpr double CAP_CARRIED_AGREEMENT = 1e-12;

// CAP_PASSIVE_AGAINST_MOVED_SOIL
// The soil's movement that carries the cap now (s.moved, horizontal parts)
// into CapPassiveState, against which an embedded cap resists; 0 after a
// run (CAP_PASSIVE_AGAINST_STILL_SOIL).
template <class D>
void CAP_PASSIVE_AGAINST_MOVED_SOIL(const typename D::State& s) {
  CapPassiveState.soil_movement_y = s.moved(2);
  CapPassiveState.soil_movement_z = D::MODEL == MODEL_3D ? s.moved(3) : 0.0;
}
inline void CAP_PASSIVE_AGAINST_STILL_SOIL() {
  CapPassiveState.soil_movement_y = CapPassiveState.soil_movement_z = 0.0;
}

// CAP_SOIL_MOVEMENT_AT_CAP
// The soil's movement beside the cap now, in the cap's axes (X, Y, Z; X,
// Y in the plane): the mean over the piles of the movement each pile takes
// across its axis at its first node at or below its ground line
// (SOIL_MOVEMENT_AT_NODES, at the shares applied now), turned back into
// the cap's axes. The mean is taken as the first pile's movement plus the
// mean of the others' differences from it, so where every pile's soil
// moves alike it is that movement to the bit.
//   out: at  (3)
template <class D>
void CAP_SOIL_MOVEMENT_AT_CAP(double at[3]) {
  at[0] = at[1] = at[2] = 0.0;
  const int across = D::MODEL == MODEL_3D ? 2 : 1;
  double first[3] = {0.0, 0.0, 0.0}, differences[3] = {0.0, 0.0, 0.0};
  int piles = 0;
  PileNodeVector y, z;
  for (int p = 1; p <= PileTable.n_piles; ++p) {
    const int set = PileTable.prop(p);
    if (set < 1) continue;
    const int n_nodes = PileProperty.n_increments(set) + 1;
    const double ground_line = PileTable.head_depth(p) + PileTable.ground(p);
    // The node on the ground line by the test the piles' own tables use.
    int j = 1;
    const double band = NODE_LEVEL_BAND(p);
    while (j < n_nodes && NODE_OFFSET_BELOW_LEVEL(PileNodes.depth(p, j) - ground_line, band) < 0.0) ++j;
    SOIL_MOVEMENT_AT_NODES(p, y, z);
    const double local[2] = {y(j), across == 2 ? z(j) : 0.0};
    double axes[3][3];
    D::pile_axes(p, axes);
    double v[3] = {0.0, 0.0, 0.0};
    for (int k = 0; k < 3; ++k) {
      for (int i = 0; i < across; ++i) v[k] += axes[i + 1][k] * local[i];
    }
    ++piles;
    for (int k = 0; k < 3; ++k) {
      if (piles == 1) {
        first[k] = v[k];
      } else {
        differences[k] += v[k] - first[k];
      }
    }
  }
  if (piles == 0) return;
  for (int k = 0; k < 3; ++k) at[k] = first[k] + differences[k] / piles;
}

// CAP_CARRYING_TRANSLATION
// The cap's translation that carries every pile with a soil moving by
// `moving` (cap axes) as one body: a pile takes the soil's movement across
// its axis and none along it, so the translation is the movement across
// the first pile's axis, where every other pile takes that same
// translation as the movement across its own (vertical piles, piles all
// battered alike; to CAP_CARRIED_AGREEMENT of the movement). Elsewhere
// (piles battered apart) the movement itself, which moves the piles along
// their axes against their soil and is no state of zero pile force.
//   out: t  (3)
//   returns whether t carries every pile with its soil (false: battered apart)
template <class D>
bool CAP_CARRYING_TRANSLATION(const double moving[3], double t[3]) {
  const int across = D::MODEL == MODEL_3D ? 2 : 1;
  double axes[3][3];
  for (int k = 0; k < 3; ++k) t[k] = 0.0;
  if (PileTable.n_piles >= 1) {
    D::pile_axes(1, axes);
    for (int i = 1; i <= across; ++i) {
      double part = 0.0;
      for (int k = 0; k < 3; ++k) part += axes[i][k] * moving[k];
      for (int k = 0; k < 3; ++k) t[k] += axes[i][k] * part;
    }
  }
  const double size = std::sqrt(moving[0] * moving[0] + moving[1] * moving[1] + moving[2] * moving[2]);
  for (int p = 1; p <= PileTable.n_piles; ++p) {
    D::pile_axes(p, axes);
    for (int i = 0; i <= across; ++i) {
      double carried = 0.0, want = 0.0;
      for (int k = 0; k < 3; ++k) {
        carried += axes[i][k] * t[k];
        want += i == 0 ? 0.0 : axes[i][k] * moving[k];
      }
      if (std::fabs(carried - want) > CAP_CARRIED_AGREEMENT * size) {
        for (int k = 0; k < 3; ++k) t[k] = moving[k];
        return false;
      }
    }
  }
  return true;
}

// CAP_CARRIED_TRANSLATION
// The cap's translation that carries the piles with the soil beside the cap
// at the shares of the movement applied now (CAP_SOIL_MOVEMENT_AT_CAP
// through CAP_CARRYING_TRANSLATION); false, and nothing written, where the
// soil does not move (neither movement sets, movements_present 1, nor a
// movement profile). The rigid cap and the plate cap start from it alike.
//   out: now      (3, cap axes)
//        carries  (when given) whether it carries every pile with its soil
template <class D>
bool CAP_CARRIED_TRANSLATION(int movements_present, double now[3], bool* carries = nullptr) {
  if (movements_present != 1 && SoilMovementProfile.count < 1) return false;
  double at[3];
  CAP_SOIL_MOVEMENT_AT_CAP<D>(at);
  const bool every_pile = CAP_CARRYING_TRANSLATION<D>(at, now);
  if (carries != nullptr) *carries = every_pile;
  return true;
}

// CAP_MOVE_WITH_SOIL
// Wherever the soil moves (a movement profile or movement sets), the cap
// is carried with the soil's movement as the movement is applied: at every
// base evaluation the cap's translation takes the change since the last of
// the translation that carries the piles with the soil beside the cap
// (CAP_SOIL_MOVEMENT_AT_CAP through CAP_CARRYING_TRANSLATION, at the shares
// of the movement the iteration applies, as SoilMovementNow holds them for
// the piles), so that the iteration seeks only the cap's movement against
// its soil. Where the soil moves every pile as one body, the piles' force
// as a function of the cap's displacement rises from a cusp exactly at the
// soil's movement (soft clay as y^(1/3), stiff clay without free water as
// y^(1/4)), and where it moves them nearly so, a hair from it; a Newton
// step from a start beside it lands on the far side farther away, so the
// start is what finds the answer. The
// translation is kept as its part against the soil plus the carried part,
// so the cap of a run with nothing else on it stands on the soil's movement
// to the bit where the piles are vertical, and its piles carry nothing.
// An embedded cap's resistance opposes the cap's movement against that same
// soil (CapPassiveState.soil_movement_y/_z): the soil around the cap moves
// with the soil around the piles. Where the carry moves piles battered
// apart along their axes against their soil (s.carry_apart), an attempt
// the stepping runs uncarried (s.uncarried, RUN_CAP_STEP) leaves the cap
// where the step started and takes only the soil's movement beside it.
//   Reads:  SoilMovementNow, s.uncarried
//   in,out: s.displacement, s.step_displacement, s.moved
//   out:    s.carry_apart
template <class D>
void CAP_MOVE_WITH_SOIL(typename D::State& s) {
  double now[3];
  bool carries_every_pile = true;
  if (!CAP_CARRIED_TRANSLATION<D>(s.movements_present, now, &carries_every_pile)) return;
  s.carry_apart = !carries_every_pile;
  const bool carried = carries_every_pile || !s.uncarried;
  for (int k = 1; k <= D::TRANSLATIONS; ++k) {
    if (now[k - 1] == s.moved(k)) continue;
    if (!carried) {
      s.moved(k) = now[k - 1];
      continue;
    }
    s.step_displacement(k) += now[k - 1] - s.moved(k);
    s.displacement(k) = (s.displacement(k) - s.moved(k)) + now[k - 1];
    s.moved(k) = now[k - 1];
  }
  CAP_PASSIVE_AGAINST_MOVED_SOIL<D>(s);
}

// CapProgress
// The watch over an attempt's residual: the attempt makes progress while
// the size of its residual (CAP_RESIDUAL_SIZE) falls below `share` of the
// least seen within `limit` iterations. Only iterations at one movement
// fraction compare (the movements ramped in over the first iterations
// change the residual by themselves).
struct CapProgress {
  bool started = false;
  double fraction = 0.0;
  double least = 0.0;
  int since = 0;
  //   returns true once `limit` iterations in a row brought no progress
  bool stalled(double size, double movement_fraction, double share, int limit) {
    if (!started || movement_fraction != fraction) {
      started = true;
      fraction = movement_fraction;
      least = size;
      since = 0;
      return false;
    }
    if (size < share * least) {
      least = size;
      since = 0;
      return false;
    }
    return ++since >= limit;
  }
};

}  // namespace pilecap
