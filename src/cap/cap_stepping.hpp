// The load stepping of a rigid cap in either dimension: the load fraction
// TCUR rises in steps DTCUR to 1, every step runs Newton iterations
// U := U + dU until the state they reach is an answer (cap_acceptance.hpp),
// and a step that does not converge is repeated from the last converged
// fraction with DTCUR halved, until the step falls below the minimum and
// the run ends with the fraction reached.
// An attempt starts with the plain iteration (Newton's increment, with the
// first-increment limit and the overshoot damping of cap_safeguards.hpp);
// where it stops making progress, the safeguarded iteration (the increment shortened until the residual falls,
// a polish degree by degree before it gives up) takes over the attempt from
// where it stands, and ends it as soon as it too stops making progress.
// Each attempt ends with a named reason on the run log's trace.
// The dimension comes in as a stepping trait: a struct of what the plane
// and space solvers do differently (the force vector, tangent and residual
// of an iteration, the system solved, the dumps, the norms, a few trace and
// status lines). Internal to the cap floor.
//
// Invariants of an iteration, checked in Debug builds: the base evaluation
// of an iteration is the one that writes warnings; the displacement is the
// step's start plus the step's displacement; the residual a balance test
// reads is that of the state it judges (the solver's check_state).
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "base/arrays.hpp"
#include "base/check.hpp"
#include "base/fio.hpp"
#include "base/step_walk.hpp"
#include "cap/cap_acceptance.hpp"
#include "cap/cap_curve_ends.hpp"
#include "cap/cap_safeguards.hpp"
#include "cap/cap_solver.hpp"
#include "cap/progress_files.hpp"
#include "group/group_forces.hpp"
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

// CAP_BASE_EVALUATION
// The loads and movements of the iteration at TCUR (movements ramped over
// the first iterations) and the force vector at U into pile_force; false
// when the status word was set. Only this evaluation records curve warnings,
// so the counters and the axial-warning file describe the same evaluation
// when it is reported (the counters start afresh with it). Where the soil
// moves, the cap is first carried with it (CAP_MOVE_WITH_SOIL).
template <class D>
bool CAP_BASE_EVALUATION(typename D::State& s, int& status) {
  s.movement_fraction = APPLY_STEP_FRACTION(s.tcur, s.converged_fraction, s.iteration);
  CAP_MOVE_WITH_SOIL<D>(s);
  CLEAR_WARNING_COUNTERS();
  WarningCounters.base_evaluation = 1;
  if (OPEN_FILE_FOR_WRITING(UNIT_AXIAL_WARNINGS, RunFiles.axial_warnings_file, status)) {
    D::forces(s.pile_force.data(), s.displacement.data(), status);
    CAP_RECORD_FORCE_SCALES<D>(s);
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

// CAP_CANDIDATE_AT_STEP
// A candidate is judged where the run stands once it is accepted: at the
// step's start plus the step's displacement, the sum by which a converged
// step moves the cap on (FINISH_CONVERGED_STEP). The iterate's own
// displacement, kept by adding the increments to it, rounds apart from that
// sum, and next to a cusp of the curves a rounding of the cap's place moves
// the piles' forces by pounds: the state printed would not be the state
// that balanced.
template <class D>
void CAP_CANDIDATE_AT_STEP(typename D::State& s) {
  for (int k = 1; k <= D::DOFS; ++k) s.displacement(k) = s.step_start_displacement(k) + s.step_displacement(k);
}

// How far a balance the path questions stands from the path's prediction
// (CAP_PATH_DISTANCE).
enum class CapPathDistance { WITHIN, FAR, SWUNG_BACK };

// CAP_PATH_CROSSES_LOAD
// Whether the step carried some translation across to the other side of
// its load against the path: the step started with the translation on the
// side its load pushes, ends on the other side, and moved against the
// path's prediction (`expected`, for the step's share) by more than the
// prediction itself. A branch that crosses its load (a battered group's
// coupling) does so with its prediction, step by step; a long step (the
// whole load after a failed one) that lands across it has left the path
// however far the path lets such a step grow (a pinned 2 x 2 pushed by 5 %
// of its down load, past the end of its branch at 0.44 of the level 0.98,
// completed the whole load at -2.97 in sideways from +0.40 in, its
// prediction +1.56 in). The translations across the piles alone
// (CAP_FIRST_ACROSS_PILES): a cap whose piles pull out on a softer curve
// than they bear rises across its down load as the sideways load turns it,
// its prediction a few millionths of an inch after a short first step (a
// pinned 2 x 2 under 400 kips down and 600 kips along its diagonal ended at
// 6.25 % where its fine steps carry 52.81 %).
template <class D>
bool CAP_PATH_CROSSES_LOAD(const typename D::State& s, const typename D::State::Vector& expected) {
  const double resolved = s.resolution_dsp;
  for (int k = CAP_FIRST_ACROSS_PILES; k <= D::TRANSLATIONS; ++k) {
    const double moved = s.step_displacement(k), start = s.step_start_displacement(k), load = s.full_load(k);
    const double end = start + moved;
    if (moved * expected(k) < 0.0 && std::fabs(moved) > std::fabs(expected(k)) + resolved && start * load > 0.0 &&
        end * load < 0.0 && std::fabs(end) > resolved) {
      return true;
    }
  }
  return false;
}

// CAP_FIRST_STEP_TURNS_AGAINST_LOAD
// Whether a first step moved some translation against its own component
// of the load where Newton's first increment from the step's start (the
// tangent's prediction there) did not stand against it. A group's
// coupling at a working load moves it against its load from the first
// increment on. The first increment leaves out the soil's movement the
// cap is carried with (CAP_MOVE_WITH_SOIL), so the translations are taken
// against the soil: a pile whose soil moves against its load moves with
// the soil.
template <class D>
bool CAP_FIRST_STEP_TURNS_AGAINST_LOAD(const typename D::State& s) {
  for (int k = 1; k <= D::TRANSLATIONS; ++k) {
    const double load = s.full_load(k);
    const double against_soil = s.step_displacement(k) - (s.moved(k) - s.moved_at_step_start(k));
    if (against_soil * load < 0.0 && std::fabs(against_soil) > s.resolution_dsp &&
        !(s.first_increment(k) * load < 0.0)) {
      return true;
    }
  }
  return false;
}

// CAP_FIRST_STEP_WALKED_FAR
// Whether the balance of a first step is one the safeguarded iteration
// walked to, far from where Newton's first increment from the step's
// start pointed: it moved the cap against the soil it is carried with by
// more than CAP_FIRST_STEP_REACH times that increment (lengths of the
// load path, CAP_MOVEMENT_LENGTH), beyond what the pile solutions resolve
// and by more than CAP_FIRST_STEP_CARRIED_SHARE of what its soil moved over
// the step. Where Newton's iteration from rest cannot take a long first
// step, the safeguarded iteration's line searches lead wherever the
// residual falls, and one load can have several balances: one fixed 10 ft
// pile under 310 kips (2 % of it sideways), its soil moving 3 in, balanced
// half its load in one step 2.2 in against its soil, 15 times its first
// increment (the cap 3.5 in from rest, where its quarter steps reach that
// share 1.7 in from rest), and ended at 50 % where steps of 0.0005 reach
// 55.9 % (CAP_FIRST_STEP_REACH).
template <class D>
bool CAP_FIRST_STEP_WALKED_FAR(const typename D::State& s) {
  if (!s.safeguarded) return false;
  typename D::State::Vector against;
  typename D::State::Vector soil;  // what the soil moved over the step
  for (int k = 1; k <= D::DOFS; ++k) {
    soil(k) = s.moved(k) - s.moved_at_step_start(k);
    against(k) = s.step_displacement(k) - soil(k);
  }
  const double moved_against = CAP_MOVEMENT_LENGTH<D>(s, against);
  return moved_against > CAP_FIRST_STEP_CARRIED_SHARE * CAP_MOVEMENT_LENGTH<D>(s, soil) &&
         moved_against > CAP_FIRST_STEP_REACH * CAP_MOVEMENT_LENGTH<D>(s, s.first_increment) + s.resolution_dsp;
}

// CAP_PATH_DISTANCE
// Where a balance the path questions (`along` its questioned movement,
// CAP_PATH_SUSPECT) stands against the path's prediction for the step's
// share (CAP_PATH_PREDICTED) and the growth the path allows a step
// (CAP_PATH_GROWTH):
// - FAR where it stands, as a whole, farther from the prediction than that
//   growth moves beyond it (lengths of translation and of rotation over the
//   resolution lever). The path questions each degree on its own, so a
//   small turn that grows fast or reverses (a bent's cap under its working
//   load) is questioned while the cap as a whole moves as the path allows.
// - SWUNG_BACK where it is far and some translation of the step's movement
//   runs against the prediction by more than the growth lets it run with
//   it: the cap swung to the other side of the load, which no step of the
//   branch does however steeply it softens. Turns are left out: a bent's
//   cap reverses its small turn under a working load and grows it fast on
//   its branch; so is the translation along the piles, which a group's
//   coupling reverses (CAP_FIRST_ACROSS_PILES).
//   So is one whose step carried a translation across its load against
//   the path (CAP_PATH_CROSSES_LOAD), far or not.
// - WITHIN otherwise, and at a first step of the smallest size, which has
//   no path to stand far from (the path questions it where a translation
//   stands against its own load, which a group's coupling does at a
//   working load): the piles' stability decides it, as before. A longer
//   first step that turned a translation against its load where its first
//   increment did not (CAP_FIRST_STEP_TURNS_AGAINST_LOAD), or that the
//   safeguarded iteration walked far (CAP_FIRST_STEP_WALKED_FAR), stands FAR: one
//   load can have several balances, and from rest a long step can land on
//   one no path from rest reaches, stable or not (one fixed 10 ft pile
//   under 290 kips and 1.2 % of it sideways, its soil moving 3 in along
//   the load, completed the whole load at once at -0.50 and -0.93 in
//   sideways, against its loads and soil, where steps of 0.0005 end the
//   branch at 62 % with the head along them). Its halves reach the share
//   again along their path.
template <class D>
CapPathDistance CAP_PATH_DISTANCE(const typename D::State& s, const typename D::State::Vector& along) {
  const double share = s.tcur - s.converged_fraction;
  typename D::State::Vector expected;
  if (!CAP_PATH_PREDICTED<D>(s, share, expected)) {
    return !CAP_AT_SMALLEST_STEP<D>(s) && (CAP_FIRST_STEP_TURNS_AGAINST_LOAD<D>(s) || CAP_FIRST_STEP_WALKED_FAR<D>(s))
               ? CapPathDistance::FAR
               : CapPathDistance::WITHIN;
  }
  if (CAP_PATH_CROSSES_LOAD<D>(s, expected)) return CapPathDistance::SWUNG_BACK;
  const double growth = CAP_PATH_GROWTH<D>(s, share);
  if (!(CAP_MOVEMENT_LENGTH<D>(s, along) > (growth - 1.0) * CAP_MOVEMENT_LENGTH<D>(s, expected))) {
    return CapPathDistance::WITHIN;
  }
  const double resolved = s.resolution_dsp;
  for (int k = CAP_FIRST_ACROSS_PILES; k <= D::TRANSLATIONS; ++k) {
    const double moved = s.step_displacement(k);
    if (moved * expected(k) < 0.0 && std::fabs(expected(k)) > resolved &&
        std::fabs(moved) > growth * std::fabs(expected(k)) + resolved) {
      return CapPathDistance::SWUNG_BACK;
    }
  }
  return CapPathDistance::FAR;
}

// CAP_BALANCE_CONFIRMED
// Whether a far balance the halves reached at the questioned share, or
// below it, confirms the questioned one: it stands where that one stood (within
// CAP_SAME_BALANCE_SHARE of the movement that reached it), or nearer the
// path's prediction for the step under way than it (CAP_MOVEMENT_LENGTH).
// Two roads to one share that land on two balances say that the share has
// two; the path's own is the one nearer the path.
constexpr double CAP_SAME_BALANCE_SHARE = 0.1;
template <class D>
bool CAP_BALANCE_CONFIRMED(const typename D::State& s) {
  typename D::State::Vector expected;
  if (!CAP_PATH_PREDICTED<D>(s, s.tcur - s.converged_fraction, expected)) return true;
  typename D::State::Vector apart, off_now, off_then;
  for (int k = 1; k <= D::DOFS; ++k) {
    const double predicted = s.step_start_displacement(k) + expected(k);
    apart(k) = s.displacement(k) - s.questioned_balance(k);
    off_now(k) = s.displacement(k) - predicted;
    off_then(k) = s.questioned_balance(k) - predicted;
  }
  return CAP_MOVEMENT_LENGTH<D>(s, apart) <= CAP_SAME_BALANCE_SHARE * s.questioned_reach ||
         CAP_MOVEMENT_LENGTH<D>(s, off_now) < CAP_MOVEMENT_LENGTH<D>(s, off_then);
}

// CAP_FIRST_PATH_STEP
// Whether the step of state s is a load step its path judges that has no
// step before it to predict its movement (CAP_PATH_PREDICTED).
template <class D>
bool CAP_FIRST_PATH_STEP(const typename D::State& s) {
  return CAP_PATH_JUDGED<D>(s) && s.path_states == 1 && s.tcur > s.converged_fraction;
}

// How a candidate fared (CAP_JUDGE_CANDIDATE): an answer, no answer, a
// balance off the load path, a balance the path questions whose share is
// reached again in halves, a balance far from the path at the smallest
// step (the step tried from the path's prediction first), its evaluation
// failed, or the status word was set; or a balance the path reaches that
// stands beyond the range the model describes (BEYOND_RANGE).
enum class CapJudgement { ANSWER, NOT_ANSWER, BEYOND_RANGE, OFF_BRANCH, QUESTIONED, FAR, FAILED, RETURN };

// CAP_FIRST_QUESTION
// Whether the balance of the step under way is the first the path
// questions on the way to its share: no share is being reached again in
// halves, or the step is the first step and stands below the share that
// is (a first step's halves have no path yet to judge them by, so a half
// the safeguarded iteration walked to is questioned in its turn; the
// whole load at once questioned, its half balanced so at 3.5 in where
// the path stands at 1.7 in).
template <class D>
bool CAP_FIRST_QUESTION(const typename D::State& s) {
  return s.questioned_step == 0.0 || (CAP_FIRST_PATH_STEP<D>(s) && s.tcur < s.questioned_share);
}

// CAP_QUESTION_BALANCE
// The balance of the step under way questioned: its share is reached again
// in halves (kept for CAP_BALANCE_CONFIRMED and FINISH_CONVERGED_STEP).
template <class D>
CapJudgement CAP_QUESTION_BALANCE(typename D::State& s) {
  s.questioned_step = s.tcur - s.converged_fraction;
  s.questioned_share = s.tcur;
  s.questioned_balance = s.displacement;
  s.questioned_reach = CAP_MOVEMENT_LENGTH<D>(s, s.step_displacement);
  return CapJudgement::QUESTIONED;
}

// CAP_JUDGE_CANDIDATE
// The one place a state of the iteration is asked whether it is an answer:
// the candidate stands where a converged step leaves the run
// (CAP_CANDIDATE_AT_STEP), is evaluated there as its own state (the
// solver's check_state, which leaves its residual, forces and warning
// counts) and judged by the one rule with the limits of the road that
// reached it: it balances its load (CAP_STATE_BALANCES), the load path
// reaches it (CAP_PATH_SUSPECT, CAP_PATH_STABLE_ALONG: else OFF_BRANCH,
// kept in s.refused_unstable) and it stands within the range the model
// describes (CAP_STATE_IN_RANGE).
//
// A balance the path questions that its piles hold stable may yet lie on
// another branch than the path's: near a group's capacity two balances can
// carry one load, and Newton's iteration from the last converged state
// lands on the far one across a long step. A fixed 2 x 2 in soft clay at
// 0.9 of its bearing capacity with 5 % sideways completed in steps of a
// quarter at 2.55 in sideways and, at 0.96, at -3.94 in turned 0.074 rad,
// where steps of 1/1024 and the whole load at once stand at 0.85 in and end
// partial at 0.92 of the capacity. So the first such balance of a share
// met at a step that can still be halved, standing as a whole farther from
// the path's prediction than the path lets a step move (CAP_PATH_DISTANCE),
// is not taken: the step is halved (QUESTIONED), and the halves reach the
// share again, each judged as any step is; once they have, the step is as
// long as before (FINISH_CONVERGED_STEP). A far balance the halves reach at
// that share or below it is taken where it confirms the questioned one
// (CAP_BALANCE_CONFIRMED: the same balance, or one nearer the path); else
// the step is halved again (a fixed 2 x 2 pushed by 2 % of its down load
// at 0.98 of its capacity, at a pile tolerance of 1e-2 in, completed at
// 1.05 in sideways on the half's far balance, where its first step had
// landed on the fine steps' 0.257 in; under an embedded cap as given its
// half from 0.9375 of the load landed 3.6 in from the path's prediction,
// where the questioned balance stood 0.4 in from it, and completed 1.05 in
// sideways and 1.16 in down, where the fine steps stand at 0.26 and
// 0.85 in; a balance on a group's bearing plateau below the questioned
// share stands far from its step's prediction yet nearer than the
// questioned one, and is taken). A far balance where the cap
// swung against the path's prediction (SWUNG_BACK) is off the
// branch at any step. At the smallest step a far balance of the step's
// first attempt is not taken before the step is tried from the path's
// prediction (FAR, RUN_CAP_STEP): where the limit of the branch lies just
// beyond the step, a balance of the branch below it and one of the falling
// side beyond it carry the same load, and Newton's iteration from the last
// converged state can land on either (a fixed 2 x 2 pushed by 5 % of its
// down load stood 1.70 in sideways at 0.915 of its capacity, where the
// branch stands at 1.02 in and ends at 0.9225 and 1.10 in).
template <class D>
CapJudgement CAP_JUDGE_CANDIDATE(typename D::State& s, CapCandidate how, int& status) {
  CAP_CANDIDATE_AT_STEP<D>(s);
  const CapIteration checked = D::check_state(s, status);
  if (checked == CapIteration::Return) return CapJudgement::RETURN;
  if (checked == CapIteration::Failed) return CapJudgement::FAILED;
  if (!CAP_STATE_BALANCES<D>(s, how)) return CapJudgement::NOT_ANSWER;
  if (CAP_SHORT_OF_ITS_SHARE<D>(s)) {
    s.refused_unstable = true;
    return CapJudgement::OFF_BRANCH;
  }
  const bool carries = CAP_CARRIES_CLOSED_FINER<D>(s, status);
  if (status != STATUS_OK) return CapJudgement::RETURN;
  if (!carries) return CapJudgement::NOT_ANSWER;
  typename D::State::Vector along;
  if (CAP_PATH_SUSPECT<D>(s, along)) {
    if (CAP_PATH_CLOSURE_TOO_COARSE<D>(s, along)) return CapJudgement::NOT_ANSWER;
    const bool stable = CAP_PATH_STABLE_ALONG<D>(s, along, status);
    if (status != STATUS_OK) return CapJudgement::RETURN;
    if (!stable) {
      s.refused_unstable = true;
      return CapJudgement::OFF_BRANCH;
    }
    const CapPathDistance distance = CAP_PATH_DISTANCE<D>(s, along);
    if (distance == CapPathDistance::SWUNG_BACK) {
      s.refused_unstable = true;
      return CapJudgement::OFF_BRANCH;
    }
    if (distance == CapPathDistance::FAR) {
      const bool smallest = CAP_AT_SMALLEST_STEP<D>(s);
      if (!smallest && CAP_FIRST_QUESTION<D>(s)) {
        return CAP_QUESTION_BALANCE<D>(s);
      }
      if (!smallest && !CAP_BALANCE_CONFIRMED<D>(s)) {
        return CapJudgement::QUESTIONED;
      }
      if (smallest && !s.far_taken) return CapJudgement::FAR;
    }
  } else if (CAP_FIRST_PATH_STEP<D>(s)) {
    // A first step's balance along its load has no path to question it
    // either, and from rest a long first step can land beyond a fold of
    // the branch, where the piles do not resist more of the movement that
    // took them there (the pile above under 145 kips, its soil moving
    // 1.5 in, balanced in one step 4.12 in sideways, where steps of 0.0005
    // stand at 1.59 in). So the piles are asked, as for a questioned
    // balance, whether they resist the step's movement.
    const bool stable = CAP_PATH_STABLE_ALONG<D>(s, s.step_displacement, status);
    if (status != STATUS_OK) return CapJudgement::RETURN;
    if (!stable) {
      s.refused_unstable = true;
      return CapJudgement::OFF_BRANCH;
    }
    // A long first step the safeguarded iteration walked far from where
    // it started (CAP_FIRST_STEP_WALKED_FAR) is reached again in halves,
    // as a balance the path questions (CAP_BALANCE_CONFIRMED decides
    // between the two).
    if (!CAP_AT_SMALLEST_STEP<D>(s) && CAP_FIRST_QUESTION<D>(s) && CAP_FIRST_STEP_WALKED_FAR<D>(s)) {
      return CAP_QUESTION_BALANCE<D>(s);
    }
  }
  return CAP_STATE_IN_RANGE<D>(s) ? CapJudgement::ANSWER : CapJudgement::BEYOND_RANGE;
}

// The watch over an attempt (CapProgress): the plain iteration hands over
// to the safeguarded one after CAP_PLAIN_STALL_ITERATIONS iterations that
// did not lower the residual below CAP_PLAIN_PROGRESS_SHARE of its least
// (Newton's iteration where it serves halves the residual at every
// iteration or two; one that creeps, cycles or wanders does not); the
// safeguarded iteration, whose every increment lowers the residual, ends
// the attempt after CAP_SAFEGUARDED_STALL_ITERATIONS iterations that did
// not lower it below CAP_SAFEGUARDED_PROGRESS_SHARE of its least.
constexpr double CAP_PLAIN_PROGRESS_SHARE = 0.5;
constexpr int CAP_PLAIN_STALL_ITERATIONS = 10;
constexpr double CAP_SAFEGUARDED_PROGRESS_SHARE = 0.9;
constexpr int CAP_SAFEGUARDED_STALL_ITERATIONS = 8;

// CAP_TANGENT_STEPS
// The step flag of the pile tangents of the iteration about to be formed
// (HEAD_DIFFERENCE_STEPS): the case's own while the plain iteration runs,
// so that every step it converges keeps its answer to the bit; where the
// safeguarded iteration has taken over, the case's flag with rotation steps
// above the noise of the pile solutions (DIFFERENCE_STEPS_ABOVE_NOISE). The
// safeguarded iteration works where the plain one stalled, next to the end
// of a stable branch among others, where the stiffness that is left is a
// small difference of large terms that the rule's rotation steps bury in
// the solutions' rounding: the 20 ft pile pushed sideways found no balance
// at 40.62 % of its load over them (its sideways stiffness with the turn
// condensed out read with either sign from one state to the next), where
// the balance stands 5 in beyond the one at 39.06 %.
// A tangent that spans the step's movement (CAP_WIDE_TANGENT_NEXT) takes
// the rule's steps widened to a share of it (DIFFERENCE_STEPS_WIDE), over
// the step's displacement (CAP_TANGENT_MOVEMENT).
template <class State>
int CAP_TANGENT_STEPS(const State& s) {
  if (s.wide_tangent) return s.fixed_steps | DIFFERENCE_STEPS_ABOVE_NOISE | DIFFERENCE_STEPS_WIDE;
  return s.safeguarded ? (s.fixed_steps | DIFFERENCE_STEPS_ABOVE_NOISE) : s.fixed_steps;
}

// CAP_TANGENT_MOVEMENT
// The movement the difference steps of the next tangent are sized by: the
// latest increment, or the step's displacement for a tangent that spans it.
template <class State>
const typename State::Vector& CAP_TANGENT_MOVEMENT(const State& s) {
  return s.wide_tangent ? s.step_displacement : s.increment;
}

// CAP_WIDE_TANGENT_NEXT
// Whether an attempt that stalled goes on with one tangent that spans the
// step's movement: where no share of Newton's increment lowered, over the
// iterations a stall is given, a residual that is no balance and stands
// well above what the pile solutions resolve (CAP_RESIDUAL_BALANCED,
// CAP_RESIDUAL_AT_PILE_NOISE), at the smallest step, up to
// CAP_WIDE_TANGENT_RESCUES times an attempt. The rule's tangent reads the
// stiffness of the nodes that stand on a cusp of the clay curves (see
// DIFFERENCE_STEPS_WIDE), and its increment can point up the residual: a
// 10 ft pipe in soft clay pushed sideways, its cap free to turn, stood at
// 8.03 in with 2,640 lb-in of its moment unbalanced, 0.15 in short of the
// balance of that share, and ended at 26.56 % of its load naming the
// stability, where pushed by a displacement it carries 27.07 % at the
// range. The rule's tangents over the smaller steps of an increment of
// nothing find a way down first where they can; a balance that stalled is
// located and judged as before; a step above the smallest is halved as
// before, so the runs whose steps converge keep their answers to the bit.
constexpr int CAP_WIDE_TANGENT_RESCUES = 3;
template <class D>
bool CAP_WIDE_TANGENT_NEXT(const typename D::State& s) {
  return s.search_stuck && s.wide_rescues < CAP_WIDE_TANGENT_RESCUES && !s.at_pile_noise &&
         CAP_AT_SMALLEST_STEP<D>(s) && !CAP_RESIDUAL_BALANCED<D>(s);
}

// CAP_START_STEP_ATTEMPT
// A step attempt starts from the step's start: no increment yet, nothing
// of the step's displacement, no reversal counted.
template <class D>
void CAP_START_STEP_ATTEMPT(typename D::State& s) {
  s.increment.fill(0.0);
  s.step_displacement.fill(0.0);
  s.wide_tangent = false;
  s.wide_rescues = 0;
  s.reversals_dsp = s.reversals_rot = 0;
  D::start_step_attempt(s);
}

// CAP_SMALLEST_STEP
// The smallest step the halving goes to: the case's minimum step, and
// WALK_HALVINGS halvings below it while the stepping walks toward a share
// that failed at the smallest step, beyond which no probe converges and
// where no state shows why (CAP_WALK_BELOW_SMALLEST, WALK_SMALLEST_STEP);
// as many again where that walk goes deeper (s.walk_deeper).
template <class D>
double CAP_SMALLEST_STEP(const typename D::State& s) {
  return WALK_SMALLEST_STEP(AnalysisControl.min_step, s.walk_from_step, s.walk_deeper);
}

// CAP_AT_SMALLEST_STEP
// Whether the step being tried is the smallest the stepping allows
// (CAP_SMALLEST_STEP): halving it would fall below it, so a failure here
// ends the run (or its probes, or leads to the walk) rather than being
// halved.
template <class D>
bool CAP_AT_SMALLEST_STEP(const typename D::State& s) {
  return CAP_SMALLEST_STEP<D>(s) > s.dtcur * CAP_STEP_HALVING;
}

// CAP_START_ON_PATH
// Where a step's plain attempt from the last converged state failed, the
// step starts again where the path predicts its balance: the last
// converged state moved by the last step's movement per share times the
// step's share (the secant of the path). Newton's first increments from
// the converged state, by a tangent that softens as the branch nears its
// end, overshoot onto the branch beyond the end or stall there; from the
// prediction the iteration stands next to the balance on the branch.
// Only at the smallest step (a larger one is halved, and its halves start
// nearer their balances), where the path judges the step and knows a step
// before it, and where the prediction stands within the curves' reach and
// the range.
//   in:  s at the step's start (CAP_BACK_TO_STEP_START), TCUR the share
//   out: the attempt's start (CAP_START_STEP_ATTEMPT) with s.displacement
//        and s.step_displacement at the prediction
//   returns whether the start was formed (else s is left at the step's
//   start)
template <class D>
bool CAP_START_ON_PATH(typename D::State& s) {
  const double share = s.tcur - s.converged_fraction;
  if (!CAP_PATH_JUDGED<D>(s) || !(share > 0.0)) return false;
  // A larger step is halved: its halves start nearer their balances.
  if (!CAP_AT_SMALLEST_STEP<D>(s)) return false;
  typename D::State::Vector moved;
  if (!CAP_PATH_PREDICTED<D>(s, share, moved)) return false;
  typename D::State::Vector start = s.step_start_displacement;
  for (int k = 1; k <= D::DOFS; ++k) start(k) += moved(k);
  if (!CAP_DISPLACEMENT_WITHIN_REACH<D>(start) || CAP_RANGE_OF_KINEMATICS<D>(start) != CapRange::INSIDE) return false;
  CAP_START_STEP_ATTEMPT<D>(s);
  s.step_displacement = moved;
  s.displacement = start;
  return true;
}

// CAP_SAFEGUARD_RETRIES
// Whether a step the plain iteration failed is tried again from its start
// by the safeguarded iteration: where the plain iteration ended without
// progress, thrown beyond the curves or to where a pile cannot be solved (from a flat tangent at the start of a sigmoid
// or a cusp, whose Newton steps land farther away each time), or onto the flat ends of the load-settlement curves,
// where the tangent is singular after the first iteration (a Newton step from the soft last segment before a curve's
// end overshoots it; the line search takes the share that stays on the curves: a pinned group under a combination
// stopped there at 37.50 % of its load in SI units, at 71.88 % in English ones; a tangent singular at the step's start
// is singular for the retry too). A pile that cannot be solved where the step has met piles
// past the ends of their curves (s.attempt_range) marks the group's capacity, not a far iterate: that step is halved,
// as before; a far iterate beyond the range of the model's kinematics (the cap turned or moved by far) is retried. So
// does a tangent singular there, but at the smallest step, whose retry finds the state on the curves' ends that names
// the cause of the run's end: a 5 x 5 group past its bearing in moving soil paid 17 to 21 safeguarded iterations at
// every halving, each ending without progress (204 iterations and 10 s where halving alone took 48 and 0.9 s). A plain
// attempt that balanced beyond the end of its branch is retried at the smallest step alone: a step that cannot be
// halved one smallest step below the end (Newton's increments by the softened tangent there overshoot onto the branch
// beyond) is reached by the line search from the converged state, which a pinned 2 x 2 pushed sideways ended two steps
// short of. The case's iteration limit holds for the step (an attempt that meets it ends, as one whose tangent is
// singular).
template <class D>
bool CAP_SAFEGUARD_RETRIES(const typename D::State& s, CapAttemptEnd end, int iterations) {
  const bool past_curves =
      s.attempt_range == static_cast<int>(CapRange::BEARING) || s.attempt_range == static_cast<int>(CapRange::PULL_OUT);
  const bool retried =
      end == CapAttemptEnd::NO_PROGRESS || end == CapAttemptEnd::BEYOND_CURVES ||
      (end == CapAttemptEnd::SINGULAR && iterations > 1 && (!past_curves || CAP_AT_SMALLEST_STEP<D>(s))) ||
      (end == CapAttemptEnd::FAILED_EVALUATION && !past_curves) ||
      (end == CapAttemptEnd::OFF_BRANCH && CAP_AT_SMALLEST_STEP<D>(s));
  return retried && CAP_RESIDUAL_LEVER<D>() > 0.0;
}

// The notes on the trace line of a plain attempt that the safeguarded
// iteration tries again, of a carried attempt tried again uncarried, and of
// a plain attempt tried again from the path's prediction
// (CAP_START_ON_PATH).
constexpr const char* CAP_RETRY_NOTE = ", RETRIED BY THE SAFEGUARDED ITERATION";
constexpr const char* CAP_UNCARRIED_NOTE = ", TRIED AGAIN WITH THE CAP NOT CARRIED";
constexpr const char* CAP_ON_PATH_NOTE = ", TRIED AGAIN FROM THE PATH'S PREDICTION";
constexpr const char* CAP_WHOLE_LOAD_NOTE = ", THE WHOLE LOAD TRIED IN ONE STEP";
constexpr const char* CAP_FAR_AGAIN_NOTE = ", TRIED AGAIN FROM THE STEP'S START";

// A safeguarded attempt whose first increment lands where no share of the
// next one lowers the residual takes back half of it, up to CAP_TAKE_BACKS
// times in a row (RUN_CAP_STEP_ATTEMPT). The line search takes the first
// increment whole wherever it lowers the residual, and next to the corners
// of the piles' load-settlement curves that can land the cap where no
// direction the tangent gives descends: a fixed 2 x 2 pushed by a fifth of
// its down load failed its smallest step there (the residual fell from
// 14,625 to 4,766 lb, and six searches of 21 shares found none lower),
// ending 1.5 steps short of its branch and naming the stability, where its
// SI twin's same step converged and ends at its piles' bearing.
constexpr int CAP_TAKE_BACKS = 4;

// CAP_TAKE_BACK_FIRST_INCREMENT
// Where the search after a safeguarded attempt's first increment, or after
// the take-backs that followed it, found no share (s.search_stuck), half of
// what stands of that increment (`taken`) becomes the increment, up to
// CAP_TAKE_BACKS times (`taken_back`).
//   returns whether it took back (s.increment set, the search no longer stuck)
template <class D>
bool CAP_TAKE_BACK_FIRST_INCREMENT(typename D::State& s, typename D::State::Vector& taken, int& taken_back) {
  if (!s.search_stuck || taken_back >= CAP_TAKE_BACKS || s.iteration != 2 + taken_back) return false;
  bool moved = false;
  for (int k = 1; k <= D::DOFS; ++k) moved = moved || taken(k) != 0.0;
  if (!moved) return false;
  for (int k = 1; k <= D::DOFS; ++k) {
    s.increment(k) = -CAP_STEP_HALVING * taken(k);
    taken(k) *= CAP_STEP_HALVING;
  }
  ++taken_back;
  s.search_stuck = false;
  s.search_share = 1.0;
  return true;
}

// RUN_CAP_STEP_ATTEMPT
// The Newton iterations of one step attempt: converged (the state is an
// answer), failed, or Return (stop request or a status word set). The
// attempt's end is named in `end` (for Return it is left as it stands).
// With `safeguarded` the safeguarded iteration runs it from its first
// iteration; else the plain one, which hands over to the safeguarded one
// where it stops making progress.
template <class D>
CapAttempt RUN_CAP_STEP_ATTEMPT(typename D::State& s, bool safeguarded, CapAttemptEnd& end, int& status) {
  const AnalysisControlRecord& a = AnalysisControl;
  s.iteration = 0;
  s.stuck_iterations = 0;
  s.search_stuck = false;
  s.at_pile_noise = false;
  s.curve_end_residual = std::numeric_limits<double>::infinity();
  s.safeguarded = safeguarded;
  const double lever = CAP_RESIDUAL_LEVER<D>();
  const bool watched = lever > 0.0;
  CapProgress progress;
  typename D::State::Vector last_taken{};  // the increment the last safeguarded iteration took
  int taken_back = 0;
  // A failed attempt keeps the range its last evaluated state stands
  // outside of (what its retry asks), and the piles at their curves' ends
  // there where no earlier state of the step showed any.
  auto ended = [&end, &s](CapAttemptEnd why) {
    end = why;
    if (why == CapAttemptEnd::FAILED_EVALUATION) s.evaluation_failed = true;
    const bool iteration_stop = why == CapAttemptEnd::ITERATION_LIMIT || why == CapAttemptEnd::FAILED_EVALUATION;
    if (iteration_stop && s.walk_from_step > 0.0) s.walk_met_iteration_stop = true;
    CAP_NOTE_FAILED_CURVE_END<D>(s);
    const CapRange range = CAP_STATE_RANGE<D>(s);
    if (range != CapRange::INSIDE) s.attempt_range = static_cast<int>(range);
    return CapAttempt::Failed;
  };
  // The safeguarded iteration takes over the attempt where it stands.
  auto take_over = [&]() {
    s.safeguarded = true;
    s.stuck_iterations = 0;
    progress = CapProgress{};
  };
  for (;;) {
    ++s.iteration;
    CAP_PILE_CLOSURE<D>(s);
    PileErrorWord.code = PILE_ERR_NONE;
    CLEAR_WARNING_COUNTERS();
    WRITE_SOLVER_STATUS(s.run_kind, SOLVER_EVENT_ITERATION, s.step, s.tcur, s.iteration, D::MODEL);
    if (STOP_REQUESTED()) {
      status = STATUS_STOPPED_BY_USER;
      return CapAttempt::Return;
    }
    const CapIteration prepared = D::prepare_iteration(s, status);
    if (prepared == CapIteration::Return) return CapAttempt::Return;
    if (prepared == CapIteration::Failed) return ended(CapAttemptEnd::FAILED_EVALUATION);
    CAP_NOTE_FAILED_CURVE_END<D>(s);
    PILECAP_ASSERT(std::fabs(s.displacement(1) - (s.step_start_displacement(1) + s.step_displacement(1))) <=
                       1e-9 * (1.0 + std::fabs(s.displacement(1))),
                   "the cap displacement is the step's start plus the step's displacement");
    bool stalled = false;
    if (watched) {
      const double size = CAP_STATE_RESIDUAL_SIZE<D>(s, s.residual, lever);
      stalled = s.safeguarded
                    ? progress.stalled(size, s.movement_fraction, CAP_SAFEGUARDED_PROGRESS_SHARE,
                                       CAP_SAFEGUARDED_STALL_ITERATIONS)
                    : progress.stalled(size, s.movement_fraction, CAP_PLAIN_PROGRESS_SHARE, CAP_PLAIN_STALL_ITERATIONS);
      if (stalled && !s.safeguarded) {
        take_over();
        stalled = false;
      }
    }
    // An increment whose size is beyond the range of numbers comes from a
    // tangent that is singular in all but its exact zeros.
    s.singular = 0;
    const typename D::State::Vector previous = s.increment;
    const bool solved = s.point_run == 1 ? CAP_SOLVE_POINT_SYSTEM<D>(s) : D::solve_plain(s);
    if ((!solved || !D::increment_finite(s)) && !CAP_SOLVE_ON_CURVE_ENDS<D>(s)) {
      WRITE_SINGULAR_TANGENT_WARNING();
      PileErrorWord.code = PILE_ERR_SINGULAR;
      return ended(CapAttemptEnd::SINGULAR);
    }
    if (s.safeguarded) {
      if (!CAP_SEARCH_LINE<D>(s, status)) return CapAttempt::Return;
      if (!CAP_TAKE_BACK_FIRST_INCREMENT<D>(s, last_taken, taken_back)) {
        if (s.search_stuck) s.at_pile_noise = CAP_RESIDUAL_AT_PILE_NOISE<D>(s);
        s.wide_tangent = false;
        last_taken = s.increment;
      }
    } else {
      if (!CAP_LIMIT_FIRST_INCREMENT<D>(s, status)) return CapAttempt::Return;
      CAP_DAMP_OVERSHOOT<D>(s, previous);
    }
    for (int k = 1; k <= D::DOFS; ++k) {
      s.displacement(k) += s.increment(k);
      s.step_displacement(k) += s.increment(k);
    }
    D::after_increment(s);
    if (!CAP_WITHIN_REACH<D>(s)) return ended(CapAttemptEnd::BEYOND_CURVES);
    D::write_dump_vectors(s);
    D::compute_norms(s);
    WRITE_CAP_TRACE_ITERATION(s.iteration, s.err_dsp, s.inc_dsp, s.tot_dsp, s.err_rot, s.inc_rot, s.tot_rot, s.max_dsp,
                              s.max_rot);
    CAP_NEWTON_NORMS<D>(s);

    // The first iteration never converges; with soil movements none before
    // the movements have reached the step's fraction.
    if (s.iteration == 1) {
      s.first_increment = s.increment;
      if (D::FIRST_ITERATION_COUNTS && s.iteration > a.max_iterations) return ended(CapAttemptEnd::ITERATION_LIMIT);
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
      // from any solution): the state they reached is evaluated and must be
      // an answer, else the iteration goes on.
      const CapCandidate how = !s.safeguarded ? CapCandidate::PLAIN
                               : located      ? CapCandidate::LOCATED
                                              : CapCandidate::SAFEGUARDED;
      const CapJudgement judged = CAP_JUDGE_CANDIDATE<D>(s, how, status);
      if (judged == CapJudgement::RETURN) return CapAttempt::Return;
      if (judged == CapJudgement::FAILED) return ended(CapAttemptEnd::FAILED_EVALUATION);
      if (judged == CapJudgement::OFF_BRANCH) return ended(CapAttemptEnd::OFF_BRANCH);
      if (judged == CapJudgement::QUESTIONED) return ended(CapAttemptEnd::QUESTIONED);
      if (judged == CapJudgement::FAR) return ended(CapAttemptEnd::FAR_FROM_PATH);
      if (judged == CapJudgement::ANSWER) {
        end = s.safeguarded ? CapAttemptEnd::LOCATED : CapAttemptEnd::CONVERGED;
        return CapAttempt::Converged;
      }
      // A candidate outside the range the model describes, reached from a
      // carry that moves piles battered apart against their soil, stays
      // outside however finely the piles close: it is not the piles' noise
      // (it drove such runs' closure to its finest for the rest of the run).
      // Elsewhere such a candidate is a far iterate on the way back, and the
      // finer closure is what brings the next ones in (a pinned 2 x 2 in
      // torsion stopped at 15.62 % without it, where 17.19 % completes). Where
      // the plain iteration from a carry that moves piles battered apart
      // along their axes reaches one, the attempt ends there: the step is
      // tried again uncarried (RUN_CAP_STEP).
      const bool carried_outside = s.carry_apart && CAP_STATE_RANGE<D>(s) != CapRange::INSIDE;
      if (carried_outside && !s.safeguarded && !s.uncarried) {
        s.carried_outside_range = true;
        return ended(CapAttemptEnd::NO_PROGRESS);
      }
      // A balance beyond the range of the kinematics, closed finer and
      // reached along the path, is where Newton's increments vanish: the
      // iterations after it only stir the piles' noise until the watch
      // calls the stall (a pinned 2 x 2 pushed past its range stood
      // balanced 85 in sideways for 30 iterations of an attempt, 1,112
      // iterations for its deck where 767 end so), and the attempt ends as
      // the stall would end it. The run's closure floor goes where those
      // iterations at the piles' noise drove it, to the finest: the later
      // attempts of battered groups past their bearing that met such
      // balances are closed as finely as before, and end as before. A
      // balance with piles past their curves' ends is left to the stall
      // as before: it stands at the group's capacity, where the stepping
      // reads its end from the attempts that follow.
      // (CAP_STATE_IN_RANGE kept the candidate's range in s.outside_range.)
      if (judged == CapJudgement::BEYOND_RANGE && CAP_KINEMATIC_RANGE(s.outside_range)) {
        if (CAP_RESIDUAL_AT_PILE_NOISE<D>(s)) CAP_CLOSURE_FLOOR_FINEST<D>(s);
        return ended(CapAttemptEnd::NO_PROGRESS);
      }
      s.at_pile_noise = !carried_outside && CAP_RESIDUAL_AT_PILE_NOISE<D>(s);
    }
    // A safeguarded iterate that no share of Newton's increment improves,
    // and that is no answer, stays where it is; the next iterations take
    // their tangent over the smaller difference steps of an increment of
    // nothing, which can show a way down that the last did not.
    s.stuck_iterations = s.search_stuck ? s.stuck_iterations + 1 : 0;
    const bool stuck = s.safeguarded && s.stuck_iterations > CAP_STUCK_ITERATIONS;
    const bool at_limit = s.iteration > a.max_iterations;
    if (stuck && !at_limit && CAP_WIDE_TANGENT_NEXT<D>(s)) {
      ++s.wide_rescues;
      s.wide_tangent = true;
      s.stuck_iterations = 0;
      continue;
    }
    if (stuck || stalled || at_limit) {
      if (s.safeguarded) {
        if (!CAP_POLISH_BY_DEGREES<D>(s, status)) return CapAttempt::Return;
        const CapJudgement judged = CAP_JUDGE_CANDIDATE<D>(s, CapCandidate::LOCATED, status);
        if (judged == CapJudgement::RETURN) return CapAttempt::Return;
        if (judged == CapJudgement::OFF_BRANCH) return ended(CapAttemptEnd::OFF_BRANCH);
        if (judged == CapJudgement::QUESTIONED) return ended(CapAttemptEnd::QUESTIONED);
        if (judged == CapJudgement::FAR) return ended(CapAttemptEnd::FAR_FROM_PATH);
        if (judged == CapJudgement::ANSWER) {
          end = CapAttemptEnd::LOCATED;
          return CapAttempt::Converged;
        }
      }
      return ended(at_limit ? CapAttemptEnd::ITERATION_LIMIT : CapAttemptEnd::NO_PROGRESS);
    }
  }
}

// CAP_CLEAR_STEP_FINDINGS
// What the attempts since the last converged step found (ranges left,
// balances refused, curve ends met, the probes' offset), cleared where the
// stepping goes on from a converged state.
template <class D>
void CAP_CLEAR_STEP_FINDINGS(typename D::State& s) {
  s.outside_range = 0;
  s.outside_range_share = 0.0;
  s.attempt_range = 0;
  s.refused_unstable = false;
  s.failed_curve_end = 0;
  s.failed_curve_end_off_path = false;
  s.evaluation_failed = false;
  s.probe_offset = 0.0;
}

// FINISH_CONVERGED_STEP
// A converged step: U and the converged state move on, TCUR advances (the
// last step lands on the full load). The stepping goes on while TCUR is at
// most the full load; past it, the step just converged carried the full load.
//   returns STEPPING or COMPLETED
template <class D>
CapRunOutcome FINISH_CONVERGED_STEP(typename D::State& s) {
  // The counters are still those of the state just judged an answer.
  s.converged_curve_end = static_cast<int>(CAP_PILES_AT_CURVE_END());
  // A later step that fails leaves its own, unconverged forces in pile_force.
  s.converged_force = s.pile_force;
  s.converged_tangent = s.assembled_tangent;
  s.converged_closure = s.closure;
  CAP_PATH_KEEP<D>(s);
  for (int k = 1; k <= D::DOFS; ++k) {
    s.step_start_displacement(k) += s.step_displacement(k);
    s.displacement(k) = s.step_start_displacement(k);
  }
  D::on_converged_step(s);
  s.moved_at_step_start = s.moved;
  CAP_CLEAR_STEP_FINDINGS<D>(s);
  s.converged_fraction = s.tcur;
  // A walk below the smallest step doubles its step until it is back at
  // the step it walked from (CAP_WALK_BELOW_SMALLEST). A walk that carried
  // the share whose failure named the stability found its branch going on
  // there: a later share that fails so may be walked toward again. Nor does
  // it keep what that share's failure showed (s.walk_keeps): the path
  // reached the share where the failed attempts did not (a fixed 2 x 2 of
  // 10 ft pipes in soft clay pushed sideways by 15 % of its down load
  // balanced 16.5 in sideways at 79.69 %, beyond the range, from 78.12 %,
  // and its walk reached 79.69 % at 7.1 in; where every later share failed
  // it named the range, where its other roads named the stability).
  if (s.walk_from_step > 0.0) {
    if (!(s.converged_fraction < s.walk_to_share - WALK_GRID(s.walk_from_step))) {
      s.walked_to_end = false;
      s.walk_keeps = CapWalkKeeps::NOTHING;
    }
    WALK_STEP_BACK(s.dtcur, s.walk_from_step, s.converged_fraction, s.walk_to_share);
  } else if (s.questioned_step > 0.0 && !(s.converged_fraction < s.questioned_share)) {
    // The halves reached the share whose balance the path questioned.
    s.dtcur = std::max(s.dtcur, s.questioned_step);
    s.questioned_step = 0.0;
  }
  s.tcur += s.dtcur;
  if (s.tcur > 1.0 && s.converged_fraction < 1.0 - RunConstants.tiny) s.tcur = 1.0;
  return s.tcur <= 1.0 ? CapRunOutcome::STEPPING : CapRunOutcome::COMPLETED;
}

// CAP_BACK_TO_STEP_START
// The cap back where the step started, the soil's share of its translation
// with it, and what the dimension keeps of a failed attempt undone.
template <class D>
void CAP_BACK_TO_STEP_START(typename D::State& s) {
  s.displacement = s.step_start_displacement;
  s.moved = s.moved_at_step_start;
  CAP_PASSIVE_AGAINST_MOVED_SOIL<D>(s);
  D::on_failed_step(s);
}

// RUN_CAP_STEP
// One load step from its start at TCUR: the plain iteration; where it fails
// (but for a pile that could not be solved) the plain iteration again from
// the path's prediction (CAP_START_ON_PATH); and where the plain attempt
// failed in a way the safeguarded iteration answers (CAP_SAFEGUARD_RETRIES)
// the step again from its start by that iteration. The cap of piles
// battered apart is carried by the movement itself (CAP_MOVE_WITH_SOIL),
// which moves them along their axes against their soil: a large movement
// stands them past the ends of their load-settlement curves, and Newton's
// steps from there can balance the cap far outside the range (a 2 x 2 in
// sand moving 10 in turned 0.76 rad). Where the carried attempt ends on
// such a state, the plain iteration tries the step again from its start
// with the cap uncarried (the piles' soil moved against the cap where the
// step left it) before any safeguarded retry, which starts carried as
// before. The trace's step line
// is written before, the end of a retried attempt within. A retry that
// fails too keeps the pile error word of a plain attempt whose piles could
// not be solved (the safeguarded iteration keeps clear of such states, and
// they are why the step failed), for the run's abandonment to name.
template <class D>
CapAttempt RUN_CAP_STEP(typename D::State& s, CapAttemptEnd& end, int& status) {
  s.failed_curve_end = 0;
  s.failed_curve_end_off_path = false;
  s.uncarried = false;
  s.carried_outside_range = false;
  s.far_taken = false;
  CAP_START_STEP_ATTEMPT<D>(s);
  CapAttempt attempt = RUN_CAP_STEP_ATTEMPT<D>(s, false, end, status);
  // A far balance of the first attempt at the smallest step: the step from
  // the path's prediction, whose balance (near or far) is taken; where that
  // attempt fails, the first attempt again from the step's start, whose far
  // balance is then taken as before. Later attempts take far balances.
  s.far_taken = true;
  if (attempt == CapAttempt::Failed && end == CapAttemptEnd::FAR_FROM_PATH) {
    CAP_BACK_TO_STEP_START<D>(s);
    if (CAP_START_ON_PATH<D>(s)) {
      WRITE_CAP_TRACE_STEP_END(s.step, s.iteration, std::string(CAP_ATTEMPT_END_NAME(end)) + CAP_ON_PATH_NOTE);
      attempt = RUN_CAP_STEP_ATTEMPT<D>(s, false, end, status);
      if (attempt != CapAttempt::Failed) return attempt;
      CAP_BACK_TO_STEP_START<D>(s);
    }
    WRITE_CAP_TRACE_STEP_END(s.step, s.iteration, std::string(CAP_ATTEMPT_END_NAME(end)) + CAP_FAR_AGAIN_NOTE);
    CAP_START_STEP_ATTEMPT<D>(s);
    attempt = RUN_CAP_STEP_ATTEMPT<D>(s, false, end, status);
  }
  if (attempt == CapAttempt::Failed && s.carried_outside_range) {
    WRITE_CAP_TRACE_STEP_END(s.step, s.iteration, std::string(CAP_ATTEMPT_END_NAME(end)) + CAP_UNCARRIED_NOTE);
    CAP_BACK_TO_STEP_START<D>(s);
    s.uncarried = true;
    CAP_START_STEP_ATTEMPT<D>(s);
    attempt = RUN_CAP_STEP_ATTEMPT<D>(s, false, end, status);
    s.uncarried = false;
  }
  // The safeguarded retry asks how the plain attempt from the step's start
  // ended (and after how many iterations), also where the prediction was
  // tried between them.
  CapAttemptEnd plain_end = end;
  int plain_iterations = s.iteration;
  if (attempt == CapAttempt::Failed && end != CapAttemptEnd::FAILED_EVALUATION) {
    CAP_BACK_TO_STEP_START<D>(s);
    if (CAP_START_ON_PATH<D>(s)) {
      WRITE_CAP_TRACE_STEP_END(s.step, plain_iterations, std::string(CAP_ATTEMPT_END_NAME(end)) + CAP_ON_PATH_NOTE);
      attempt = RUN_CAP_STEP_ATTEMPT<D>(s, false, end, status);
      // A prediction that balanced beyond the end of the branch too leaves
      // the step to the safeguarded iteration where the plain attempt's
      // end asks for it (CAP_SAFEGUARD_RETRIES): its line search from the
      // converged state reached the share that both Newton starts overshot
      // (a bent of three short battered piles pushed sideways ended a step
      // and a third below the end of its branch at a pile tolerance of
      // 1e-2 in, two attempts balancing beyond it).
      if (attempt == CapAttempt::Failed) CAP_BACK_TO_STEP_START<D>(s);
    }
  }
  if (attempt == CapAttempt::Failed && CAP_SAFEGUARD_RETRIES<D>(s, plain_end, plain_iterations)) {
    WRITE_CAP_TRACE_STEP_END(s.step, s.iteration, std::string(CAP_ATTEMPT_END_NAME(end)) + CAP_RETRY_NOTE);
    const int plain_error = plain_end == CapAttemptEnd::FAILED_EVALUATION ? PileErrorWord.code : PILE_ERR_NONE;
    CAP_BACK_TO_STEP_START<D>(s);
    CAP_START_STEP_ATTEMPT<D>(s);
    attempt = RUN_CAP_STEP_ATTEMPT<D>(s, true, end, status);
    if (attempt == CapAttempt::Failed && PileErrorWord.code == PILE_ERR_NONE) PileErrorWord.code = plain_error;
  }
  return attempt;
}

// CAP_WHOLE_LOAD_AT_ONCE
// After a failed step: the whole rest of the load in one step from the
// same start (RUN_CAP_STEP), before the step is halved; at the run's first
// failed step short of the full load, once a run (a failed step that took
// the whole load counts). A whole load that fails too leaves TCUR and DTCUR
// as the failed step had them, for the halving. Where the
// answer lies at the cusp of the soil curves at zero deflection (a load on
// a cap cast into stiff clay without free water, which holds it within a
// millionth of an inch: the response grows as y^(1/4)), the answers of
// small load steps lie 4th powers of their fractions closer to the cusp,
// below what the pile solutions resolve, and halving the step only takes
// the attempts further into it; the whole load puts the answer where the
// pile solutions resolve it. The curves hold no history, so the answer of
// the whole load does not depend on the steps that reach it. A run past
// its capacity pays one attempt more before it ends, unless its path shows
// the branch ending within the failed share (a balance off the path, or a
// stiffness falling to zero there: CAP_PATH_LOSES_STIFFNESS), beyond which
// no whole load is an answer.
//   returns the outcome of the whole load's attempt, or Failed without one
template <class D>
CapAttempt CAP_WHOLE_LOAD_AT_ONCE(typename D::State& s, CapAttemptEnd& end, int& status) {
  // A step whose balance left the load path says that the path turns
  // within the step: the whole load lies beyond it. So does a larger share
  // tried from the same start whose balance left it (s.refused_unstable):
  // a pinned 2 x 2 of 10 ft pipes in soft clay pushed sideways by a tenth
  // of its down load ends its branch at 13.7 % of the load; its quarter
  // balanced off the path, its eighth failed, and with its piles closed to
  // 1e-2 in the whole load from 12.5 % balanced 3.3 in sideways, and the run
  // completed.
  if (s.tried_whole_load || end == CapAttemptEnd::OFF_BRANCH || end == CapAttemptEnd::QUESTIONED ||
      s.refused_unstable) {
    return CapAttempt::Failed;
  }
  s.tried_whole_load = true;
  if (!(s.tcur < 1.0)) return CapAttempt::Failed;
  // Nor where the path questioned a balance of the whole load from this
  // same start: the jump would land there again, which its halves were to
  // confirm.
  if (s.questioned_step > 0.0 && !(s.questioned_share < 1.0) &&
      !(s.questioned_share - s.questioned_step > s.converged_fraction)) {
    return CapAttempt::Failed;
  }
  // So does a path whose stiffness falls to zero within the failed share.
  if (CAP_PATH_LOSES_STIFFNESS<D>(s, s.tcur - s.converged_fraction)) return CapAttempt::Failed;
  WRITE_CAP_TRACE_STEP_END(s.step, s.iteration, std::string(CAP_ATTEMPT_END_NAME(end)) + CAP_WHOLE_LOAD_NOTE);
  const double tcur = s.tcur, dtcur = s.dtcur;
  CAP_BACK_TO_STEP_START<D>(s);
  s.tcur = 1.0;
  s.dtcur = 1.0 - s.converged_fraction;
  WRITE_CAP_TRACE_STEP(s.step, s.tcur, s.dtcur);
  const double questioned_step = s.questioned_step, questioned_share = s.questioned_share;
  const CapAttempt attempt = RUN_CAP_STEP<D>(s, end, status);
  if (attempt == CapAttempt::Failed) {
    s.tcur = tcur;
    s.dtcur = dtcur;
    // A first step's whole load the path questioned leaves no share for
    // the halves of the failed step to reach again: they question their
    // own balances as a first step does.
    if (CAP_FIRST_PATH_STEP<D>(s)) {
      s.questioned_step = questioned_step;
      s.questioned_share = questioned_share;
    }
  }
  return attempt;
}

// CAP_PHYSICS_ENDS_HERE
// Whether a state says the load cannot be carried beyond the last
// converged fraction: piles at the ends of their load-settlement curves in
// the last converged state, or in the failed share's first state at them
// where the note the halving left names bearing or pull-out (that state
// stands within the curves and the printed heads move that way,
// CAP_RANGE_NOTE_KIND), or a path whose stiffness falls to zero within the
// failed share (CAP_PATH_LOSES_STIFFNESS): past the group's capacity or the
// end of the stable branch no balance is reached by the path, so a share
// beyond it is not probed. What else the failed attempts met does not
// count: an iterate thrown far by a tangent from the wrong side of a kink
// stands past the curves' ends or balances far beyond the range (piles on
// their flat ends, the cap turned by tenths of a radian) for no reason of
// the load the converged state carries.
template <class D>
bool CAP_PHYSICS_ENDS_HERE(const typename D::State& s) {
  return s.converged_curve_end != 0 || CAP_NOTE_ENDS_BRANCH(s.probe_note);
}

// CAP_PROBE_BEYOND
// Where a share has failed at every halving of the step and no state says
// the physics ends there, the shares beyond it may still be answered: a
// share that lands an answer on a kink of the piles' curves (a load
// fraction that carries a pile exactly to a point of its load-settlement
// curve, where the halving keeps aiming) fails by the iteration alone. So
// before the run ends there the stepping probes beyond the failed share,
// from the last converged state: at twice the failed step beyond the
// converged fraction, then at CAP_PROBES times (never beyond the full
// load). A probe that converges takes the stepping on with the failed step;
// one that fails asks for the next, and the run ends where the last fails.
// A run past its capacity so pays CAP_PROBES attempts more before it ends.
//   in:  failed_step  the step of the attempt that failed last (0 when a
//                     probe failed)
//   returns true when a probe is to be tried (s.tcur set), else false
constexpr int CAP_PROBES = 2;
template <class D>
bool CAP_PROBE_BEYOND(typename D::State& s, double failed_step) {
  if (CAP_PHYSICS_ENDS_HERE<D>(s)) return false;
  if (s.probe_offset > 0.0) {
    if (!(s.probe_offset < (1 << CAP_PROBES) * s.dtcur) || !(s.converged_fraction + s.probe_offset < 1.0)) return false;
    s.probe_offset *= 2.0;
  } else {
    if (!(failed_step > 0.0) || !(s.converged_fraction + failed_step < 1.0)) return false;
    s.probe_offset = 2.0 * failed_step;
    s.dtcur = failed_step;
  }
  s.tcur = std::min(s.converged_fraction + s.probe_offset, 1.0);
  return s.tcur > s.converged_fraction;
}

// CAP_CONVERGED_HEADS_TOWARD
// Whether the printed (last converged) state moves a pile head the way a
// curve-end cause `end` (CapRange) names: into the ground for bearing, out
// of it for pull-out. A step's first state at the other end of the curves
// was thrown there from the wrong side of a kink (a group whose printed
// piles all stand in compression named pull-out): it shows nothing of the
// group's capacity. Any other `end` passes.
template <class D>
bool CAP_CONVERGED_HEADS_TOWARD(const typename D::State& s, int end) {
  const bool bearing = end == static_cast<int>(CapRange::BEARING);
  if (!bearing && end != static_cast<int>(CapRange::PULL_OUT)) return true;
  for (int p = 1; p <= PileTable.n_piles; ++p) {
    const double along = CAP_HEAD_ALONG_PILE<D>(p, s.step_start_displacement);
    if (bearing ? along > 0.0 : along < 0.0) return true;
  }
  return false;
}

// CAP_PATH_MEETS_CURVE_END
// Which end of their load-settlement curves piles reach on the last
// step's secant of the path (CAP_PATH_PREDICTED) by `share` of the load
// beyond the last converged state: bearing where a head stands at or past
// its curve's greatest force there, else pull-out at its least, else 0.
// A path that softens moves its heads farther than its secant does, so
// piles the secant brings to their ends by a share reach them no later.
// 0 in a run the path does not judge (CAP_PATH_JUDGED): where the soil
// moves, the heads' movement is not what their curves are read at.
//   Reads: the path (CAP_PATH_KEEP)
template <class D>
int CAP_PATH_MEETS_CURVE_END(const typename D::State& s, double share) {
  typename D::State::Vector moved;
  if (!CAP_PATH_JUDGED<D>(s) || !CAP_PATH_PREDICTED<D>(s, share, moved)) return 0;
  typename D::State::Vector at = s.path_state[0];
  for (int k = 1; k <= D::DOFS; ++k) at(k) += moved(k);
  int found = 0;
  for (int p = 1; p <= PileTable.n_piles; ++p) {
    const int end = AXIAL_CURVE_END(p, CAP_HEAD_ALONG_PILE<D>(p, at));
    if (end == PILE_CURVE_END_BEARING) return static_cast<int>(CapRange::BEARING);
    if (end == PILE_CURVE_END_PULL_OUT) found = static_cast<int>(CapRange::PULL_OUT);
  }
  return found;
}

// CAP_PILES_FIRST_NOTE
// The note of a run whose end the path names the stability (`note`
// UNSTABLE), where piles end the branch first: piles whose heads the
// path's secant brings to their curves' ends (CAP_PATH_MEETS_CURVE_END)
// before its stiffness extrapolates to zero (`stiffness_end`, where
// `stiffness_ends`; within the failed share where a balance beyond was
// refused as unstable)
// end it there, and their bearing (pull-out) is named: the stiffness falls
// with them (a fixed 2 x 2 battered both ways in liquefied sand, its piles
// within 1 % of their capacity, named the stability as given and bearing
// in fine steps). Where the secant brings them there within the failed
// share but beyond the stiffness's end, the two ends stand within one step
// and the path's last steps do not tell which comes first: the note is the
// iteration's, so that the steps below the smallest walk toward the failed
// share (CAP_WALK_BELOW_SMALLEST), whose states show it (a plane bent of
// three pinned in dry stiff clay at 1.3 x its capacity named the stability
// at a pile tolerance of 1e-3 in, its stiffness extrapolated to zero
// 0.58 % beyond, where its fine steps carry 1.2 % more and name bearing).
// Any other note stands.
template <class D>
int CAP_PILES_FIRST_NOTE(const typename D::State& s, int note, bool stiffness_ends, double stiffness_end,
                         double failed_step) {
  if (note != static_cast<int>(CapRange::UNSTABLE)) return note;
  const int first = CAP_PATH_MEETS_CURVE_END<D>(s, stiffness_ends ? stiffness_end : failed_step);
  if (first != 0) return first;
  if (stiffness_ends && CAP_PATH_MEETS_CURVE_END<D>(s, failed_step) != 0) return CAP_NOTE_NOT_CONVERGED;
  return note;
}

// The causes a walk below the smallest step keeps as the notes they name
// (CapRange as stored): piles at their curves' ends and the range.
constexpr std::pair<CapWalkKeeps, CapRange> CAP_WALK_KEPT_NOTES[] = {{CapWalkKeeps::BEARING, CapRange::BEARING},
                                                                     {CapWalkKeeps::PULL_OUT, CapRange::PULL_OUT},
                                                                     {CapWalkKeeps::TURNED, CapRange::TURNED},
                                                                     {CapWalkKeeps::MOVED, CapRange::MOVED}};

// CAP_WALK_KEPT_NOTE
// The note a walk that keeps `keeps` names (0 for a stability or nothing).
inline int CAP_WALK_KEPT_NOTE(CapWalkKeeps keeps) {
  for (const auto& [kept, note] : CAP_WALK_KEPT_NOTES) {
    if (kept == keeps) return static_cast<int>(note);
  }
  return 0;
}

// CAP_WALK_KEEPS_NOTE
// The cause a walk toward a share whose note is `note` keeps
// (CapWalkKeeps::NOTHING for a note that is none of them).
inline CapWalkKeeps CAP_WALK_KEEPS_NOTE(int note) {
  for (const auto& [kept, named] : CAP_WALK_KEPT_NOTES) {
    if (static_cast<int>(named) == note) return kept;
  }
  return CapWalkKeeps::NOTHING;
}

// CAP_WALK_BELOW_SMALLEST
// Where a share failed at the smallest step, the probes beyond it failed
// too and no state the run reached shows why (CAP_NOTE_NOT_CONVERGED), the
// run's end says nothing of the foundation: one road ended where its
// iteration happened to stall and another, stepping finer, carried the
// next share or met the cause (a pinned 2 x 2 in torsion ended at 18.75 %
// of its torque as given, where steps of 0.0005 carried 18.91 % and then
// turned beyond the range; at a pile tolerance of 1e-3 in it ended at
// 17.19 %). So the stepping walks on toward the failed share from the
// last converged state in steps halved below the smallest, down to
// CAP_SMALLEST_STEP, each a load step of its own: what it reaches is a
// state the load path reaches, and what ends it (a balance beyond the
// range, the path's stiffness falling to zero, piles at the ends of their
// curves) names the cause. Its converged steps double the step again
// until it is back at the step that failed (FINISH_CONVERGED_STEP), where
// the walk ends. A share that fails within the walk ends the run; one that
// fails after it may be walked toward again.
// So does a share whose failure names the stability: the end a path's
// last coarse steps extrapolate their stiffness to lies anywhere from
// behind the state they reached to beyond the share the iteration failed
// at, and a balance there may stand off the path while the branch goes on.
// A 20 ft pile under 60 kips down and 125 sideways along the diagonal
// ended at 31.25 % as given, on a balance off the path at the next share,
// where its fine steps carry 34.14 %; a pinned 2 x 2 of 100 ft piles in SI,
// its path's end extrapolated 3 % behind its last state, ended at 56.25 %
// where the as-given steps carried 59.38 %; a 20 ft pile under 90 kips
// down and 100 sideways ended at 35.94 % in SI, its end extrapolated a
// hundredth of a percent beyond, where its branch carries 37.48 %. Such a
// walk ends naming the stability unless its states show piles at their
// curves' ends, or a balance beyond the range where a balance off the path
// named it (s.walk_keeps): the end the path showed stands where finer
// states no longer resolve it. A run walks so once
// (s.walked_to_end): a share that fails at the smallest step after its
// walk, naming the stability, ends it (a second walk carried a pinned 2 x 2
// past its limit 0.2 % further for 40 % more iterations), unless the walk
// carried the share it walked toward (FINISH_CONVERGED_STEP): there the
// iteration failed, not the branch.
// So, once, does a share whose failure names bearing or pull-out from the
// failed share's first state while the printed piles stand short of their
// curves' ends: the last converged share lies anywhere up to a step below
// the group's capacity (a rigid 2 x 2 pushed sideways by its own down load
// ended at 34.38 % naming bearing, its printed piles at 0.968 of their
// capacity, where fine steps and its plate twin carry 35.7 %; the pinned
// 2 x 2 of 100 ft piles in its combination ended at 71.88 %, where fine
// steps carry 72.42 %). The walk's states show the piles at their ends,
// or its end names what they show; an end that shows no cause keeps the
// piles the failed share showed (CapWalkKeeps::BEARING, PULL_OUT).
// So, once, does such a share one of whose attempts since the last
// converged step ended on piles that could not be evaluated (a lateral
// solution that did not close) while the printed piles stand at their
// curves' ends already: no state of the failed share showed where the
// branch ends, and battered piles carry more down load on their flat ends
// through their bending (a bent of three battered 100 ft pipes pushed by
// 5 % of 1.08 times its capacity ended at 1.0125 of its capacity as given,
// its last three attempts failing so, where steps of 0.0005 carry 1.0332
// and its other levels 1.031; a 2 x 2 battered outward ended a step apart
// in English and SI, where the last attempt of one ended so and of the
// other without progress after one that ended so).
// So, once, does a share that fails where the printed piles stand at the
// pull-out end of their curves and none at the bearing end: piles that
// pull out first (on a curve softer and shorter than the one they bear
// on) leave the group carrying more on its other piles until one bears,
// and the printed state does not show which end ends the branch (the
// rigid twin of a pinned 2 x 2 under 96 kips down and 600 sideways along
// its diagonal ended at 50.00 % naming pull-out as given and with the
// whole load, where its steps of 0.0005 and its plate twin end at 54.9
// and 54.7 % naming bearing, both piles at their ends). The walk's states
// show the bearing where it follows; else the printed pull-out stands.
// So, once, does a share that balanced beyond the range of the kinematics
// (its note a turn or a movement): such a balance stands anywhere up to a
// step beyond where the path meets the range (a pinned 2 x 2 of 100 ft
// pipes pushed sideways ended at 59.38 % in SI with the whole load at once,
// where steps of 0.0005 carry 61.42 % inside the range and its English
// twin walked to 61.33 %). Its walk keeps the range (CapWalkKeeps::TURNED,
// MOVED).
//   in:  failed_step        the smallest-size step that failed (the
//                           probes' step when they failed)
//        evaluation_failed  whether an attempt since the last converged
//                           step ended on piles that could not be
//                           evaluated (s.evaluation_failed)
//   returns true when the walk starts (s.tcur and s.dtcur set)
template <class D>
bool CAP_WALK_BELOW_SMALLEST(typename D::State& s, double failed_step, bool evaluation_failed) {
  const double step = failed_step * CAP_STEP_HALVING;
  const bool places_end = s.probe_note == static_cast<int>(CapRange::UNSTABLE) && !s.walked_to_end;
  const bool piles_end =
      (s.probe_note == static_cast<int>(CapRange::BEARING) || s.probe_note == static_cast<int>(CapRange::PULL_OUT)) &&
      (s.converged_curve_end != static_cast<int>(CapRange::BEARING) || evaluation_failed) && !s.walked_to_end;
  const bool range_end = CAP_KINEMATIC_RANGE(s.probe_note) && !s.walked_to_end;
  if (s.walk_from_step > 0.0 || (s.probe_note != CAP_NOTE_NOT_CONVERGED && !places_end && !piles_end && !range_end) ||
      !(s.converged_fraction + step > s.converged_fraction)) {
    return false;
  }
  s.walk_from_step = failed_step;
  s.walk_to_share = s.converged_fraction + failed_step;
  s.walk_deeper = false;
  s.walk_met_iteration_stop = false;
  // The failed share's stability came from a balance it refused or from
  // the path's stiffness (CAP_RANGE_NOTE_KIND, FINISH_FAILED_STEP).
  if (piles_end || range_end) {
    s.walk_keeps = CAP_WALK_KEEPS_NOTE(s.probe_note);
  } else {
    s.walk_keeps = !places_end          ? CapWalkKeeps::NOTHING
                   : s.refused_unstable ? CapWalkKeeps::STABILITY
                                        : CapWalkKeeps::STABILITY_OVER_RANGE;
  }
  s.walked_to_end = s.walked_to_end || places_end || piles_end || range_end;
  s.probe_offset = 0.0;
  s.dtcur = step;
  s.tcur = s.converged_fraction + step;
  return true;
}

// FINISH_FAILED_STEP
// A failed step: halve DTCUR and retry from the last converged fraction plus
// the halved step (never behind it, also after a shortened last step); when
// the halved step is below the smallest (CAP_SMALLEST_STEP) or no longer
// moves the fraction, the stepping probes beyond the failed share where no
// state says the physics ends there (CAP_PROBE_BEYOND); where the probes
// fail too and no state shows why, it walks toward the failed share in
// steps below the smallest (CAP_WALK_BELOW_SMALLEST); else the run is
// abandoned there; where the stability is named it walks too. A failed
// probe asks for the next, without halving. A
// retried step keeps its number, so an abandonment at step 1 is one before
// any step converged. The warning of an abandonment names how the step's
// last attempt ended (`end`).
//   returns STEPPING (retried), NO_CONVERGENCE or PARTIAL_LOAD (abandoned)
template <class D>
CapRunOutcome FINISH_FAILED_STEP(typename D::State& s, CapAttemptEnd end) {
  const double failed_step = s.tcur - s.converged_fraction;
  const bool probing = s.probe_offset > 0.0;
  if (!probing) s.dtcur *= CAP_STEP_HALVING;
  CAP_BACK_TO_STEP_START<D>(s);
  const double retry = s.converged_fraction + s.dtcur;
  // Whether the halved step can be tried: at least the smallest step (which
  // a deeper walk lowers), and one that still moves the fraction.
  auto halved_step_taken = [&] { return !(CAP_SMALLEST_STEP<D>(s) > s.dtcur) && retry > s.converged_fraction; };
  auto step_again = [&] {
    s.tcur = std::min(retry, 1.0);
    --s.step;
    return CapRunOutcome::STEPPING;
  };
  if (probing || !halved_step_taken()) {
    // The cause of an end here is what the attempts at the failed share
    // met, not what the probes far beyond it met.
    if (!probing) {
      if (!CAP_CONVERGED_HEADS_TOWARD<D>(s, s.failed_curve_end)) s.failed_curve_end = 0;
      // Within a walk below the smallest step, whose fine states stand near
      // the branch's end, an iterate of the failed share thrown to a curve's
      // end shows no pile's end where the printed piles stand short of
      // theirs and the path's last step, carried on to that share, brings no
      // head there (CAP_PATH_MEETS_CURVE_END): the walk's end is then told
      // by its states (a fixed 2 x 2 of 10 ft pipes in soft clay pushed by a
      // quarter of 1,200 kips down along its diagonal named bearing in SI
      // with its piles closed to 2.54e-4 m, its printed piles at 0.57 of
      // their capacity, where every other road named the stability).
      if (s.walk_from_step > 0.0 && s.failed_curve_end != 0 && s.converged_curve_end == 0 && CAP_PATH_JUDGED<D>(s) &&
          CAP_PATH_MEETS_CURVE_END<D>(s, failed_step) == 0) {
        s.failed_curve_end = 0;
      }
      double stiffness_end = 0.0;
      // The path's end is judged against the smallest step, also where the
      // step that failed was cut short at the full load, and within a walk
      // against the step that failed before it: finer states place the end
      // more closely, not nearer.
      const double judged_step = std::max({failed_step, s.dtcur / CAP_STEP_HALVING, s.walk_from_step});
      // A balance on the path beyond the last converged share whose heads
      // moved across their piles beyond the range is a state the path
      // reached; a stiffness that runs out within that share is an estimate
      // from the steps behind it, which coarse steps place early: the range
      // comes first, and the stiffness is not asked. (A pinned 2 x 2 of
      // 100 ft pipes pushed sideways, as given, carried 75.00 % of its load,
      // a boundary of its steps; its steps of 1/64 put the end of the
      // stiffness 0.07 % beyond, where steps of 0.0005 carry 75.08 % inside
      // the range and find no stiffness running out: three roads of five
      // named the stability.)
      // Within a walk below the smallest step, whose fine states stand near
      // the branch's end, a balance beyond the range that the path's last
      // step stays short of is not the path's (CAP_PATH_MEETS_RANGE); a
      // coarse step's secant tells too little of where the range lies (a
      // pinned 2 x 2 of 60 ft pipes pushed sideways balanced beyond its
      // range, 72 in, a step past 84.38 %, where the secant reached 71.5 in
      // and the walk met the range at 85.55 %).
      const bool moved_beyond = s.outside_range == static_cast<int>(CapRange::MOVED) &&
                                (!(s.walk_from_step > 0.0) || CAP_PATH_MEETS_RANGE<D>(s, s.outside_range_share));
      bool stiffness_ends =
          !s.refused_unstable && !moved_beyond && CAP_PATH_LOSES_STIFFNESS<D>(s, judged_step, &stiffness_end);
      // A balance where the cap turned beyond the range, where the path's
      // stiffness along the cap's translations runs out near the load
      // carried, is the branch's end: the pile's lateral stability turns
      // the cap that far (a 20 ft pile in stiff clay under 30 kips down and
      // 100 sideways, stepped finely, turned past 0.1 rad at 82.7 % of the
      // load, its stiffness sideways running out 1.3 % beyond, where the
      // steps of 1/64 named the stability). The end is judged against the
      // load carried, not against the fine share that failed.
      if (!stiffness_ends && !s.refused_unstable && s.outside_range == static_cast<int>(CapRange::TURNED)) {
        stiffness_ends = CAP_PATH_LOSES_STIFFNESS<D>(s, s.converged_fraction, &stiffness_end, true);
      }
      s.probe_note = CAP_RANGE_NOTE_KIND(s, s.step != 1, s.refused_unstable || stiffness_ends);
      s.probe_note = CAP_PILES_FIRST_NOTE<D>(s, s.probe_note, stiffness_ends, stiffness_end, failed_step);
      // A walk toward the stability names it unless its states show a
      // branch end of their own, or, where a balance refused off the path
      // (not the path's stiffness) named it, a balance beyond the range (a
      // pinned 2 x 2 of 100 ft piles pushed sideways, its piles closed to
      // 1e-2 in, moved its heads beyond the range on the walk as every
      // other road did before its end).
      const bool keeps = s.walk_keeps == CapWalkKeeps::STABILITY_OVER_RANGE
                             ? !CAP_NOTE_ENDS_BRANCH(s.probe_note)
                             : s.walk_keeps == CapWalkKeeps::STABILITY && s.probe_note == CAP_NOTE_NOT_CONVERGED;
      if (s.walk_from_step > 0.0 && keeps) s.probe_note = static_cast<int>(CapRange::UNSTABLE);
      // A walk toward piles at their curves' ends whose own end shows no
      // cause names them still: the failed share's state showed them. A
      // walk toward a share that balanced beyond the range of the
      // kinematics names the range still unless its own end shows piles at
      // their curves' ends: the stability its finest states meet there
      // stands beside the range (the heads move ever faster as they near
      // it; a pinned 2 x 2 of 100 ft pipes pushed sideways balanced off
      // its path a ten-thousandth of its load past a state 0.01 in short
      // of the range, where its coarser roads met the range first).
      // A range is kept only where the path's last step, carried on to the
      // share that balanced beyond it, takes the cap beyond it too
      // (CAP_PATH_MEETS_RANGE): a walk that ends short of the range by more
      // than its path would move to that share found a branch ending before
      // it, and the balance beyond it stood on another.
      const int kept = CAP_WALK_KEPT_NOTE(s.walk_keeps);
      if (s.walk_from_step > 0.0 && kept != 0 &&
          (s.probe_note == CAP_NOTE_NOT_CONVERGED ||
           (CAP_KINEMATIC_RANGE(kept) && s.probe_note == static_cast<int>(CapRange::UNSTABLE))) &&
          (!CAP_KINEMATIC_RANGE(kept) || CAP_PATH_MEETS_RANGE<D>(s, s.walk_to_share - s.converged_fraction))) {
        s.probe_note = kept;
      }
    }
    // A walk that fails at its finest step with no cause shown reached no
    // state that tells where the branch ends: a branch that ends abruptly
    // within that step of the last converged state leaves its softening to
    // shares between them (a fixed 2 x 2 of 10 ft pipes in soft clay pushed
    // sideways by a fifth of its down load carried 55.47 % in quarter steps,
    // where its stiffness sideways falls by a quarter between 55.50 and
    // 55.63 % and its branch ends there: its walk failed at 55.66 %, and it
    // named the iteration where the fine steps named the stability). It
    // goes WALK_HALVINGS halvings deeper, once; not where an attempt of the
    // walk ran into the case's iteration limit or piles it could not
    // evaluate, stops of the iteration that the deeper shares meet again
    // (a plane bent limited to 20 iterations and its twin in space, which
    // end at one share, ended a 512th of the smallest step apart).
    if (!probing && s.walk_from_step > 0.0 && !s.walk_deeper && !s.walk_met_iteration_stop &&
        s.probe_note == CAP_NOTE_NOT_CONVERGED) {
      s.walk_deeper = true;
      if (halved_step_taken()) return step_again();
    }
    if (s.walk_from_step == 0.0 && CAP_PROBE_BEYOND<D>(s, probing ? 0.0 : failed_step)) {
      --s.step;
      return CapRunOutcome::STEPPING;
    }
    if (CAP_WALK_BELOW_SMALLEST<D>(s, probing ? s.dtcur : failed_step, !probing && s.evaluation_failed)) {
      --s.step;
      return CapRunOutcome::STEPPING;
    }
    // Where no state showed a cause and no walk is left, piles that the
    // path's secant brings to their curves' ends within the share that
    // failed end the branch within it: their bearing (pull-out) is the
    // cause the path shows.
    if (s.probe_note == CAP_NOTE_NOT_CONVERGED) {
      const int first = CAP_PATH_MEETS_CURVE_END<D>(s, failed_step);
      if (first != 0) s.probe_note = first;
    }
    // The warning and the note are written where the stepping ends
    // (RUN_CAP_LOAD_STEPS): the path's last coarse step may be stepped
    // again first (CAP_REFINE_COARSE_END).
    s.abandon_end = end;
    return s.step == 1 ? CapRunOutcome::NO_CONVERGENCE : CapRunOutcome::PARTIAL_LOAD;
  }
  return step_again();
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
  s.resolution_lever = CAP_RESOLUTION_LEVER<D>();
  CAP_PATH_START<D>(s);
  CAP_PASSIVE_AGAINST_STILL_SOIL();
}

// CAP_REFINE_COARSE_END
// A run abandoned where no state shows why (CAP_NOTE_NOT_CONVERGED) after a
// last converged step many times the smallest: its path holds no state near
// its end, so it cannot tell a branch that ends within the failed share
// from an iteration that stalled there (a pinned 2 x 2 battered both ways
// in soft clay, pushed sideways, carried half its load in two steps of a
// quarter, a hair below the end its other loads find near their branch's
// end, and named the iteration where every other load of its ray named the
// stability). So does a path that holds one loaded step at most, whatever
// its size: the path's stiffness is told from two loaded steps
// (CAP_PATH_LOSES_STIFFNESS; the unloaded state sits on the cusps of the
// curves), and one step cannot show it falling (a fixed 10 ft pipe in soft
// clay under 15 % of its down load sideways ends its branch at 7.8 % of
// the load; its first step converged at 6.25 % and its second at 7.81 %,
// and at pile tolerances of 1e-4 and 1e-3 in it named the iteration where
// every other road, two steps below, named the stability). The path is
// then stepped again from the state before that step, in CAP_REFINE_PARTS
// parts of it, never below the smallest step, or, on a path of one loaded
// step, below the finest step a walk takes (WALK_SMALLEST_STEP): a path
// whose one loaded step is already below the smallest shows its end no
// better (a pinned 2 x 2 of those pipes under 840 kips down and 15 % of it
// along the diagonal converged at 12.50 and 13.28 % in SI with its piles
// closed to 2.54e-5 m and named the iteration, where every other road
// named the stability; its fine steps carry 13.44 %). The states it reaches are
// the same branch's (the curves hold no history), and the steps end where
// the path's own states show. Once a run (the caller's), in runs the path
// judges.
//   returns the state of the abandonment, kept for CAP_KEEP_HIGHER_END,
//   where the stepping goes on from the earlier state; else nullptr
constexpr double CAP_REFINE_PARTS = 4.0;
template <class D>
std::unique_ptr<typename D::State> CAP_REFINE_COARSE_END(typename D::State& s) {
  if (s.outcome != CapRunOutcome::PARTIAL_LOAD || s.probe_note != CAP_NOTE_NOT_CONVERGED) return nullptr;
  if (!CAP_PATH_JUDGED<D>(s) || s.path_states < 2) return nullptr;
  const double newest = s.path_share[0] - s.path_share[1];
  const double smallest = AnalysisControl.min_step;
  const bool one_loaded_step = s.path_states < 3 || !(s.path_share[2] > 0.0);
  const double finest = one_loaded_step ? WALK_SMALLEST_STEP(smallest, newest) : smallest;
  if (!(newest > CAP_PATH_END_STEPS * smallest) && !(one_loaded_step && newest > finest)) return nullptr;
  auto kept = std::make_unique<typename D::State>(s);
  for (int i = 0; i + 1 < s.path_states; ++i) {
    s.path_share[i] = s.path_share[i + 1];
    s.path_state[i] = s.path_state[i + 1];
    s.path_residual[i] = s.path_residual[i + 1];
  }
  --s.path_states;
  s.converged_fraction = s.path_share[0];
  s.step_start_displacement = s.path_state[0];
  s.displacement = s.path_state[0];
  s.step_displacement.fill(0.0);
  s.converged_curve_end = 0;
  CAP_CLEAR_STEP_FINDINGS<D>(s);
  s.walk_from_step = 0.0;
  s.probe_note = 0;
  s.questioned_step = 0.0;
  s.dtcur = std::max(newest / CAP_REFINE_PARTS, finest);
  s.tcur = s.converged_fraction + s.dtcur;
  s.outcome = CapRunOutcome::STEPPING;
  return kept;
}

// CAP_KEEP_HIGHER_END
// After the path's last coarse step was stepped again (CAP_REFINE_COARSE_END):
// where the new steps ended below the share the coarse step carried, the
// run reports that higher state, which its path reached, with the cause the
// finer path's states show where they show one (its steps counted on).
template <class D>
void CAP_KEEP_HIGHER_END(typename D::State& s, const typename D::State& kept) {
  const bool ended = s.outcome == CapRunOutcome::PARTIAL_LOAD || s.outcome == CapRunOutcome::NO_CONVERGENCE;
  if (!ended || !(s.converged_fraction < kept.converged_fraction)) return;
  const int note = s.probe_note, step = s.step, iteration = s.iteration;
  const CapAttemptEnd abandon_end = s.abandon_end;
  s = kept;
  s.step = step;
  s.iteration = iteration;
  s.abandon_end = abandon_end;
  if (note != CAP_NOTE_NOT_CONVERGED) s.probe_note = note;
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
  std::unique_ptr<typename D::State> refined;  // the abandoned state a refinement keeps
  while (s.outcome == CapRunOutcome::STEPPING) {
    if (s.step >= CAP_LOAD_STEP_LIMIT) {
      WRITE_CAP_STEP_LIMIT_WARNING();
      s.outcome = CapRunOutcome::STEP_LIMIT;
      break;
    }
    ++s.step;
    if (D::BLANK_BEFORE_STEP) fio::write_list(UNIT_RUN_LOG);
    WRITE_CAP_TRACE_STEP(s.step, s.tcur, s.dtcur);
    CapAttemptEnd end = CapAttemptEnd::CONVERGED;
    CapAttempt attempt = RUN_CAP_STEP<D>(s, end, status);
    if (attempt == CapAttempt::Failed) attempt = CAP_WHOLE_LOAD_AT_ONCE<D>(s, end, status);
    if (attempt == CapAttempt::Return) {
      s.outcome = CapRunOutcome::INTERRUPTED;
      return false;
    }
    WRITE_CAP_TRACE_STEP_END(s.step, s.iteration, CAP_ATTEMPT_END_NAME(end));
    s.outcome = attempt == CapAttempt::Converged ? FINISH_CONVERGED_STEP<D>(s) : FINISH_FAILED_STEP<D>(s, end);
    if (D::STEP_STATUS_LINES) {
      WRITE_SOLVER_STATUS(s.run_kind, SOLVER_EVENT_STEP_COMPLETED, s.step, s.converged_fraction, s.iteration, D::MODEL);
    }
    if (s.outcome != CapRunOutcome::STEPPING && refined == nullptr) refined = CAP_REFINE_COARSE_END<D>(s);
  }
  if (refined != nullptr) CAP_KEEP_HIGHER_END<D>(s, *refined);
  if (s.outcome == CapRunOutcome::PARTIAL_LOAD || s.outcome == CapRunOutcome::NO_CONVERGENCE) {
    WRITE_CAP_ABANDON_WARNING(s.abandon_end == CapAttemptEnd::ITERATION_LIMIT, CAP_ATTEMPT_END_NAME(s.abandon_end),
                              s.iteration);
    WRITE_CAP_RANGE_NOTE(s.probe_note, 100.0 * s.converged_fraction);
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
  // Whatever evaluates piles after the run does it against still soil, to
  // the case's pile tolerance.
  struct StillSoilAfterRun {
    ~StillSoilAfterRun() {
      CAP_PASSIVE_AGAINST_STILL_SOIL();
      LateralClosure.finer = 0.0;
    }
  } still_soil_after_run;
  if (!RUN_CAP_LOAD_STEPS<D>(s, status)) return;
  // The reports evaluate the piles of the converged state as closely as
  // the state that was judged an answer: they print that state's forces.
  LateralClosure.finer = s.converged_closure;
  if (!CAP_RETURN_TO_CONVERGED_STATE<D>(s, status)) return;
  if (hook != nullptr) hook(s);
  D::report(s, status);
  AnalysisControl.pass_mode = 0;
}

}  // namespace pilecap
