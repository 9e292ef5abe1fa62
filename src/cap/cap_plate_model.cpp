// The flexible cap: a 3D run of a model whose cap is a plate hands its cap
// load here instead of solving the rigid cap. The plate model is written out
// (export) or written and analysed; during the analysis the plate asks for
// the piles' head reactions and tangents at every element pass, which are
// evaluated here in the parallel pile loop (RUN_PILE_LOOP), each pile writing
// only its own response, status word and evaluation, merged and published in
// pile order afterwards, so the plate's results do not depend on the thread
// count. The plate's load steps go to the run log and its iterations to the
// status file as the rigid cap's do, and where the soil moves the plate is
// carried with it by the rigid cap's own carrying translation. Cap vectors
// are in the cap order X, Y, Z, rotations about X, Y, Z.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "base/arrays.hpp"
#include "base/fio.hpp"
#include "cap/cap_curve_ends.hpp"
#include "cap/cap_dimension.hpp"
#include "cap/cap_full_output.hpp"
#include "cap/cap_safeguards.hpp"
#include "cap/cap_solver.hpp"
#include "cap/model_road.hpp"
#include "cap/plate_cap.hpp"
#include "cap/progress_files.hpp"
#include "group/group_forces.hpp"
#include "group/pile_loads.hpp"
#include "group/pile_loop.hpp"
#include "input/input.hpp"
#include "model/analysis_control.hpp"
#include "model/conversions.hpp"
#include "model/input_records.hpp"
#include "model/model_store.hpp"
#include "model/result_codes.hpp"
#include "model/run_state.hpp"
#include "pile/pile.hpp"
#include "pile/pile_head.hpp"
#include "plate/plate.hpp"

namespace pilecap {

namespace {

constexpr int PLOT_PLATE_FLAG = 1;  // the second plot-data record's middle value
// The fine head tangents use the difference steps of an early iteration;
// those formed by the piles' movement, the steps of the plate's iteration
// sized by each head's share of its last correction, as the rigid cap's
// iteration sizes them by the cap's.
constexpr int PLATE_TANGENT_ITERATION = 1;
constexpr int PLATE_TANGENT_FIXED_STEPS = 0;
constexpr double PERCENT = 100.0;

// The load of the plate run in progress, in the cap order: the direction of
// the close-spacing factors of a pile that does not move sideways.
Array1<double, CAP_DOFS> plate_run_load{};

//
//
//
//                  *****     COMPUTATION RESULTS     *****
//
constexpr const char* RESULTS_HEADING_LAYOUT = "(/,/,/,17X,\"*****\",5X,\"COMPUTATION RESULTS\",5X,\"*****\",/)";
//
//
//
//      * TABLE I *   COMPUTATION ON INDIVIDUAL PILE
constexpr const char* TABLE_I_HEADING_LAYOUT = "(/,/,/,5X,\"* TABLE I *   COMPUTATION ON INDIVIDUAL PILE\")";

// The run of the plate under way, for its status records.
int plate_run_kind = RUN_KIND_CASE;
// 1 when the run of the plate under way has movement sets (SAVE_SOIL_MOVEMENTS).
int plate_movements_present = 0;

// The plate's carrier: the rigid cap's translation that carries the piles
// with their soil at the shares of the movement applied now, so that every
// step of the plate starts with its piles where the rigid cap's start.
void carry_plate_with_soil(double translation[PLATE_CARRIED_TRANSLATIONS]) {
  static_assert(PLATE_CARRIED_TRANSLATIONS == CapDimension3D::TRANSLATIONS);
  if (CAP_CARRIED_TRANSLATION<CapDimension3D>(plate_movements_present, translation)) return;
  for (int k = 0; k < PLATE_CARRIED_TRANSLATIONS; ++k) translation[k] = 0.0;
}

// The closure the piles' lateral solutions are asked for at every
// evaluation of the plate: PLATE_CLOSURE_SHARE of the case's tolerance.
// Solutions closed to the tolerance itself leave noise in the piles'
// forces, and in their tangents by differences far finer than it, that the
// plate's soft modes (a free in-plane turn, a plate wide against its
// piles) take up as large false corrections: the plate's iteration then
// wanders a hair from its answer and never settles. A closure that follows
// the plate's corrections (as the rigid cap's does) came too late: the
// first iterations' tangents had already thrown the iterate off.
constexpr double PLATE_CLOSURE_SHARE = 1e-4;
double plate_pile_closure() { return PLATE_CLOSURE_SHARE * std::max(AnalysisControl.llp_tolerance, 0.0); }

//      NOTE: A DISPLACEMENT PRESCRIBED AT A POINT NEEDS A RIGID CAP, NOT THE PLATE MODEL OF THE CAP, RUN NOT ANALYZED
constexpr const char* PRESCRIBED_REFUSED_LAYOUT =
    "(5X,\"NOTE: A DISPLACEMENT PRESCRIBED AT A POINT NEEDS A RIGID CAP, NOT THE PLATE MODEL OF THE CAP, RUN NOT "
    "ANALYZED\")";
//      NOTE: OPTION 4 = 2 WRITES THE PLATE MODEL OF THE CAP TO ITS DATA FILE ONLY, RUN NOT ANALYZED
constexpr const char* PLATE_EXPORT_ONLY_LAYOUT =
    "(5X,\"NOTE: OPTION 4 = 2 WRITES THE PLATE MODEL OF THE CAP TO ITS DATA FILE ONLY, RUN NOT ANALYZED\")";
constexpr int DISPLACEMENT_GIVEN = 0;  // a prescription flag: the DOF's displacement is given

// Whether the run is a load case that prescribes a displacement at a point.
// The plate carries loads only: such a displacement would be dropped and the
// run answered without it, so the case is refused instead. A case whose
// point has loads only hands the plate those loads, carried to the origin.
bool displacement_prescribed(int run_kind, const int* dof_flags) {
  if (!CASE_WITH_POINT(run_kind) || dof_flags == nullptr) return false;
  for (int k = 0; k < CAP_DOFS; ++k) {
    if (dof_flags[k] == DISPLACEMENT_GIVEN) return true;
  }
  return false;
}

// The piles' head translations (cap axes) at the plate's last two converged
// steps, newest first, and their shares of the load, from the unloaded
// start, where the plate's path is judged: the last step's secant tells
// which piles the path brings to their curves' ends (plate_path_meets_curve_end).
struct PlateHeadsPath {
  int states = 0;
  double share[2] = {0.0, 0.0};
  std::vector<std::array<double, 3>> heads[2];
  double recorded_time = 0.0;  // the pseudo-time of the newest state
};
PlateHeadsPath plate_heads_path;

void start_plate_heads_path() {
  plate_heads_path = PlateHeadsPath{};
  plate_heads_path.states = 1;
  plate_heads_path.heads[0].assign(static_cast<std::size_t>(PileTable.n_piles), {0.0, 0.0, 0.0});
  plate_heads_path.recorded_time = PlateControl.TINI;
}

// A converged step of the plate joins the heads' path: the piles' heads of
// its last evaluation.
void keep_plate_heads() {
  PlateHeadsPath& h = plate_heads_path;
  const PlateControlRecord& c = PlateControl;
  if (!(c.converged_time > h.recorded_time) || PlatePileCoupling.piles.size() != h.heads[0].size()) return;
  h.heads[1].swap(h.heads[0]);
  h.share[1] = h.share[0];
  h.heads[0].resize(h.heads[1].size());
  for (std::size_t p = 0; p < h.heads[0].size(); ++p) {
    for (int k = 1; k <= 3; ++k)
      h.heads[0][p][static_cast<std::size_t>(k - 1)] = PlatePileCoupling.piles[p].head_displacement(k);
  }
  h.share[0] = PLATE_LOAD_SHARE(c.converged_time);
  h.recorded_time = c.converged_time;
  h.states = std::min(h.states + 1, 2);
}

// Which end of their load-settlement curves the plate's piles reach on the
// last step's secant of its heads' path by `share` of the load beyond the
// last converged state: bearing where a head stands at or past its curve's
// greatest force there, else pull-out at its least, else 0 (as the rigid
// cap's CAP_PATH_MEETS_CURVE_END). A path that softens moves its heads
// farther than its secant does.
int plate_path_meets_curve_end(double share) {
  const PlateHeadsPath& h = plate_heads_path;
  if (h.states < 2 || !(h.share[0] > h.share[1]) || !(share > 0.0)) return 0;
  const double rate = share / (h.share[0] - h.share[1]);
  int found = 0;
  for (int p = 1; p <= static_cast<int>(h.heads[0].size()); ++p) {
    const auto& now = h.heads[0][static_cast<std::size_t>(p - 1)];
    const auto& then = h.heads[1][static_cast<std::size_t>(p - 1)];
    double t[3], axes[3][3];
    for (int k = 0; k < 3; ++k)
      t[k] = now[static_cast<std::size_t>(k)] +
             rate * (now[static_cast<std::size_t>(k)] - then[static_cast<std::size_t>(k)]);
    CapDimension3D::pile_axes(p, axes);
    const int end = AXIAL_CURVE_END(p, CAP_ALONG_PILE(t, axes));
    if (end == PILE_CURVE_END_BEARING) return static_cast<int>(CapRange::BEARING);
    if (end == PILE_CURVE_END_PULL_OUT) found = static_cast<int>(CapRange::PULL_OUT);
  }
  return found;
}

// The cause a plate that ended short names where its printed piles stand
// at no curve's end: piles the path's last secant brings to their curves'
// ends before the path's stiffness ends (within the failed share where no
// stiffness end is known) end the branch with them, as on the rigid cap;
// else the stability where the branch ended (PlateControl.branch_ended);
// else the piles beyond their curves' ends in a state the plate converged
// to and did not take (PlateControl.refused_outside_range), or beyond the
// range of its kinematics; else the iteration that did not converge at the
// next share.
int plate_path_note() {
  const PlateControlRecord& c = PlateControl;
  const bool stiffness_ends = c.stiffness_end_share > 0.0;
  const int first =
      plate_path_meets_curve_end(stiffness_ends ? std::min(c.stiffness_end_share, c.failed_share) : c.failed_share);
  if (first != 0) return first;
  // A balance beyond the range of the kinematics within the share where
  // the path's stiffness extrapolates to zero is a state the load path
  // reaches before its branch ends: the range ends the run (a plate turned
  // by a torque, its torsion softening toward the range, named the
  // stability in fine steps where its other roads and its rigid twin name
  // the turn).
  if (c.refused_outside_range > static_cast<int>(CapRange::PULL_OUT) && stiffness_ends &&
      c.refused_outside_share > 0.0 && c.refused_outside_share <= c.stiffness_end_share) {
    return c.refused_outside_range;
  }
  if (c.branch_ended) return static_cast<int>(CapRange::UNSTABLE);
  return c.refused_outside_range != 0 ? c.refused_outside_range : CAP_NOTE_NOT_CONVERGED;
}

// The range (a CapRange) the plate's evaluated state stands outside of, 0
// inside it, as CAP_STATE_RANGE tells of the rigid cap's state: a head
// beyond its load-settlement curve's end (`beyond`, bearing first) where the
// run does not extend the curves; else the plate turned at a head by more
// than the cap may turn, or a head moved across or along its pile beyond
// its range (CAP_HEAD_RANGE), plunged or pulled out where its pile stands
// on its extended plateau. The piles take the plate's turn at their heads
// by the small-rotation kinematics the rigid cap's range is set by: a very
// stiff plate turns every head by its rigid twin's turn, and without this
// test it carried 8 times the torque its twin ends at, its heads turned by
// 0.31 rad.
int plate_state_range(const std::vector<PlatePileResponse>& piles, const std::vector<int>& beyond) {
  int curve_end = 0;
  for (const int kind : beyond) {
    if (kind == static_cast<int>(CapRange::BEARING)) {
      curve_end = kind;
      break;
    }
    if (kind != 0) curve_end = kind;
  }
  if (RunOptions.extend_curve_interpolation != 1 && curve_end != 0) return curve_end;
  CapRange range = CapRange::INSIDE;
  for (const PlatePileResponse& r : piles) {
    if (!CAP_ROTATION_WITHIN_RANGE(r.head_displacement.data() + 3, 3)) {
      range = CapRange::TURNED;
      break;
    }
  }
  for (std::size_t p = 0; p < piles.size() && range == CapRange::INSIDE; ++p) {
    range = CAP_HEAD_RANGE<CapDimension3D>(static_cast<int>(p + 1), piles[p].head_displacement.data());
  }
  if (range == CapRange::INSIDE) return 0;
  if (curve_end == static_cast<int>(CapRange::BEARING)) return static_cast<int>(CapRange::PLUNGED);
  if (curve_end == static_cast<int>(CapRange::PULL_OUT)) return static_cast<int>(CapRange::PULLED_OUT);
  return static_cast<int>(range);
}

// The plate's stepping as the rigid cap follows its own: the loads and
// movements along the piles at each step attempt's fraction, a line per load
// step on the run log (so the run log, and a host reading it, tell how far
// the plate came when a stop request ends it), and the solver's status
// records for the host's progress.
void follow_plate_progress(int event) {
  const PlateControlRecord& c = PlateControl;
  switch (event) {
    case PLATE_STEP_STARTED: {
      // The loads and soil movements along the piles follow the plate's
      // load: every attempt of a step takes them at its own fraction.
      APPLY_CONVERGED_FRACTION(PLATE_LOAD_SHARE(c.TCUR));
      const double span = c.TEND - c.TINI;
      fio::write_list(UNIT_RUN_LOG);
      WRITE_CAP_TRACE_STEP(c.STEP, PLATE_LOAD_SHARE(c.TCUR), span > 0.0 ? c.dt_current / span : 1.0);
      break;
    }
    case PLATE_ITERATION_STARTED:
      WRITE_SOLVER_STATUS(plate_run_kind, SOLVER_EVENT_ITERATION, c.STEP, PLATE_LOAD_SHARE(c.TCUR), c.ITER + 1,
                          MODEL_3D);
      break;
    case PLATE_STEP_ENDED:
      keep_plate_heads();
      WRITE_SOLVER_STATUS(plate_run_kind, SOLVER_EVENT_STEP_COMPLETED, c.STEP, PLATE_LOAD_SHARE(c.converged_time),
                          c.ITER, MODEL_3D);
      break;
    case PLATE_STEPPING_ENDED:
      WRITE_SOLVER_STATUS(plate_run_kind, SOLVER_EVENT_ENDED, c.STEP, 0.0, c.ITER, MODEL_3D);
      break;
    default:
      break;
  }
}

// How much of the load the plate carried: all of it, part of it (the
// pseudo-time of its last converged step), or nothing.
void write_plate_result_code() {
  const PlateControlRecord& c = PlateControl;
  if (c.STEP <= 1) {
    WRITE_RESULT_CODE(RESULT_NO_CAP_CONVERGENCE);
  } else if (c.converged_time < c.TEND) {
    const double span = c.TEND - c.TINI;
    // The pile results that follow are those of the converged part: said as
    // the rigid cap says it.
    cap_output::report_partial_load(span > 0.0 ? PERCENT * (c.converged_time - c.TINI) / span : 0.0);
  } else {
    WRITE_RESULT_CODE(RESULT_COMPLETED);
  }
}

}  // namespace

void PLATE_PILE_HEAD_RESPONSES(std::vector<PlatePileResponse>& piles, int with_stiffness, int& status) {
  const int n_piles = static_cast<int>(piles.size());
  if (RunOptions.pmult_method > 0 && n_piles == PileTable.n_piles) {
    // Every pile's factors follow its own sideways movement, set on this
    // thread before the loop reads them.
    std::vector<double> heads(static_cast<std::size_t>(CAP_DOFS * n_piles));
    for (int p = 1; p <= n_piles; ++p) {
      for (int k = 1; k <= CAP_DOFS; ++k) {
        heads[static_cast<std::size_t>(CAP_DOFS * (p - 1) + k - 1)] =
            piles[static_cast<std::size_t>(p - 1)].head_displacement(k);
      }
    }
    PILE_DIRECTION_P_MULTIPLIERS(heads.data(), plate_run_load.data());
  }
  // The plate's iterations, of steps it keeps or halves, are trials: the
  // run's warnings are those of the print pass at the state it converged to.
  std::optional<PileTrialGuard> trial;
  if (AnalysisControl.pass_mode != PLATE_PRINT_PASS) trial.emplace();
  const PlateVector6 no_increment{};
  // Whether each pile's lateral solution closed at W itself (the tangent's
  // perturbed evaluations do not count), each pile writing its own entry.
  std::vector<int> closed(static_cast<std::size_t>(n_piles), 1);
  // Each pile's head beyond its curve's end in bearing (1) or pull-out (2).
  std::vector<int> beyond(static_cast<std::size_t>(n_piles), 0);
  // The print pass keeps the closure of the state the plate converged to.
  if (AnalysisControl.pass_mode != PLATE_PRINT_PASS) LateralClosure.finer = plate_pile_closure();
  // Every evaluation tells whether its heads stand beyond their curves'
  // ends (the warnings of a base evaluation); those of the iterations are
  // the trial's, dropped with it.
  const int base_evaluation = WarningCounters.base_evaluation;
  WarningCounters.base_evaluation = 1;
  RUN_PILE_LOOP(n_piles, status, [&](int p, PileEvaluation& evaluation, PileHeadWork& work) {
    PlatePileResponse& r = piles[static_cast<std::size_t>(p - 1)];
    int own_status = STATUS_OK;
    if (with_stiffness == 1) {
      const bool by_movement = PlateControl.tangent_steps != PLATE_TANGENT_FINE;
      const int fixed_steps = PlateControl.tangent_steps == PLATE_TANGENT_ABOVE_NOISE
                                  ? PLATE_TANGENT_FIXED_STEPS | DIFFERENCE_STEPS_ABOVE_NOISE
                                  : PLATE_TANGENT_FIXED_STEPS;
      PILE_HEAD_STIFFNESS(p, r.head_stiffness.data(), r.head_displacement.data(),
                          by_movement ? r.head_increment.data() : no_increment.data(),
                          by_movement ? PlateControl.ITER + 1 : PLATE_TANGENT_ITERATION, fixed_steps, own_status,
                          evaluation, work);
    }
    // The reaction last, so that the pile's state is that of W itself.
    const int tangent_error = evaluation.error;
    evaluation.error = PILE_ERR_NONE;
    const int bearing_before = evaluation.bearing, pull_out_before = evaluation.pull_out;
    PILE_HEAD_FORCES(p, r.head_forces.data(), r.head_displacement.data(), own_status, evaluation, work);
    const int lateral = evaluation.error & ~PILE_ERR_AXIAL_VARIATION;
    if (lateral == PILE_ERR_NO_CLOSURE) closed[static_cast<std::size_t>(p - 1)] = 0;
    if (evaluation.bearing > bearing_before) {
      beyond[static_cast<std::size_t>(p - 1)] = static_cast<int>(CapRange::BEARING);
    } else if (evaluation.pull_out > pull_out_before) {
      beyond[static_cast<std::size_t>(p - 1)] = static_cast<int>(CapRange::PULL_OUT);
    }
    evaluation.error = MERGE_PILE_ERROR_WORDS(tangent_error, evaluation.error);
    return own_status;
  });
  WarningCounters.base_evaluation = base_evaluation;
  for (int p = n_piles; p >= 1; --p) {
    if (closed[static_cast<std::size_t>(p - 1)] == 0) PlatePileCoupling.unclosed = p;
  }
  PlatePileCoupling.outside_range = plate_state_range(piles, beyond);
}

void RUN_CAP_PLATE_MODEL(int run_kind, const double* cap_load, int& status) {
  if (status != STATUS_OK) return;
  if (RunOptions.cap_model == CAP_MODEL_PLATE_EXPORT) {
    WRITE_CAP_PLATE_DATA(cap_load, status);
    if (status != STATUS_OK) {
      SET_STATUS_DETAIL(PlateFailure.detail);
      return;
    }
    REPORT_REFUSED_RUN(PLATE_EXPORT_ONLY_LAYOUT);
    return;
  }
  fio::write_list(UNIT_PLOT, AnalysisControl.analysis_kind);
  fio::write_list(UNIT_PLOT, PileTable.n_piles, PLOT_PLATE_FLAG, RunOptions.units);
  for (int unit : {UNIT_RESULTS_REPORT, UNIT_SUMMARY}) {
    fio::write(unit, RESULTS_HEADING_LAYOUT);
    fio::write(unit, TABLE_I_HEADING_LAYOUT);
  }
  for (int k = 1; k <= CAP_DOFS; ++k) plate_run_load(k) = cap_load[k - 1];
  WRITE_CAP_PLATE_DATA(cap_load, status);
  if (status == STATUS_OK) {
    plate_run_kind = run_kind;
    SAVE_DISTRIBUTED_LOADS();
    plate_movements_present = 0;
    SAVE_SOIL_MOVEMENTS(plate_movements_present);
    WRITE_CAP_TRACE_HEADING();
    SET_PLATE_PILE_RESPONDER(PLATE_PILE_HEAD_RESPONSES);
    SET_PLATE_PROGRESS_HOOK(follow_plate_progress);
    SET_PLATE_CARRIER(carry_plate_with_soil);
    // Every plate run's path is judged, its soil moving or not, as the
    // rigid cap's (CAP_PATH_JUDGED).
    SET_PLATE_PATH_JUDGED(true);
    start_plate_heads_path();
    RUN_PLATE_ANALYSIS(status);
    SET_PLATE_PATH_JUDGED(false);
    SET_PLATE_CARRIER(nullptr);
    SET_PLATE_PROGRESS_HOOK(nullptr);
    SET_PLATE_PILE_RESPONDER(nullptr);
  }
  if (status == STATUS_PLATE_ERROR) SET_STATUS_DETAIL(PlateFailure.detail);
  if (status != STATUS_OK) {
    LateralClosure.finer = 0.0;
    return;
  }
  write_plate_result_code();
  // The piles' results are those of the load the plate carried, with the
  // loads and movements along the piles at the same fraction.
  APPLY_CONVERGED_FRACTION(PLATE_LOAD_SHARE(PlateControl.converged_time));
  WRITE_PLATE_CAP_PILE_RESULTS(status);
  // A plate that carried part of its load names why from the state it
  // prints, its print pass at the last converged step: piles at the ends of
  // their curves there (bearing first), as the printed piles show it, else
  // what its path shows (plate_path_note),
  // else the iteration that did not converge at the next share. The iterates of
  // its failed attempts are trials: what they reached (far beyond every
  // curve, where the plate's iteration ran away) is no state of the run, and
  // where it lies follows the last bits of the iteration, so a cause read
  // from them differed between the unit systems of one model.
  const PlateControlRecord& c = PlateControl;
  if (status == STATUS_OK && c.STEP > 1 && c.converged_time < c.TEND) {
    int kind = static_cast<int>(CAP_PILES_AT_CURVE_END());
    if (kind == 0) kind = plate_path_note();
    WRITE_CAP_RANGE_NOTE(kind, PERCENT * PLATE_LOAD_SHARE(c.converged_time));
  }
  LateralClosure.finer = 0.0;
}

void SOLVE_PLATE_CAP(int run_kind, int& /*print_flags*/, int& status, double* /*equivalent_load*/,
                     double* /*cap_displacement*/, double* cap_load, const double* /*point_loads*/,
                     double* /*point_displacements*/, const double* /*point*/, const int* dof_flags) {
  CLEAR_WARNING_COUNTERS();
  // The run loop refuses such a model before it gets here; a direct caller is
  // refused the same way.
  const std::string feature = UNSUPPORTED_MODEL_FEATURE();
  if (!feature.empty()) {
    REPORT_UNSUPPORTED_RUN(feature);
  } else if (displacement_prescribed(run_kind, dof_flags)) {
    REPORT_REFUSED_RUN(PRESCRIBED_REFUSED_LAYOUT);
  } else {
    RUN_CAP_PLATE_MODEL(run_kind, cap_load, status);
  }
  AnalysisControl.pass_mode = 0;
}

}  // namespace pilecap
