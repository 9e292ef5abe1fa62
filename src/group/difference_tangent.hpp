// The central-difference frame that every tangent of the cap shares: 2 n
// evaluations of a cap function G (n = 6 in space, 3 in the plane), each at
// the cap displacement with one component moved by its own step, on a copy
// of the displacement whose moved component is put back to its saved value.
// The order of the evaluations is a parameter, since a function with a
// history (the piles' stores and iteration starts) answers by the order it
// sees. Cap vectors of n doubles, the tangent column-major. Shared by a
// pile's head tangent, the group's tangent with its reduction factors, the
// embedded cap in space and in the plane, and the plane group's tangent.
#pragma once

#include "base/arrays.hpp"
#include "group/group_forces.hpp"
#include "model/analysis_control.hpp"
#include "model/run_state.hpp"

namespace pilecap {

// Evaluations of one difference tangent of the cap in space.
constexpr int DIFFERENCE_EVALUATIONS = 2 * CAP_DOFS;

// Whether a difference tangent first evaluates G at u itself (evaluation 0),
// whose value it does not use: a function with a history (the piles'
// stores and iteration starts) then sees u before the moved displacements,
// in the order its own solver made them.
enum class DifferenceBase { NONE, FIRST };

// The order of the moved displacements, each the order of a caller whose
// answers depend on it:
//   PLUS_FIRST   +1 .. +n, then -1 .. -n (the tangents in space)
//   MINUS_FIRST  -1 .. -n, then +1 .. +n (the plane group's tangent)
//   BY_COLUMN    -1, +1, -2, +2, .., -n, +n (the plane embedded cap)
enum class DifferenceOrder { PLUS_FIRST, MINUS_FIRST, BY_COLUMN };

// CAP_DIFFERENCE_STEPS
// The steps of a tangent in space: step_t for the translations (1..3),
// step_r for the rotations (4..6).
inline Array1<double, CAP_DOFS> CAP_DIFFERENCE_STEPS(double step_t, double step_r) {
  Array1<double, CAP_DOFS> steps;
  for (int j = 1; j <= CAP_DOFS; ++j) steps(j) = j <= CAP_TRANSLATION_DOFS ? step_t : step_r;
  return steps;
}

// CENTRAL_DIFFERENCE_TANGENT
// K(i, j) = (G(u + h_j e_j)_i - G(u - h_j e_j)_i) / h_j x 0.5, h_j = steps(j).
//   out:    k (n x n)
//   in:     u (n, unchanged), steps (n)
//   in:     order  the order of the 2 n moved evaluations (DifferenceOrder)
//   in:     evaluate(evaluation, w, g, status): g := G(w); evaluation 1..2 n
//           numbers the moved evaluations in the order they are made
//   in:     stop_at_failure  true: the tangent ends (k then not written) at
//           the first check that finds status set; the check follows every
//           evaluation, in BY_COLUMN every column's pair (a column is made
//           whole). false: every evaluation is made whatever status holds
//   in,out: status
//   in:     base  DifferenceBase::FIRST: evaluation 0, G(u), before the others
template <int N, class Evaluate>
void CENTRAL_DIFFERENCE_TANGENT(double* k, const double* u, const Array1<double, N>& steps, DifferenceOrder order,
                                Evaluate evaluate, bool stop_at_failure, int& status,
                                DifferenceBase base = DifferenceBase::NONE) {
  Array1<double, N> w;
  Array2<double, N, N> plus{}, minus{};  // column j: G at w_j + h_j (w_j - h_j)
  for (int j = 1; j <= N; ++j) w(j) = u[j - 1];
  if (base == DifferenceBase::FIRST) {
    Array1<double, N> unused{};
    evaluate(0, w.data(), unused.data(), status);
    if (stop_at_failure && status != STATUS_OK) return;
  }
  for (int evaluation = 1; evaluation <= 2 * N; ++evaluation) {
    const bool by_column = order == DifferenceOrder::BY_COLUMN;
    const int j = by_column ? (evaluation + 1) / 2 : (evaluation - 1) % N + 1;
    const bool first_half = evaluation <= N;
    const bool moved_up = by_column ? evaluation % 2 == 0 : first_half == (order == DifferenceOrder::PLUS_FIRST);
    w(j) = moved_up ? u[j - 1] + steps(j) : u[j - 1] - steps(j);
    evaluate(evaluation, w.data(), moved_up ? plus.column(j) : minus.column(j), status);
    w(j) = u[j - 1];
    const bool checked = !by_column || moved_up;
    if (stop_at_failure && checked && status != STATUS_OK) return;
  }
  for (int j = 1; j <= N; ++j) {
    for (int i = 1; i <= N; ++i) {
      k[(i - 1) + N * (j - 1)] = (plus(i, j) - minus(i, j)) / steps(j) * CENTRAL_DIFFERENCE_FACTOR;
    }
  }
}

}  // namespace pilecap
