// The choice of the result road of a finished rigid-cap run, the same in
// the plane and in space: after the warnings of the last force evaluation,
// a run whose outcome is NO_CONVERGENCE (no step converged) takes the
// no-convergence road (a run of a target search that has judged a run
// before ends its search there, the target not reached); a level of a flexibility estimation, a pushover
// point and a stiffness point still searching its target take their own
// roads; every other run the full output, and so does the run that ends a
// target search with axial warnings. The warnings end a stiffness point
// without stiffness, except in a run of a target search, which brackets
// the target with them like any other run. The roads themselves are the
// dimension's.
#include "cap/cap_dimension.hpp"
#include "cap/cap_reports.hpp"
#include "cap/cap_solver.hpp"
#include "capstiffness/capstiffness.hpp"
#include "model/analysis_control.hpp"
#include "model/result_codes.hpp"
#include "model/run_state.hpp"

namespace pilecap {

namespace {

// Result roads after the stepping of a run, in the order they are tried.
constexpr int CAP_ROAD_NO_CONVERGENCE = 1;
constexpr int CAP_ROAD_FLEXIBILITY_LEVEL = 2;
constexpr int CAP_ROAD_PUSHOVER = 3;
constexpr int CAP_ROAD_TARGET_SEARCH = 4;
constexpr int CAP_ROAD_FULL_OUTPUT = 5;

// The roads by dimension.
void warnings(const CapSolverState3D& /*s*/) { REPORT_CAP_WARNINGS_3D(); }
void warnings(const CapSolverState2D& /*s*/) { REPORT_CAP_WARNINGS_2D(); }
void failed_level(const CapSolverState3D& s, int& status) { REPORT_FAILED_LEVEL_3D(s, status); }
void failed_level(const CapSolverState2D& s, int& status) { REPORT_FAILED_LEVEL_2D(s, status); }
void flexibility_level(CapSolverState3D& s, int& status) { REPORT_FLEXIBILITY_LEVEL_3D(s, status); }
void flexibility_level(CapSolverState2D& s, int& status) { REPORT_FLEXIBILITY_LEVEL_2D(s, status); }
void pushover_point(CapSolverState3D& s, int& status) { REPORT_PUSHOVER_POINT_3D(s, status); }
void pushover_point(CapSolverState2D& s, int& status) { REPORT_PUSHOVER_POINT_2D(s, status); }
bool target_search(CapSolverState3D& s, int& status) { return REPORT_TARGET_SEARCH_3D(s, status); }
bool target_search(CapSolverState2D& s, int& status) { return REPORT_TARGET_SEARCH_2D(s, status); }
void full_output(CapSolverState3D& s, int& status) { REPORT_FULL_OUTPUT_3D(s, status); }
void full_output(CapSolverState2D& s, int& status) { REPORT_FULL_OUTPUT_2D(s, status); }

}  // namespace

template <class D>
void REPORT_CAP_ROADS(typename D::State& state, int& status) {
  warnings(state);
  if (PileErrorWord.code == PILE_ERR_AXIAL_WARNINGS) TARGET_SEARCH_AXIAL_WARNINGS();
  int road = CAP_ROAD_NO_CONVERGENCE;
  if (state.outcome != CapRunOutcome::NO_CONVERGENCE) {
    if (TargetDeflectionSearch.active == 1) {
      const double* applied = D::applied_load(state);
      for (int k = 1; k <= D::DOFS; ++k) {
        state.result_load[k - 1] = applied[k - 1];
        state.result_displacement[k - 1] = state.displacement(k);
      }
    }
    if (DofRunMode.mode == DOF_RUN_LEVELS) {
      road = CAP_ROAD_FLEXIBILITY_LEVEL;
    } else if (AnalysisControl.pushover_active > 0) {
      road = CAP_ROAD_PUSHOVER;
    } else if (TargetDeflectionSearch.active == 1 && TargetDeflectionSearch.state > 0) {
      road = CAP_ROAD_TARGET_SEARCH;
    } else {
      road = CAP_ROAD_FULL_OUTPUT;
    }
  }
  switch (road) {
    case CAP_ROAD_NO_CONVERGENCE:
      if (DofRunMode.mode == DOF_RUN_LEVELS) failed_level(state, status);
      if (TARGET_SEARCH_WITHOUT_STEP()) break;
      WRITE_RESULT_CODE(RESULT_NO_CAP_CONVERGENCE);
      if (AnalysisControl.pushover_active > 0) REPORT_PUSHOVER_NOT_ACHIEVED();
      if (TargetDeflectionSearch.active == 1) TargetDeflectionSearch.state = -1;
      break;
    case CAP_ROAD_FLEXIBILITY_LEVEL:
      flexibility_level(state, status);
      break;
    case CAP_ROAD_PUSHOVER:
      pushover_point(state, status);
      break;
    case CAP_ROAD_TARGET_SEARCH:
      if (!target_search(state, status)) full_output(state, status);
      break;
    default:
      full_output(state, status);
      break;
  }
  AnalysisControl.pass_mode = 0;
}

void REPORT_CAP_SOLUTION_3D(CapSolverState3D& state, int& status) { REPORT_CAP_ROADS<CapDimension3D>(state, status); }
void REPORT_CAP_SOLUTION_2D(CapSolverState2D& state, int& status) { REPORT_CAP_ROADS<CapDimension2D>(state, status); }

}  // namespace pilecap
