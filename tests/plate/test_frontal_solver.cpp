// The frontal solver against a dense solution of the same equations written
// here: several element numberings (the solver takes them in its own order,
// with one front for all), prescribed,
// reported and free DOFs, reactions K u - f, a negative pivot, matrices that
// are not symmetric; the
// prescribed correction across iterations; and its failures (a zero pivot,
// a front beyond its capacity) as a status instead of a stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/plate/plate_fixture.hpp"

namespace pilecap::testing {
namespace {
namespace test_frontal_solver {

class FrontalSolverTest : public PlateTest {};

// A 3 x 2 mesh of distorted 8-node elements over 3 x 2, clamped with given
// rotations along x = 0 (code 1, some values not 0), one DOF reporting its
// value times its correction (code 2), the rest free.
struct SolverCase {
  const char* name;
  std::vector<int> element_order;
  double negative_spring = 0.0;  // on UZ of the middle node of the far edge
};

void build_case(const SolverCase& c, Mesh& mesh) {
  MeshPlan plan;
  plan.nx = 3;
  plan.ny = 2;
  plan.a = 3.0;
  plan.b = 2.0;
  plan.element_order = c.element_order;
  plan.corner = [](int ix, int iy, double& x, double& y) {
    x += 0.07 * std::sin(1.7 * ix + 0.3 * iy);
    y += 0.05 * std::cos(0.9 * ix - 1.1 * iy);
  };
  mesh = layout_mesh(plan);
  int clamped = 0;
  for (int iy = 0; iy <= 2 * plan.ny; ++iy) clamped += mesh.node_at(0, iy) != 0 ? 1 : 0;
  install_mesh(mesh, {.restraints = clamped + 1, .nodal_stiffnesses = 1});
  int v = 0;
  for (int iy = 0; iy <= 2 * plan.ny; ++iy) {
    const int node = mesh.node_at(0, iy);
    if (node == 0) continue;
    set_restraint(++v, node, {1, 1, 1, 1, 1, 1}, {0.0, 1e-3 * iy, -2e-3, 0.0, 5e-4 * iy, 0.0});
  }
  set_restraint(++v, mesh.node_at(6, 2), {0, 2, 0, 0, 0, 0}, {0.0, 250.0, 0.0, 0.0, 0.0, 0.0});
  PlateModel.nodal_stiffness_nodes(1) = mesh.node_at(6, 2);
  PlateModel.nodal_stiffnesses(1, PLATE_UZ) = c.negative_spring;
  int status = 0;
  PLATE_ELEMENT_MATRICES(PLATE_WITH_PILE_TANGENTS, status);
  ASSERT_EQ(status, 0);
  // Loads straight into the right-hand sides, different at every variable.
  for (int e = 1; e <= mesh.n_elements; ++e) {
    for (int i = 1; i <= PlateControl.NEVAB; ++i) PlateModel.element_vectors(e, i) = 10.0 * std::sin(0.37 * i + e);
  }
}

// Solves the installed equations with the frontal solver and expects the
// dense solution of the same equations: the displacements, the reactions
// K u - f of the prescribed DOFs and the reported values.
void expect_dense_solution(const char* name) {
  DenseSystem dense = assemble_dense();
  const int n = dense.n;
  std::vector<bool> fixed(n, false);
  std::vector<double> given(n, 0.0);
  std::vector<int> codes(n, 0);
  for (int v = 1; v <= PlateControl.NVFIX; ++v) {
    for (int d = 1; d <= PLATE_NODE_DOFS; ++d) {
      const int q = PLATE_EQUATION(PlateModel.restrained_nodes(v), d);
      codes[q - 1] = PlateModel.restraint_codes(v, d);
      fixed[q - 1] = codes[q - 1] == PLATE_RESTRAINT_PRESCRIBED;
      given[q - 1] = PlateModel.prescribed_values(v, d);
    }
  }
  const std::vector<double> u = dense_solve(dense, fixed, given);

  int status = 0;
  FRONTAL_SOLVE(status);
  ASSERT_EQ(status, 0) << name;
  EXPECT_EQ(static_cast<int>(FrontalScratch.eliminated.size()), n) << name;
  const double size =
      *std::max_element(u.begin(), u.end(), [](double a, double b) { return std::fabs(a) < std::fabs(b); });
  for (int q = 1; q <= n; ++q) {
    EXPECT_NEAR(PlateModel.DSDIS(q), u[q - 1], 1e-9 * std::fabs(size)) << name << ", equation " << q;
    double reaction = 0.0;
    if (codes[q - 1] == PLATE_RESTRAINT_PRESCRIBED) reaction = dense_residual(dense, u, q);
    if (codes[q - 1] == PLATE_RESTRAINT_REPORTED) reaction = given[q - 1] * u[q - 1];
    EXPECT_NEAR(PlateModel.nodal_reactions(q), reaction, 1e-9 * (std::fabs(reaction) + 1.0))
        << name << ", equation " << q;
  }
}

TEST_F(FrontalSolverTest, MatchesADenseSolutionForEveryElementOrder) {
  const std::vector<SolverCase> cases = {
      {"row order", {}},
      {"column order", {1, 3, 5, 2, 4, 6}},
      {"reversed", {6, 5, 4, 3, 2, 1}},
      {"scrambled", {4, 1, 6, 2, 5, 3}},
      {"negative pivot", {}, -1e9},
  };
  std::vector<int> fronts;
  for (const SolverCase& c : cases) {
    reset_plate_records();
    Mesh mesh;
    build_case(c, mesh);
    expect_dense_solution(c.name);
    fronts.push_back(FrontalScratch.largest_front);
  }
  // The solver takes the elements in its own order, whatever their numbers:
  // every numbering gives the front of the column sweep (two elements
  // across), narrower than that of the rows (three across).
  for (std::size_t k = 1; k < fronts.size(); ++k) EXPECT_EQ(fronts[k], fronts[0]) << cases[k].name;
}

// A mesh 12 elements long and 2 wide, numbered along its length, and the same
// mesh long the other way, numbered across: the solver takes both across
// their short side, with fronts of one width (the equations of a cut
// across two elements, far fewer than one along twelve), and leaves the
// order of the mesh numbered across as it is.
TEST_F(FrontalSolverTest, LongMeshAndItsTurnedTwinHaveOneFront) {
  struct Orientation {
    const char* name;
    int nx, ny;
  };
  std::vector<int> largest;
  for (const Orientation& o : {Orientation{"numbered along", 12, 2}, Orientation{"numbered across", 2, 12}}) {
    reset_plate_records();
    MeshPlan plan;
    plan.nx = o.nx;
    plan.ny = o.ny;
    plan.a = o.nx;
    plan.b = o.ny;
    install_mesh(layout_mesh(plan));
    std::vector<int> order;
    largest.push_back(PLATE_ELIMINATION_ORDER(order));
    ASSERT_EQ(order.size(), 24u) << o.name;
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (int e = 1; e <= 24; ++e) EXPECT_EQ(sorted[static_cast<std::size_t>(e - 1)], e) << o.name;
    if (o.nx == 2) {
      for (int e = 1; e <= 24; ++e) EXPECT_EQ(order[static_cast<std::size_t>(e - 1)], e) << "kept as numbered";
    }
  }
  EXPECT_EQ(largest[0], largest[1]);
  // A cut across two 8-node elements holds 5 + 3 nodes, and an element's
  // 5 more are entered before the cut behind it leaves.
  EXPECT_LE(largest[0], PLATE_NODE_DOFS * (5 + 3 + 5));
}

// Element matrices that are not symmetric (a pile's tangent couples its
// sideways force to its turn one way more than the other) are solved whole:
// every entry below the diagonal moved by up to a fifth of its mirror, for
// every element order.
TEST_F(FrontalSolverTest, SolvesElementMatricesThatAreNotSymmetric) {
  for (const SolverCase& c : {SolverCase{"row order", {}}, SolverCase{"scrambled", {4, 1, 6, 2, 5, 3}}}) {
    reset_plate_records();
    Mesh mesh;
    build_case(c, mesh);
    for (int e = 1; e <= mesh.n_elements; ++e) {
      for (int r = 2; r <= PlateControl.NEVAB; ++r) {
        for (int col = 1; col < r; ++col)
          PlateModel.element_matrices(e, r, col) *= 1.0 + 0.2 * std::sin(0.7 * r + 1.3 * col + e);
      }
    }
    expect_dense_solution(c.name);
  }
}

std::vector<double> solved_values(const Table1<double>& table, int n) {
  std::vector<double> values(n);
  for (int q = 1; q <= n; ++q) values[q - 1] = table(q);
  return values;
}

// The eliminated equations kept in blocks far smaller than a front column
// (every record in a block of its own, most larger than the block size) give
// the same bits as the default blocks, and a second solution fills the same
// blocks again without adding any.
TEST_F(FrontalSolverTest, SmallScratchBlocksGiveTheSameBits) {
  const std::vector<SolverCase> cases = {{"row order", {}}, {"scrambled", {4, 1, 6, 2, 5, 3}}};
  for (const SolverCase& c : cases) {
    reset_plate_records();
    Mesh mesh;
    build_case(c, mesh);
    const int n = mesh.equations();
    int status = 0;
    FRONTAL_SOLVE(status);
    ASSERT_EQ(status, 0) << c.name;
    const std::vector<double> solution = solved_values(PlateModel.DSDIS, n);
    const std::vector<double> reactions = solved_values(PlateModel.nodal_reactions, n);

    FrontalScratch = FrontalScratchRecord{};
    FrontalScratch.values.block_entries = 5;
    FrontalScratch.masks.block_entries = 1;
    for (int solution_number = 1; solution_number <= 2; ++solution_number) {
      FRONTAL_SOLVE(status);
      ASSERT_EQ(status, 0) << c.name;
      EXPECT_EQ(solved_values(PlateModel.DSDIS, n), solution) << c.name << ", solution " << solution_number;
      EXPECT_EQ(solved_values(PlateModel.nodal_reactions, n), reactions) << c.name << ", solution " << solution_number;
      EXPECT_GT(FrontalScratch.values.blocks.size(), std::size_t{1}) << c.name;
      EXPECT_EQ(FrontalScratch.values.blocks.size(), static_cast<std::size_t>(FrontalScratch.values.current + 1));
    }
  }
}

// Membrane, bending and drilling DOFs of a flat plate do not couple, so the
// front columns are mostly zeros: what is kept of them is at most half of
// the columns over their active widths.
TEST_F(FrontalSolverTest, KeepsOnlyTheCouplingsOfTheEliminatedEquations) {
  Mesh mesh;
  build_case({"row order", {}}, mesh);
  int status = 0;
  FRONTAL_SOLVE(status);
  ASSERT_EQ(status, 0);
  std::size_t widths = 0;
  for (const EliminatedEquation& record : FrontalScratch.eliminated) widths += record.width;
  std::size_t kept = 0;
  for (const FrontalScratchBlock<double>& block : FrontalScratch.values.blocks) kept += block.used;
  EXPECT_GT(kept, std::size_t{0});
  EXPECT_LE(2 * kept, widths);
}

// A prescribed DOF moves to its value times the load factor from where it
// stands: the full value at the first iteration, nothing more at the second
// (a regression: re-applying the value every iteration walked the DOF away).
TEST_F(FrontalSolverTest, PrescribedCorrectionClosesOnTheFactoredValue) {
  Mesh mesh;
  build_case({"row order", {}}, mesh);
  PlateControl.TCUR = 0.5;  // load factor 0.5
  for (int e = 1; e <= mesh.n_elements; ++e) {
    for (int i = 1; i <= PlateControl.NEVAB; ++i) PlateModel.element_vectors(e, i) = 0.0;
  }
  int status = 0;
  for (int iteration = 1; iteration <= 2; ++iteration) {
    for (int e = 1; e <= mesh.n_elements; ++e) {
      for (int i = 1; i <= PlateControl.NEVAB; ++i) PlateModel.element_vectors(e, i) = 0.0;
    }
    PLATE_ELEMENT_MATRICES(PLATE_WITH_PILE_TANGENTS, status);
    FRONTAL_SOLVE(status);
    ASSERT_EQ(status, 0);
    const int node = mesh.node_at(0, 4);
    const double expected = iteration == 1 ? 0.5 * 4e-3 : 0.0;
    EXPECT_NEAR(PlateModel.DSDIS(PLATE_EQUATION(node, PLATE_UY)), expected, 1e-15) << "iteration " << iteration;
    double largest = 0.0;
    for (int q = 1; q <= mesh.equations(); ++q) {
      if (iteration == 2) largest = std::max(largest, std::fabs(PlateModel.DSDIS(q)));
      PlateModel.TSDIS(q) += PlateModel.DSDIS(q);
    }
    EXPECT_LT(largest, 1e-12);
    EXPECT_NEAR(PlateModel.TSDIS(PLATE_EQUATION(node, PLATE_UY)), 0.5 * 4e-3, 1e-15);
  }
}

// An element with no stiffness at all: the first pivot is exactly zero.
TEST_F(FrontalSolverTest, ZeroPivotEndsWithTheListingLineAndTheStatus) {
  MeshPlan plan;
  plan.nx = plan.ny = 1;
  plan.young = 0.0;
  install_mesh(layout_mesh(plan));
  fio::open_memory(UNIT_PLATE_LISTING);
  int status = 0;
  PLATE_ELEMENT_MATRICES(PLATE_WITH_PILE_TANGENTS, status);
  ASSERT_EQ(status, 0);
  FRONTAL_SOLVE(status);
  EXPECT_EQ(status, STATUS_PLATE_ERROR);
  EXPECT_EQ(fio::memory_contents(UNIT_PLATE_LISTING),
            "    NEGATIVE OR ZERO PIVOT ENCOUNTERED FOR VARIABLE NO.    1 OF VALUE      0.000000E+00\n");
  EXPECT_EQ(PlateFailure.detail, "    ZERO PIVOT AT PLATE EQUATION 1 (NODE 1, DOF 1)");
}

TEST_F(FrontalSolverTest, FrontBeyondItsCapacityFailsWithoutWritingPastIt) {
  Mesh mesh;
  build_case({"row order", {}}, mesh);
  // Taken column by column, the first element needs 48, of which 18 leave
  // after it; the second adds 30 more, one beyond the capacity.
  PlateControl.front_size = 59;
  int status = 0;
  FRONTAL_SOLVE(status);
  EXPECT_EQ(status, STATUS_PLATE_ERROR);
  EXPECT_EQ(PlateFailure.detail, "    THE PLATE SOLVER NEEDS A FRONT OF MORE THAN 59 EQUATIONS");
}

}  // namespace test_frontal_solver
}  // namespace
}  // namespace pilecap::testing
