// The road of a solved run of a stiffness-estimation factor point, for
// either cap solver: the run's displacement in the target DOF is judged
// against the point's target. A search run outside the tolerance ends here
// with its displacement and the share of its load it carried (the points
// loop writes its result code once it knows whether another run follows);
// the point's last run outside the tolerance ends here too, without
// stiffness. Otherwise the tangent of the last converged step goes to the
// equivalent-spring file as the stiffness at the origin, a print pass with
// pass mode 2 leaves every pile's secant springs in EquivalentStiffness and
// the writers add them to the file. A run stopped below its load reports
// the load it carried, with the partial-load code. Axial warnings at the
// run's state do not stop a search; the run that ends the point takes the
// full output with them, without stiffness. Cap vectors are 0-based arrays
// of ndof values.
#include <cmath>

#include "base/fio.hpp"
#include "base/report_fields.hpp"
#include "cap/cap_dimension.hpp"
#include "cap/cap_full_output.hpp"
#include "cap/cap_reports.hpp"
#include "cap/cap_solver.hpp"
#include "capstiffness/capstiffness.hpp"
#include "group/pile_loads.hpp"
#include "model/analysis_control.hpp"
#include "model/input_records.hpp"
#include "model/result_codes.hpp"
#include "model/run_state.hpp"
#include "results/results.hpp"

namespace pilecap {

namespace {

constexpr double PERCENT = 100.0;
constexpr int SEARCH_RUN = 2;   // a run of the search: judged against the tolerance
constexpr int LAST_RUN = 1;     // the last run the point allows
constexpr int SINGLE_RUN = 3;   // the one run of a total-load point
constexpr int MATRIX_LEAD = 5;  // the matrix record of the equivalent-spring file
constexpr int MATRIX_WIDTH = 19;
constexpr int MATRIX_DIGITS = 5;

//      STIFFNESS ESTIMATION,  COMPUTED DEF.:      0.4988 TARGET DEF.:      0.5000 ERROR(%):      0.2400
constexpr const char* SEARCH_LINE_LAYOUT =
    "(/,5X,\"STIFFNESS ESTIMATION, \",\" COMPUTED DEF.: \",F11.4,\" TARGET DEF.: \",F11.4,\" ERROR(%): \",F11.4)";
constexpr const char* LAST_RUN_LINE_LAYOUT =
    "(/,5X,\"STIFFNESS ESTIMATION, \",\" MAX. ITER. REACHED, \",\" COMPUTED DEF.: \",F11.4,\" TARGET DEF.: \",F11.4,"
    "\" ERROR(%): \",F11.4)";
//      ** WARNING **  TARGET SEARCH STOPPED: THE RUN FOUND NO CONVERGED STEP
constexpr const char* NO_STEP_LAYOUT =
    "(/,5X,\"** WARNING **  \",\"TARGET SEARCH STOPPED: THE RUN FOUND NO CONVERGED STEP\")";
//      * EQV. STIFFNESS MATRIX AT ORIGIN *
constexpr const char* MATRIX_TITLE_LAYOUT = "(5X,\"* EQV. STIFFNESS MATRIX AT ORIGIN *\")";

// The run's displacement in the target DOF against the target; false when
// a search run lies outside the tolerance (the last run of the point too:
// its point missed the target), when the run computed no step (its result
// code written) or when axial warnings leave the run that ends the point
// without stiffness (state -1: the full output follows).
bool target_met(const double* u, int ndof, CapRunOutcome outcome, double converged_fraction) {
  TargetDeflectionSearchRecord& t = TargetDeflectionSearch;
  // A run that computed no step has no solution to judge.
  if (outcome == CapRunOutcome::NO_STEP) {
    WRITE_RESULT_CODE(RESULT_NO_CAP_CONVERGENCE);
    t.state = -1;
    return false;
  }
  t.run_fraction = converged_fraction;
  int code = 0;
  double percent = 0.0;
  CAP_RESULT_CODE(outcome, converged_fraction, code, percent);
  t.partial_percent = code == RESULT_PARTIAL_LOAD ? percent : 0.0;
  if (t.target_dof >= 1 && t.target_dof <= ndof) t.computed = u[t.target_dof - 1];
  // A target of 0 is refused when a search starts; a single run has none.
  const double error = t.target != 0.0 ? std::fabs((t.computed - t.target) / t.target) : 0.0;
  // A run stopped at 3 % of a far factor would otherwise stand for a point
  // whose vertical load is whole with 3 % of it.
  const bool outside = RUN_OFF_THE_POINT(t) || error > t.tolerance_percent / PERCENT;
  switch (t.state) {
    case SEARCH_RUN:
      fio::write(UNIT_RUN_LOG, SEARCH_LINE_LAYOUT, t.computed, t.target, PERCENT * error);
      // The points loop predicts the next factor and writes this run's code.
      if (outside) return false;
      t.state = 0;
      break;
    case LAST_RUN:
      fio::write(UNIT_RUN_LOG, LAST_RUN_LINE_LAYOUT, t.computed, t.target, PERCENT * error);
      // The search has no run left: its point did not reach the target.
      if (outside) {
        t.target_missed = 1;
        WRITE_RESULT_CODE(RESULT_TARGET_NOT_REACHED);
        return false;
      }
      break;
    case SINGLE_RUN:
      t.state = 0;
      break;
    default:
      break;
  }
  if (t.axial_warnings == 1) {
    t.state = -1;
    return false;
  }
  return true;
}

// The stiffness record of the equivalent-spring file: the title and ndof
// rows of the tangent (column-major, leading dimension ndof).
void write_matrix_record(const double* k, int ndof) {
  fio::write(UNIT_EQUIVALENT_SPRINGS, MATRIX_TITLE_LAYOUT);
  for (int i = 0; i < ndof; ++i) {
    WRITE_BLANKS(UNIT_EQUIVALENT_SPRINGS, MATRIX_LEAD);
    for (int j = 0; j < ndof; ++j)
      WRITE_REAL_FIELD(UNIT_EQUIVALENT_SPRINGS, MATRIX_WIDTH, MATRIX_DIGITS, k[i + ndof * j]);
    END_REPORT_LINE(UNIT_EQUIVALENT_SPRINGS);
  }
}

// A run below its load (the partial-load code): the result load is what
// the cap carried, and the print pass sees the loads and movements of that
// fraction c.
void carried_fraction(int code, double c, const double* full_load, double* result_load, int ndof) {
  if (code != RESULT_PARTIAL_LOAD) return;
  for (int k = 0; k < ndof; ++k) result_load[k] = full_load[k] * c;
  APPLY_CONVERGED_FRACTION(c);
}

}  // namespace

namespace {

template <class D>
bool report_target_search(typename D::State& state, int& status) {
  AnalysisControl.pass_mode = 0;
  if (!target_met(state.displacement.data(), D::DOFS, state.outcome, state.converged_fraction)) {
    return TargetDeflectionSearch.state >= 0 || state.outcome == CapRunOutcome::NO_STEP;
  }
  write_matrix_record(state.converged_tangent.data(), D::DOFS);
  int code = 0;
  double percent = 0.0;
  CAP_RESULT_CODE(state.outcome, state.converged_fraction, code, percent);
  carried_fraction(code, state.converged_fraction, state.full_load.data(), state.result_load, D::DOFS);

  AnalysisControl.pass_mode = 2;
  CAP_PRINT_PASS<D>(state, status);
  AnalysisControl.pass_mode = 0;
  if (status != STATUS_OK) return true;
  D::write_equivalent_stiffness();
  TargetDeflectionSearch.springs_written = 1;
  WRITE_RESULT_CODE(code, percent);
  return true;
}

}  // namespace

void TARGET_SEARCH_AXIAL_WARNINGS() {
  TargetDeflectionSearchRecord& t = TargetDeflectionSearch;
  if (t.active != 1) return;
  // A run of a search brackets the target whatever its piles say; the
  // warnings decide only for the run that ends the point.
  if (t.state == SEARCH_RUN || t.state == LAST_RUN) {
    t.axial_warnings = 1;
  } else {
    t.state = -1;
  }
}

bool TARGET_SEARCH_WITHOUT_STEP() {
  TargetDeflectionSearchRecord& t = TargetDeflectionSearch;
  const bool searching = t.active == 1 && (t.state == SEARCH_RUN || t.state == LAST_RUN);
  // A search none of whose runs was judged has reached nothing to report.
  if (!searching || t.closest_iter < 0) return false;
  fio::write(UNIT_RUN_LOG, NO_STEP_LAYOUT);
  fio::flush(UNIT_RUN_LOG);
  t.target_missed = 1;
  t.state = 0;
  WRITE_RESULT_CODE(RESULT_TARGET_NOT_REACHED);
  return true;
}

bool REPORT_TARGET_SEARCH_3D(CapSolverState3D& state, int& status) {
  return report_target_search<CapDimension3D>(state, status);
}
bool REPORT_TARGET_SEARCH_2D(CapSolverState2D& state, int& status) {
  return report_target_search<CapDimension2D>(state, status);
}

}  // namespace pilecap
