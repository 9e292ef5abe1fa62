// The rigid-cap solvers: the arguments and the state of one run, the trace
// lines and warnings of the stepping, and the two entry points. Cap vectors
// are 6 doubles (X vertical, Y, Z, then the rotations) in space and 3 (X, Y,
// rotation Z) in the plane; matrices are column-major.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "base/arrays.hpp"
#include "cap/cap_vectors.hpp"
#include "cap/embedded_cap.hpp"
#include "capstiffness/capstiffness.hpp"
#include "model/analysis_control.hpp"
#include "model/input_records.hpp"

namespace pilecap {

// ---------------------------------------------------- solver trace lines

// COPY_AXIAL_WARNING_LINES
// The three lines of each of n_warnings warnings of the last base evaluation
// from the axial-warning file, each line to the results report (when
// to_results) and to the run log. A file that cannot be read or ends early
// stops the copy: no line is made up.
void COPY_AXIAL_WARNING_LINES(int n_warnings, bool to_results);

// WRITE_CAP_TRACE_HEADING / WRITE_CAP_TRACE_STEP
// The "GLOBAL ITERATIONS" heading of a run and the line of a load step
// (step, TCUR, DTCUR) on the run log, which is flushed after each.
void WRITE_CAP_TRACE_HEADING();
void WRITE_CAP_TRACE_STEP(int step, double tcur, double dtcur);

// WRITE_CAP_TRACE_ITERATION
// The ITERATION line and the ErrDsp and ErrRot lines of a Newton increment,
// and the MaxDsp line when AnalysisControl.use_max_limits is 1; flushed.
void WRITE_CAP_TRACE_ITERATION(int iteration, double err_dsp, double inc_dsp, double tot_dsp, double err_rot,
                               double inc_rot, double tot_rot, double max_dsp, double max_rot);

// WRITE_CAP_TRACE_STEP_END
// The line that ends a step attempt on the run log: the step, the
// iterations it took and why it ended (converged, or why not); flushed.
void WRITE_CAP_TRACE_STEP_END(int step, int iterations, const std::string& reason);

// WRITE_CAP_RANGE_NOTE
// The note of a run that ended short because its load carries the cap out
// of the range the model describes: the piles fail in bearing (range 1)
// or in pull-out (2; heads plunged, 5, or pulled out, 6, beyond the range
// on the extended plateau of their curves alike), the cap turns (3) or its
// heads move across their piles (4) beyond the range past the share of the
// load carried, or, where no state shows a cause (7), the iteration did not
// converge at the next share past it; on the run log. A run that carried
// no share (percent 0: no step converged) gets no note.
void WRITE_CAP_RANGE_NOTE(int range, double percent);

// WRITE_SINGULAR_TANGENT_WARNING
// "DETERMINANT OF STIFFNESS MATRIX IS ZERO" on the results report and, after
// two empty lines, on the run log.
void WRITE_SINGULAR_TANGENT_WARNING();

// CAP_LOAD_STEP_LIMIT
// The steps a cap run may make: those of the smallest initial step the input
// takes, and one more that lands on the full load. Only a step halved far
// below the initial one reaches it.
constexpr int CAP_LOAD_STEP_LIMIT = MAX_LOAD_STEPS + 1;

// CAP_VALUES_FINITE
// Whether every one of count values from first is a number.
bool CAP_VALUES_FINITE(const double* first, int count);
template <int N>
bool CAP_VALUES_FINITE(const Array1<double, N>& v) {
  return CAP_VALUES_FINITE(v.data(), N);
}
template <int R, int C>
bool CAP_VALUES_FINITE(const Array2<double, R, C>& m) {
  return CAP_VALUES_FINITE(m.data(), R * C);
}

// FAILED_CAP_EVALUATION
// Whether a force evaluation failed: a lateral pile solution that did not
// close (lateral_failed), or results that are not all numbers, which fail
// like it (PileErrorWord.code becomes PILE_ERR_NO_CLOSURE) so that no step
// converges on them.
bool FAILED_CAP_EVALUATION(bool lateral_failed, bool all_numbers);

// WRITE_CAP_STEP_LIMIT_WARNING
// "LOAD STEPS REACH THE LIMIT OF 10001": on the run log, and first on the
// results report unless the run estimates stiffness or is a pushover point.
void WRITE_CAP_STEP_LIMIT_WARNING();

// WRITE_CAP_ABANDON_WARNING
// The warning of a run abandoned below the minimum step, by PileErrorWord:
// no closure of a lateral pile, p-y curves too short, nothing after a
// singular tangent, else how its last attempt ended: no convergence after
// max_iterations iterations where that attempt used up the iteration
// limit, otherwise its end as the trace names it with the iterations it
// took ("NO PROGRESS AFTER 19 ITERATIONS": such an attempt stopped far
// short of the limit, and the limit is not what to raise); on the run log,
// and first on the results report unless the run estimates stiffness or is
// a pushover point.
//   in:  at_iteration_limit  the last attempt ended at the iteration limit
//        attempt_end         the trace's name of its end (CAP_ATTEMPT_END_NAME)
//        iterations          the iterations it took, as its trace line gives
void WRITE_CAP_ABANDON_WARNING(bool at_iteration_limit, const std::string& attempt_end, int iterations);

// ----------------------------------------------------------- cap solvers

// The arguments of one cap run as the run loop hands them to a solver (see
// SOLVE_CAP_3D and SOLVE_CAP_2D), and whether the run is point-controlled.
struct CapRunArguments {
  int run_kind = RUN_KIND_CASE;
  double* result_load = nullptr;
  double* result_displacement = nullptr;
  double* cap_load = nullptr;
  const double* point_load = nullptr;
  double* point_displacement = nullptr;
  const double* point = nullptr;
  const int* dof_flags = nullptr;
  int point_run = 0;  // 1 when the case gives loads or displacements at a point
};

// CASE_WITH_POINT
// Whether the run is a load case that gives loads or displacements at a
// point (LoadCase.point_loads_flag of AnalysisControl.current_run above 0).
bool CASE_WITH_POINT(int run_kind);

// START_CAP_RUN
// The start of a solver run: a model that selects a feature not built is
// refused (its note and result code 9, pass mode 0: false); otherwise the
// arguments are kept and a load case with loads or displacements at a point
// (LoadCase.point_loads_flag of AnalysisControl.current_run) is marked.
bool START_CAP_RUN(CapRunArguments& run, int run_kind, double* equivalent_load, double* cap_displacement,
                   double* cap_load, const double* point_loads, double* point_displacements, const double* point,
                   const int* dof_flags);

// APPLY_STEP_FRACTION
// The loads and soil movements of one Newton iteration at the load fraction
// tcur, set here once per iteration: the distributed loads and the movement
// profile's share at tcur, the movement sets' share ramped from the
// converged fraction c to tcur over the first ten iterations (c + i (tcur -
// c) / 10 at iteration i), tcur after them.
//   Writes: the load tables; SoilMovementNow (profile_fraction, set_fraction)
//   returns the movement sets' share applied
double APPLY_STEP_FRACTION(double tcur, double converged_fraction, int iteration);

// How a step attempt ended; the run log's trace names it after the attempt
// (CAP_ATTEMPT_END_NAME), one line per load step tried.
enum class CapAttemptEnd {
  CONVERGED,          // small increments, and the state is an answer
  LOCATED,            // the safeguarded iteration located an answer
  NO_PROGRESS,        // the residual stopped falling, and no answer was found
  ITERATION_LIMIT,    // the case's iteration limit, and no answer was found
  BEYOND_CURVES,      // an iterate left the range of the piles' curves
  FAILED_EVALUATION,  // a lateral pile solution did not close, or no numbers
  SINGULAR,           // the tangent has no inverse
  OFF_BRANCH,         // a balance that the load path does not reach (CAP_PATH_STABLE_ALONG)
  QUESTIONED,         // a balance the path questions, its share reached again in halves (CAP_JUDGE_CANDIDATE)
  FAR_FROM_PATH,      // a balance far from the path at the smallest step, the step tried from the path's prediction
};

// CapRunOutcome
// How the load stepping of a cap run ended, set where it ends
// (RUN_CAP_LOAD_STEPS) and read by everything after it: the result roads,
// the result code and the test seams.
enum class CapRunOutcome {
  STEPPING,        // the stepping is under way
  COMPLETED,       // the last converged step carried the full load
  PARTIAL_LOAD,    // abandoned below the minimum step after a converged step
  NO_CONVERGENCE,  // abandoned before any step converged
  STEP_LIMIT,      // stopped after CAP_LOAD_STEP_LIMIT steps, the last converged
  NO_STEP,         // the initial step is no fraction in (0, 1]: nothing computed
  INTERRUPTED,     // a stop request or a status word ended a step: nothing reported
};

// CAP_RESULT_CODE
// The result code of a run by its outcome and the fraction of its load it
// carried (converged_fraction): no convergence; completed when the full load
// was carried; otherwise (abandoned, at the step limit, no step computed) the
// partial-load code with the percentage carried, never completed. An
// interrupted run has no code (0, which writes nothing).
//   out: code (RESULT_ or 0), percent (100 x converged_fraction for the partial code, else 0)
void CAP_RESULT_CODE(CapRunOutcome outcome, double converged_fraction, int& code, double& percent);

// What a walk below the smallest step keeps of the note of the share that
// started it, where its own states show no branch end (piles at their
// curves' ends): nothing (the walk of a share that named no cause); the
// stability over an iteration that did not converge (a balance refused off
// the path named it); the stability over a balance beyond the range too
// (the path's stiffness named it: the pile's lateral stability turns the
// cap and moves its heads that far); the piles' bearing (pull-out) over an
// iteration that did not converge (the failed share's first state stood at
// their curves' ends); the turn (movement) beyond the range over an
// iteration that did not converge or over the stability (the failed share
// balanced beyond the range).
enum class CapWalkKeeps { NOTHING, STABILITY, STABILITY_OVER_RANGE, BEARING, PULL_OUT, TURNED, MOVED };

// The state of one cap run in either dimension (N = 6 in space, 3 in the
// plane: X vertical, Y, Z, then the rotations; or X, Y, rotation Z), created
// at the solver's entry and handed to the result reports after the last
// step; nothing of it outlives the run. Matrices are column-major.
template <int N, int P>
struct CapSolverState : CapRunArguments {
  using Vector = Array1<double, N>;
  using Matrix = Array2<double, N, N>;
  int step = 0;       // load-step counter, 1 for the first step
  int iteration = 0;  // Newton iteration of the current step attempt
  CapRunOutcome outcome = CapRunOutcome::STEPPING;
  int movements_present = 0;
  int fixed_steps = 0;  // the fixed-step flag of the difference tangents
  int singular = 0;
  double tcur = 0.0;
  double dtcur = 0.0;
  double converged_fraction = 0.0;  // TCUR of the last converged step
  double movement_fraction = 0.0;   // the sets' share APPLY_STEP_FRACTION set, for the progress watch
  Vector full_load{}, displacement{}, increment{}, step_displacement{}, step_start_displacement{};
  Vector pile_force{}, residual{}, point_displacement_entry{}, point_load_working{};
  Vector converged_force{};  // F of the last iteration of the last converged step
  // The sizes of the piles' forces at the origin of the state's own
  // evaluation, summed over the piles, and the displacement it was made at
  // (CAP_RECORD_FORCE_SCALES).
  double pile_force_scale = 0.0, pile_moment_scale = 0.0;
  Vector scaled_displacement{};
  Matrix tangent{}, assembled_tangent{};
  Matrix converged_tangent{};  // assembled tangent of the last converged step
  double err_dsp = 0.0, inc_dsp = 0.0, tot_dsp = 0.0, err_rot = 0.0, inc_rot = 0.0, tot_rot = 0.0;
  double max_dsp = 0.0, max_rot = 0.0;
  // The closure the pile solutions of the current iteration are asked for
  // (CAP_PILE_CLOSURE), that of the last converged step's state, and the
  // closure of the state's own evaluation (CAP_RECORD_FORCE_SCALES).
  double closure = 0.0, converged_closure = 0.0, scaled_closure = 0.0;
  // The finest closure the run has learnt its iteration needs, and whether
  // the last iteration stalled at the piles' noise (a line search with no
  // share, or a candidate that was no answer, its residual within what the
  // closure resolves: CAP_RESIDUAL_AT_PILE_NOISE).
  double closure_floor = 0.0;
  bool at_pile_noise = false;
  // The finest translation and rotation of the cap the pile solutions
  // resolve at that closure (CAP_PILE_CLOSURE), the lever that turns the
  // one into the other (CAP_RESOLUTION_LEVER), and whether the last
  // increment's translations or rotations overshot the solution
  // (CAP_DAMP_OVERSHOOT).
  double resolution_dsp = 0.0, resolution_rot = 0.0, resolution_lever = 0.0;
  bool overshoot_dsp = false, overshoot_rot = false;
  int reversals_dsp = 0, reversals_rot = 0;  // increments in a row that reversed the one before
  // Whether the safeguarded iteration (CAP_SEARCH_LINE) has taken over the
  // step attempt.
  bool safeguarded = false;
  // The residual's size where the attempt last solved over the curves'
  // ends (CAP_SOLVE_ON_CURVE_ENDS).
  double curve_end_residual = 0.0;
  double search_share = 1.0;  // of Newton's increment taken (CAP_SEARCH_LINE)
  bool search_stuck = false;  // no share lowered the residual
  int stuck_iterations = 0;   // iterations in a row that no share improved
  // The next tangent spans the step's movement, and how many times the
  // attempt has so gone on where it stalled (CAP_WIDE_TANGENT_RESCUES).
  bool wide_tangent = false;
  int wide_rescues = 0;
  // Whether the run has tried its whole load in one step after its first
  // failed step (CAP_WHOLE_LOAD_AT_ONCE).
  bool tried_whole_load = false;
  // The part of the cap's translation that is the soil's movement carried
  // into it (CAP_MOVE_WITH_SOIL), now and at the step's start.
  Vector moved{}, moved_at_step_start{};
  // The attempt's first increment: Newton's step from the step's start by
  // the tangent there, the one prediction a first step has
  // (CAP_FIRST_STEP_TURNS_AGAINST_LOAD).
  Vector first_increment{};
  // Whether the carry of the last base evaluation moves piles along their
  // axes against their soil (piles battered apart: CAP_CARRYING_TRANSLATION
  // gives the movement itself); whether the attempt under way leaves the
  // cap uncarried (RUN_CAP_STEP); whether the step's carried attempt ended
  // on a candidate outside the range the model describes.
  bool carry_apart = false;
  bool uncarried = false;
  bool carried_outside_range = false;
  // The kind of range (CapRange, 0 inside) of the last balance on the load
  // path that stood outside the range the model describes, in the attempts
  // since the last converged step.
  int outside_range = 0;
  // The share of the load beyond the last converged state at which that
  // balance stood.
  double outside_range_share = 0.0;
  // The range (CapRange, 0 inside) the last state of a failed attempt of
  // the step stood outside of, which its retry asks (CAP_SAFEGUARD_RETRIES).
  int attempt_range = 0;
  // The load path: the shares and cap displacements of the run's start
  // and of its last converged steps, newest first (CAP_PATH_KEEP), and how
  // many are kept; whether a balance of the attempts since the last
  // converged step lay beyond the end of its branch (CAP_PATH_STABLE_ALONG).
  static constexpr int PATH_KEPT = 5;
  std::array<Vector, PATH_KEPT> path_state{};
  // The residual each kept state balanced to: a state accepted within its
  // balance limits stands that far from the exact balance along the path's
  // stiffness, which a small step's movement must exceed to tell a trend.
  std::array<Vector, PATH_KEPT> path_residual{};
  std::array<double, PATH_KEPT> path_share{};
  int path_states = 0;
  bool refused_unstable = false;
  // Piles at the ends of their load-settlement curves (CapRange, 0 none;
  // CAP_PILES_AT_CURVE_END) in the first evaluated state of the last load
  // step tried that stood at them (the response to the step's load before
  // any far iterate), and in the state of the last converged step;
  // whether the first was a state the load path questions (one thrown off
  // the path's course, CAP_NOTE_FAILED_CURVE_END).
  int failed_curve_end = 0;
  bool failed_curve_end_off_path = false;
  int converged_curve_end = 0;
  // Whether an attempt since the last converged step ended on piles that
  // could not be evaluated (CAP_WALK_BELOW_SMALLEST).
  bool evaluation_failed = false;
  // The step beyond the last converged fraction at which the stepping
  // probes past a share that failed at every halving (CAP_PROBE_BEYOND;
  // 0 while it does not probe).
  double probe_offset = 0.0;
  // The note the attempts at the failed share gave, before the probes
  // beyond it (CAP_RANGE_NOTE_KIND).
  int probe_note = 0;
  // The step of the smallest size that failed where the stepping walks on
  // below the smallest step (CAP_WALK_BELOW_SMALLEST; 0 while it does not).
  double walk_from_step = 0.0;
  double walk_to_share = 0.0;  // the share that failed, where the walk heads
  // What the walk below the smallest step keeps of the stability the failed
  // share named (CapWalkKeeps, CAP_WALK_BELOW_SMALLEST), and whether the run
  // has walked so without carrying the share it walked toward.
  CapWalkKeeps walk_keeps = CapWalkKeeps::NOTHING;
  bool walked_to_end = false;
  // Whether the walk goes WALK_HALVINGS halvings deeper than a walk does
  // (it failed at its finest step with no cause shown: FINISH_FAILED_STEP).
  bool walk_deeper = false;
  // Whether an attempt of the walk ended on the case's iteration limit or
  // on piles that could not be evaluated (FINISH_FAILED_STEP).
  bool walk_met_iteration_stop = false;
  // How the last attempt of an abandoned run ended, for the warning written
  // where the stepping ends (RUN_CAP_LOAD_STEPS).
  CapAttemptEnd abandon_end = CapAttemptEnd::CONVERGED;
  // The step and the share of a balance the path questioned, while the
  // stepping reaches that share again in halves (CAP_JUDGE_CANDIDATE); 0
  // while it does not.
  double questioned_step = 0.0, questioned_share = 0.0;
  // The questioned balance and the length of the movement that reached it.
  Vector questioned_balance{};
  double questioned_reach = 0.0;
  bool far_taken = false;  // a far balance at the smallest step is taken (after the step's first attempt)
  // The bordered system of a point run (P = N + one multiplier per DOF):
  // the matrix, inverted in place, its right-hand side, the forces and given
  // displacements it was formed from, and its solution (dU, multipliers).
  Array2<double, P, P> point_matrix{};
  Array1<double, P> point_rhs{}, point_force_target{}, point_solution{};
};

// The state of one 3D cap run: F is the group force vector plus the
// passive force, R = -(P TCUR + F); the point system of a point run.
struct CapSolverState3D : CapSolverState<CAP_DOFS, POINT_SYSTEM_ORDER> {
  int torsion_only = 0;  // only the torque about the vertical axis loads the cap
  double passive_position = 0.0;
  Array1<double, CAP_DOFS> passive_force{};
  // The passive force and its position of the last iteration of the last
  // converged step: what a partial run reports.
  double converged_passive_position = 0.0;
  Array1<double, CAP_DOFS> converged_passive_force{};
  Array2<double, CAP_DOFS, CAP_DOFS> tangent_term{};
  // The reduction factors of close spacing (the pair the p-y curves read),
  // pile by pile, of the last converged step: a partial run reports them.
  std::vector<double> converged_p_factor, converged_y_factor;
  // The sums of the point system over the step and the run (point runs only).
  Array1<double, POINT_SYSTEM_ORDER> point_step{}, point_total{}, point_saved_total{};
};

// The state of one 2D cap run: F is the pile-force resultant less the cap
// resistance, R = P TCUR - F; the bordered system of a point run.
struct CapSolverState2D : CapSolverState<CAP_DOFS_2D, MIXED_SYSTEM_ORDER_2D> {
  using Vector3 = Vector;
  using Vector6 = Array1<double, MIXED_SYSTEM_ORDER_2D>;
  double mean_ground_line = 0.0, mean_reaction = 0.0;  // embedded cap, method 0
  Vector3 applied{};                                   // P x TCUR of the last iteration
  Matrix inverse{};
  CapPassive2D passive{};            // the resistance of the last base evaluation
  CapPassive2D converged_passive{};  // that of the last converged step, which is reported
};

// Whether the run is a level of the cap flexibility estimation; 0 for every
// plain case and combination.
struct DofRunModeRecord {
  int mode = DOF_RUN_NONE;
};
extern DofRunModeRecord DofRunMode;

// Test seam: called with the state of every 3D run that reaches its
// reports, just before them; nullptr (the default) calls nothing.
using CapSolutionHook = void (*)(const CapSolverState3D& state);
void set_cap_solution_hook(CapSolutionHook hook);

// Test seam: called with the state of every 2D run that reaches its
// reports, just before them; nullptr (the default) calls nothing.
using CapSolutionHook2D = void (*)(const CapSolverState2D& state);
void set_cap_solution_hook_2d(CapSolutionHook2D hook);

// SOLVE_CAP_3D / SOLVE_CAP_2D
// One run of the pile-cap equilibrium with its reports and its result-code
// line; the rest of the run's control comes from AnalysisControl.
//   in:     run_kind         RUN_KIND_CASE or RUN_KIND_COMBINATION
//   in,out: print_flags      the solver's print-flag word
//   in,out: status
//   out:    equivalent_load, cap_displacement  at the origin (6 each)
//   in,out: cap_load         the run's load at the origin (6), may be overwritten
//   in:     point_loads      loads prescribed at the point (6)
//   in,out: point_displacements  prescribed displacements (6), may be overwritten
//   in:     point            coordinates of the point (3), then zeros
//   in:     dof_flags        6: 0 displacement prescribed, otherwise load
void SOLVE_CAP_3D(int run_kind, int& print_flags, int& status, double* equivalent_load, double* cap_displacement,
                  double* cap_load, const double* point_loads, double* point_displacements, const double* point,
                  const int* dof_flags);
void SOLVE_CAP_2D(int run_kind, int& print_flags, int& status, double* equivalent_load, double* cap_displacement,
                  double* cap_load, const double* point_loads, double* point_displacements, const double* point,
                  const int* dof_flags);

}  // namespace pilecap
