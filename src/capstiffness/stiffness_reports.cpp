// The reports of a stiffness estimation and the load-factor prediction of
// its target-deflection search. The heading gives the basis and the units
// of the printed terms; each solved factor point prints its number and
// factor, the target line and the equivalent load and cap displacement at
// the origin. The search predicts the next factor by false position in a
// table of (displacement, factor) pairs kept sorted by factor, with the
// Illinois rule against a bracket end that stays (Dowell and Jarratt,
// BIT 11, 1971) and a bisection of a wide bracket in the logarithm of the
// factor. DOFs
// are 1-based in the cap order (3D: X, Y, Z, rotations about X, Y, Z; 2D:
// X, Y, rotation Z); the point list is 1-based, point_values[q - 1] holding
// position q.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "base/fio.hpp"
#include "base/report_fields.hpp"
#include "base/unit_labels.hpp"
#include "capstiffness/capstiffness.hpp"
#include "model/analysis_control.hpp"
#include "model/conversions.hpp"
#include "model/input_records.hpp"
#include "model/run_state.hpp"
#include "results/results.hpp"

namespace pilecap {

TargetDeflectionSearchRecord TargetDeflectionSearch;

namespace {

// A single pair scales its factor only when its displacement is above this.
constexpr double SINGLE_PAIR_MIN_DISPLACEMENT = 1e-4;
// Halvings of a kept bracket end's residual stop here (2^-60 of it is
// far below any tolerance; further ones would only reach denormals).
constexpr int MAX_RESIDUAL_HALVINGS = 60;
// A bracket kept at one end whose factors differ by more than this ratio
// is halved at its geometric middle rather than by false position.
constexpr double BISECTION_FACTOR_RATIO = 4.0;
// A run on the side of a kept bracket end that took off less than this
// share of the distance of the run before it from the target creeps.
constexpr double CREEPING_RESIDUAL_SHARE = 0.5;

//      * PILE CAP STIFFNESS ESTIMATION *
constexpr const char* TITLE_REPORT_LAYOUT = "(/,/,5X,\"* PILE CAP STIFFNESS ESTIMATION *\")";
constexpr const char* TITLE_COMPUTATION_LAYOUT = "(5X,\"* PILE CAP STIFFNESS ESTIMATION *\")";
constexpr const char* TITLE_LOG_LAYOUT = "(/,5X,\"* PILE CAP STIFFNESS ESTIMATION *\")";
constexpr const char* BASIS_TOTAL_LOAD_LAYOUT = "(5X,\"- BASED ON TOTAL APPLIED LOAD  \")";
constexpr const char* BASIS_TARGET_LAYOUT = "(5X,\"- BASED ON TARGET DEFLECTION   \")";
constexpr const char* UNITS_LOAD_DISP_LAYOUT = "(/,4X,\"UNITS, LOAD AND DISP\")";
constexpr const char* UNITS_STIFFNESS_LAYOUT = "(/,4X,\"UNITS, STIFFNESS\")";

// The unit rows of one form (3D or 2D).
struct UnitRows {
  const char* load;         //          KIP            KIP ...   KIP-IN
  const char* disp;         //           IN             IN ...     RAD
  const char* dof_numbers;  //   DOF          1              2 ...
  const char* force_row;    //      1       KIP/IN         KIP/IN ... KIP/RAD
  const char* moment_row;   //      4         KIP            KIP ... KIP-IN/RAD
};
constexpr UnitRows ROWS_3D{
    "(2X,\" LOAD\",3X,3(6X,A3,6X),3(4X,A3,A1,A2,5X))",
    "(2X,\" DISP\",3X,3(6X,A2,7X),3(6X,A3,6X))",
    "(2X,\"  DOF\",6(I11,4X))",
    "(2X,I5,3X,4X,A3,A1,A2,9X,A3,A1,A2,9X,A3,A1,A2,9X,A3,A1,A3,8X,A3,A1,A3,8X,A3,A1,A3)",
    "(2X,I5,3X,6X,A3,12X,A3,12X,A3,8X,A3,A1,A2,A1,A3,5X,A3,A1,A2,A1,A3,5X,A3,A1,A2,A1,A3)",
};
constexpr UnitRows ROWS_2D{
    "(2X,\" LOAD\",3X,2(6X,A3,6X),4X,A3,A1,A2,5X)",
    "(2X,\" DISP\",3X,2(6X,A2,7X),6X,A3,6X)",
    "(2X,\"  DOF\",3(I11,4X))",
    "(2X,I5,3X,4X,A3,A1,A2,9X,A3,A1,A2,9X,A3,A1,A3)",
    "(2X,I5,3X,6X,A3,12X,A3,8X,A3,A1,A2,A1,A3)",
};

// Point report.
constexpr const char* LOAD_TITLE_LAYOUT = "(7X,\"* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *\")";
constexpr const char* DISP_TITLE_LAYOUT = "(7X,\"* DISPLACEMENT OF PILE CAP AT ORIGIN *\")";
constexpr const char* LOAD_ROW_OPEN = "(2X,\" LOAD\",\\)";
constexpr const char* DISP_ROW_OPEN = "(2X,\" DISP\",\\)";
constexpr int COMPUTATION_LEAD = 7;
constexpr int COMPUTATION_WIDTH = 18;
constexpr int COMPUTATION_DIGITS = 8;
constexpr int COMPUTATION_GAP = 5;
constexpr int REPORT_WIDTH = 15;
constexpr int REPORT_DIGITS = 5;

// Target line: label, target, computed.
//        DISPLACEMENT Y,  TARGET =      0.50000 IN , COMPUTED =      0.49876 IN
constexpr const char* TARGET_LABEL_LAYOUT[7] = {
    "(5X,\\)",
    "(5X,\"  DISPLACEMENT X,\",\"  TARGET =\",\\)",
    "(5X,\"  DISPLACEMENT Y,\",\"  TARGET =\",\\)",
    "(5X,\"  DISPLACEMENT Z,\",\"  TARGET =\",\\)",
    "(5X,\"      ROTATION X,\",\"  TARGET =\",\\)",
    "(5X,\"      ROTATION Y,\",\"  TARGET =\",\\)",
    "(5X,\"      ROTATION Z,\",\"  TARGET =\",\\)",
};
constexpr const char* TARGET_LABEL_ROTATION_Z_2D = "(5X,\"      ROTATION Z,\",\"  TARGET =\",\\)";
constexpr const char* TARGET_UNIT_LAYOUT = "(1X,A2,\\)";
constexpr const char* COMPUTED_LAYOUT = "(\" , COMPUTED =\",\\)";
constexpr int TARGET_WIDTH = 13;
constexpr int TARGET_DIGITS = 5;

void write_unit_rows(int unit, int dimension) {
  const UnitLabelsRecord& u = UnitLabels;
  const std::string_view f = u.force_short(), l = u.moment_length(), rad = u.radians(), dash = u.dash();
  if (dimension == MODEL_2D) {
    fio::write(unit, ROWS_2D.load, f, f, f, dash, l);
    fio::write(unit, ROWS_2D.disp, l, l, rad);
  } else {
    fio::write(unit, ROWS_3D.load, f, f, f, f, dash, l, f, dash, l, f, dash, l);
    fio::write(unit, ROWS_3D.disp, l, l, l, rad, rad, rad);
  }
}

void write_stiffness_units(int unit, int dimension) {
  const UnitLabelsRecord& u = UnitLabels;
  const std::string_view f = u.force_short(), l = u.moment_length(), rad = u.radians(), slash = u.slash(),
                         dash = u.dash();
  fio::write(unit, UNITS_STIFFNESS_LAYOUT);
  if (dimension == MODEL_2D) {
    fio::write(unit, ROWS_2D.dof_numbers, 1, 2, 3);
    for (int i = 1; i <= 2; ++i) fio::write(unit, ROWS_2D.force_row, i, f, slash, l, f, slash, l, f, slash, rad);
    fio::write(unit, ROWS_2D.moment_row, 3, f, f, f, dash, l, slash, rad);
    return;
  }
  fio::write(unit, ROWS_3D.dof_numbers, 1, 2, 3, 4, 5, 6);
  for (int i = 1; i <= 3; ++i) {
    fio::write(unit, ROWS_3D.force_row, i, f, slash, l, f, slash, l, f, slash, l, f, slash, rad, f, slash, rad, f,
               slash, rad);
  }
  for (int i = 4; i <= 6; ++i) {
    fio::write(unit, ROWS_3D.moment_row, i, f, f, f, f, dash, l, slash, rad, f, dash, l, slash, rad, f, dash, l, slash,
               rad);
  }
}

// The unit after a target or computed value: a length for the
// translations (DOF 3 is the rotation in 2D).
bool has_length_unit(int dof, int dimension) { return dof == 1 || dof == 2 || (dof == 3 && dimension != MODEL_2D); }

void write_value_row(int unit, const char* open_layout, const double* values, int ndof, bool forces) {
  fio::write(unit, open_layout);
  for (int k = 0; k < ndof; ++k) {
    WRITE_REAL_FIELD(unit, REPORT_WIDTH, REPORT_DIGITS, forces ? KIPS_FROM_POUNDS(values[k]) : values[k]);
  }
  END_REPORT_LINE(unit);
}

void write_computation_values(const double* values, int ndof) {
  WRITE_BLANKS(UNIT_COMPUTATION_REPORT, COMPUTATION_LEAD);
  for (int k = 0; k < ndof; ++k) {
    WRITE_REAL_FIELD(UNIT_COMPUTATION_REPORT, COMPUTATION_WIDTH, COMPUTATION_DIGITS, values[k]);
    WRITE_BLANKS(UNIT_COMPUTATION_REPORT, COMPUTATION_GAP);
  }
  END_REPORT_LINE(UNIT_COMPUTATION_REPORT);
}

// The newest pair (position n) moves before the first stored pair of a
// larger factor, the pairs from there moving up by one.
void sort_newest_pair(TargetDeflectionSearchRecord& t, int n) {
  int j = 0;
  for (int k = 1; k <= n - 1; ++k) {
    if (t.pair_factor(k) > t.pair_factor(n)) {
      j = k;
      break;
    }
  }
  if (j == 0) return;
  const double d = t.pair_displacement(n), f = t.pair_factor(n);
  for (int k = n; k > j; --k) {
    t.pair_displacement(k) = t.pair_displacement(k - 1);
    t.pair_factor(k) = t.pair_factor(k - 1);
  }
  t.pair_displacement(j) = d;
  t.pair_factor(j) = f;
}

// The factor clamped to the range the factor fields print.
double printable_factor(double factor) { return std::clamp(factor, POINT_FACTOR_MIN, POINT_FACTOR_MAX); }

// The pairs a (and a + 1) of the table (sorted by factor, n >= 2) to
// predict from. True with the first neighbours whose displacements lie on
// either side of the target (or one on it), whichever way the displacement
// runs with the factor; false when the target lies beyond every pair: then
// the two pairs at the end of the table whose displacement is nearer the
// target, the last two on a tie.
bool find_bracket(const TargetDeflectionSearchRecord& t, int n, int& a) {
  for (int k = 2; k <= n; ++k) {
    const double below = t.pair_displacement(k - 1) - t.target, above = t.pair_displacement(k) - t.target;
    if ((below < 0.0 && above >= 0.0) || (below > 0.0 && above <= 0.0)) {
      a = k - 1;
      return true;
    }
  }
  const double first = std::fabs(t.pair_displacement(1) - t.target),
               last = std::fabs(t.pair_displacement(n) - t.target);
  a = last <= first ? n - 1 : 1;
  return false;
}

// A factor the point has run already: a run there would only give back
// what the search knows (a run that stopped part way stops where it did).
bool factor_run(const TargetDeflectionSearchRecord& t, double factor) {
  for (int k = 1; k <= std::min(t.run_count, MAX_TARGET_PAIRS); ++k) {
    if (SAME_SEARCH_FACTOR(t.run_factor(k), factor)) return true;
  }
  return false;
}

// The unloaded run (the pair of factor 0) has carried the cap past the
// target, towards it from the origin: soil moving along the piles, or the
// loads a search of the target DOF alone does not factor. Only then does a
// factor below 0 answer the target: the reversed load holds the cap back.
bool unloaded_past_target(const TargetDeflectionSearchRecord& t, int n) {
  for (int k = 1; k <= n; ++k) {
    if (t.pair_factor(k) != 0.0) continue;
    const double unloaded = t.pair_displacement(k);
    return t.target * unloaded > 0.0 && std::fabs(t.target) < std::fabs(unloaded);
  }
  return false;
}

// The predicted factor as a run the search has not made: a factor below 0
// reverses the point's load, which no run of the search makes unless the
// unloaded run passed the target; a factor run already gives way to the
// middle of the bracket (pairs a, a + 1) when the pairs bracket the target
// and the middle is new; otherwise the search can learn nothing more from
// its runs.
void keep_to_new_factors(TargetDeflectionSearchRecord& t, int n, bool bracketed, int a) {
  if (t.new_factor < 0.0 && !unloaded_past_target(t, n)) {
    t.prediction_failed = PREDICTION_REVERSES_THE_LOAD;
    return;
  }
  if (!factor_run(t, t.new_factor)) return;
  if (bracketed) {
    const double middle = 0.5 * (t.pair_factor(a) + t.pair_factor(a + 1));
    if (!factor_run(t, middle)) {
      t.new_factor = middle;
      t.bisected = 1;
      return;
    }
  }
  t.prediction_failed = PREDICTION_REPEATS_A_RUN;
}

}  // namespace

bool SAME_SEARCH_FACTOR(double f, double g) {
  return f == g || std::fabs(f - g) < SAME_FACTOR_RESOLUTION * std::max({1.0, std::fabs(f), std::fabs(g)});
}

void PREDICT_TARGET_LOAD_FACTOR() {
  TargetDeflectionSearchRecord& t = TargetDeflectionSearch;
  t.prediction_failed = 0;
  t.bisected = 0;
  const int n = t.pair_count < MAX_TARGET_PAIRS ? t.pair_count : MAX_TARGET_PAIRS;
  if (n <= 0) {
    t.new_factor = 0.0;
    t.retained_runs = 0;
    return;
  }
  if (n == 1) {
    const double d = t.pair_displacement(1);
    t.new_factor =
        printable_factor(std::fabs(d) > SINGLE_PAIR_MIN_DISPLACEMENT ? t.target * t.pair_factor(1) / d : 1.0);
    return;
  }
  const double newest_factor = t.pair_factor(n), newest_displacement = t.pair_displacement(n);
  // The newest run gave the displacement of an earlier one: the cap no
  // longer answers the factor (a group at what it carries stops where it
  // stopped before), and a prediction from the same pairs would only repeat
  // a run already made.
  bool repeated = false;
  for (int k = 1; k < n; ++k) repeated = repeated || t.pair_displacement(k) == newest_displacement;
  sort_newest_pair(t, n);
  int a = 0;
  const bool bracketed = find_bracket(t, n, a);
  const int b = a + 1;
  const double span = t.pair_displacement(b) - t.pair_displacement(a);
  // Runs of equal displacement say nothing about the factor the target
  // needs: the search stays at the newest run's factor.
  if (span == 0.0 || repeated) {
    t.new_factor = newest_factor;
    t.prediction_failed = PREDICTION_SAME_DISPLACEMENT;
    t.retained_runs = 0;
    return;
  }
  const auto newest_at = [&](int k) {
    return t.pair_factor(k) == newest_factor && t.pair_displacement(k) == newest_displacement;
  };
  // The end the newest run did not replace, when it replaced one.
  int retained = 0;
  if (bracketed && newest_at(a) != newest_at(b)) retained = newest_at(a) ? b : a;
  if (retained == 0) {
    t.retained_runs = 0;
  } else if (t.retained_runs > 0 && t.pair_factor(retained) == t.retained_factor &&
             t.pair_displacement(retained) == t.retained_displacement) {
    ++t.retained_runs;
  } else {
    t.retained_runs = 1;
    t.retained_factor = t.pair_factor(retained);
    t.retained_displacement = t.pair_displacement(retained);
  }
  double factor = 0.0;
  const double low = std::min(std::fabs(t.pair_factor(a)), std::fabs(t.pair_factor(b)));
  const double high = std::max(std::fabs(t.pair_factor(a)), std::fabs(t.pair_factor(b)));
  // The newest run, on the side of the end kept, came hardly nearer the
  // target than the run before it: the far end lies so far out (a run past
  // what the group carries) that weighting it down would take many runs.
  const double newest_residual = newest_displacement - t.target;
  const bool creeping = t.retained_runs >= 2 &&
                        std::fabs(newest_residual) > CREEPING_RESIDUAL_SHARE * std::fabs(t.previous_newest_residual);
  t.previous_newest_residual = newest_residual;
  if (t.retained_runs < 2) {
    factor = t.pair_factor(a) + (t.target - t.pair_displacement(a)) * (t.pair_factor(b) - t.pair_factor(a)) / span;
  } else if (t.pair_factor(a) * t.pair_factor(b) > 0.0 && high > BISECTION_FACTOR_RATIO * low) {
    // A wide bracket of one sign (the far end thrown out by an
    // extrapolation): its geometric middle halves it in the logarithm of
    // the load, where a pile's load path is close to a power law.
    factor = std::copysign(std::sqrt(low * high), t.pair_factor(a));
  } else if (creeping) {
    factor = 0.5 * (t.pair_factor(a) + t.pair_factor(b));
  } else {
    // The kept end counts half as far from the target for every further
    // prediction that keeps it (its residual scaled by 2^-(runs - 1)).
    double residual_a = t.pair_displacement(a) - t.target, residual_b = t.pair_displacement(b) - t.target;
    double& kept = retained == a ? residual_a : residual_b;
    kept = std::ldexp(kept, -std::min(t.retained_runs - 1, MAX_RESIDUAL_HALVINGS));
    factor = t.pair_factor(a) - residual_a * (t.pair_factor(b) - t.pair_factor(a)) / (residual_b - residual_a);
  }
  t.new_factor = printable_factor(factor);
  // Beyond the fields the search cannot go: the run there is made already.
  if (t.new_factor != factor && t.new_factor == newest_factor) t.prediction_failed = PREDICTION_AT_FACTOR_LIMIT;
  if (t.prediction_failed == 0) keep_to_new_factors(t, n, bracketed, a);
}

void PRINT_CAP_STIFFNESS_HEADER(int basis, int dimension) {
  for (int unit : {UNIT_RESULTS_REPORT, UNIT_SUMMARY}) fio::write(unit, TITLE_REPORT_LAYOUT);
  fio::write(UNIT_COMPUTATION_REPORT, TITLE_COMPUTATION_LAYOUT);
  fio::write(UNIT_RUN_LOG, TITLE_LOG_LAYOUT);
  fio::flush(UNIT_RUN_LOG);
  for (int unit : {UNIT_RESULTS_REPORT, UNIT_SUMMARY}) {
    fio::write(unit, basis == BASIS_TOTAL_LOAD ? BASIS_TOTAL_LOAD_LAYOUT : BASIS_TARGET_LAYOUT);
  }
  for (int unit : {UNIT_RESULTS_REPORT, UNIT_SUMMARY}) fio::write(unit, UNITS_LOAD_DISP_LAYOUT);
  for (int unit : {UNIT_RESULTS_REPORT, UNIT_SUMMARY}) write_unit_rows(unit, dimension);
  for (int unit : {UNIT_RESULTS_REPORT, UNIT_SUMMARY}) write_stiffness_units(unit, dimension);
}

void PRINT_TARGET_VS_COMPUTED(int unit, int settings_offset, int dimension, double computed, double target,
                              const double* point_values) {
  if (point_values[settings_offset] == 0.0) return;
  const int dof = static_cast<int>(point_values[settings_offset + 1]);
  const bool known = dof >= 1 && dof <= CAP_DOFS;
  const std::string_view length = UnitLabels.moment_length();
  if (known) {
    fio::write(unit, dof == 3 && dimension == MODEL_2D ? TARGET_LABEL_ROTATION_Z_2D : TARGET_LABEL_LAYOUT[dof]);
    WRITE_REAL_FIELD(unit, TARGET_WIDTH, TARGET_DIGITS, target);
    if (has_length_unit(dof, dimension)) fio::write(unit, TARGET_UNIT_LAYOUT, length);
  } else {
    fio::write(unit, TARGET_LABEL_LAYOUT[0]);
  }
  fio::write(unit, COMPUTED_LAYOUT);
  WRITE_REAL_FIELD(unit, TARGET_WIDTH, TARGET_DIGITS, computed);
  if (has_length_unit(dof, dimension)) fio::write(unit, TARGET_UNIT_LAYOUT, length);
  END_REPORT_LINE(unit);
}

void PRINT_STIFFNESS_POINT_REPORT(int settings_offset, int dimension, int point, double factor, double partial_percent,
                                  double computed, double target, const double* point_values,
                                  const double* equivalent_load, const double* displacement) {
  const int ndof = CAP_DOFS_OF_MODEL(dimension);
  for (const int unit : {UNIT_SUMMARY, UNIT_COMPUTATION_REPORT}) WRITE_POINT_LINE(unit, point, factor, partial_percent);
  for (int unit : {UNIT_RESULTS_REPORT, UNIT_SUMMARY}) {
    PRINT_TARGET_VS_COMPUTED(unit, settings_offset, dimension, computed, target, point_values);
  }
  fio::write(UNIT_COMPUTATION_REPORT, LOAD_TITLE_LAYOUT);
  write_computation_values(equivalent_load, ndof);
  fio::write(UNIT_COMPUTATION_REPORT, DISP_TITLE_LAYOUT);
  write_computation_values(displacement, ndof);
  for (int unit : {UNIT_RESULTS_REPORT, UNIT_SUMMARY}) {
    write_value_row(unit, LOAD_ROW_OPEN, equivalent_load, ndof, true);
    write_value_row(unit, DISP_ROW_OPEN, displacement, ndof, false);
  }
}

}  // namespace pilecap
