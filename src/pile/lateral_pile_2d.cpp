// The laterally loaded pile of a 2D pile row: the finite-difference
// beam-column of the 3D solution reduced to one bending plane (deflection y
// across the pile, bending about z-z), on secant soil springs taken at the
// signed deflection of every node. The head rotation enters with the sign of
// the plane model: a fixed head has slope +r. Work vectors hold node j at
// row j + 3: head row 4, tip row n + 4.
#include <algorithm>

#include "base/check.hpp"
#include "model/run_state.hpp"
#include "pile/lateral_plane.hpp"
#include "pile/pile.hpp"
#include "pile/pile_head.hpp"
#include "soil/py_curves.hpp"

namespace pilecap {

namespace {

// The ratio i / n of node i + 1 along the pile, a single-precision quotient.
double node_ratio(int i, int n) { return static_cast<double>(static_cast<float>(i) / static_cast<float>(n)); }

// The initial deflection falls linearly from the head value to 0 at the tip.
double initial_deflection(double y_head, int i, int n) { return y_head * (1.0 - node_ratio(i, n)); }

// The pile's first shape, from which its first secant moduli are taken.
// WITH_ITS_SOIL: straight from the head to the tip standing with its soil,
// u = y - s falling from y_h - s at the head to 0 at the tip (in still
// soil, the head's deflection falling to 0 at the tip). AT_REST: straight
// from the head to the tip at rest, y falling from y_h to 0, as a pile in
// still soil starts: where the soil moves along the pile by more than the
// pile takes, the secant iteration from its soil's shape may not close
// where it closes from rest, and the other way round near a cusp.
enum class FirstShape { WITH_ITS_SOIL, AT_REST };

// Starting moduli of a row on the p-y springs: the subgrade estimate, then
// the moduli of the springs at the first shape's deflections against the
// soil wherever they give one.
bool initial_py_modulus(int pile, int n, double y_head, bool soil_movement, const LateralMovementShift& shift,
                        FirstShape shape, LateralPileWork& w, int& status) {
  INITIAL_SUBGRADE_MODULUS(pile, n, w);
  const PileRowVector& s = shift.s_y;
  for (int i = 0; i <= n; ++i) {
    const int row = i + 1 + NODE_ROW_OFFSET;
    const double ratio = node_ratio(i, n);
    // Where s is one value the shape with its soil is the head's deflection
    // against the soil falling to 0, the term of the tip adding exactly 0.
    w.resultant_deflection(row) = shape == FirstShape::AT_REST
                                      ? initial_deflection(y_head, i, n) - s(row)
                                      : (y_head - s(row)) * (1.0 - ratio) + (s(n + 4) - s(row)) * ratio;
  }
  if (soil_movement) LATERAL_SPRING_DEFLECTIONS(n, w.resultant_deflection, nullptr, true, w);
  return LATERAL_SOIL_MODULI(pile, w.resultant_deflection, w, status);
}

}  // namespace

void SOLVE_LATERAL_PILE_2D(int pile, double y_head, double rotation, double axial_force, double& head_force,
                           double& head_moment, int& status, const double* head_displacement, const double* transform,
                           const PileRowVector& axial_movement, const PileRowVector& axial_load, LateralPileWork& w) {
  head_force = head_moment = 0.0;
  const LateralSolveStart start(pile, false, w);
  const int set = start.set, n = start.n;
  const double h = start.h;
  const LateralMovementShift shift =
      start.soil_movement ? LATERAL_TAKE_OUT_MOVEMENT(pile, n, false, w) : LateralMovementShift{};
  const bool soil_movement = start.soil_movement && !shift.active;
  const double y_against_soil = y_head - shift.s_y(4);
  LATERAL_AXIAL_FORCE_ROWS(pile, n, axial_force, axial_load, w);
  const bool nonlinear_ei = MomentCurvatureSet.n_sets > 0;

  // The plane's rotation term is -r: the shared head rows give slope -term.
  const LateralPlane plane{w.deflection_y,
                           w.previous_deflection_y,
                           w.ei_zz,
                           w.load_y,
                           PileTable.conn_zz(pile),
                           PileTable.spring_zz(pile),
                           y_against_soil,
                           -rotation,
                           LATERAL_PLANE_SHIFT(shift, shift.s_y)};
  // The rigidity reads the curvature of y, not of u (LATERAL_BENDING_DEFLECTION).
  PileRowVector bending_scratch;
  auto bending = [&]() -> const PileRowVector& {
    return LATERAL_BENDING_DEFLECTION(shift, w.deflection_y, shift.s_y, n, bending_scratch);
  };

  // One secant iteration from a first shape: whether it closed, stayed open
  // at the limit, or the springs set the status word.
  enum class Ended { CLOSED, OPEN, FAILED };
  auto iterate_from = [&](FirstShape shape) {
    for (int row = 1; row <= n + 7; ++row) w.deflection_y(row) = w.previous_deflection_y(row) = 0.0;
    if (USES_OWN_PY_CURVES(pile)) {
      // The first solve of a row on its own curves uses the node distances.
      for (int row = 4; row <= n + 4; ++row) w.soil_modulus(row) = (row - 4) * h;
    } else if (!initial_py_modulus(pile, n, y_head, soil_movement, shift, shape, w, status)) {
      return Ended::FAILED;
    }
    // The elastic rigidities stay in the saved rows; the moment-curvature
    // rigidity of the straight pile goes to the rows of the first solve.
    for (int row = 3; row <= n + 6; ++row) {
      const int node = std::min(std::max(row - NODE_ROW_OFFSET, 1), n + 1);
      w.ei_zz(row) = w.ei_zz_saved(row) = SECTION_EI_ZZ_AT(pile, set, PileNodes.axial_x(pile, node));
      w.hinge_zz(row) = 0;
    }
    if (nonlinear_ei) NODE_FLEXURAL_RIGIDITY(pile, AXIS_ZZ, axial_force, w.ei_zz, w.deflection_y, w.hinge_zz);
    LateralIterationGuard guard;
    for (int iteration = 1;; ++iteration) {
      if (nonlinear_ei && AnalysisControl.ei_previous == 1) {
        NODE_FLEXURAL_RIGIDITY(pile, AXIS_ZZ, axial_force, w.ei_zz, bending(), w.hinge_zz);
      }
      SOLVE_LATERAL_PLANE(plane, n, h, w);
      if (nonlinear_ei && AnalysisControl.ei_previous == 0) {
        NODE_FLEXURAL_RIGIDITY(pile, AXIS_ZZ, axial_force, w.ei_zz_saved, bending(), w.hinge_zz);
      }
      if (iteration > 1 && LATERAL_SOLVE_CLOSED(guard, iteration, n, w)) return Ended::CLOSED;
      if (iteration + 1 > AnalysisControl.llp_max_iterations && !LATERAL_CRAWL_RESUMED(guard, iteration, w)) {
        return Ended::OPEN;
      }
      if (start.soil_movement) LATERAL_GUARDED_DEFLECTIONS(guard, iteration, n, false, w);
      if (soil_movement) LATERAL_SPRING_DEFLECTIONS(n, w.deflection_y, nullptr, true, w);
      if (!LATERAL_SOIL_MODULI(pile, soil_movement ? w.resultant_deflection : w.deflection_y, w, status)) {
        return Ended::FAILED;
      }
      if (soil_movement) {
        for (int row = 4; row <= n + 4; ++row)
          w.load_y(row) = w.soil_modulus(row) * w.soil_move_y(row) + w.dist_load_y(row);
      }
      for (int row = 4; row <= n + 5; ++row) w.ei_zz(row) = w.ei_zz_saved(row);
    }
  };
  // A pile against its moving soil that does not close from its soil's
  // shape is started again from rest (a pile in still soil has one start).
  Ended ended = iterate_from(FirstShape::WITH_ITS_SOIL);
  if (ended == Ended::OPEN && shift.active && !USES_OWN_PY_CURVES(pile)) ended = iterate_from(FirstShape::AT_REST);
  if (ended == Ended::FAILED) return;
  if (ended == Ended::OPEN) {
    REPORT_LATERAL_NO_CLOSURE(pile);
    RAISE_PILE_ERROR(PILE_ERR_NO_CLOSURE);
    return;
  }

  head_force = LATERAL_PLANE_RESULTS(w.deflection_y, w.ei_zz, w.load_y, n, h, w, w.slope_y, w.moment_zz, w.shear_y,
                                     w.reaction_y);
  LATERAL_SHIFT_RESULTS(shift, shift.s_y, w.ei_zz, n, h, w, w.slope_y, w.moment_zz, w.shear_y);
  head_moment = w.moment_zz(4);
  if (!LATERAL_PUT_BACK_MOVEMENT(shift, pile, n, false, w, status)) return;
  if (AnalysisControl.pass_mode == 1 || AnalysisControl.pass_mode == 2) {
    LATERAL_PILE_RESULTS_2D(pile, w, axial_force, head_force, head_displacement, transform, axial_movement, axial_load);
  }
}

}  // namespace pilecap
