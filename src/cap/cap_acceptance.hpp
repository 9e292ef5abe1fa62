// The acceptance of a state of the rigid cap, in either dimension: when the
// iteration's increments are small enough to make a candidate, and the one
// rule by which a candidate is an answer: it balances its load within the
// limits its road sets (CAP_STATE_BALANCES), the load path reaches it
// (CAP_PATH_SUSPECT, and CAP_PATH_STABLE_ALONG in cap_safeguards.hpp) and
// it stands within the range the model describes (CAP_STATE_IN_RANGE).
// Every road of the stepping (the plain iteration, the
// safeguarded one, a polished state) asks that rule and no other, in one
// place (CAP_JUDGE_CANDIDATE, cap_stepping.hpp). Also the
// named ends of a step attempt, which the run log's trace prints. Internal
// to the cap floor; the dimension comes in as the stepping trait D
// (cap_stepping.hpp).
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/arrays.hpp"
#include "base/check.hpp"
#include "cap/cap_solver.hpp"
#include "model/analysis_control.hpp"
#include "model/balance_limits.hpp"
#include "model/conversions.hpp"
#include "model/input_records.hpp"
#include "model/load_path.hpp"
#include "model/model_store.hpp"
#include "model/run_state.hpp"
#include "model/sections.hpp"
#include "pile/pile.hpp"
#include "pile/pile_head.hpp"

namespace pilecap {

// The outcome of one step attempt, and of the preparation of one iteration.
enum class CapAttempt { Converged, Failed, Return };
enum class CapIteration { Solve, Failed, Return };

// The name of an attempt's end on the trace.
inline const char* CAP_ATTEMPT_END_NAME(CapAttemptEnd end) {
  switch (end) {
    case CapAttemptEnd::CONVERGED:
      return "CONVERGED";
    case CapAttemptEnd::LOCATED:
      return "CONVERGED, SAFEGUARDED ITERATION";
    case CapAttemptEnd::NO_PROGRESS:
      return "NO PROGRESS";
    case CapAttemptEnd::ITERATION_LIMIT:
      return "ITERATION LIMIT";
    case CapAttemptEnd::BEYOND_CURVES:
      return "BEYOND THE CURVES";
    case CapAttemptEnd::FAILED_EVALUATION:
      return "PILE EVALUATION FAILED";
    case CapAttemptEnd::SINGULAR:
      return "SINGULAR TANGENT";
    case CapAttemptEnd::OFF_BRANCH:
      return "BALANCED OFF THE LOAD PATH";
    case CapAttemptEnd::QUESTIONED:
      return "QUESTIONED BY THE LOAD PATH";
    case CapAttemptEnd::FAR_FROM_PATH:
      return "BALANCED FAR FROM THE LOAD PATH";
  }
  return "";
}

// Constants of the convergence tests shared by both dimensions.
constexpr double CAP_LOOSE_INCREMENT = double(1e-8f);  // 9.99999993922529e-09
constexpr int CAP_LOOSE_AFTER_ITERATION = 40;
// With soil movements no iteration converges before the movements have
// reached the step's fraction (they are ramped in over ten iterations).
constexpr int CAP_MOVEMENT_FIRST_CONVERGENCE = 12;

// The balance an accepted state must show: model/balance_limits.hpp.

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
// gives the resolution of the pile solutions (CAP_PILE_CLOSURE) to an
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

// CAP_RESOLUTION_LEVER
// The longest lever by which the cap turns into pile deflections: a head's
// distance from the origin, or a pile's node spacing, over which a head's
// own rotation becomes a deflection (0 without piles).
template <class D>
double CAP_RESOLUTION_LEVER() {
  double lever = 0.0;
  for (int p = 1; p <= PileTable.n_piles; ++p) {
    lever = std::max(lever, D::head_distance(p));
    const int set = PileTable.prop(p);
    if (set >= 1 && PileProperty.n_increments(set) >= 1) {
      lever = std::max(lever, PileProperty.length(set) / PileProperty.n_increments(set));
    }
  }
  return lever;
}

// The pile solutions are asked to close as finely as the cap's iteration
// needs: an inexact Newton iteration, whose inner solves (the piles' own
// iterations) are closed no more finely than the outer residual can use.
// The case's pile tolerance serves wherever the iteration closes in on its
// answer by it: there the cap converges on the answer of pile solutions
// closed to that tolerance, as it always has, and its answer keeps its
// bits. Where the iteration shows that its residual has sunk to what pile
// solutions closed that coarsely resolve (a line search that finds no share
// of Newton's increment that lowers the residual, or a candidate whose
// increments are small and whose state does not balance, with the residual
// within what the closure leaves in the piles' forces
// (CAP_RESIDUAL_AT_PILE_NOISE): next to a cusp of the soil curves a pile
// 1e-7 in from its soil already carries kips), the
// run learns a finer floor, CAP_CLOSURE_TIGHTENING of the last, down to
// what the closure can mean (CAP_CLOSURE_FINEST). From then on every
// iteration asks for a closure that follows the cap: CAP_CLOSURE_FORCING of
// the size of its last increment, never coarser than the case's tolerance
// nor finer than the floor. Far from the answer the increments are large
// and the piles close to the case's tolerance, so the work is paid only in
// the last iterations. Within an attempt the closure only tightens: the
// residuals its watch and its line search compare are no coarser than the
// last.
constexpr double CAP_CLOSURE_TIGHTENING = 0.01;
constexpr double CAP_CLOSURE_FORCING = 0.1;
// The finest closure asked: a millionth of the case's tolerance, and never
// below what double precision resolves of the cap's translation (its
// deflections are sums of that size).
constexpr double CAP_CLOSURE_FINEST_SHARE = 1e-6;
constexpr double CAP_CLOSURE_DOUBLE_RESOLUTION = 1e-13;

// CAP_CLOSURE_FINEST
// The finest closure the pile solutions of state s are asked for (see
// above); 0 without a tolerance.
template <class D>
double CAP_CLOSURE_FINEST(const typename D::State& s, double tolerance) {
  double translation = 0.0;
  for (int k = 1; k <= D::TRANSLATIONS; ++k) translation = std::max(translation, std::fabs(s.displacement(k)));
  return std::max(CAP_CLOSURE_FINEST_SHARE * tolerance, CAP_CLOSURE_DOUBLE_RESOLUTION * translation);
}

// CAP_CLOSURE_FLOOR_FINEST
// The run's closure floor at the finest closure (CAP_CLOSURE_FINEST), where
// an iterate that balances at the piles' noise would have driven it
// through the iterations that stall there.
template <class D>
void CAP_CLOSURE_FLOOR_FINEST(typename D::State& s) {
  s.closure_floor = CAP_CLOSURE_FINEST<D>(s, std::max(AnalysisControl.llp_tolerance, 0.0));
}

// CAP_PILE_CLOSURE
// The closure the pile solutions of the iteration about to be evaluated
// are asked for (LateralClosure.finer): the case's tolerance at the first
// iteration of an attempt and wherever the run has not learnt a finer
// floor; else the forcing term of the last increment within the floor and
// the tolerance. With it the finest cap movement they resolve: a cap
// translation to the closure, a cap rotation to it over the resolution
// lever (0 without piles or tolerance).
//   in:  s.iteration, s.closure, s.at_pile_noise (of the last iteration),
//        s.inc_dsp, s.inc_rot
//   in,out: s.closure_floor (the run's floor, the tolerance at its start)
//   out: s.closure, s.resolution_dsp, s.resolution_rot; LateralClosure.finer
template <class D>
void CAP_PILE_CLOSURE(typename D::State& s) {
  const double tolerance = std::max(AnalysisControl.llp_tolerance, 0.0);
  if (!(s.closure_floor > 0.0) || s.closure_floor > tolerance) s.closure_floor = tolerance;
  if (s.iteration > 1 && s.at_pile_noise) {
    s.closure_floor =
        std::max(CAP_CLOSURE_TIGHTENING * std::min(s.closure_floor, s.closure), CAP_CLOSURE_FINEST<D>(s, tolerance));
  }
  s.at_pile_noise = false;
  double closure = tolerance;
  if (s.iteration > 1 && s.closure_floor < tolerance) {
    const double need = CAP_CLOSURE_FORCING * std::max(s.inc_dsp, s.inc_rot * s.resolution_lever);
    closure = std::min({tolerance, s.closure, std::max(s.closure_floor, need)});
  }
  s.closure = closure;
  LateralClosure.finer = closure;
  s.resolution_dsp = closure;
  s.resolution_rot = s.resolution_lever > 0.0 ? closure / s.resolution_lever : 0.0;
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

// CAP_BALANCE_COMPONENTS
// The components of a residual that a state's balance is judged on: at the
// origin; in a point run at the point, the components whose displacement is
// given there (the point's reactions) left out as 0.
template <class D, class Vector>
void CAP_BALANCE_COMPONENTS(const typename D::State& s, const Vector& r, double* out) {
  if (s.point_run == 1) {
    D::at_point(r.data(), s.point, out);
    for (int k = 0; k < D::DOFS; ++k) {
      if (s.dof_flags[k] == 0) out[k] = 0.0;
    }
  } else {
    for (int k = 0; k < D::DOFS; ++k) out[k] = r(k + 1);
  }
}

// CAP_STATE_RESIDUAL_SIZE
// The size (CAP_RESIDUAL_SIZE) of the residual r of a state, on the
// components its balance is judged on (CAP_BALANCE_COMPONENTS).
template <class D, class Vector>
double CAP_STATE_RESIDUAL_SIZE(const typename D::State& s, const Vector& r, double lever) {
  Array1<double, D::DOFS> judged;
  CAP_BALANCE_COMPONENTS<D>(s, r, judged.data());
  return CAP_RESIDUAL_SIZE<D>(judged, lever);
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

// CAP_RESIDUAL_AT_PILE_NOISE
// Whether the residual of the state is within what pile solutions closed to
// the iteration's closure leave in the piles' forces: CAP_PILE_NOISE_FACTOR
// times the closure moved through the tangent's stiffest term (a force; a
// rotation term as a moment over the lever, the closure over the lever its
// turn). Where the residual is far above it, a stalled iteration meets the
// physics (a group at its capacity, whose flat curve ends give no way
// down), which no finer closure changes; where it is not, the stall is the
// piles' noise. Next to a cusp of the clay curves the tangent is as stiff
// as the curves' infinite slopes make it, and the noise as large.
constexpr double CAP_PILE_NOISE_FACTOR = 100.0;
template <class D>
bool CAP_RESIDUAL_AT_PILE_NOISE(const typename D::State& s) {
  const double lever = CAP_RESIDUAL_LEVER<D>();
  if (!(lever > 0.0)) return true;
  double stiffest = 0.0;
  for (int k = 1; k <= D::DOFS; ++k) {
    const double term = std::fabs(s.assembled_tangent(k, k));
    stiffest = std::max(stiffest, k <= D::TRANSLATIONS ? term : term / (lever * lever));
  }
  return CAP_STATE_RESIDUAL_SIZE<D>(s, s.residual, lever) <= CAP_PILE_NOISE_FACTOR * stiffest * s.closure;
}

// CAP_WITHIN_REACH
// Whether every pile head stays within CAP_REACH_FACTOR times the larger of
// its pile's length and the far end of its load-settlement curve of where it
// started: an iterate beyond it has left every curve of the piles behind,
// and the step attempt fails there rather than wander on.
// CAP_DISPLACEMENT_WITHIN_REACH is the same test of a cap displacement u,
// CAP_PILE_REACH the distance a head of pile p may move (0: unbounded).
inline double CAP_PILE_REACH(int p) {
  const int set = PileTable.prop(p);
  const double length = set >= 1 ? PileProperty.length(set) : 0.0;
  return CAP_REACH_FACTOR * std::max(length, AXIAL_CURVE_REACH(p));
}
template <class D>
bool CAP_DISPLACEMENT_WITHIN_REACH(const typename D::State::Vector& u) {
  for (int p = 1; p <= PileTable.n_piles; ++p) {
    const double reach = CAP_PILE_REACH(p);
    if (!(reach > 0.0)) continue;
    double t[3];
    D::head_translation(p, u, t);
    if (!(std::sqrt(t[0] * t[0] + t[1] * t[1] + t[2] * t[2]) <= reach)) return false;
  }
  return true;
}
template <class D>
bool CAP_WITHIN_REACH(const typename D::State& s) {
  return CAP_DISPLACEMENT_WITHIN_REACH<D>(s.displacement);
}

// The sizes of a cap vector's translation part (its first T components) and
// of its rotation part.
template <class D>
void CAP_VECTOR_SIZES(const double* v, double& force, double& moment) {
  force = moment = 0.0;
  for (int k = 0; k < D::DOFS; ++k) (k < D::TRANSLATIONS ? force : moment) += v[k] * v[k];
  force = std::sqrt(force);
  moment = std::sqrt(moment);
}

// CAP_MOVEMENT_LENGTH
// The length of a movement of the cap as the load path measures it: the
// size of its translation and of its rotation over the resolution lever.
template <class D>
double CAP_MOVEMENT_LENGTH(const typename D::State& s, const typename D::State::Vector& v) {
  double translation = 0.0, rotation = 0.0;
  CAP_VECTOR_SIZES<D>(v.data(), translation, rotation);
  return translation + rotation * s.resolution_lever;
}

// CAP_RECORD_FORCE_SCALES
// Right after the state's own evaluation: the sizes of the piles' forces at
// the origin it left in PileTable.head_force, summed over the piles, and
// the displacement they belong to, into the state. The balance test reads
// these, not the table: the tangent's difference evaluations and the line
// search's trials rewrite the table with the forces of other states before
// the test is asked.
template <class D>
void CAP_RECORD_FORCE_SCALES(typename D::State& s) {
  s.pile_force_scale = s.pile_moment_scale = 0.0;
  for (int p = 1; p <= PileTable.n_piles; ++p) {
    double row[D::DOFS], f = 0.0, m = 0.0;
    for (int k = 0; k < D::DOFS; ++k) row[k] = PileTable.head_force(p, k + 1, 1);
    CAP_VECTOR_SIZES<D>(row, f, m);
    s.pile_force_scale += f;
    s.pile_moment_scale += m;
  }
  s.scaled_displacement = s.displacement;
  s.scaled_closure = LATERAL_CLOSURE_TOLERANCE();
}

// CAP_BALANCE_LIMITS
// The limits of a state's balance (CAP_STATE_BALANCED): CAP_BALANCE_FORCE_SHARE
// of the sizes of the piles' and the embedded cap's forces (or of the load,
// where larger), CAP_BALANCE_MOMENT_SHARE of their moments, or the floors in
// the run's units; with a share given, that share of the scales and the
// floors that share of CAP_BALANCE_FORCE_SHARE of theirs.
//   Reads: the piles' forces the state's own evaluation left
template <class D>
void CAP_BALANCE_LIMITS(const typename D::State& s, double share, double& force_limit, double& moment_limit) {
  double force_scale = 0.0, moment_scale = 0.0, f = 0.0, m = 0.0;
  const double* passive = D::passive_force(s);
  CAP_VECTOR_SIZES<D>(passive, force_scale, moment_scale);
  force_scale += s.pile_force_scale;
  moment_scale += s.pile_moment_scale;
  CAP_VECTOR_SIZES<D>(D::applied_load(s), f, m);
  force_scale = std::max(force_scale, f);
  moment_scale = std::max(moment_scale, m);
  const int units = RunOptions.units == UNITS_SI ? 1 : 0;
  const double closer = share / CAP_BALANCE_FORCE_SHARE;
  force_limit = closer * std::max(CAP_BALANCE_FORCE_SHARE * force_scale, CAP_BALANCE_FORCE_FLOOR[units]);
  moment_limit = closer * std::max(CAP_BALANCE_MOMENT_SHARE * moment_scale, CAP_BALANCE_MOMENT_FLOOR[units]);
}

// CAP_STATE_BALANCED
// Whether the state of the last evaluation balances its load: the residual
// (the load less the piles' and the embedded cap's forces, at the origin;
// in a point run at the point, its components whose displacement is given
// there being the point's reactions) within the limits of
// CAP_BALANCE_FORCE_SHARE and CAP_BALANCE_MOMENT_SHARE of the state's
// scales, or their floors in the run's units. The piles' forces at the
// origin are those the state's own evaluation left (CAP_RECORD_FORCE_SCALES;
// Debug builds check that they belong to the state judged). With a
// share given, the limits are that share of the scales, and the floors
// that share of CAP_BALANCE_FORCE_SHARE of theirs (the safeguarded
// iteration's closer balance, CAP_SAFEGUARDED_BALANCED). CAP_RESIDUAL_BALANCED
// is the test alone, for a state whose evaluation is known to be its own.
template <class D>
bool CAP_RESIDUAL_BALANCED(const typename D::State& s, double share = CAP_BALANCE_FORCE_SHARE) {
  constexpr int T = D::TRANSLATIONS;
  double residual[D::DOFS];
  CAP_BALANCE_COMPONENTS<D>(s, s.residual, residual);
  double force_limit = 0.0, moment_limit = 0.0;
  CAP_BALANCE_LIMITS<D>(s, share, force_limit, moment_limit);
  for (int k = 0; k < D::DOFS; ++k) {
    if (!(std::fabs(residual[k]) <= (k < T ? force_limit : moment_limit))) return false;
  }
  return true;
}

template <class D>
bool CAP_STATE_BALANCED(typename D::State& s, double share = CAP_BALANCE_FORCE_SHARE) {
#ifndef NDEBUG
  for (int k = 1; k <= D::DOFS; ++k) {
    PILECAP_ASSERT(s.scaled_displacement(k) == s.displacement(k),
                   "the balance test reads the piles' forces of the state it judges");
  }
  PILECAP_ASSERT(s.scaled_closure == LATERAL_CLOSURE_TOLERANCE(),
                 "the balance test reads the piles' forces at the closure of the iteration");
#endif
  return CAP_RESIDUAL_BALANCED<D>(s, share);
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

// How a candidate state was reached, which sets how closely it must
// balance: by the plain iteration's small increments; by the safeguarded
// iteration's small Newton increments while a share of them still lowers
// the residual; or located as finely as the pile solutions resolve (no
// share lowers the residual, or a polished state).
enum class CapCandidate { PLAIN, SAFEGUARDED, LOCATED };

// Where a state stands against the range the model describes
// (CAP_STATE_RANGE): inside; a pile past the end of its load-settlement
// curve in bearing or in pull-out (the curve extension off: the pile is
// taken to carry nothing, which no real pile does); the cap turned beyond
// the range; a head moved beyond it mostly across its pile; or mostly along
// its pile, into the ground (plunged) or out of it; or, for the note alone,
// a path whose stiffness falls to zero (CAP_PATH_LOSES_STIFFNESS: the
// foundation loses its stability). The values are those the run log's note
// (WRITE_CAP_RANGE_NOTE) takes; 7 is its note of an iteration that did not
// converge.
enum class CapRange { INSIDE, BEARING, PULL_OUT, TURNED, MOVED, PLUNGED, PULLED_OUT, UNSTABLE = 8 };

// CAP_KINEMATIC_RANGE
// Whether a range (a CapRange as stored) is the kinematics': the cap turned
// or a head moved across its pile beyond what the model describes, not a
// pile past its curves.
inline bool CAP_KINEMATIC_RANGE(int range) {
  return range == static_cast<int>(CapRange::TURNED) || range == static_cast<int>(CapRange::MOVED);
}

// The range of the model's kinematics. The cap's rotation is carried to the
// heads by small-rotation transformations (a turn by t moves a head by t
// times its lever, where it moves by sin t, and keeps the cap's axes, which
// turn by cos t): at 0.1 rad the head's position is off by 0.5 % of its
// lever, beyond it the error grows as t squared. The piles' beams take
// their axial force along the undeformed axis, which a head moved across
// its pile against the soil that holds the pile by a tenth of the pile's
// length already tilts by that turn (the pile's chord turns; a pile its
// soil carries along as one body turns not at all). A head moved along its
// pile is described by the pile's load-settlement curve as far as the curve
// reaches; on the extended plateau beyond it the pile has plunged (or pulled
// out), which the model describes as far as the head moves by the same
// tenth of its length.
constexpr double CAP_RANGE_ROTATION = 0.1;      // rad, the cap's turn
constexpr double CAP_RANGE_LENGTH_SHARE = 0.1;  // of a pile's length, a head's movement

// CAP_ALONG_PILE
// A head's translation t (in the cap's axes) along its pile's axis (axes[0]
// of D::pile_axes, from the head down to the tip): the axial movement,
// into the ground when positive.
inline double CAP_ALONG_PILE(const double t[3], const double axes[3][3]) {
  return t[0] * axes[0][0] + t[1] * axes[0][1] + t[2] * axes[0][2];
}

// CAP_HEAD_ALONG_PILE
// Pile p's head movement along its pile (CAP_ALONG_PILE) when the cap is
// displaced by u: into the ground when positive.
template <class D>
double CAP_HEAD_ALONG_PILE(int p, const typename D::State::Vector& u) {
  double t[3], axes[3][3];
  D::head_translation(p, u, t);
  D::pile_axes(p, axes);
  return CAP_ALONG_PILE(t, axes);
}

// CAP_PILE_CHORD_MOVEMENT
// The movement across pile p's axis of its head (translated by t, in the
// cap's axes) against the soil at its tip, which holds the pile: the size
// of the pile's chord's turn times its length, where the tip follows its
// soil. The soil's movement is the one applied now (SoilMovementNow).
//   Reads: SoilMovementNow and the movement tables, PileProperty, PileNodes
template <class D>
double CAP_PILE_CHORD_MOVEMENT(int p, const double t[3], const double axes[3][3]) {
  const int set = PileTable.prop(p);
  const int tip = PileProperty.n_increments(set) + 1;
  PileNodeVector y, z;
  SOIL_MOVEMENT_AT_NODES(p, y, z);
  const double local[2] = {y(tip), D::MODEL == MODEL_3D ? z(tip) : 0.0};
  const double along = CAP_ALONG_PILE(t, axes);
  double size = 0.0;
  for (int k = 0; k < 3; ++k) {
    const double soil = axes[1][k] * local[0] + axes[2][k] * local[1];
    const double across = t[k] - along * axes[0][k] - soil;
    size += across * across;
  }
  return std::sqrt(size);
}

// CAP_RANGE_OF_KINEMATICS
// Whether the cap displacement u stands within the range of the model's
// kinematics: the cap turned by at most CAP_RANGE_ROTATION (the size of its
// rotation vector); every head within its own range (CAP_HEAD_RANGE).
// CAP_TURN_WITHIN_RANGE is its first test alone: the cap's turn, as
// CAP_ROTATION_WITHIN_RANGE tells of any rotation vector.
inline bool CAP_ROTATION_WITHIN_RANGE(const double* rotation, int n) {
  double turn = 0.0;
  for (int k = 0; k < n; ++k) turn += rotation[k] * rotation[k];
  return std::sqrt(turn) <= CAP_RANGE_ROTATION;
}
template <class D>
bool CAP_TURN_WITHIN_RANGE(const typename D::State::Vector& u) {
  double rotation[3] = {0.0, 0.0, 0.0};
  for (int k = D::TRANSLATIONS + 1; k <= D::DOFS; ++k) rotation[k - D::TRANSLATIONS - 1] = u(k);
  return CAP_ROTATION_WITHIN_RANGE(rotation, D::DOFS - D::TRANSLATIONS);
}

// CAP_HEAD_RANGE
// Whether pile p's head, translated by t (in the cap's axes), stands within
// the range of the model's kinematics: moved across its pile against the
// soil at its tip (CAP_PILE_CHORD_MOVEMENT) by at most
// CAP_RANGE_LENGTH_SHARE of its pile's length (else MOVED); and along its
// pile no farther than its load-settlement curve reaches that way or that
// share of its length, whichever is farther (else PLUNGED down, PULLED_OUT
// up). A pile without a length has no range to leave.
template <class D>
CapRange CAP_HEAD_RANGE(int p, const double t[3]) {
  const int set = PileTable.prop(p);
  if (set < 1 || !(PileProperty.length(set) > 0.0)) return CapRange::INSIDE;
  const double share = CAP_RANGE_LENGTH_SHARE * PileProperty.length(set);
  double axes[3][3];
  D::pile_axes(p, axes);
  if (!(CAP_PILE_CHORD_MOVEMENT<D>(p, t, axes) <= share)) return CapRange::MOVED;
  const double along = CAP_ALONG_PILE(t, axes);
  double first = 0.0, last = 0.0;
  AXIAL_CURVE_ENDS(p, first, last);
  if (!(along <= std::max(share, last))) return CapRange::PLUNGED;
  if (!(along >= std::min(-share, first))) return CapRange::PULLED_OUT;
  return CapRange::INSIDE;
}

template <class D>
CapRange CAP_RANGE_OF_KINEMATICS(const typename D::State::Vector& u) {
  if (!CAP_TURN_WITHIN_RANGE<D>(u)) return CapRange::TURNED;
  for (int p = 1; p <= PileTable.n_piles; ++p) {
    double t[3];
    D::head_translation(p, u, t);
    const CapRange range = CAP_HEAD_RANGE<D>(p, t);
    if (range != CapRange::INSIDE) return range;
  }
  return CapRange::INSIDE;
}

// CAP_STATE_RANGE
// Whether the state of the last evaluation stands within the range the
// model describes: with the curve extension off, no pile head past either
// end of its load-settlement curve (the evaluation's bearing and pull-out
// warnings count them); with the extension on, a head on the extended
// plateau carries the curve's end load and stands inside as far as the
// kinematics reach. With either, the cap's displacement within the range
// of the model's kinematics (CAP_RANGE_OF_KINEMATICS); a state beyond it
// whose piles stand on their plateaus has them plunged (or pulled out),
// which is why the cap went there.
//   Reads: WarningCounters of the state's own base evaluation
template <class D>
CapRange CAP_STATE_RANGE(const typename D::State& s) {
  if (RunOptions.extend_curve_interpolation != 1) {
    if (WarningCounters.bearing > 0) return CapRange::BEARING;
    if (WarningCounters.pull_out > 0) return CapRange::PULL_OUT;
  }
  const CapRange range = CAP_RANGE_OF_KINEMATICS<D>(s.displacement);
  if (range == CapRange::INSIDE) return range;
  if (WarningCounters.bearing > 0) return CapRange::PLUNGED;
  if (WarningCounters.pull_out > 0) return CapRange::PULLED_OUT;
  return range;
}

// An answer is a balance the load path reaches from the last converged
// state. Piles under heavy axial load lose their sideways stiffness (the
// load bends the piles it leans); past the share where that happens the
// stable branch of the path ends, and the piles balance the load only on
// branches the path never reaches: leaning against the sideways load, or
// standing farther along it than the load before took them, where more
// load moves the cap back. Newton's iteration lands on such balances from
// across the branch's end (a step past it, the whole load at once, a first
// increment thrown far), and with them the end of a run depended on its
// path, its tolerances and its units.
//
// So a step's balance is judged by the path. The path's converged states
// say how far a share of the load moved the cap over the last step; a
// balance whose movement agrees with it in every degree, in direction and
// within CAP_PATH_GROWTH of its size per share, continues the branch
// (CAP_PATH_SUSPECT is false). Near the end of a branch the movement per
// share grows as the inverse square root of the load left to its end: a
// step of share h after one of share H moves at most sqrt(1 + H / h) + 1
// times the last step's movement per share on the branch, and at least
// that much on the branch beyond the end. A path that rises as the fourth
// power of the share (the response of a soil curve that rises as the
// fourth root of the deflection from its cusp, the softest the curves
// give) grows faster over its first steps, so a step may grow as fast as
// that power does over it. Each degree is judged against
// itself, so the verdict does not depend on the units of force and length
// or on the order of the degrees. A first step (no step before it) is
// questioned where a translation stands against its own component of the
// load. A movement within CAP_PATH_NOISE_SHARE of the largest of its kind
// (translations, turns), or within what the pile solutions resolve, is
// noise.
//
// A balance the path questions may still continue it: the soil curves
// soften as powers of the deflection from their cusps, and a pile that
// reaches a corner of its load-settlement curve softens at once. So the
// questioned part of the movement (what the step moved beyond what the
// last step predicts) is asked whether the piles and soil resist it
// (CAP_PATH_STABLE_ALONG, cap_safeguards.hpp): the work of the change of
// their forces over a small movement along it, whose sign a monotone soil
// spring keeps wherever it stands (also across a cusp), and which does not
// depend on the units or on whether the stiffness is symmetric. Where it
// is negative, the balance lies beyond the end of the branch (or leans
// against the load), and the step fails as one that did not converge and
// is halved. A questioned balance is judged only on piles closed as finely
// as the probe of its movement is (CAP_PATH_CLOSURE_TOO_COARSE): piles
// closed to a loose tolerance balance loads past the end that finely
// closed piles do not carry.

// Where the path's stiffness falls toward zero its branch ends
// (PATH_STIFFNESS_END, PATH_END_NEAR: model/load_path.hpp).

// CAP_NOTE_OUTSIDE_RANGE
// Keeps in s.outside_range the kind of range (CapRange) a balance on the
// load path met since the last converged step, for the note of a run that
// ends short there, and in s.outside_range_share its share beyond that step.
template <class State>
void CAP_NOTE_OUTSIDE_RANGE(State& s, CapRange range) {
  if (range == CapRange::INSIDE) return;
  s.outside_range = static_cast<int>(range);
  s.outside_range_share = s.tcur - s.converged_fraction;
}

// CAP_PATH_JUDGED
// Whether the step of state s is judged by its path: a load step of any run
// but a point run, which gives displacements. The soil's movement, by
// movement sets as by the movement profile, follows the load's share: the
// two move the balance along one path, and piles under heavy axial load
// lose their sideways stiffness whether their soil moves or not (one fixed
// 10 ft pile under 290 kips and 1.2 % of it sideways, its soil moving
// 0.03 in by a movement set, completed where the same movement by the
// profile, and still soil, end its branch at 266 kips; under 320 kips it
// went on to its bearing at 300 kips).
template <class D>
bool CAP_PATH_JUDGED(const typename D::State& s) {
  return s.point_run == 0;
}

// CAP_PATH_START
// The path of a run starts at its first step's start (share 0).
template <class D>
void CAP_PATH_START(typename D::State& s) {
  s.path_states = 1;
  s.path_share[0] = 0.0;
  s.path_state[0] = s.displacement;
  s.path_residual[0].fill(0.0);
}

// CAP_PATH_KEEP
// A converged step joins the path: its share and its cap displacement, the
// last D::State::PATH_KEPT kept (newest first).
template <class D>
void CAP_PATH_KEEP(typename D::State& s) {
  for (int i = D::State::PATH_KEPT - 1; i >= 1; --i) {
    s.path_share[i] = s.path_share[i - 1];
    s.path_state[i] = s.path_state[i - 1];
    s.path_residual[i] = s.path_residual[i - 1];
  }
  s.path_share[0] = s.tcur;
  for (int k = 1; k <= D::DOFS; ++k) s.path_state[0](k) = s.step_start_displacement(k) + s.step_displacement(k);
  s.path_residual[0] = s.residual;
  s.path_states = std::min(s.path_states + 1, D::State::PATH_KEPT);
}

// CAP_PATH_PREDICTED
// The movement the path predicts for `share` of the load from the last
// converged state: the last step's movement per share times `share` (the
// secant of the path). False (and `moved` 0) where the path knows no step.
template <class D>
bool CAP_PATH_PREDICTED(const typename D::State& s, double share, typename D::State::Vector& moved) {
  moved.fill(0.0);
  if (s.path_states < 2 || !(s.path_share[0] > s.path_share[1])) return false;
  const double last = s.path_share[0] - s.path_share[1];
  for (int k = 1; k <= D::DOFS; ++k) moved(k) = share * (s.path_state[0](k) - s.path_state[1](k)) / last;
  return true;
}

// CAP_PATH_MEETS_RANGE
// Whether the path's last step (its secant, CAP_PATH_PREDICTED), carried on
// by `share` of the load from the last converged state, takes the cap
// beyond the range of the kinematics: whether a balance beyond the range at
// that share can be the path's. A softening path moves farther than its
// secant, so a range the secant meets, the path meets no later; a balance
// beyond the range that the secant stays short of by more than its step
// lies across a fold of the path, on another branch (a fixed 2 x 2 of 10 ft
// pipes in soft clay pushed sideways by a fifth of its down load carried
// 64.45 % with its heads 2.3 in short of the range, where its branch ends:
// steps of 0.0005 end at 64.57 % naming the stability; a fifth of a percent
// more balanced beyond the range, and three roads of eight named the range).
// True where the path knows no step.
template <class D>
bool CAP_PATH_MEETS_RANGE(const typename D::State& s, double share) {
  typename D::State::Vector moved;
  if (!CAP_PATH_PREDICTED<D>(s, share, moved)) return true;
  typename D::State::Vector at = s.path_state[0];
  for (int k = 1; k <= D::DOFS; ++k) at(k) += moved(k);
  return CAP_RANGE_OF_KINEMATICS<D>(at) != CapRange::INSIDE;
}

// CAP_PATH_GROWTH
// How many times the movement the path predicts for `share` (the secant,
// CAP_PATH_PREDICTED) a step of that share may move on the branch (see
// above): CAP_PATH_GROWTH_SLACK times the larger of sqrt(1 + H / h) + 1 and
// the growth of the CAP_PATH_SOFTEST_POWER of the share over the two steps.
// 0 where the path knows no step.
template <class D>
double CAP_PATH_GROWTH(const typename D::State& s, double share) {
  if (s.path_states < 2 || !(s.path_share[0] > s.path_share[1])) return 0.0;
  return PATH_GROWTH(s.path_share[0], s.path_share[1], share);
}

// The cap's first translation runs along its piles (down them where they
// stand vertical): their load-settlement curves keep the stiffness along it
// positive, and a group's coupling carries it either way of its load (a
// cap whose piles pull out on a softer curve than they bear rises against
// its down load as sideways loads turn it). The path's resistance and its
// swings across a load are read across the piles, from this translation on.
constexpr int CAP_FIRST_ACROSS_PILES = 2;

// CAP_PATH_SUSPECT
// Whether the path questions the balance of the step under way (see above):
// some degree's movement over the step reverses the last step's, or grows
// per share beyond the path's growth (CAP_PATH_GROWTH); at a first step, a
// translation against its own component of the load.
// `along` is then the questioned movement: the step's movement less what
// the last step predicts for its share (the whole movement at a first
// step).
//   Reads: s.step_displacement, s.tcur, s.converged_fraction, the path
template <class D>
bool CAP_PATH_SUSPECT(const typename D::State& s, typename D::State::Vector& along) {
  const double share = s.tcur - s.converged_fraction;
  if (!CAP_PATH_JUDGED<D>(s) || s.path_states < 1 || !(share > 0.0)) return false;
  typename D::State::Vector expected;
  const bool segment = CAP_PATH_PREDICTED<D>(s, share, expected);
  const double growth = CAP_PATH_GROWTH<D>(s, share);
  double scale[2] = {0.0, 0.0};  // the largest movement of a translation, of a turn
  for (int k = 1; k <= D::DOFS; ++k) {
    double& own = scale[k <= D::TRANSLATIONS ? 0 : 1];
    own = std::max({own, std::fabs(s.step_displacement(k)), std::fabs(expected(k))});
  }
  bool suspect = false;
  for (int k = 1; k <= D::DOFS; ++k) {
    // Below what the pile solutions resolve a movement is noise too.
    const double resolved = k <= D::TRANSLATIONS ? s.resolution_dsp : s.resolution_rot;
    const double noise = std::max(CAP_PATH_NOISE_SHARE * scale[k <= D::TRANSLATIONS ? 0 : 1], resolved);
    const double moved = s.step_displacement(k);
    along(k) = moved - expected(k);
    if (!(std::fabs(moved) > noise)) continue;
    if (segment) {
      const bool reversed = moved * expected(k) < 0.0 && std::fabs(expected(k)) > noise;
      if (reversed || std::fabs(moved) > growth * std::fabs(expected(k)) + noise) suspect = true;
    } else if (k <= D::TRANSLATIONS && moved * s.full_load(k) < 0.0) {
      suspect = true;
    }
  }
  return suspect;
}

// CAP_PATH_LOSES_STIFFNESS
// Whether the path's stiffness falls to zero within CAP_PATH_END_STEPS of
// `failed_share` beyond the last converged share and within
// CAP_PATH_END_SHARE of the load carried, or within CAP_PATH_CLOSING_SHARE
// where the estimate is nearer than the one of the steps before (see
// above): for some degree the
// square of its stiffness over the last step (the share over its
// movement), falling from the step before, reaches zero there when
// extrapolated linearly in the load (each step's stiffness taken at its
// middle), and, where the path holds a third loaded step, it fell over the
// step before that too (a corner of a curve softens the path once, a limit
// point steadily). The steps must start loaded (the unloaded state sits on
// the cusps of the curves). Where the last step's secant carries the cap
// beyond the range of the model's kinematics by that end or within the
// failed share, the path may meet the range first, and its stiffness does
// not end it.
// With `translations_only` only an end in the translations counts.
//   out: *end_share (where given)  the nearest end the steps extrapolate
//        to, as a share of the load beyond the last converged state
//   Reads: the path (CAP_PATH_KEEP)
template <class D>
bool CAP_PATH_LOSES_STIFFNESS(const typename D::State& s, double failed_share, double* end_share = nullptr,
                              bool translations_only = false) {
  // The loaded steps kept: two at least, a third where the path has one.
  int steps_kept = 0;
  double steps[D::State::PATH_KEPT - 1];  // the shares of the last steps, newest first
  for (int i = 0; i + 1 < s.path_states; ++i) {
    if (!(s.path_share[i + 1] > 0.0)) break;
    steps[i] = s.path_share[i] - s.path_share[i + 1];
    if (!(steps[i] > 0.0)) return false;
    ++steps_kept;
  }
  if (!CAP_PATH_JUDGED<D>(s) || steps_kept < 2 || !(failed_share > 0.0)) return false;
  const double carried = s.path_share[0];
  auto rate = [&s, &steps](int i, int k) { return (s.path_state[i](k) - s.path_state[i + 1](k)) / steps[i]; };
  // The share of a step's rate its two states do not resolve. A state
  // balanced within its limits stands off the exact balance by its
  // residual over the path's stiffness, which along a degree is the load
  // of its kind per share over the degree's rate: that share is their
  // residuals over the step's load. And a movement is known to no better
  // than the finest the pile solutions resolve at each end (a group turned
  // by a torque alone moves along its axis by 1e-17 m a step, and such a
  // rate softens and stiffens at random).
  double load_of_kind[2] = {0.0, 0.0};  // the largest component of the load, translations and turns
  for (int k = 1; k <= D::DOFS; ++k) {
    double& own = load_of_kind[k <= D::TRANSLATIONS ? 0 : 1];
    own = std::max(own, std::fabs(s.full_load(k)));
  }
  auto noise = [&s, &steps, &load_of_kind, &rate](int i, int k) {
    const bool translation = k <= D::TRANSLATIONS;
    const double moved = std::fabs(rate(i, k)) * steps[i];
    const double resolved = translation ? s.resolution_dsp : s.resolution_rot;
    double unresolved =
        moved > 0.0 ? 2.0 * resolved / moved : (resolved > 0.0 ? std::numeric_limits<double>::infinity() : 0.0);
    const double load = load_of_kind[translation ? 0 : 1];
    if (load > 0.0) {
      unresolved += (std::fabs(s.path_residual[i](k)) + std::fabs(s.path_residual[i + 1](k))) / (load * steps[i]);
    }
    return unresolved;
  };
  // A turn moves the cap's points over the lever of its heads.
  const double lever = s.resolution_lever > 0.0 ? s.resolution_lever : 1.0;
  auto movement = [&rate, lever](int i, int k) { return std::fabs(rate(i, k)) * (k <= D::TRANSLATIONS ? 1.0 : lever); };
  const PathStiffnessEnd found = PATH_STIFFNESS_END(
      steps_kept, steps, D::DOFS, rate, [](int k) { return k <= D::TRANSLATIONS; }, noise, movement);
  if (!PATH_END_NEAR(found, carried, failed_share)) return false;
  const double end = found.end;
  if (end_share != nullptr) *end_share = end;
  // The cap stops being carried sideways (or along its piles) there: the
  // branch ends at the piles' lateral stability, however far the cap has
  // turned on the way (a pile pushed sideways onto its soil's plateau turns
  // its head toward 0.1 rad as its stiffness goes; whether a road's last
  // state stood past the range first was decided by the road's steps).
  if (PATH_END_NEAR(found.translations, carried, failed_share)) return true;
  if (translations_only) return false;
  // A path that leaves the range before its stiffness ends, or within the
  // share that failed, may meet the range first: the last step's secant,
  // which a softening path outruns, already carries the cap beyond it
  // there (a group in torsion whose curves flatten toward the torque they
  // carry turns past 0.1 rad near where its stiffness extrapolates to
  // zero). Which comes first is then left to the states the steps below
  // the smallest reach (CAP_WALK_BELOW_SMALLEST).
  return !CAP_PATH_MEETS_RANGE<D>(s, std::max(end, failed_share));
}

// CAP_STATE_BALANCES
// The first half of the one rule of an answer: the state of the last
// evaluation (the solver's check_state, which left the residual, the piles'
// forces and the warning counts of the candidate) stands within the reach
// of the curves (CAP_WITHIN_REACH) and balances its load
// (CAP_STATE_BALANCED) within the limits of its road (CapCandidate). The
// second half is the load path's (CAP_PATH_SUSPECT, CAP_PATH_STABLE_ALONG)
// and the range's (CAP_STATE_IN_RANGE); CAP_JUDGE_CANDIDATE
// (cap_stepping.hpp) asks them in that order.
//   Reads: the state's residual and the piles' head forces
template <class D>
bool CAP_STATE_BALANCES(typename D::State& s, CapCandidate how) {
  PILECAP_ASSERT(WarningCounters.trial == 0, "a candidate is judged on its own base evaluation, not a trial");
  if (!CAP_WITHIN_REACH<D>(s)) return false;
  switch (how) {
    case CapCandidate::PLAIN:
      return CAP_STATE_BALANCED<D>(s);
    case CapCandidate::SAFEGUARDED:
      return CAP_STATE_BALANCED<D>(s) && CAP_SAFEGUARDED_BALANCED<D>(s);
    case CapCandidate::LOCATED:
      return CAP_STATE_BALANCED<D>(s, CAP_LOCATED_BALANCE_SHARE);
  }
  return false;
}

// A balance carries the share of the load its step took on. Its limits
// (CAP_STATE_BALANCED) are shares of the piles' forces, which a heavy
// axial load sets: beside the top of a branch that the piles' sideways
// stiffness ends, they let a state leave unbalanced sideways as much load
// as several small steps add (a pinned 2 x 2 of 10 ft piles at 0.92 of
// its capacity, pushed by 2 % of it along its diagonal, balanced sideways
// within 475 lb, where a step of 1/2048 of the load adds 11 lb: its fine
// steps went on 0.9 % of the load past the top of the branch, the cap
// moving back against the load, and named the iteration). So a state that
// leaves more than CAP_SHARE_LEFT of its step's load in some degree
// unbalanced along that degree's load, and more than the balance's floor,
// stands nearer the share before than its own: it is not that share's
// answer, and the branch does not reach it.
constexpr double CAP_SHARE_LEFT = 0.5;

// Which way a residual stands off its share (CAP_OFF_ITS_SHARE): short of
// it alone, or either way.
enum class CapShareSide { SHORT, EITHER_WAY };

// CAP_OFF_ITS_SHARE
// Whether the residual r of a load step's state leaves more than
// CAP_SHARE_LEFT of `share` of the load unbalanced along some loaded
// degree's load, beyond the balance's floor in the run's units (see above);
// with EITHER_WAY, or carries more than that beyond it and more than the
// state's balance allows (CAP_BALANCE_LIMITS): a small load is carried
// beyond by as much as the balance allows a residual. False in a point run
// and for a step that adds no load.
//   Reads: the load and the step; with EITHER_WAY the piles' forces of the
//   state's own evaluation
template <class D>
bool CAP_OFF_ITS_SHARE(const typename D::State& s, const typename D::State::Vector& r, double share,
                       CapShareSide side) {
  if (s.point_run == 1 || !(s.tcur - s.converged_fraction > 0.0) || !(share > 0.0)) return false;
  const int units = RunOptions.units == UNITS_SI ? 1 : 0;
  const bool either_way = side == CapShareSide::EITHER_WAY;
  double force_limit = 0.0, moment_limit = 0.0;
  if (either_way) CAP_BALANCE_LIMITS<D>(s, CAP_BALANCE_FORCE_SHARE, force_limit, moment_limit);
  for (int k = 1; k <= D::DOFS; ++k) {
    const double load = s.full_load(k);
    if (load == 0.0) continue;
    const bool force = k <= D::TRANSLATIONS;
    const double floor = force ? CAP_BALANCE_FORCE_FLOOR[units] : CAP_BALANCE_MOMENT_FLOOR[units];
    const double allowed = CAP_SHARE_LEFT * share * std::fabs(load);
    // The load left unbalanced, along the load's own direction.
    const double left = D::RESISTANCE_SIGN * r(k) * (load < 0.0 ? -1.0 : 1.0);
    if (left > floor && left > allowed) return true;
    if (either_way && -left > allowed && -left > (force ? force_limit : moment_limit)) return true;
  }
  return false;
}

// CAP_SHORT_OF_ITS_SHARE
// Whether the state of a load step leaves more than CAP_SHARE_LEFT of the
// step's load unbalanced along some loaded degree's load
// (CAP_OFF_ITS_SHARE, short of it). False in a point run.
template <class D>
bool CAP_SHORT_OF_ITS_SHARE(const typename D::State& s) {
  return CAP_OFF_ITS_SHARE<D>(s, s.residual, s.tcur - s.converged_fraction, CapShareSide::SHORT);
}

// CAP_STATE_IN_RANGE
// Whether a balance on the load path stands within the range the model
// describes (CAP_STATE_RANGE); one outside it is kept in s.outside_range
// (its kind), which names why a run that ends short ended there.
//   Reads: the warning counts of the state's own evaluation
template <class D>
bool CAP_STATE_IN_RANGE(typename D::State& s) {
  const CapRange range = CAP_STATE_RANGE<D>(s);
  CAP_NOTE_OUTSIDE_RANGE(s, range);
  return range == CapRange::INSIDE;
}

}  // namespace pilecap
