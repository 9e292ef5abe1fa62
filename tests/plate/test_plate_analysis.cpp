// The plate analysis from its data file to its reports: a simply supported
// square plate under a uniform load against the plate tables, with the
// reactions carrying the load; the same answer when every element's local
// numbering is turned by a quarter; a plate on linear springs, whose exact
// deflection is load / stiffness, converging in two iterations at every step
// of the stepping sequences; the step results file; and the files the plate
// analysis refuses to open.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "base/fio.hpp"
#include "model/model_store.hpp"
#include "tests/plate/plate_data_file.hpp"
#include "tests/support/report_scan.hpp"

namespace pilecap::testing {
namespace {
namespace test_plate_analysis {

class PlateAnalysisTest : public PlateRunTest {};

// ----------------------------------------------------------- listing tables

struct StepTables {
  int step = 0;
  double time = 0.0;
  std::vector<std::vector<double>> displacements, reactions;  // per node: number, six values
  std::vector<std::vector<double>> points;                    // per sampling point: k, x, y, eight stresses
};

// The tables of every converged step of a listing.
std::vector<StepTables> step_tables(const std::string& listing, int n_nodes) {
  const std::vector<std::string> lines = lines_of(listing);
  std::vector<StepTables> steps;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    StepTables s;
    if (std::sscanf(lines[i].c_str(), "   STEP =%d   TIME =%lf", &s.step, &s.time) == 2) {
      steps.push_back(s);
      continue;
    }
    if (steps.empty()) continue;
    auto read_rows = [&](std::vector<std::vector<double>>& rows) {
      for (int n = 0; n < n_nodes; ++n) rows.push_back(numbers_in(lines[i + 3 + static_cast<std::size_t>(n)]));
    };
    if (lines[i] == "      DISPLACEMENTS") read_rows(steps.back().displacements);
    if (lines[i] == "      REACTIONS") read_rows(steps.back().reactions);
    if (lines[i].rfind("     ELEMENT NO.=", 0) == 0) {
      for (std::size_t k = i + 1; k < lines.size() && !lines[k].empty(); ++k) {
        steps.back().points.push_back(numbers_in(lines[k]));
      }
    }
  }
  return steps;
}

// The node lines of every block of the step results file: label, 14 values.
std::vector<std::vector<std::vector<double>>> step_result_blocks(const std::string& text) {
  std::vector<std::vector<std::vector<double>>> blocks;
  for (const std::string& line : lines_of(text)) {
    if (line.rfind("STEP ", 0) == 0) {
      blocks.emplace_back();
    } else if (!blocks.empty() && line != "END_STEP_DATA") {
      blocks.back().push_back(numbers_in(line));
    }
  }
  return blocks;
}

// ------------------------------------------------------------------ models

constexpr double SIDE = 10.0;
constexpr double THICKNESS = 0.1;
constexpr double YOUNG = 1.0e7;
constexpr double POISSON = 0.3;
constexpr double PRESSURE = 1.0;

// A simply supported square plate of divisions x divisions elements under a
// uniform load: membrane and drilling DOFs held everywhere, w and the
// rotation along the edge held on the edges.
PlateDataFile simply_supported_plate(int divisions, Mesh& mesh, int nnode = 8, int ngaus = 2, bool turned = false) {
  MeshPlan plan;
  plan.nx = plan.ny = divisions;
  plan.nnode = nnode;
  plan.ngaus = ngaus;
  plan.a = plan.b = SIDE;
  plan.young = YOUNG;
  plan.poisson = POISSON;
  plan.thickness = THICKNESS;
  mesh = layout_mesh(plan);
  PlateDataFile f = data_file_of(mesh, turned);
  const int last = 2 * divisions;
  for (int n = 1; n <= mesh.n_nodes; ++n) {
    const bool x_edge = mesh.node_ix[n - 1] == 0 || mesh.node_ix[n - 1] == last;
    const bool y_edge = mesh.node_iy[n - 1] == 0 || mesh.node_iy[n - 1] == last;
    f.restraints.push_back({n, {1, 1, x_edge || y_edge, y_edge, x_edge, 1}, {}});
  }
  for (int e = 1; e <= mesh.n_elements; ++e) f.distributed_loads.push_back({e, {0, 0, PRESSURE, 0, 0, 0}});
  return f;
}

TEST_F(PlateAnalysisTest, SimplySupportedPlateMatchesThePlateTablesAndItsReactionsCarryTheLoad) {
  PlateRunFolder folder;
  Mesh mesh;
  const PlateDataFile file = simply_supported_plate(8, mesh);
  ASSERT_EQ(PlateRunFolder::run(file.text()), 0) << PlateFailure.detail;
  const std::vector<StepTables> steps = step_tables(PlateRunFolder::listing(), mesh.n_nodes);
  ASSERT_EQ(steps.size(), 1u);
  const StepTables& s = steps[0];
  EXPECT_EQ(s.step, 1);
  EXPECT_EQ(s.time, 1.0);

  // Centre deflection 0.00406 q a^4 / D and moment 0.0479 q a^2 (nu = 0.3),
  // the moment as the mean of the four sampling points nearest the centre.
  const double rigidity = YOUNG * std::pow(THICKNESS, 3) / (12 * (1 - POISSON * POISSON));
  const int centre = mesh.node_at(8, 8);
  EXPECT_NEAR(s.displacements[centre - 1][3], 0.00406 * PRESSURE * std::pow(SIDE, 4) / rigidity,
              0.02 * 0.00406 * PRESSURE * std::pow(SIDE, 4) / rigidity);
  double nearest = 1e300;
  for (const auto& p : s.points) nearest = std::min(nearest, std::hypot(p[1] - SIDE / 2, p[2] - SIDE / 2));
  double moment = 0.0;
  int n_nearest = 0;
  for (const auto& p : s.points) {
    if (std::hypot(p[1] - SIDE / 2, p[2] - SIDE / 2) > nearest + 1e-3) continue;
    moment += p[6];
    ++n_nearest;
  }
  EXPECT_EQ(n_nearest, 4);
  EXPECT_NEAR(moment / n_nearest, 0.0479 * PRESSURE * SIDE * SIDE, 0.02 * 0.0479 * PRESSURE * SIDE * SIDE);
  EXPECT_EQ(s.points.size(), 4u * mesh.n_elements);

  // The supports carry the whole load; no force acts in the plate's plane.
  double vertical = 0.0;
  double in_plane = 0.0;
  for (const auto& r : s.reactions) {
    vertical += r[3];
    in_plane += std::fabs(r[1]) + std::fabs(r[2]);
  }
  EXPECT_NEAR(vertical, -PRESSURE * SIDE * SIDE, 1e-5 * PRESSURE * SIDE * SIDE);
  EXPECT_LT(in_plane, 1e-6);

  // The step results file: its headings once, one block, the end line; node
  // lines hold the label, the displacements and the averaged stresses.
  const std::vector<std::string> lines = lines_of(PlateRunFolder::steps());
  ASSERT_EQ(lines.size(), 4u + mesh.n_nodes + 1);
  EXPECT_EQ(lines[0], "STEP_DATA");
  EXPECT_EQ(lines[1], "14");
  EXPECT_EQ(lines[2], "UX UY UZ ROTX ROTY ROTZ SXX SYY SXY MOM_X MOM_Y MOM_XY SH_XZ SH_YZ");
  EXPECT_EQ(lines[3], "STEP       1");
  EXPECT_EQ(lines.back(), "END_STEP_DATA");
  const std::vector<double> centre_line = numbers_in(lines[3 + centre]);
  ASSERT_EQ(centre_line.size(), 15u);
  EXPECT_EQ(centre_line[0], centre);
  EXPECT_NEAR(centre_line[3], s.displacements[centre - 1][3], 1e-4 * std::fabs(centre_line[3]));
  // The centre's average of the 16 sampling points around it, a little
  // below the peak moment.
  EXPECT_NEAR(centre_line[10], moment / n_nearest, 0.05 * moment / n_nearest);
}

// Every element's local numbering starts at its second corner, so xi runs
// along global y: the plate gives the same displacements and nodal stresses,
// and the concentrated load, located in the turned elements, reaches the
// supports.
TEST_F(PlateAnalysisTest, TurnedElementNumberingGivesTheSameAnswer) {
  constexpr double POINT_LOAD = 40.0;
  std::vector<std::vector<std::vector<double>>> results;
  for (bool turned : {false, true}) {
    reset_plate_records();
    PlateRunFolder folder;
    Mesh mesh;
    PlateDataFile file = simply_supported_plate(4, mesh, 8, 2, turned);
    file.concentrated_loads = {{3.3, 6.1, {0, 0, POINT_LOAD, 0, 0, 0}}};
    ASSERT_EQ(PlateRunFolder::run(file.text()), 0) << PlateFailure.detail;
    double vertical = 0.0;
    const std::vector<StepTables> tables = step_tables(PlateRunFolder::listing(), mesh.n_nodes);
    ASSERT_EQ(tables.size(), 1u);
    for (const auto& r : tables[0].reactions) vertical += r[3];
    EXPECT_NEAR(vertical, -(PRESSURE * SIDE * SIDE + POINT_LOAD), 1e-5 * POINT_LOAD) << "turned " << turned;
    results.push_back(step_result_blocks(PlateRunFolder::steps()).at(0));
  }
  ASSERT_EQ(results[0].size(), results[1].size());
  for (std::size_t column = 1; column < 15; ++column) {
    double largest = 0.0;
    for (const auto& row : results[0]) largest = std::max(largest, std::fabs(row[column]));
    for (std::size_t n = 0; n < results[0].size(); ++n) {
      EXPECT_NEAR(results[1][n][column], results[0][n][column], 1e-3 * largest)
          << "node " << n + 1 << " column " << column;
    }
  }
}

// A 2 x 2 plate on nodal springs (k under every node's w; the membrane and
// drilling DOFs on springs too) with the load P at every node: every node
// moves by f P / k, the plate stays flat, at the load factor f = TCUR of
// every step.
constexpr double NODE_LOAD = 50.0;
constexpr double NODE_SPRING = 1.0e4;

PlateDataFile plate_on_springs(Mesh& mesh, double dt) {
  MeshPlan plan;
  plan.a = plan.b = 4.0;
  mesh = layout_mesh(plan);
  PlateDataFile f = data_file_of(mesh);
  f.dt = dt;
  f.dtmin = 0.01;
  f.maxiter = 0;  // still two iterations a step
  for (int n = 1; n <= mesh.n_nodes; ++n) {
    f.nodal_loads.push_back({n, {0, 0, NODE_LOAD, 0, 0, 0}});
    f.nodal_stiffnesses.push_back({n, {1.0e3, 1.0e3, NODE_SPRING, 0, 0, 1.0e3}});
  }
  return f;
}

std::string step_line(int step, const char* time, const char* dt) {
  char line[80];
  std::snprintf(line, sizeof line, "STEP %5d   TCUR   =%10s  DT = %10s", step, time, dt);
  return line;
}

TEST_F(PlateAnalysisTest, LinearSpringsConvergeInTwoIterationsAtEveryStep) {
  struct Sequence {
    double dt;
    const char* dt_text;
    std::vector<const char*> times;  // TCUR of the steps as the log prints them
    std::vector<double> factors;
  };
  const Sequence sequences[] = {
      {0.15,
       "0.1500",
       {"0.1500", "0.3000", "0.4500", "0.6000", "0.7500", "0.9000", "1.0000"},
       {0.15, 0.3, 0.45, 0.6, 0.75, 0.9, 1.0}},
      // The tenth step lands a hair below 1, so an eleventh at 1 follows.
      {0.1,
       "0.1000",
       {"0.1000", "0.2000", "0.3000", "0.4000", "0.5000", "0.6000", "0.7000", "0.8000", "0.9000", "1.0000", "1.0000"},
       {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 1.0}},
  };
  for (const Sequence& q : sequences) {
    SCOPED_TRACE(q.dt_text);
    reset_plate_records();
    PlateRunFolder folder;
    Mesh mesh;
    ASSERT_EQ(PlateRunFolder::run(plate_on_springs(mesh, q.dt).text()), 0) << PlateFailure.detail;

    // The log: per step an empty line, the step line and two iteration records.
    std::vector<std::string> expected_steps;
    std::vector<std::string> steps;
    int step = 0;
    std::vector<int> iterations;
    for (const std::string& line : lines_of(PlateRunFolder::log())) {
      if (line.rfind("STEP ", 0) == 0) {
        steps.push_back(line);
        iterations.push_back(0);
      } else if (line.rfind("ITER =", 0) == 0) {
        ++iterations.back();
      }
    }
    for (const char* time : q.times) expected_steps.push_back(step_line(++step, time, q.dt_text));
    EXPECT_EQ(steps, expected_steps);
    EXPECT_EQ(iterations, std::vector<int>(q.times.size(), 2));

    // Every node moves by f P / k at every step; the plate stays flat.
    const std::vector<StepTables> tables = step_tables(PlateRunFolder::listing(), mesh.n_nodes);
    ASSERT_EQ(tables.size(), q.factors.size());
    for (std::size_t s = 0; s < tables.size(); ++s) {
      EXPECT_EQ(tables[s].step, static_cast<int>(s) + 1);
      for (const auto& row : tables[s].displacements) {
        EXPECT_NEAR(row[3], q.factors[s] * NODE_LOAD / NODE_SPRING, 1e-6 * NODE_LOAD / NODE_SPRING);
        EXPECT_NEAR(row[4], 0.0, 1e-12);
        EXPECT_NEAR(row[5], 0.0, 1e-12);
      }
    }
    EXPECT_EQ(step_result_blocks(PlateRunFolder::steps()).size(), q.factors.size());
  }
}

// The iteration record of the log and the debug trace of the first
// iteration: the correction of the translations D = U (the step's movement,
// 0.15 P / k at each of 21 nodes) and the load's norm RHS.
TEST_F(PlateAnalysisTest, IterationRecordsAndDebugTrace) {
  PlateRunFolder folder;
  Mesh mesh;
  fio::open_memory(UNIT_PLATE_CONSOLE);  // a host's console
  ASSERT_EQ(PlateRunFolder::run(plate_on_springs(mesh, 0.15).text()), 0) << PlateFailure.detail;
  const std::vector<std::string> console = lines_of(fio::memory_contents(UNIT_PLATE_CONSOLE));
  ASSERT_GE(console.size(), 3u);
  EXPECT_EQ(console[1], step_line(1, "0.1500", "0.1500"));
  EXPECT_EQ(console[2].substr(0, 30), "ITER =    1 ERR1 = 0.1000E+01 ");
  EXPECT_EQ(console[2].substr(30, 7), "ERR2 = ");
  const std::vector<std::string> log = lines_of(PlateRunFolder::log());
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(log[0], "");
  EXPECT_EQ(log[1], step_line(1, "0.1500", "0.1500"));
  EXPECT_EQ(log[2], "ITER =    1 ERR1 = 0.1000E+01 D =  0.3437E-02 U = 0.3437E-02 RHS =  0.3437E+02");
  EXPECT_EQ(log[3].substr(0, 18), "            ERR2 =");
  const std::vector<std::string> debug = lines_of(PlateRunFolder::debug());
  ASSERT_GE(debug.size(), 4u + 3 * (1 + mesh.n_nodes));
  EXPECT_EQ(debug[1], log[1]);
  EXPECT_EQ(debug[2], " ITER =            0           1");
  EXPECT_EQ(debug[3], " DSDIS");
  EXPECT_EQ(numbers_in(debug[4]).at(0), 1.0);
  EXPECT_NEAR(numbers_in(debug[4]).at(3), 0.15 * NODE_LOAD / NODE_SPRING, 1e-8);
  EXPECT_EQ(debug[4 + mesh.n_nodes], " TSDIS");
  EXPECT_EQ(debug[5 + 2 * mesh.n_nodes], " ASDIS + TSDIS");
}

// A failure in the stepping ends the analysis or the step attempt with its
// cause, naming the step, the iteration and the equation; the files are
// closed whole and none holds a value that is not a number. A bad element
// (turned inside out) is the model's error and ends the analysis. A zero
// pivot, a residual or a correction that runs away fails the attempt: it is
// tried again with shorter steps, and a plate that converges at no step down
// to the least one did not converge (status 0, no step), its first failure
// the cause it names.
TEST_F(PlateAnalysisTest, FailuresDuringTheSteppingEndTheAnalysisWithTheirCause) {
  struct Case {
    const char* name;
    std::function<void(PlateDataFile&)> change;
    std::string listing_line;
    std::string detail;
    bool runaway = false;
  };
  const Case cases[] = {
      {"an element numbered clockwise",
       [](PlateDataFile& f) {
         const std::vector<int> n = f.elements[0].nodes;
         f.elements[0].nodes = {n[0], n[3], n[2], n[1], n[7], n[6], n[5], n[4]};
       },
       "           ELEMENT NUMBER     1", "    ZERO OR NEGATIVE AREA IN PLATE ELEMENT 1"},
      {"a material without stiffness", [](PlateDataFile& f) { f.materials[0].young = 0.0; },
       "    NEGATIVE OR ZERO PIVOT ENCOUNTERED FOR VARIABLE NO.    1 OF VALUE      0.000000E+00",
       "    ZERO PIVOT AT PLATE EQUATION 1 (NODE 1, DOF 1), STEP 1, ITERATION 1", true},
      // The norm of loads of 1e300 overflows: the largest load names the equation.
      {"loads whose norm overflows",
       [](PlateDataFile& f) {
         for (auto& load : f.nodal_loads) load.values = {0, 0, 1e300, 0, 0, 0};
         f.nodal_loads[4].values[2] = 2e300;
       },
       "    THE RESIDUAL IS NOT FINITE AT PLATE EQUATION 27 (NODE 5, DOF 3), STEP 1, ITERATION 1",
       "    THE RESIDUAL IS NOT FINITE AT PLATE EQUATION 27 (NODE 5, DOF 3), STEP 1, ITERATION 1", true},
      // A plate of almost no stiffness under a large load moves beyond the
      // largest number: the correction overflows, no pivot being 0.
      {"a correction beyond the largest number",
       [](PlateDataFile& f) {
         f.materials[0].young = 1e-200;
         for (auto& load : f.nodal_loads) load.values = {0, 0, 1e150, 0, 0, 0};
       },
       "", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_plate_records();
    PlateRunFolder folder;
    Mesh mesh;
    PlateDataFile file = plate_on_springs(mesh, 1.0);
    for (auto& spring : file.nodal_stiffnesses) spring.values = {};
    c.change(file);
    EXPECT_EQ(PlateRunFolder::run(file.text()), c.runaway ? 0 : STATUS_PLATE_ERROR);
    const std::vector<std::string> listing = lines_of(PlateRunFolder::listing());
    const std::string& cause = c.runaway ? PlateFailure.unconverged : PlateFailure.detail;
    if (c.runaway) {
      EXPECT_EQ(PlateControl.STEP, 1);
      EXPECT_EQ(PlateFailure.detail, "");
    }
    if (c.detail.empty()) {
      EXPECT_EQ(cause.rfind("    THE CORRECTION IS NOT FINITE AT PLATE EQUATION ", 0), 0u) << cause;
      EXPECT_NE(cause.find(", STEP 1, ITERATION 1"), std::string::npos) << cause;
      EXPECT_EQ(listing.back(), cause);
    } else {
      EXPECT_EQ(cause, c.detail);
      EXPECT_NE(std::find(listing.begin(), listing.end(), c.listing_line), listing.end());
    }
    for (const std::string& text :
         {PlateRunFolder::listing(), PlateRunFolder::steps(), PlateRunFolder::log(), PlateRunFolder::debug()}) {
      EXPECT_EQ(first_non_finite_word(text), "");
    }
    EXPECT_EQ(PlateRunFolder::steps(), "END_STEP_DATA\n");
    const std::string first_step = "\n" + step_line(1, "1.0000", "1.0000") + "\n";
    if (c.runaway) {
      // Halved from 1 down to the least step, each attempt announced.
      const std::string log = PlateRunFolder::log();
      EXPECT_EQ(log.rfind(first_step, 0), 0u) << log;
      EXPECT_NE(log.find(step_line(1, "0.0156", "0.0156")), std::string::npos) << log;
      EXPECT_EQ(lines_of(log).back(), "error, REQUIRED INCREMENT LESS THAN MINIMUM SPECIFIED");
      EXPECT_NE(std::find(listing.begin(), listing.end(),
                          "    THE STEP IS TRIED AGAIN FROM THE LAST CONVERGED STEP, HALF AS LONG"),
                listing.end());
    } else {
      EXPECT_EQ(PlateRunFolder::log(), first_step);
    }
    for (int unit = UNIT_PLATE_CONTROL; unit <= UNIT_PLATE_DEBUG; ++unit) EXPECT_FALSE(fio::is_open(unit));
    EXPECT_FALSE(PlateModel.element_matrices.created());
  }
}

// The host's stop request reaches the plate's stepping: with the value 1 in
// the stop-request file the analysis ends with the stop status before its
// first iteration, its files closed whole; with 0 it runs to the end.
TEST_F(PlateAnalysisTest, StopRequestEndsTheSteppingWithTheStopStatus) {
  for (const char* request : {"1\n", "0\n"}) {
    SCOPED_TRACE(request);
    reset_plate_records();
    PlateRunFolder folder;
    RunFiles.stop_request_file = "stop.txt";
    PlateRunFolder::write("stop.txt", request);
    Mesh mesh;
    const int status = PlateRunFolder::run(plate_on_springs(mesh, 0.5).text());
    if (request[0] == '1') {
      EXPECT_EQ(status, STATUS_STOPPED_BY_USER);
      EXPECT_EQ(PlateRunFolder::steps(), "END_STEP_DATA\n");
      EXPECT_EQ(PlateRunFolder::log(), "\n" + step_line(1, "0.5000", "0.5000") + "\n");
    } else {
      EXPECT_EQ(status, 0);
      const std::vector<std::string> log = lines_of(PlateRunFolder::log());
      EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("STEP ", 0) == 0; }),
                2);
    }
    for (int unit = UNIT_PLATE_CONTROL; unit <= UNIT_PLATE_DEBUG; ++unit) EXPECT_FALSE(fio::is_open(unit));
    RunFiles.stop_request_file.clear();
  }
}

// A pile under the plate's centre whose answer a test chooses: a linear
// spring of PILE_SPRING on every head DOF, until the call numbered
// `spoiled_call`, which answers NaN (a failed pile solution) or writes the
// stop request (a host asking to stop while the plate iterates).
struct ScriptedPile {
  int calls = 0;
  int spoiled_call = 0;
  bool stop = false;
  bool unclosed = false;  // the spoiled call answers springs, its lateral solution not closed
};
ScriptedPile scripted_pile;
constexpr double PILE_SPRING = 1.0e5;

void scripted_response(std::vector<PlatePileResponse>& piles, int /*with_stiffness*/, int& /*status*/) {
  ++scripted_pile.calls;
  const bool spoiled = scripted_pile.calls == scripted_pile.spoiled_call;
  if (spoiled && scripted_pile.stop) PlateRunFolder::write("stop.txt", "1\n");
  if (spoiled && scripted_pile.unclosed) PlatePileCoupling.unclosed = 1;
  const bool not_a_number = spoiled && !scripted_pile.stop && !scripted_pile.unclosed;
  for (PlatePileResponse& r : piles) {
    for (int i = 1; i <= PLATE_NODE_DOFS; ++i) {
      r.head_forces(i) = not_a_number ? std::nan("") : -PILE_SPRING * r.head_displacement(i);
      for (int j = 1; j <= PLATE_NODE_DOFS; ++j) r.head_stiffness(i, j) = i == j ? -PILE_SPRING : 0.0;
    }
  }
}

// Runs the plate of `file` (a 4 x 4 mesh) with one pile under its centre,
// answered by `responder`; returns the status of the analysis.
int run_file_with_one_pile(PlatePileResponder responder, PlateDataFile file) {
  PileTable.n_piles = 1;
  EXPECT_TRUE(PileTable.head_x.create("head_x", 1));
  SET_PLATE_PILE_RESPONDER(responder);
  file.piles = {{2.0, 2.0}};
  file.pile_springs = 1;
  const int status = PlateRunFolder::run(file.text());
  SET_PLATE_PILE_RESPONDER(nullptr);
  PileTable.head_x.release();
  PileTable.n_piles = 0;
  return status;
}

// The plate on springs with one pile under its centre, answered by
// `responder`, in load steps of dt; returns the status of the analysis.
int run_with_one_pile(PlatePileResponder responder, double dt) {
  Mesh mesh;
  return run_file_with_one_pile(responder, plate_on_springs(mesh, dt));
}

// The stop request is polled at every iteration of the stepping, not only
// before it: written during the third iteration, it ends the analysis with
// the stop status before the fourth. A pile response that is not a number
// ends the step attempt, before any file receives the value: the listing
// names the pile, the step and the iteration, and the step is tried again
// from the converged one with tangents sized by the piles' movement; the
// plate carries its whole load.
TEST_F(PlateAnalysisTest, StopRequestAndSpoiledPileResponsesEndTheIterationAtOnce) {
  for (const bool stop : {true, false}) {
    SCOPED_TRACE(stop ? "stop request" : "pile response not a number");
    reset_plate_records();
    PlateRunFolder folder;
    RunFiles.stop_request_file = "stop.txt";
    scripted_pile = ScriptedPile{.spoiled_call = 4, .stop = stop};
    const int status = run_with_one_pile(scripted_response, 0.5);
    RunFiles.stop_request_file.clear();
    // Step 1 converges in two iterations and its state is evaluated once
    // more as an answer; the fourth call is step 2's first, which a stop
    // request lets finish and a spoiled response ends.
    const std::vector<std::string> log = lines_of(PlateRunFolder::log());
    const auto iterations =
        std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("ITER =", 0) == 0; });
    if (stop) {
      EXPECT_EQ(iterations, 3);
      EXPECT_EQ(status, STATUS_STOPPED_BY_USER);
      EXPECT_EQ(scripted_pile.calls, 4);
    } else {
      // Step 1, then step 2 at 1.0 again, two iterations each.
      EXPECT_EQ(iterations, 4);
      EXPECT_EQ(status, 0);
      EXPECT_EQ(PlateControl.converged_time, 1.0);
      const std::vector<std::string> listing = lines_of(PlateRunFolder::listing());
      EXPECT_NE(
          std::find(listing.begin(), listing.end(), "    THE RESPONSE OF PILE 1 IS NOT FINITE, STEP 2, ITERATION 1"),
          listing.end());
      EXPECT_EQ(std::find(listing.begin(), listing.end(),
                          "    THE STEP IS TRIED AGAIN FROM THE LAST CONVERGED STEP, HALF AS LONG"),
                listing.end());
      EXPECT_NE(PlateRunFolder::debug().find("TRIED AGAIN WITH TANGENTS SIZED BY THE PILES' MOVEMENT"),
                std::string::npos);
    }
    for (const std::string& text :
         {PlateRunFolder::listing(), PlateRunFolder::steps(), PlateRunFolder::log(), PlateRunFolder::debug()}) {
      EXPECT_EQ(first_non_finite_word(text), "");
    }
    for (int unit = UNIT_PLATE_CONTROL; unit <= UNIT_PLATE_DEBUG; ++unit) EXPECT_FALSE(fio::is_open(unit));
  }
}

// A linear pile whose lateral solution does not close from the step
// numbered unclosed_from_step on (0: always closes).
int unclosed_from_step = 0;

void unclosed_response(std::vector<PlatePileResponse>& piles, int with_stiffness, int& status) {
  scripted_pile = ScriptedPile{};
  scripted_response(piles, with_stiffness, status);
  if (unclosed_from_step > 0 && PlateControl.STEP >= unclosed_from_step) PlatePileCoupling.unclosed = 1;
}

// A pile whose lateral solution did not close at the plate's state gives
// the plate no answer: the step attempt fails with the pile named on the
// listing and is tried again from the converged step, where the pile
// closes; the plate carries its whole load. Without it the state would
// have been taken (the pile's forces are finite). A step whose every
// attempt fails is halved: the pile that never closes at step 2.
TEST_F(PlateAnalysisTest, PileThatDidNotCloseFailsTheStepAttempt) {
  reset_plate_records();
  {
    PlateRunFolder folder;
    scripted_pile = ScriptedPile{.spoiled_call = 4, .unclosed = true};
    EXPECT_EQ(run_with_one_pile(scripted_response, 0.5), 0);
    EXPECT_EQ(PlateControl.converged_time, 1.0);
    // Step 1 at 0.5, then step 2 tried at 1.0 and again at 1.0.
    EXPECT_EQ(PlateControl.STEP, 3);
    const std::vector<std::string> listing = lines_of(PlateRunFolder::listing());
    EXPECT_NE(std::find(listing.begin(), listing.end(),
                        "    THE LATERAL SOLUTION OF PILE 1 DID NOT CLOSE, STEP 2, ITERATION 1"),
              listing.end());
    EXPECT_NE(PlateRunFolder::debug().find("TRIED AGAIN WITH TANGENTS SIZED BY THE PILES' MOVEMENT"),
              std::string::npos);
    EXPECT_EQ(PlatePileCoupling.unclosed, 0);
  }
  reset_plate_records();
  PlateRunFolder folder;
  unclosed_from_step = 2;
  EXPECT_EQ(run_with_one_pile(unclosed_response, 0.5), 0);
  unclosed_from_step = 0;
  EXPECT_EQ(PlateControl.converged_time, 0.5) << "the first step alone converged";
  const std::vector<std::string> listing = lines_of(PlateRunFolder::listing());
  EXPECT_NE(std::find(listing.begin(), listing.end(),
                      "    THE STEP IS TRIED AGAIN FROM THE LAST CONVERGED STEP, HALF AS LONG"),
            listing.end());
}

// A pile whose answer runs away past a head movement: linear springs of
// PILE_SPRING until the largest head displacement passes `limit`, then forces
// whose norm overflows (as a pile loaded past what it carries drives the
// plate's iteration). Records the largest head displacement it was asked at.
struct RunawayPile {
  double limit = std::numeric_limits<double>::infinity();
  double largest = 0.0;
};
RunawayPile runaway_pile;

void runaway_response(std::vector<PlatePileResponse>& piles, int /*with_stiffness*/, int& /*status*/) {
  for (PlatePileResponse& r : piles) {
    double moved = 0.0;
    for (int i = 1; i <= PLATE_NODE_DOFS; ++i) moved = std::max(moved, std::fabs(r.head_displacement(i)));
    runaway_pile.largest = std::max(runaway_pile.largest, moved);
    for (int i = 1; i <= PLATE_NODE_DOFS; ++i) {
      r.head_forces(i) = moved > runaway_pile.limit ? 1.0e300 : -PILE_SPRING * r.head_displacement(i);
      for (int j = 1; j <= PLATE_NODE_DOFS; ++j) r.head_stiffness(i, j) = i == j ? -PILE_SPRING : 0.0;
    }
  }
}

// A step whose iteration runs away after steps that converged is tried again
// shorter, down to the least step: the analysis keeps what converged and ends
// without error below the full load. The plate being linear, the pile moves
// in proportion to the load, so the last converged time lies within two
// least steps below the fraction at which the pile reaches its limit.
TEST_F(PlateAnalysisTest, RunawayAfterConvergedStepsEndsBelowTheFullLoad) {
  auto run = [](double limit) {
    reset_plate_records();
    PlateRunFolder folder;
    runaway_pile = RunawayPile{.limit = limit};
    const int status = run_with_one_pile(runaway_response, 0.25);
    for (const std::string& text : {PlateRunFolder::listing(), PlateRunFolder::steps(), PlateRunFolder::log()}) {
      EXPECT_EQ(first_non_finite_word(text), "");
    }
    return std::make_pair(status, lines_of(PlateRunFolder::listing()));
  };
  const auto [full_status, full_listing] = run(std::numeric_limits<double>::infinity());
  ASSERT_EQ(full_status, 0);
  ASSERT_EQ(PlateControl.converged_time, 1.0);
  const double full_movement = runaway_pile.largest;
  ASSERT_GT(full_movement, 0.0);

  constexpr double LIMIT_FRACTION = 0.6;
  const auto [status, listing] = run(LIMIT_FRACTION * full_movement);
  EXPECT_EQ(status, 0) << PlateFailure.detail;
  EXPECT_LE(PlateControl.converged_time, LIMIT_FRACTION);
  EXPECT_GT(PlateControl.converged_time, LIMIT_FRACTION - 2 * PlateControl.DTMIN);
  // Corrections that run away are taken back within the attempt (no line
  // of the listing), which then fails and is halved.
  static_cast<void>(listing);
}

// A pile whose answer the plate's iteration cannot settle or settles
// slowly: a linear spring of PILE_SPRING on every head DOF whose reported
// tangent is `tangent_factor` times the spring (a tangent stiffer than the
// pile: each correction falls short by the same share), and, where
// `swing` is not 0, a vertical force of +-swing that changes sign from
// one iteration to the next (a pile whose answer wanders, as one past its
// capacity does).
struct WanderingPile {
  double tangent_factor = 1.0;
  double swing = 0.0;
};
WanderingPile wandering_pile;

void wandering_response(std::vector<PlatePileResponse>& piles, int /*with_stiffness*/, int& /*status*/) {
  const double swing = PlateControl.ITER % 2 == 0 ? wandering_pile.swing : -wandering_pile.swing;
  for (PlatePileResponse& r : piles) {
    for (int i = 1; i <= PLATE_NODE_DOFS; ++i) {
      r.head_forces(i) = -PILE_SPRING * r.head_displacement(i) + (i == 1 ? swing : 0.0);
      for (int j = 1; j <= PLATE_NODE_DOFS; ++j) {
        r.head_stiffness(i, j) = i == j ? -wandering_pile.tangent_factor * PILE_SPRING : 0.0;
      }
    }
  }
}

// The iterations of every step attempt of the convergence log.
std::vector<int> iterations_per_attempt(const std::string& log) {
  std::vector<int> attempts;
  for (const std::string& line : lines_of(log)) {
    if (line.rfind("STEP ", 0) == 0) attempts.push_back(0);
    if (line.rfind("ITER =", 0) == 0 && !attempts.empty()) ++attempts.back();
  }
  return attempts;
}

// A run of the plate on springs with the wandering pile under its centre, in
// two steps, its iteration limit generous and its least step 0.2: the
// iterations of each attempt, the debug trace, the converged share and the
// displacements of the last converged step, per node.
constexpr int GENEROUS_LIMIT = 400;
struct WanderingRun {
  std::vector<int> attempts;
  std::string debug;
  double converged_time = 0.0;
  std::vector<std::vector<double>> displacements;
};
WanderingRun run_wandering(double tangent_factor, double swing) {
  reset_plate_records();
  PlateRunFolder folder;
  wandering_pile = WanderingPile{.tangent_factor = tangent_factor, .swing = swing};
  Mesh mesh;
  PlateDataFile f = plate_on_springs(mesh, 0.5);
  f.maxiter = GENEROUS_LIMIT;
  f.dtmin = 0.2;
  EXPECT_EQ(run_file_with_one_pile(wandering_response, f), 0) << PlateFailure.detail;
  WanderingRun r{
      iterations_per_attempt(PlateRunFolder::log()), PlateRunFolder::debug(), PlateControl.converged_time, {}};
  const std::vector<StepTables> steps = step_tables(PlateRunFolder::listing(), mesh.n_nodes);
  if (!steps.empty()) r.displacements = steps.back().displacements;
  return r;
}

// The largest displacement of `exact` and the largest difference of `other`
// from it, over every node's displacements.
std::pair<double, double> displacement_difference(const WanderingRun& exact, const WanderingRun& other) {
  double largest = 0.0, difference = 0.0;
  for (std::size_t n = 0; n < exact.displacements.size(); ++n) {
    for (std::size_t k = 1; k < exact.displacements[n].size(); ++k) {
      largest = std::max(largest, std::fabs(exact.displacements[n][k]));
      difference = std::max(difference, std::fabs(other.displacements.at(n).at(k) - exact.displacements[n][k]));
    }
  }
  return {largest, difference};
}

// A step attempt whose residual stops sinking ends long before a generous
// iteration limit, and the step is halved as for one that used the limit
// up; an attempt whose residual sinks slowly but steadily (a tangent three
// times the pile's spring) still converges, to the answer of the exact
// tangent, and the whole load is carried.
TEST_F(PlateAnalysisTest, AttemptWhoseResidualStopsSinkingEndsBeforeTheIterationLimit) {
  const WanderingRun exact = run_wandering(1.0, 0.0);
  ASSERT_EQ(exact.converged_time, 1.0);
  EXPECT_EQ(exact.attempts.size(), 2u);
  ASSERT_FALSE(exact.displacements.empty());

  const WanderingRun slow = run_wandering(3.0, 0.0);
  EXPECT_EQ(slow.converged_time, 1.0) << "a slow but steady attempt converges";
  EXPECT_EQ(slow.attempts.size(), 2u) << "each of the two steps in one attempt";
  EXPECT_EQ(slow.debug.find("NO PROGRESS"), std::string::npos);
  ASSERT_EQ(slow.displacements.size(), exact.displacements.size());
  const auto [largest, difference] = displacement_difference(exact, slow);
  EXPECT_LE(difference, 1e-3 * largest) << "the plate's tolerance of the step's movement";

  // A swing of a fifth of the first step's load (NODE_LOAD on every node,
  // half of it at the first step): no attempt settles.
  const double step_load = 0.5 * NODE_LOAD * static_cast<double>(exact.displacements.size());
  const WanderingRun stalled = run_wandering(1.0, 0.2 * step_load);
  EXPECT_EQ(stalled.converged_time, 0.0);
  ASSERT_FALSE(stalled.attempts.empty());
  for (int iterations : stalled.attempts) EXPECT_LT(iterations, GENEROUS_LIMIT / 4);
  std::size_t noted = 0;
  for (std::size_t at = stalled.debug.find("NO PROGRESS AFTER"); at != std::string::npos;
       at = stalled.debug.find("NO PROGRESS AFTER", at + 1)) {
    ++noted;
  }
  EXPECT_EQ(noted, stalled.attempts.size()) << "the debug trace names every attempt that stopped sinking";
}

// A pile whose vertical force swings by a pound from one iteration to the
// next (the plate's whole load 3,250 lb): no correction settles, but every
// state the iteration reaches balances within what an answer of the cap may
// leave unbalanced (10 lb at the least). Each attempt that stops sinking
// takes its least balanced state, and the plate carries its whole load in
// its two steps, standing where the exact pile's plate stands within the
// pound's share of the spring; a swing of a fifth of a step's load
// (above) balances no state and carries nothing.
TEST_F(PlateAnalysisTest, AttemptThatSwingsWithinTheBalanceOfAnAnswerTakesItsBalancedState) {
  constexpr double SWING = 1.0;  // lb
  const WanderingRun exact = run_wandering(1.0, 0.0);
  ASSERT_EQ(exact.converged_time, 1.0);
  const WanderingRun swinging = run_wandering(1.0, SWING);
  EXPECT_EQ(swinging.converged_time, 1.0);
  EXPECT_EQ(swinging.attempts.size(), 2u) << "each step in one attempt";
  EXPECT_NE(swinging.debug.find("BALANCED AS AN ANSWER MUST"), std::string::npos);
  ASSERT_EQ(swinging.displacements.size(), exact.displacements.size());
  const auto [largest, difference] = displacement_difference(exact, swinging);
  EXPECT_GT(largest, 0.0);
  EXPECT_LE(difference, 10.0 * SWING / PILE_SPRING);
}

// A linear pile whose fine tangent has the wrong sign (as a difference
// tangent buried in the pile solutions' noise can read) and whose tangent
// formed by its movement is exact; records, for every call that forms
// tangents by the movement, the iteration, the head's displacement and the
// increment the plate gave it.
struct MovementCall {
  int iteration;
  PlateVector6 head, increment;
};
std::vector<MovementCall> movement_calls;

void fine_tangent_wrong_response(std::vector<PlatePileResponse>& piles, int with_stiffness, int& /*status*/) {
  const bool by_movement = PlateControl.tangent_steps == PLATE_TANGENT_BY_MOVEMENT;
  for (PlatePileResponse& r : piles) {
    // The increments size the tangents: the calls that form them.
    if (by_movement && with_stiffness == 1)
      movement_calls.push_back({PlateControl.ITER, r.head_displacement, r.head_increment});
    for (int i = 1; i <= PLATE_NODE_DOFS; ++i) {
      r.head_forces(i) = -PILE_SPRING * r.head_displacement(i);
      for (int j = 1; j <= PLATE_NODE_DOFS; ++j) {
        r.head_stiffness(i, j) = i == j ? (by_movement ? -PILE_SPRING : 10.0 * PILE_SPRING) : 0.0;
      }
    }
  }
}

// A step attempt that fails is tried once more at the same share with the
// piles' tangents formed by their movement before the step is halved: the
// plate carries its whole load in its two steps. The increment each pile is
// given is the attempt's last correction at its head: where no correction
// was taken back, the change of the head's displacement since the
// iteration before, and nothing before the attempt's first correction.
TEST_F(PlateAnalysisTest, FailedAttemptIsTriedAgainWithTangentsFormedByThePilesMovement) {
  reset_plate_records();
  PlateRunFolder folder;
  movement_calls.clear();
  EXPECT_EQ(run_with_one_pile(fine_tangent_wrong_response, 0.5), 0) << PlateFailure.detail;
  EXPECT_EQ(PlateControl.converged_time, 1.0);
  EXPECT_EQ(PlateControl.STEP, 3) << "each step converged at its own share";
  const std::string debug = PlateRunFolder::debug();
  std::size_t retries = 0;
  for (std::size_t at = debug.find("TRIED AGAIN WITH TANGENTS SIZED BY THE PILES' MOVEMENT"); at != std::string::npos;
       at = debug.find("TRIED AGAIN WITH TANGENTS SIZED BY THE PILES' MOVEMENT", at + 1)) {
    ++retries;
  }
  EXPECT_EQ(retries, 2u);
  EXPECT_EQ(PlateControl.tangent_steps, PLATE_TANGENT_FINE) << "every new step starts with the fine tangents";
  ASSERT_GE(movement_calls.size(), 4u);
  int compared = 0;
  for (std::size_t k = 0; k < movement_calls.size(); ++k) {
    const MovementCall& call = movement_calls[k];
    if (call.iteration == 0) {
      for (int d = 1; d <= PLATE_NODE_DOFS; ++d) EXPECT_EQ(call.increment(d), 0.0);
      continue;
    }
    if (k == 0 || movement_calls[k - 1].iteration != call.iteration - 1) continue;
    double scale = 0.0;
    for (int d = 1; d <= PLATE_NODE_DOFS; ++d) scale = std::max(scale, std::fabs(call.increment(d)));
    for (int d = 1; d <= PLATE_NODE_DOFS; ++d) {
      EXPECT_NEAR(call.increment(d), call.head(d) - movement_calls[k - 1].head(d), 1e-12 * scale + 1e-300);
    }
    ++compared;
  }
  EXPECT_GE(compared, 2);
}

// A pile in a soil that moves by TCUR x SOIL_MOVEMENT (cap axes X, Y, Z):
// linear springs of PILE_SPRING on every head DOF against that movement,
// until the largest head displacement passes `limit`, then forces whose norm
// overflows (a step too long for the pile). Records the pseudo-time and the
// head displacement of every call.
struct PileInMovingSoil {
  double limit = std::numeric_limits<double>::infinity();
  std::vector<std::pair<double, PlateVector6>> calls;
};
PileInMovingSoil moving_soil_pile;
constexpr std::array<double, 3> SOIL_MOVEMENT = {0.3, 1.0, -0.6};

double soil_movement(int k) {
  return k <= 3 ? PlateControl.TCUR * SOIL_MOVEMENT[static_cast<std::size_t>(k - 1)] : 0.0;
}

void moving_soil_response(std::vector<PlatePileResponse>& piles, int /*with_stiffness*/, int& /*status*/) {
  for (PlatePileResponse& r : piles) {
    moving_soil_pile.calls.emplace_back(PlateControl.TCUR, r.head_displacement);
    double moved = 0.0;
    for (int i = 1; i <= PLATE_NODE_DOFS; ++i) moved = std::max(moved, std::fabs(r.head_displacement(i)));
    for (int i = 1; i <= PLATE_NODE_DOFS; ++i) {
      r.head_forces(i) =
          moved > moving_soil_pile.limit ? 1.0e300 : -PILE_SPRING * (r.head_displacement(i) - soil_movement(i));
      for (int j = 1; j <= PLATE_NODE_DOFS; ++j) r.head_stiffness(i, j) = i == j ? -PILE_SPRING : 0.0;
    }
  }
}

// The carrier of a cap on that pile: the soil's movement itself.
void carry_with_moving_soil(double translation[3]) {
  for (int k = 1; k <= 3; ++k) translation[k - 1] = soil_movement(k);
}

// A plate held by one pile whose soil moves carries nothing: its answer is
// the soil's movement. With the carrier every node takes the movement of
// each step attempt before its first element pass, so the pile is asked
// about its soil's own movement at every call: at the first step, at every
// later one (the change since the converged step on top of it) and at a
// step tried again shorter after a runaway (from the converged step, not from
// the attempt that ran away); through the plate's DOFs and back, with the
// vertical X the plate's -UZ. Without a carrier the first call is at rest.
TEST_F(PlateAnalysisTest, CarriedPlateAsksThePileAboutItsSoilsMovementAtEveryCall) {
  auto run = [](PlateCarrier carrier, double limit) {
    reset_plate_records();
    PlateRunFolder folder;
    moving_soil_pile = PileInMovingSoil{.limit = limit, .calls = {}};
    MeshPlan plan;
    plan.a = plan.b = 4.0;
    PlateDataFile file = data_file_of(layout_mesh(plan));
    file.dt = 0.25;
    file.dtmin = 0.01;
    SET_PLATE_CARRIER(carrier);
    const int status = run_file_with_one_pile(moving_soil_response, file);
    SET_PLATE_CARRIER(nullptr);
    return status;
  };
  for (const double limit : {std::numeric_limits<double>::infinity(), 0.6}) {
    SCOPED_TRACE(limit);
    ASSERT_EQ(run(carry_with_moving_soil, limit), 0) << PlateFailure.detail;
    // Halved from 0.75 after 0.5 to 0.5625 and 0.59375, then walked in
    // steps below DTMIN (down to 2^-9, the largest halving of the first
    // step within an eighth of DTMIN) to the last such step short of the
    // limit at 0.6.
    EXPECT_EQ(PlateControl.converged_time, limit > 1.0 ? 1.0 : 0.599609375);
    ASSERT_FALSE(moving_soil_pile.calls.empty());
    // The final pass, after the stepping, is at the converged plate.
    moving_soil_pile.calls.back().first = PlateControl.converged_time;
    for (const auto& [time, w] : moving_soil_pile.calls) {
      for (int k = 1; k <= PLATE_NODE_DOFS; ++k) {
        const double soil = k <= 3 ? time * SOIL_MOVEMENT[static_cast<std::size_t>(k - 1)] : 0.0;
        EXPECT_NEAR(w(k), soil, 1e-12) << "at time " << time << ", component " << k;
      }
    }
  }
  ASSERT_EQ(run(nullptr, std::numeric_limits<double>::infinity()), 0) << PlateFailure.detail;
  for (int k = 1; k <= PLATE_NODE_DOFS; ++k) EXPECT_EQ(moving_soil_pile.calls.front().second(k), 0.0);
}

// A first step beyond TEND solves nothing: the step results file holds only
// its end line.
TEST_F(PlateAnalysisTest, FirstStepBeyondTheEndSolvesNothing) {
  PlateRunFolder folder;
  Mesh mesh;
  ASSERT_EQ(PlateRunFolder::run(plate_on_springs(mesh, 2.0).text()), 0);
  EXPECT_EQ(PlateRunFolder::steps(), "END_STEP_DATA\n");
  EXPECT_EQ(PlateRunFolder::log(), "");
}

// 9-node elements with 3 x 3 points put a sampling point on every centre
// node; that node's averaged stresses are the point's own (a regression:
// the inverse-square weight was infinite there).
TEST_F(PlateAnalysisTest, SamplingPointOnANodeGivesTheNodeItsStresses) {
  PlateRunFolder folder;
  Mesh mesh;
  const PlateDataFile file = simply_supported_plate(2, mesh, 9, 3);
  ASSERT_EQ(PlateRunFolder::run(file.text()), 0) << PlateFailure.detail;
  const std::string steps = PlateRunFolder::steps();
  EXPECT_EQ(first_non_finite_word(steps), "");
  const std::vector<std::vector<double>> block = step_result_blocks(steps).at(0);
  const std::vector<StepTables> tables = step_tables(PlateRunFolder::listing(), mesh.n_nodes);
  const std::vector<double>& centre_point = tables.at(0).points.at(4);  // element 1, point 5
  const std::vector<double>& centre_node = block.at(static_cast<std::size_t>(mesh.node_at(1, 1) - 1));
  for (int s = 0; s < 8; ++s) {
    EXPECT_NEAR(centre_node[7 + s], centre_point[3 + s], 1e-3 * std::fabs(centre_point[3 + s]) + 1e-9)
        << "component " << s + 1;
  }
}

// Names in "gslab.dat" that the analysis refuses before it writes anything,
// and files it cannot have.
TEST_F(PlateAnalysisTest, RefusesFileNamesThatWouldOverwriteOtherFiles) {
  struct Case {
    const char* name;
    std::vector<std::string> names;  // the lines of "gslab.dat"; empty: no file
    std::string detail;
  };
  const Case cases[] = {
      {"the listing over the data file",
       {"plot.txt", "deck.plate.dat", "./deck.plate.dat", "deck.plate.steps", "deck.plate.log"},
       "    PLATE FILE WOULD OVERWRITE ANOTHER FILE: ./deck.plate.dat"},
      {"the convergence log over the results report",
       {"plot.txt", "deck.plate.dat", "deck.plate.lst", "deck.plate.steps", "sub/../report.txt"},
       "    PLATE FILE WOULD OVERWRITE ANOTHER FILE: sub/../report.txt"},
      {"the step results over the listing",
       {"plot.txt", "deck.plate.dat", "deck.plate.lst", "deck.plate.lst", "deck.plate.log"},
       "    PLATE FILE WOULD OVERWRITE ANOTHER FILE: deck.plate.lst"},
      {"no names file", {}, "    FILE CANNOT BE READ: gslab.dat"},
      {"a short names file", {"plot.txt", "deck.plate.dat"}, "    FILE CANNOT BE READ: gslab.dat"},
      {"no data file",
       {"plot.txt", "missing.plate.dat", "deck.plate.lst", "deck.plate.steps", "deck.plate.log"},
       "    FILE CANNOT BE OPENED: missing.plate.dat"},
  };
  Mesh mesh;
  const std::string data = plate_on_springs(mesh, 1.0).text();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_plate_records();
    PlateRunFolder folder;
    RunFiles.results_file = "report.txt";
    PlateRunFolder::write("report.txt", "the engine's results\n");
    std::filesystem::remove(PLATE_NAMES_FILE);
    if (!c.names.empty()) PlateRunFolder::write_names(c.names);
    PlateRunFolder::write("deck.plate.dat", data);
    int status = 0;
    RUN_PLATE_ANALYSIS(status);
    EXPECT_EQ(status, STATUS_PLATE_ERROR);
    EXPECT_EQ(PlateFailure.detail, c.detail);
    EXPECT_EQ(PlateRunFolder::read("deck.plate.dat"), data);
    EXPECT_EQ(PlateRunFolder::read("report.txt"), "the engine's results\n");
    for (int unit = UNIT_PLATE_CONTROL; unit <= UNIT_PLATE_DEBUG; ++unit) EXPECT_FALSE(fio::is_open(unit));
  }
}

// A failed step is retried from the last converged time with half the step,
// never from behind it: also when the failed step had been cut at TEND.
TEST_F(PlateAnalysisTest, FailedStepIsRetriedFromTheLastConvergedTime) {
  struct Case {
    const char* name;
    double converged, tcur, dt, dtmin, walk_from;
    bool below_minimum;
    double next_tcur, next_dt, next_walk_from;
  };
  const Case cases[] = {
      {"a full step", 0.3, 0.45, 0.15, 0.01, 0.0, false, 0.375, 0.075, 0.0},
      {"a step cut at TEND", 0.99, 1.0, 0.15, 0.001, 0.0, false, 0.995, 0.005, 0.0},
      {"below DTMIN the walk starts", 0.3, 0.45, 0.15, 0.1, 0.0, false, 0.375, 0.075, 0.15},
      {"within the walk", 0.3, 0.325, 0.025, 0.1, 0.15, false, 0.3125, 0.0125, 0.15},
      {"below the walk's smallest", 0.3, 0.3125, 0.0125, 0.1, 0.15, true, 0.3125, 0.00625, 0.15},
  };
  for (const Case& c : cases) {
    PlateControl.TINI = 0.0;
    PlateControl.TEND = 1.0;
    PlateControl.TCUR = c.tcur;
    PlateControl.dt_current = c.dt;
    PlateControl.DTMIN = c.dtmin;
    PlateControl.walk_from_step = c.walk_from;
    bool below_minimum = false;
    HALVE_PLATE_STEP(c.converged, below_minimum);
    EXPECT_EQ(below_minimum, c.below_minimum) << c.name;
    EXPECT_NEAR(PlateControl.TCUR, c.next_tcur, 1e-15) << c.name;
    EXPECT_NEAR(PlateControl.dt_current, c.next_dt, 1e-15) << c.name;
    EXPECT_NEAR(PlateControl.walk_from_step, c.next_walk_from, 1e-15) << c.name;
    EXPECT_GT(PlateControl.TCUR, c.converged) << c.name;
  }
  EXPECT_EQ(NEXT_PLATE_TIME(0.9, 0.15), 1.0);
  EXPECT_EQ(NEXT_PLATE_TIME(1.0, 0.15), 1.15);
  // A converged step of the walk doubles the step back toward the one that
  // failed, where the walk ends, but goes no farther than the time that
  // failed while it lies ahead; without a walk the step stays. A walk from
  // 0.5 toward 0.65 (its step of 0.15 failed), met again in quarters:
  PlateControl.walk_from_step = 0.15;
  PlateControl.walk_to_time = 0.65;
  PlateControl.dt_current = 0.0375;
  struct Walked {
    double converged, next_dt, next_walk_from;
  };
  const Walked walk[] = {{0.5375, 0.075, 0.15},   // doubles: the failed time lies beyond
                         {0.6125, 0.0375, 0.15},  // cut to the failed time
                         {0.65, 0.075, 0.15},     // met: doubles back
                         {0.725, 0.15, 0.0},      // back at the failed step: the walk ends
                         {0.875, 0.15, 0.0}};     // no walk: the step stays
  for (const Walked& w : walk) {
    NEXT_PLATE_STEP(w.converged);
    EXPECT_NEAR(PlateControl.dt_current, w.next_dt, 1e-15) << w.converged;
    EXPECT_EQ(PlateControl.walk_from_step, w.next_walk_from) << w.converged;
  }
}

}  // namespace test_plate_analysis
}  // namespace
}  // namespace pilecap::testing
