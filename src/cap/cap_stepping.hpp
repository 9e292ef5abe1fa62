// The load stepping of a rigid cap in either dimension: the load fraction
// TCUR rises in steps DTCUR to 1, every step runs Newton iterations
// U := U + dU until the translation and the rotation increments are small
// against the displacement of the step, and a step that does not converge is
// repeated from the last converged fraction with DTCUR halved, until the
// step falls below the minimum and the run ends with the fraction reached.
// The dimension comes in as a stepping trait: a struct of what the plane and space
// solvers do differently (the force vector, tangent and residual of an
// iteration, the system solved, the dumps, the norms, a few trace and status
// lines). Internal to the cap floor.
#pragma once

#include <algorithm>
#include <cmath>

#include "base/arrays.hpp"
#include "base/fio.hpp"
#include "cap/cap_solver.hpp"
#include "cap/progress_files.hpp"
#include "model/analysis_control.hpp"
#include "model/conversions.hpp"
#include "model/dense_matrix.hpp"
#include "model/input_records.hpp"
#include "model/model_store.hpp"
#include "model/run_state.hpp"
#include "model/sections.hpp"
#include "pile/pile_head.hpp"
#include "soil/py_curves.hpp"

namespace pilecap {

// The outcome of one step attempt, and of the preparation of one iteration.
enum class CapAttempt { Converged, Failed, Return };
enum class CapIteration { Solve, Failed, Return };

// Constants of the stepping shared by both dimensions.
constexpr double CAP_STEP_HALVING = 0.5;
constexpr double CAP_LOOSE_INCREMENT = double(1e-8f);  // 9.99999993922529e-09
constexpr int CAP_LOOSE_AFTER_ITERATION = 40;
constexpr int CAP_MOVEMENT_FIRST_CONVERGENCE = 12;
constexpr double CAP_OVERSHOOT_RATIO = 0.5;    // a reversed increment this size of the last is an overshoot
constexpr double CAP_OVERSHOOT_DAMPING = 0.5;  // and is cut to this fraction
constexpr int CAP_CYCLE_REVERSALS = 2;         // from the second such increment in a row

// The balance an accepted state must show: its unbalanced forces within
// 5e-4 of its force scale and its unbalanced moments within 1e-3 of its
// moment scale (the larger of the load and the sum of the sizes of the
// piles' forces, or of their moments about the origin, with the embedded
// cap's), or within 10 lb and 120 lb-in (their equals in kN and kN-m). The
// shares are what the pile solutions resolve where the soil curves rise
// from a cusp at zero deflection: a cap that stands within the pile
// deflection tolerance of its solution there leaves up to 5e-4 of its
// vertical load unbalanced sideways.
constexpr double CAP_BALANCE_FORCE_SHARE = 5e-4;
constexpr double CAP_BALANCE_MOMENT_SHARE = 1e-3;
constexpr double CAP_BALANCE_FORCE_FLOOR[2] = {10.0, 10.0 * 4.4482216152605e-3};       // lb; kN
constexpr double CAP_BALANCE_MOMENT_FLOOR[2] = {120.0, 120.0 * 1.129848290276167e-4};  // lb-in; kN-m

// A head that moves more than a hundred times its pile's length, or the far
// end of its load-settlement curve, away is beyond anything its piles can
// take: no answer lies there.
constexpr double CAP_REACH_FACTOR = 100.0;

// A lateral pile solution that did not close or p-y curves that end short
// (the value 4 of a non-converged axial variation does not count).
inline bool CAP_LATERAL_FAILURE() {
  const int code = PileErrorWord.code & ~PILE_ERR_AXIAL_VARIATION;
  return code == PILE_ERR_NO_CLOSURE;
}

// CAP_INCREMENT_SMALL
// One test (translation or rotation) of the convergence of an iteration:
// relative to the step's displacement, or below the dimension's absolute floor,
// or, after iteration 40, below 1e-8, or within the given resolution, or
// within the largest-increment limit when the case sets one. The solver
// gives the resolution of the pile solutions (CAP_RESOLUTION) to an
// increment that overshot the solution (CAP_DAMP_OVERSHOOT), else 0: an
// iterate that crosses the solution back and forth by less than the pile
// solutions resolve cannot be told from it.
inline bool CAP_INCREMENT_SMALL(double err, double inc, double tot, double max_value, double max_limit, int iteration,
                                double floor, double resolution) {
  const AnalysisControlRecord& a = AnalysisControl;
  if (err <= a.tolerance || inc <= floor || tot <= floor || inc <= resolution) return true;
  if (iteration > CAP_LOOSE_AFTER_ITERATION && (inc <= CAP_LOOSE_INCREMENT || tot <= CAP_LOOSE_INCREMENT)) return true;
  return a.use_max_limits == 1 && max_value <= max_limit;
}

// CAP_RESOLUTION
// The finest cap movement the pile solutions resolve: a lateral solution
// closes once no node moves by the pile deflection tolerance between its
// iterations, so a cap translation is resolved to that tolerance, and a cap
// rotation to it over the longest lever by which the cap turns into pile
// deflections (a head's distance from the origin, or a pile's node spacing,
// over which a head's own rotation becomes a deflection).
//   out: s.resolution_dsp, s.resolution_rot (0 without piles or tolerance)
template <class D>
void CAP_RESOLUTION(typename D::State& s) {
  double lever = 0.0;
  for (int p = 1; p <= PileTable.n_piles; ++p) {
    lever = std::max(lever, D::head_distance(p));
    const int set = PileTable.prop(p);
    if (set >= 1 && PileProperty.n_increments(set) >= 1) {
      lever = std::max(lever, PileProperty.length(set) / PileProperty.n_increments(set));
    }
  }
  const double tolerance = std::max(AnalysisControl.llp_tolerance, 0.0);
  s.resolution_dsp = tolerance;
  s.resolution_rot = lever > 0.0 ? tolerance / lever : 0.0;
}

// CAP_RESIDUAL_SIZE
// The size of a residual: its largest force or its largest moment over the
// lever, whichever is larger.
template <class D, class Vector>
double CAP_RESIDUAL_SIZE(const Vector& r, double lever) {
  double force = 0.0, moment = 0.0;
  for (int k = 1; k <= D::DOFS; ++k) {
    if (k <= D::TRANSLATIONS) {
      force = std::max(force, std::fabs(r(k)));
    } else {
      moment = std::max(moment, std::fabs(r(k)));
    }
  }
  return std::max(force, moment / lever);
}

// CAP_RESIDUAL_LEVER
// The lever over which a residual's moments weigh against its forces: the
// longest of the group, a head's distance from the origin or a pile's
// length (0 without piles).
template <class D>
double CAP_RESIDUAL_LEVER() {
  double lever = 0.0;
  for (int p = 1; p <= PileTable.n_piles; ++p) {
    lever = std::max(lever, D::head_distance(p));
    const int set = PileTable.prop(p);
    if (set >= 1) lever = std::max(lever, PileProperty.length(set));
  }
  return lever;
}

// CAP_TRIAL_RESIDUAL
// The residual at the trial displacement `at` (near U): the iteration's
// residual less the change of the force vector,
// which holds where the residual is the load against the piles' forces
// alone (no point run, no embedded cap). The caller keeps the pile error
// word and the warning counters around its trials (PileTrialGuard): a trial
// records no warning.
//   returns whether the piles could be solved there (and gave numbers);
//   false also when the status word was set (status tells)
template <class D>
bool CAP_TRIAL_RESIDUAL(const typename D::State& s, const typename D::State::Vector& at,
                        typename D::State::Vector& residual, int& status) {
  typename D::State::Vector force;
  PileErrorWord.code = PILE_ERR_NONE;
  WarningCounters.base_evaluation = 0;
  D::forces(force.data(), at.data(), status);
  if (status != STATUS_OK) return false;
  for (int k = 1; k <= D::DOFS; ++k) residual(k) = s.residual(k) - (force(k) - s.pile_force(k));
  return !CAP_LATERAL_FAILURE() && CAP_VALUES_FINITE(force);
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
    if (solved && CAP_RESIDUAL_SIZE<D>(residual, lever) <= bound(a)) {
      for (int k = 1; k <= D::DOFS; ++k) s.increment(k) *= a;
      found = true;
      break;
    }
  }
  return status == STATUS_OK;
}

// Whether the residual of the iteration holds the piles' forces alone, so
// that a trial of the increment can be judged from the force vector.
template <class D>
bool CAP_TRIALS_POSSIBLE(const typename D::State& s) {
  return s.point_run == 0 && RunOptions.cap_passive_option <= 0;
}

// CAP_SAFEGUARD_SERVES
// Whether the safeguarded iteration may take over a run the plain one would
// end short (FINISH_FAILED_STEP): one whose soil moves, where the cap's
// answer lies where its piles move nearly with their soil, at the cusp or
// the steep start of their curves, and the plain iteration cycles about it
// or is thrown past it from the curves' flat ends. A run under loads alone
// that the plain iteration cannot carry has gone past what its piles hold:
// there the residual keeps a root only far outside the displacements the
// model stands for (a battered pair turned by two radians), and the run
// ends partial as before. Only where a trial can be judged from the force
// vector (CAP_TRIALS_POSSIBLE).
template <class D>
bool CAP_SAFEGUARD_SERVES(const typename D::State& s) {
  const bool soil_moves = s.movements_present == 1 || SoilMovementProfile.count > 0;
  return soil_moves && CAP_TRIALS_POSSIBLE<D>(s);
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
// whose first increments all do so is solved as before. Point runs and
// embedded caps (whose residuals hold more than the piles) keep their
// increments.
//   in,out: s.increment
//   returns false when the status word was set
constexpr int CAP_FIRST_INCREMENT_HALVINGS = 30;
constexpr double CAP_FIRST_INCREMENT_GROWTH = 2.0;
constexpr double CAP_FIRST_INCREMENT_SHARE = 0.01;
template <class D>
bool CAP_LIMIT_FIRST_INCREMENT(typename D::State& s, int& status) {
  if (s.iteration != 1 || !CAP_TRIALS_POSSIBLE<D>(s)) return true;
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
  const double bound = CAP_FIRST_INCREMENT_GROWTH * CAP_RESIDUAL_SIZE<D>(s.residual, lever);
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
// no stiffness) the increment is the shortest tried. Point runs and
// embedded caps keep the plain iteration's increment.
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
  if (!CAP_TRIALS_POSSIBLE<D>(s)) return true;
  const double lever = CAP_RESIDUAL_LEVER<D>();
  if (!(lever > 0.0)) return true;
  const double size = CAP_RESIDUAL_SIZE<D>(s.residual, lever);
  bool found = false;
  if (!CAP_HALVE_INCREMENT_UNTIL<D>(
          s, lever, CAP_LINE_SEARCH_HALVINGS,
          [size](double share) { return (1.0 - CAP_LINE_SEARCH_DECREASE * share) * size; }, found, s.search_share,
          status)) {
    return false;
  }
  if (!found) {
    for (int k = 1; k <= D::DOFS; ++k) s.increment(k) *= s.search_share;
  }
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
// (constraint multipliers) and the iterations that ramp soil movements in
// keep their full increments.
//   out: s.overshoot_dsp, s.overshoot_rot  whether the part was halved
template <class D>
void CAP_DAMP_OVERSHOOT(typename D::State& s, const typename D::State::Vector& previous) {
  s.overshoot_dsp = s.overshoot_rot = false;
  if (s.point_run == 1 || (s.movements_present == 1 && s.iteration < CAP_MOVEMENT_FIRST_CONVERGENCE)) return;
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

// CAP_BASE_EVALUATION
// The loads and movements of the iteration at TCUR (movements ramped over
// the first iterations) and the force vector at U into pile_force; false
// when the status word was set. Only this evaluation records curve warnings,
// so the counters and the axial-warning file describe the same evaluation
// when it is reported.
template <class D>
bool CAP_BASE_EVALUATION(typename D::State& s, int& status) {
  s.movement_fraction = APPLY_STEP_FRACTION(s.tcur, s.converged_fraction, s.iteration);
  WarningCounters.base_evaluation = 1;
  if (OPEN_FILE_FOR_WRITING(UNIT_AXIAL_WARNINGS, RunFiles.axial_warnings_file, status)) {
    D::forces(s.pile_force.data(), s.displacement.data(), status);
  }
  fio::close(UNIT_AXIAL_WARNINGS);
  WarningCounters.base_evaluation = 0;
  return status == STATUS_OK;
}

// CAP_APPLY_STEP_LOADS
// The load applied in the iteration (full load x TCUR) into the dimension's
// applied load; in a point run the working point loads and the given point
// displacements at TCUR; the fixed-step flag of the difference tangents
// (full steps with a movement profile or in a point run).
template <class D>
void CAP_APPLY_STEP_LOADS(typename D::State& s) {
  double* applied = D::applied_load(s);
  for (int k = 1; k <= D::DOFS; ++k) applied[k - 1] = s.full_load(k) * s.tcur;
  if (s.point_run == 1) {
    for (int k = 1; k <= D::DOFS; ++k) {
      s.point_load_working(k) = s.point_load[k - 1] * s.tcur;
      s.point_displacement[k - 1] = s.point_displacement_entry(k) * s.tcur;
    }
  }
  s.fixed_steps = (SoilMovementProfile.count > 0 || s.point_run == 1) ? 1 : 0;
}

// CAP_SOLVE_POINT_SYSTEM
// The increment of a point run from the dimension's bordered system (the
// tangent bordered by one constraint per DOF whose displacement is given at
// the point): built and its rows dumped, inverted in place, its right-hand
// side from the residual and the point's misfits, solved; dU is the first
// DOFS entries of the solution. False when the system is singular.
template <class D>
bool CAP_SOLVE_POINT_SYSTEM(typename D::State& s) {
  D::build_point_system(s.point_matrix.data(), s.tangent.data(), s.point, s.dof_flags);
  for (int i = 1; i <= D::POINT_ORDER; ++i) {
    Array1<double, D::POINT_ORDER> row;
    for (int j = 1; j <= D::POINT_ORDER; ++j) row(j) = s.point_matrix(i, j);
    fio::write(UNIT_ITERATION_DUMP, D::DUMP_SYSTEM_ROW_LAYOUT, i, row);
  }
  INVERT_MATRIX(s.point_matrix.data(), D::POINT_ORDER, D::POINT_ORDER, s.singular);
  if (s.singular == 1) return false;
  D::point_system_residual(s.point_rhs.data(), s.point_force_target.data(), s.residual.data(), s.pile_force.data(),
                           s.point_displacement, s.displacement.data(), s.point, s.dof_flags);
  D::multiply_point_system(s.point_solution.data(), s.point_matrix.data(), s.point_rhs.data());
  for (int k = 1; k <= D::DOFS; ++k) s.increment(k) = s.point_solution(k);
  return true;
}

// CAP_WITHIN_REACH
// Whether every pile head stays within CAP_REACH_FACTOR times the larger of
// its pile's length and the far end of its load-settlement curve of where it
// started: an iterate beyond it has left every curve of the piles behind,
// and the step attempt fails there rather than wander on.
template <class D>
bool CAP_WITHIN_REACH(const typename D::State& s) {
  for (int p = 1; p <= PileTable.n_piles; ++p) {
    const int set = PileTable.prop(p);
    const double length = set >= 1 ? PileProperty.length(set) : 0.0;
    const double reach = CAP_REACH_FACTOR * std::max(length, AXIAL_CURVE_REACH(p));
    if (!(reach > 0.0)) continue;
    double t[3];
    D::head_translation(p, s.displacement, t);
    if (!(std::sqrt(t[0] * t[0] + t[1] * t[1] + t[2] * t[2]) <= reach)) return false;
  }
  return true;
}

// CAP_STATE_BALANCED
// Whether the state of the last evaluation balances its load: the residual
// (the load less the piles' and the embedded cap's forces, at the origin;
// in a point run at the point, its components whose displacement is given
// there being the point's reactions) within the limits of
// CAP_BALANCE_FORCE_SHARE and CAP_BALANCE_MOMENT_SHARE of the state's
// scales, or their floors in the run's units. The piles' forces at the
// origin are those the evaluation left in PileTable.head_force. With a
// share given, the limits are that share of the scales, and the floors
// that share of CAP_BALANCE_FORCE_SHARE of theirs (the safeguarded
// iteration's closer balance, CAP_SAFEGUARDED_BALANCED).
template <class D>
bool CAP_STATE_BALANCED(typename D::State& s, double share = CAP_BALANCE_FORCE_SHARE) {
  constexpr int T = D::TRANSLATIONS;
  double residual[D::DOFS];
  if (s.point_run == 1) {
    D::at_point(s.residual.data(), s.point, residual);
    for (int k = 0; k < D::DOFS; ++k) {
      if (s.dof_flags[k] == 0) residual[k] = 0.0;
    }
  } else {
    for (int k = 0; k < D::DOFS; ++k) residual[k] = s.residual(k + 1);
  }
  // The size of the translation part (first T) and of the rotation part of
  // a cap vector.
  auto sizes = [](const double* v, double& force, double& moment) {
    force = moment = 0.0;
    for (int k = 0; k < D::DOFS; ++k) (k < T ? force : moment) += v[k] * v[k];
    force = std::sqrt(force);
    moment = std::sqrt(moment);
  };
  double force_scale = 0.0, moment_scale = 0.0, f = 0.0, m = 0.0;
  const double* passive = D::passive_force(s);
  sizes(passive, force_scale, moment_scale);
  for (int p = 1; p <= PileTable.n_piles; ++p) {
    double row[D::DOFS];
    for (int k = 0; k < D::DOFS; ++k) row[k] = PileTable.head_force(p, k + 1, 1);
    sizes(row, f, m);
    force_scale += f;
    moment_scale += m;
  }
  sizes(D::applied_load(s), f, m);
  force_scale = std::max(force_scale, f);
  moment_scale = std::max(moment_scale, m);
  const int units = RunOptions.units == UNITS_SI ? 1 : 0;
  const double closer = share / CAP_BALANCE_FORCE_SHARE;
  const double force_limit = closer * std::max(CAP_BALANCE_FORCE_SHARE * force_scale, CAP_BALANCE_FORCE_FLOOR[units]);
  const double moment_limit =
      closer * std::max(CAP_BALANCE_MOMENT_SHARE * moment_scale, CAP_BALANCE_MOMENT_FLOOR[units]);
  for (int k = 0; k < D::DOFS; ++k) {
    if (!(std::fabs(residual[k]) <= (k < T ? force_limit : moment_limit))) return false;
  }
  return true;
}

// A state the safeguarded iteration locates as finely as the pile solutions
// resolve (or polishes, CAP_POLISH_BY_DEGREES) stands next to a cusp, where
// the piles' forces differ between two evaluations of one state by what
// the pile solutions resolve (the print pass's from the balance test's, by
// a few pounds where 25 were allowed): it must balance within half the
// limits, so that the state printed balances too.
constexpr double CAP_LOCATED_BALANCE_SHARE = 0.5 * CAP_BALANCE_FORCE_SHARE;

// CAP_SAFEGUARDED_BALANCED
// The plain iteration stops where Newton's increment is within the cap
// tolerance of the step's movement, which leaves the residual within about
// that share of the load where the tangent is as stiff as the secant. The
// safeguarded iteration serves responses whose tangent is far softer (the
// flat ends of the curves), where that increment test passes with a
// residual many times larger; so it also asks the residual itself for a
// balance closer by the cap tolerance over CAP_BALANCE_FORCE_SHARE (at
// most that share), as long as a share of Newton's increment still lowers
// the residual.
template <class D>
bool CAP_SAFEGUARDED_BALANCED(typename D::State& s) {
  const double share = std::min(std::max(AnalysisControl.tolerance, 0.0), CAP_BALANCE_FORCE_SHARE);
  return CAP_STATE_BALANCED<D>(s, share);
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
// whose diagonal is zero) stays. At most CAP_POLISH_SWEEPS sweeps over the
// degrees (none after a sweep that moved nothing), which alternate towards an answer at a cusp of two of them (a
// fixed head's translation and rotation), often to a residual of zero.
// The trials record no warning; U, the step's displacement, the force
// vector and the residual move together.
//   returns false when the status word was set
constexpr int CAP_POLISH_SWEEPS = 20;

constexpr int CAP_POLISH_DOUBLINGS = 60;
constexpr int CAP_POLISH_BISECTIONS = 1100;  // more than the doubles between any two
template <class D>
bool CAP_POLISH_BY_DEGREES(typename D::State& s, int& status) {
  using Vector = typename D::State::Vector;
  if (!CAP_TRIALS_POSSIBLE<D>(s)) return true;
  const double lever = CAP_RESIDUAL_LEVER<D>();
  if (!(lever > 0.0)) return true;
  const PileTrialGuard guard;
  Vector residual;
  double least_size = CAP_RESIDUAL_SIZE<D>(s.residual, lever);
  Vector least_displacement = s.displacement, least_step = s.step_displacement;
  Vector least_residual = s.residual, least_force = s.pile_force;
  // The residual at U with degree j moved to the value v.
  auto residual_at = [&](int j, double v, Vector& r) {
    Vector at = s.displacement;
    at(j) = v;
    return CAP_TRIAL_RESIDUAL<D>(s, at, r, status);
  };
  bool moved = true;
  for (int sweep = 1; sweep <= CAP_POLISH_SWEEPS && moved && least_size > 0.0; ++sweep) {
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
      const double size = CAP_RESIDUAL_SIZE<D>(s.residual, lever);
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

// RUN_CAP_STEP_ATTEMPT
// The Newton iterations of one step attempt: converged, failed (iteration
// limit, failed evaluation, singular system) or Return (stop request or a
// status word set).
template <class D>
CapAttempt RUN_CAP_STEP_ATTEMPT(typename D::State& s, int& status) {
  const AnalysisControlRecord& a = AnalysisControl;
  s.iteration = 0;
  s.stuck_iterations = 0;
  for (;;) {
    ++s.iteration;
    PileErrorWord.code = PILE_ERR_NONE;
    CLEAR_WARNING_COUNTERS();
    WRITE_SOLVER_STATUS(s.run_kind, SOLVER_EVENT_ITERATION, s.step, s.tcur, s.iteration, D::MODEL);
    if (STOP_REQUESTED()) {
      status = STATUS_STOPPED_BY_USER;
      return CapAttempt::Return;
    }
    const CapIteration prepared = D::prepare_iteration(s, status);
    if (prepared == CapIteration::Return) return CapAttempt::Return;
    if (prepared == CapIteration::Failed) return CapAttempt::Failed;
    // An increment whose size is beyond the range of numbers comes from a
    // tangent that is singular in all but its exact zeros.
    s.singular = 0;
    const typename D::State::Vector previous = s.increment;
    const bool solved = s.point_run == 1 ? CAP_SOLVE_POINT_SYSTEM<D>(s) : D::solve_plain(s);
    if (!solved || !D::increment_finite(s)) {
      WRITE_SINGULAR_TANGENT_WARNING();
      PileErrorWord.code = PILE_ERR_SINGULAR;
      return CapAttempt::Failed;
    }
    if (s.safeguarded) {
      if (!CAP_SEARCH_LINE<D>(s, status)) return CapAttempt::Return;
    } else {
      if (!CAP_LIMIT_FIRST_INCREMENT<D>(s, status)) return CapAttempt::Return;
      CAP_DAMP_OVERSHOOT<D>(s, previous);
    }
    for (int k = 1; k <= D::DOFS; ++k) {
      s.displacement(k) += s.increment(k);
      s.step_displacement(k) += s.increment(k);
    }
    D::after_increment(s);
    if (!CAP_WITHIN_REACH<D>(s)) return CapAttempt::Failed;
    D::write_dump_vectors(s);
    D::compute_norms(s);
    WRITE_CAP_TRACE_ITERATION(s.iteration, s.err_dsp, s.inc_dsp, s.tot_dsp, s.err_rot, s.inc_rot, s.tot_rot, s.max_dsp,
                              s.max_rot);
    CAP_NEWTON_NORMS<D>(s);

    // The first iteration never converges; with soil movements none before
    // the movements have reached the step's fraction.
    if (s.iteration == 1) {
      if (D::FIRST_ITERATION_COUNTS && s.iteration > a.max_iterations) return CapAttempt::Failed;
      continue;
    }
    if (s.movements_present == 1 && s.iteration < CAP_MOVEMENT_FIRST_CONVERGENCE) continue;
    const bool translation =
        CAP_INCREMENT_SMALL(s.err_dsp, s.inc_dsp, s.tot_dsp, s.max_dsp, a.max_dsp_limit, s.iteration,
                            D::CONVERGED_INCREMENT, s.overshoot_dsp ? s.resolution_dsp : 0.0);
    const bool rotation = CAP_INCREMENT_SMALL(s.err_rot, s.inc_rot, s.tot_rot, s.max_rot, a.max_rot_limit, s.iteration,
                                              D::CONVERGED_INCREMENT, s.overshoot_rot ? s.resolution_rot : 0.0);
    // Where the safeguarded iteration's Newton increment is within what the
    // pile solutions resolve, the iterate cannot be told from the answer
    // more finely.
    const bool located =
        s.safeguarded && (s.search_stuck || (s.inc_dsp <= s.resolution_dsp && s.inc_rot <= s.resolution_rot));
    if ((translation && rotation) || located) {
      // Small increments alone do not make an answer (beyond the ends of
      // the curves a pile gives nothing, and the iterate may stand still far
      // from any solution): the state they reached is evaluated and must
      // balance its load, else the iteration goes on.
      const CapIteration checked = D::check_state(s, status);
      if (checked == CapIteration::Return) return CapAttempt::Return;
      if (checked == CapIteration::Failed) return CapAttempt::Failed;
      const bool balanced = !s.safeguarded ? CAP_STATE_BALANCED<D>(s)
                            : located      ? CAP_STATE_BALANCED<D>(s, CAP_LOCATED_BALANCE_SHARE)
                                           : CAP_STATE_BALANCED<D>(s) && CAP_SAFEGUARDED_BALANCED<D>(s);
      if (balanced) return CapAttempt::Converged;
    }
    // A safeguarded iterate that no share of Newton's increment improves,
    // and that is no solution, stays where it is at every later iteration.
    s.stuck_iterations = s.search_stuck ? s.stuck_iterations + 1 : 0;
    const bool stuck = s.safeguarded && s.stuck_iterations > CAP_STUCK_ITERATIONS;
    if (stuck || s.iteration > a.max_iterations) {
      if (s.safeguarded) {
        if (!CAP_POLISH_BY_DEGREES<D>(s, status)) return CapAttempt::Return;
        const CapIteration checked = D::check_state(s, status);
        if (checked == CapIteration::Return) return CapAttempt::Return;
        if (checked == CapIteration::Solve && CAP_STATE_BALANCED<D>(s, CAP_LOCATED_BALANCE_SHARE)) {
          return CapAttempt::Converged;
        }
      }
      return CapAttempt::Failed;
    }
  }
}

// FINISH_CONVERGED_STEP
// A converged step: U and the converged state move on, TCUR advances (the
// last step lands on the full load). The stepping goes on while TCUR is at
// most the full load; past it, the step just converged carried the full load.
//   returns STEPPING or COMPLETED
template <class D>
CapRunOutcome FINISH_CONVERGED_STEP(typename D::State& s) {
  // A later step that fails leaves its own, unconverged forces in pile_force.
  s.converged_force = s.pile_force;
  s.converged_tangent = s.assembled_tangent;
  for (int k = 1; k <= D::DOFS; ++k) {
    s.step_start_displacement(k) += s.step_displacement(k);
    s.displacement(k) = s.step_start_displacement(k);
  }
  D::on_converged_step(s);
  s.first_failed_dtcur = 0.0;
  s.converged_fraction = s.tcur;
  s.tcur += s.dtcur;
  if (s.tcur > 1.0 && s.converged_fraction < 1.0 - RunConstants.tiny) s.tcur = 1.0;
  return s.tcur <= 1.0 ? CapRunOutcome::STEPPING : CapRunOutcome::COMPLETED;
}

// FINISH_FAILED_STEP
// A failed step: halve DTCUR and retry from the last converged fraction plus
// the halved step (never behind it, also after a shortened last step). When
// the halved step is below the minimum or no longer moves the fraction, the
// safeguarded iteration (CAP_SEARCH_LINE) takes over the run where it can,
// and the step is retried from the step the failing step was first tried
// with; once it has taken over (or where it cannot), the run is abandoned
// there. A run the plain iteration carries never meets the safeguarded one.
// A retried step keeps its number, so an abandonment at step 1 is one
// before any step converged.
//   returns STEPPING (retried), NO_CONVERGENCE or PARTIAL_LOAD (abandoned)
template <class D>
CapRunOutcome FINISH_FAILED_STEP(typename D::State& s) {
  if (s.first_failed_dtcur == 0.0) s.first_failed_dtcur = s.dtcur;
  s.dtcur *= CAP_STEP_HALVING;
  s.displacement = s.step_start_displacement;
  D::on_failed_step(s);
  double retry = s.converged_fraction + s.dtcur;
  if (AnalysisControl.min_step > s.dtcur || !(retry > s.converged_fraction)) {
    if (s.safeguarded || !CAP_SAFEGUARD_SERVES<D>(s)) {
      WRITE_CAP_ABANDON_WARNING();
      return s.step == 1 ? CapRunOutcome::NO_CONVERGENCE : CapRunOutcome::PARTIAL_LOAD;
    }
    // The plain iteration would end the run here: the safeguarded one
    // takes over for the rest of the run, from the step that first failed.
    s.safeguarded = true;
    s.dtcur = s.first_failed_dtcur;
    retry = s.converged_fraction + s.dtcur;
  }
  s.tcur = std::min(retry, 1.0);
  --s.step;
  return CapRunOutcome::STEPPING;
}

// CAP_TAKE_RUN_LOADS
// The run's full cap load and its given point displacements into the state;
// TCUR and DTCUR start at the case's initial step.
template <class D>
void CAP_TAKE_RUN_LOADS(typename D::State& s, const double* cap_load, const double* point_displacements) {
  for (int k = 1; k <= D::DOFS; ++k) {
    s.full_load(k) = cap_load[k - 1];
    s.point_displacement_entry(k) = point_displacements[k - 1];
  }
  s.tcur = s.dtcur = AnalysisControl.initial_step;
  CAP_RESOLUTION<D>(s);
}

// RUN_CAP_LOAD_STEPS
// The stepping of one run from TCUR = DTCUR = the initial step until it
// ends, and the one place that sets how it ended (s.outcome, see
// CapRunOutcome): the full load carried, an abandonment (no convergence when
// the first step never converged, else a partial load), the step limit, or
// no step at all for an initial step above the full load or not positive
// (which would never advance the fraction). False when the run ended at once
// (stop request, status word set: INTERRUPTED).
template <class D>
bool RUN_CAP_LOAD_STEPS(typename D::State& s, int& status) {
  const bool stepping = AnalysisControl.initial_step > 0.0 && AnalysisControl.initial_step <= 1.0;
  s.outcome = stepping ? CapRunOutcome::STEPPING : CapRunOutcome::NO_STEP;
  while (s.outcome == CapRunOutcome::STEPPING) {
    if (s.step >= CAP_LOAD_STEP_LIMIT) {
      WRITE_CAP_STEP_LIMIT_WARNING();
      s.outcome = CapRunOutcome::STEP_LIMIT;
      break;
    }
    ++s.step;
    if (D::BLANK_BEFORE_STEP) fio::write_list(UNIT_RUN_LOG);
    WRITE_CAP_TRACE_STEP(s.step, s.tcur, s.dtcur);
    s.increment.fill(0.0);
    s.step_displacement.fill(0.0);
    s.reversals_dsp = s.reversals_rot = 0;
    D::start_step_attempt(s);
    const CapAttempt attempt = RUN_CAP_STEP_ATTEMPT<D>(s, status);
    if (attempt == CapAttempt::Return) {
      s.outcome = CapRunOutcome::INTERRUPTED;
      return false;
    }
    s.outcome = attempt == CapAttempt::Converged ? FINISH_CONVERGED_STEP<D>(s) : FINISH_FAILED_STEP<D>(s);
    if (D::STEP_STATUS_LINES) {
      WRITE_SOLVER_STATUS(s.run_kind, SOLVER_EVENT_STEP_COMPLETED, s.step, s.converged_fraction, s.iteration, D::MODEL);
    }
  }
  if (D::STEP_STATUS_LINES) WRITE_SOLVER_STATUS(s.run_kind, SOLVER_EVENT_ENDED, s.step, 0.0, s.iteration, D::MODEL);
  return true;
}

// CAP_RETURN_TO_CONVERGED_STATE
// A run abandoned after a converged step (PARTIAL_LOAD) reports its last
// converged state alone: the factors of close spacing of that state and the
// curve warnings of a base evaluation there at the converged fraction (those
// of the failed attempt describe a state that was never accepted). The pile
// error word keeps what the failed attempt left. False when the status word
// was set.
template <class D>
bool CAP_RETURN_TO_CONVERGED_STATE(typename D::State& s, int& status) {
  if (s.outcome != CapRunOutcome::PARTIAL_LOAD) return true;
  D::restore_converged_factors(s);
  const int iteration = s.iteration, error = PileErrorWord.code;
  const double tcur = s.tcur;
  s.tcur = s.converged_fraction;
  s.iteration = CAP_MOVEMENT_FIRST_CONVERGENCE;  // the movements at the full fraction
  CLEAR_WARNING_COUNTERS();
  const bool evaluated = CAP_BASE_EVALUATION<D>(s, status);
  s.iteration = iteration;
  s.tcur = tcur;
  PileErrorWord.code = error;
  return evaluated;
}

// RUN_CAP_AND_REPORT
// The stepping of a prepared run, then (unless it ended at once) the test
// seam with the state and the result roads; pass mode 0 on return.
template <class D>
void RUN_CAP_AND_REPORT(typename D::State& s, int& status, void (*hook)(const typename D::State&)) {
  if (!RUN_CAP_LOAD_STEPS<D>(s, status)) return;
  if (!CAP_RETURN_TO_CONVERGED_STATE<D>(s, status)) return;
  if (hook != nullptr) hook(s);
  D::report(s, status);
  AnalysisControl.pass_mode = 0;
}

}  // namespace pilecap
