// The one central-difference tangent of the cap, in space and in the plane,
// on a quadratic cap function whose central differences are exact in
// doubles (small integer coefficients, dyadic displacements and steps): the
// tangent against its closed form, the evaluations in the stated order
// with their numbers, the base evaluation, and where a failure stops it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "group/difference_tangent.hpp"

namespace pilecap {
namespace {
namespace test_difference_tangent {

constexpr int FAILURE = 7;          // the code a failing evaluation leaves
constexpr double UNWRITTEN = 99.0;  // k's entries before the call

// G_i(w) = sum_j a_ij w_j + c_i w_1 w_2 + d_i w_i^2; a_ij = i + 2 j - 5.
double coefficient_a(int i, int j) { return i + 2 * j - 5; }
double coefficient_c(int i) { return i - 2; }
double coefficient_d(int i) { return 3 - i; }

// dG_i / dw_j at u, which the central difference meets exactly.
double closed_form(int i, int j, const double* u) {
  double value = coefficient_a(i, j);
  if (j == 1) value += coefficient_c(i) * u[1];
  if (j == 2) value += coefficient_c(i) * u[0];
  if (i == j) value += 2.0 * coefficient_d(i) * u[i - 1];
  return value;
}

const double U[CAP_DOFS] = {0.75, -0.5, 1.25, 0.375, -1.5, 2.0};
const double STEPS[CAP_DOFS] = {0.25, 0.125, 0.5, 0.0625, 0.25, 0.125};

struct Case {
  const char* name;
  int n_dofs;  // 3 or 6
  DifferenceOrder order;
  DifferenceBase base;
  bool stop_at_failure;
  int failing;           // the evaluation that fails; -1: none
  const char* sequence;  // the evaluations as made: 0 the base, +j / -j the moved ones
};

// What one tangent did: its evaluations as made, their numbers, and k.
struct Outcome {
  std::string sequence;
  std::vector<int> numbers;
  std::vector<double> k;
  int status = STATUS_OK;
  bool one_component_moved = true;  // every w differs from u in at most one component
};

template <int N>
Outcome run(const Case& c) {
  Outcome out;
  out.k.assign(N * N, UNWRITTEN);
  Array1<double, N> steps;
  for (int j = 1; j <= N; ++j) steps(j) = STEPS[j - 1];
  auto evaluate = [&](int evaluation, const double* w, double* g, int& status) {
    int moved = 0;
    for (int j = 1; j <= N; ++j) {
      if (w[j - 1] == U[j - 1]) continue;
      if (moved != 0) out.one_component_moved = false;
      moved = j;
    }
    if (!out.sequence.empty()) out.sequence += ' ';
    if (moved == 0) {
      out.sequence += '0';
    } else {
      out.sequence += w[moved - 1] > U[moved - 1] ? '+' : '-';
      out.sequence += std::to_string(moved);
    }
    out.numbers.push_back(evaluation);
    for (int i = 1; i <= N; ++i) {
      double value = coefficient_c(i) * w[0] * w[1] + coefficient_d(i) * w[i - 1] * w[i - 1];
      for (int j = 1; j <= N; ++j) value += coefficient_a(i, j) * w[j - 1];
      g[i - 1] = value;
    }
    if (evaluation == c.failing) status = FAILURE;
  };
  CENTRAL_DIFFERENCE_TANGENT(out.k.data(), U, steps, c.order, evaluate, c.stop_at_failure, out.status, c.base);
  return out;
}

using enum DifferenceOrder;
constexpr DifferenceBase NONE = DifferenceBase::NONE, FIRST = DifferenceBase::FIRST;

const Case CASES[] = {
    {"space_plus_first", 6, PLUS_FIRST, NONE, false, -1, "+1 +2 +3 +4 +5 +6 -1 -2 -3 -4 -5 -6"},
    {"space_plus_first_with_base", 6, PLUS_FIRST, FIRST, false, -1, "0 +1 +2 +3 +4 +5 +6 -1 -2 -3 -4 -5 -6"},
    {"plane_minus_first", 3, MINUS_FIRST, NONE, false, -1, "-1 -2 -3 +1 +2 +3"},
    {"plane_by_column", 3, BY_COLUMN, NONE, false, -1, "-1 +1 -2 +2 -3 +3"},
    {"space_by_column_with_base", 6, BY_COLUMN, FIRST, false, -1, "0 -1 +1 -2 +2 -3 +3 -4 +4 -5 +5 -6 +6"},
    {"stop_at_a_moved_evaluation", 6, PLUS_FIRST, NONE, true, 8, "+1 +2 +3 +4 +5 +6 -1 -2"},
    {"stop_at_the_base", 6, PLUS_FIRST, FIRST, true, 0, "0"},
    {"stop_in_the_first_half", 3, MINUS_FIRST, NONE, true, 2, "-1 -2"},
    {"stop_after_the_column_pair", 3, BY_COLUMN, NONE, true, 3, "-1 +1 -2 +2"},
    {"failure_without_stop_makes_all", 3, MINUS_FIRST, FIRST, false, 2, "0 -1 -2 -3 +1 +2 +3"},
};

class DifferenceTangent : public ::testing::TestWithParam<Case> {};

TEST_P(DifferenceTangent, MakesItsEvaluationsInTheStatedOrderAndMeetsTheClosedForm) {
  const Case& c = GetParam();
  const Outcome out = c.n_dofs == CAP_DOFS ? run<CAP_DOFS>(c) : run<CAP_DOFS_2D>(c);
  EXPECT_EQ(out.sequence, c.sequence);
  EXPECT_TRUE(out.one_component_moved) << "a moved component was not put back";
  // Numbered in the order made, the base 0.
  const int first = c.base == FIRST ? 0 : 1;
  for (std::size_t e = 0; e < out.numbers.size(); ++e) EXPECT_EQ(out.numbers[e], first + static_cast<int>(e));

  const bool failed = c.failing >= 0;
  EXPECT_EQ(out.status, failed ? FAILURE : STATUS_OK);
  const bool stopped = failed && c.stop_at_failure;
  for (int j = 1; j <= c.n_dofs; ++j) {
    for (int i = 1; i <= c.n_dofs; ++i) {
      const double k = out.k[static_cast<std::size_t>((i - 1) + c.n_dofs * (j - 1))];
      EXPECT_EQ(k, stopped ? UNWRITTEN : closed_form(i, j, U)) << "K(" << i << ", " << j << ")";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Orders, DifferenceTangent, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace test_difference_tangent
}  // namespace
}  // namespace pilecap
