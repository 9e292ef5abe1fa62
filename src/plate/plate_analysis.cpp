// The plate analysis driver: files, data, then pseudo-time stepping of the
// load factor with Newton iterations. Per iteration the element pass forms
// the tangent matrices and the internal forces at ASDIS + TSDIS, the loads of
// the step are added, the frontal solver gives the correction DSDIS, and the
// norms of the corrections of the translations (D against the step's
// movement U) and of the rotations (R against RU) decide convergence. A step
// that does not converge is retried from the last converged time with half
// the step. A host's stop request ends the stepping at the next iteration, or
// within the element pass or the frontal solution of a long one, and a
// residual or displacement that is not finite (a singular or diverging
// plate) ends the analysis before any file receives it. The engine's cap
// floor hears of every step attempt and iteration through the progress hook,
// and where the soil moves it carries every node with the soil before each
// element pass (the carrier), so that the piles start every step on their
// soil as under the rigid cap.
// Displacement vectors are indexed by global equation 6(n-1)+d.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "base/fio.hpp"
#include "base/step_walk.hpp"
#include "model/balance_limits.hpp"
#include "model/conversions.hpp"
#include "model/input_records.hpp"
#include "model/load_path.hpp"
#include "model/run_state.hpp"
#include "plate/plate.hpp"

namespace pilecap {

namespace {

constexpr double STEP_HALVING = 0.5;
constexpr int LEAST_ITERATIONS = 2;  // a step attempt is tested from its second iteration on

// (empty line)
// STEP     1   TCUR   =    0.1500  DT =     0.1500
constexpr const char* STEP_LAYOUT = "(/,\"STEP \",I5,\"   TCUR   =\",F10.4,\"  DT = \",F10.4)";
// ITER =    1 ERR1 = 0.1000E+01 ERR2 =  0.1000E+01
constexpr const char* CONSOLE_ITERATION_LAYOUT = "(\"ITER =\",I5,\" ERR1 =\",E11.4,\" ERR2 = \",E11.4)";
// ITER =    1 ERR1 = 0.1000E+01 D =  0.1234E-02 U = 0.1234E-02 RHS =  0.5000E+02
//            ERR2 = 0.1000E+01 R =  0.2345E-03 RU= 0.2345E-03 RRHS=  0.0000E+00
constexpr const char* ITERATION_RECORD_LAYOUT =
    "(\"ITER =\",I5,\" ERR1 =\",E11.4,\" D = \",E11.4,\" U =\",E11.4,\" RHS = \",E11.4,/,"
    "11X,\" ERR2 =\",E11.4,\" R = \",E11.4,\" RU=\",E11.4,\" RRHS= \",E11.4)";
//     1  0.00000E+00  0.00000E+00 -0.12345E-02  0.00000E+00  0.00000E+00  0.00000E+00
constexpr const char* DUMP_ROW_LAYOUT = "(I5,6E13.5)";
constexpr const char* BELOW_MINIMUM_LAYOUT = "(\"error, REQUIRED INCREMENT LESS THAN MINIMUM SPECIFIED\")";
constexpr const char* END_STEP_DATA_LAYOUT = "(\"END_STEP_DATA\")";

//
//
//     ELEMENTS OF 6 NODES WITH 2 SAMPLING POINTS PER DIRECTION ARE NOT SUPPORTED
constexpr const char* CAUSE_LAYOUT = "(/,/,A)";

constexpr const char* STALLED_DETAIL = "    THE PLATE LOAD STEP IS TOO SMALL TO ADVANCE THE PSEUDO-TIME";
constexpr const char* RETRY_LAYOUT = "(\"    THE STEP IS TRIED AGAIN FROM THE LAST CONVERGED STEP, HALF AS LONG\")";

// Halvings of a correction that raised the residual, before the iterate
// stands as it is.
constexpr int PLATE_BACKTRACKS = 6;

// The watch over a step attempt: Newton's iteration where it serves halves
// the residual every iteration or two, and an attempt whose residual has
// not sunk below half its least in PLATE_STALL_ITERATIONS iterations creeps
// or wanders (a load past what the piles carry: each correction overshoots
// and stands at a sixty-fourth of itself). Such an attempt ran on to the
// iteration limit, 200 in the team's decks, before its step was halved; a
// plate past its capacity spent most of its time there. In the decks and
// families the team holds, the longest such stretch in an attempt that
// converged was 33 iterations with the fine tangents and 49 with those
// formed by the piles' movement (a 2 x 2 pushed sideways next to its piles'
// pull out, its residual creeping 1 to 1.5 % an iteration); the watch
// waits a fifth longer.
constexpr double PLATE_PROGRESS_SHARE = 0.5;
constexpr int PLATE_STALL_ITERATIONS = 60;

// The plate's lever of the residual's size.
double residual_lever = 1.0;

// The attempt under way: the length of its first correction from the
// step's start (translations and turns over the plate's lever) and whether
// its iteration took back part of a correction (a line search acted).
double first_correction_length = 0.0;
bool attempt_backtracked = false;

std::vector<bool> prescribed;
std::vector<double> pile_arms;  // each pile point's distance from the plate's origin

PlateProgressHook progress_hook = nullptr;
PlateCarrier carrier = nullptr;

void report_progress(PlateProgressEvent event) {
  if (progress_hook != nullptr) progress_hook(event);
}

// The stop poll's clock: calls since the clock was last read, and when the
// stop-request file was last read.
struct StopPollClock {
  int calls = 0;
  std::chrono::steady_clock::time_point last_read = std::chrono::steady_clock::now();
};
StopPollClock stop_poll_clock;

// The equation of a vector that makes it unusable: the first one that is not
// finite, else (a norm that overflows) the one of the largest magnitude.
int unusable_equation(const Table1<double>& vector, int count) {
  int largest = 1;
  for (int q = 1; q <= count; ++q) {
    if (!std::isfinite(vector(q))) return q;
    if (std::fabs(vector(q)) > std::fabs(vector(largest))) largest = q;
  }
  return largest;
}

// Ends the iteration when a norm of `vector` is not finite: a singular or
// diverging plate, stopped before any file receives a value that is not a
// number. The cause names the step, the iteration and the equation; the
// stepping writes it to the listing where the attempt ends on it.
bool finite_norms(const char* what, const Table1<double>& vector, double first_norm, double second_norm, int& status) {
  if (std::isfinite(first_norm) && std::isfinite(second_norm)) return true;
  const int q = unusable_equation(vector, PLATE_NODE_DOFS * PlateControl.NPOIN);
  FAIL_PLATE(status,
             std::string("    ") + what + " IS NOT FINITE AT " + PLATE_EQUATION_NAME(q) + PLATE_ITERATION_NAME());
  PlateFailure.diverged = true;
  return false;
}

struct IterationNorms {
  double rhs = 0.0, rotational_rhs = 0.0;  // of the assembled residual
  double d = 0.0, r = 0.0;                 // of the correction
  double u = 0.0, ru = 0.0;                // of the step's movement
  double err1 = 0.0, err2 = 0.0;
};

void write_step_line() {
  for (int unit : {UNIT_PLATE_CONSOLE, UNIT_PLATE_CONVERGENCE_LOG, UNIT_PLATE_DEBUG}) {
    fio::write(unit, STEP_LAYOUT, PlateControl.STEP, PlateControl.TCUR, PlateControl.dt_current);
  }
}

void write_iteration(const IterationNorms& n) {
  fio::write(UNIT_PLATE_CONSOLE, CONSOLE_ITERATION_LAYOUT, PlateControl.ITER, n.err1, n.err2);
  for (int unit : {UNIT_PLATE_CONVERGENCE_LOG, UNIT_PLATE_DEBUG}) {
    fio::write(unit, ITERATION_RECORD_LAYOUT, PlateControl.ITER, n.err1, n.d, n.u, n.rhs, n.err2, n.r, n.ru,
               n.rotational_rhs);
  }
}

// A vector of the debug trace: its name, then every node's six values.
template <class Value>
void dump_vector(const char* name, Value value) {
  fio::write_list(UNIT_PLATE_DEBUG, name);
  std::array<double, PLATE_NODE_DOFS> row{};
  for (int n = 1; n <= PlateControl.NPOIN; ++n) {
    for (int d = 1; d <= PLATE_NODE_DOFS; ++d) row[d - 1] = value(PLATE_EQUATION(n, d));
    fio::write(UNIT_PLATE_DEBUG, DUMP_ROW_LAYOUT, n, row);
  }
}

// The residual at ASDIS + TSDIS: the element pass (the plate carried with
// its soil first), the loads of the step, and the norms of the assembled
// residual.
void evaluate_residual(IterationNorms& n, int with_pile_tangents, int& status) {
  PlateControlRecord& c = PlateControl;
  PlateModelRecord& m = PlateModel;
  const int equations = PLATE_NODE_DOFS * c.NPOIN;
  for (int e = 1; e <= c.NELEM; ++e) {
    for (int i = 1; i <= c.NEVAB; ++i) m.element_vectors(e, i) = 0.0;
  }
  FILL_VECTOR(m.DSDIS, equations, 0.0);
  PLATE_CARRY_WITH_SOIL();
  PLATE_ELEMENT_MATRICES(with_pile_tangents, status);
  if (status != 0) return;
  fio::write_list(UNIT_PLATE_DEBUG, "ITER = ", c.ITER, c.STEP);
  PLATE_LOAD_VECTORS(status);
  if (status != 0) return;
  FILL_VECTOR(m.nodal_reactions, equations, 0.0);
  SCATTER_ELEMENT_VECTORS(m.element_vectors, m.nodal_reactions, m.element_nodes);
  PLATE_VECTOR_NORMS(m.nodal_reactions, n.rhs, n.rotational_rhs, equations);
  finite_norms("THE RESIDUAL", m.nodal_reactions, n.rhs, n.rotational_rhs, status);
}

// The correction of the residual just evaluated: the frontal solution,
// TSDIS advanced by it, the norms and the iteration's lines.
void solve_correction(IterationNorms& n, int& status) {
  PlateControlRecord& c = PlateControl;
  PlateModelRecord& m = PlateModel;
  const int equations = PLATE_NODE_DOFS * c.NPOIN;
  FILL_VECTOR(m.nodal_reactions, equations, 0.0);
  FRONTAL_SOLVE(status);
  if (status != 0) return;
  PLATE_VECTOR_NORMS(m.DSDIS, n.d, n.r, equations);
  if (!finite_norms("THE CORRECTION", m.DSDIS, n.d, n.r, status)) return;
  ADD_TO_VECTOR(m.TSDIS, m.DSDIS, equations);
  PLATE_VECTOR_NORMS(m.TSDIS, n.u, n.ru, equations);
  if (!finite_norms("THE STEP'S DISPLACEMENT", m.TSDIS, n.u, n.ru, status)) return;
  dump_vector("DSDIS", [&](int q) { return m.DSDIS(q); });
  dump_vector("TSDIS", [&](int q) { return m.TSDIS(q); });
  dump_vector("ASDIS + TSDIS", [&](int q) { return m.ASDIS(q) + m.TSDIS(q); });
  ++c.ITER;
  if (c.ITER == 1) first_correction_length = n.d + n.r * residual_lever;
  n.err1 = n.u != 0.0 ? n.d / n.u : n.d;
  n.err2 = n.ru != 0.0 ? n.r / n.ru : n.r;
  write_iteration(n);
}

// The size of the residual in nodal_reactions: its forces and its moments
// over the plate's lever, so that neither kind hides the other, over the
// free equations (a prescribed DOF's entry is its support's reaction, no
// imbalance).
double residual_size() {
  const PlateModelRecord& m = PlateModel;
  double sum = 0.0;
  for (int node = 1; node <= PlateControl.NPOIN; ++node) {
    for (int d = 1; d <= PLATE_NODE_DOFS; ++d) {
      const int q = PLATE_EQUATION(node, d);
      if (prescribed[static_cast<std::size_t>(q - 1)]) continue;
      const double value = d <= PLATE_UZ ? m.nodal_reactions(q) : m.nodal_reactions(q) / residual_lever;
      sum += value * value;
    }
  }
  return std::sqrt(sum);
}

// The prescribed equations of the plate's restraints.
void find_prescribed() {
  const PlateModelRecord& m = PlateModel;
  prescribed.assign(static_cast<std::size_t>(PLATE_NODE_DOFS * PlateControl.NPOIN), false);
  for (int v = 1; v <= PlateControl.NVFIX; ++v) {
    const int node = m.restrained_nodes(v);
    if (node < 1 || node > PlateControl.NPOIN) continue;
    for (int d = 1; d <= PLATE_NODE_DOFS; ++d) {
      if (m.restraint_codes(v, d) == PLATE_RESTRAINT_PRESCRIBED) {
        prescribed[static_cast<std::size_t>(PLATE_EQUATION(node, d) - 1)] = true;
      }
    }
  }
}

// Every pile point's distance from the plate's origin (the cap's): its
// element's node coordinates at the point's local coordinates, which the
// reader left in pile_points.
void find_pile_arms() {
  const PlateModelRecord& m = PlateModel;
  pile_arms.assign(static_cast<std::size_t>(std::max(PlateControl.NCTSTI, 0)), 0.0);
  for (int k = 1; k <= PlateControl.NCTSTI; ++k) {
    const int element = m.pile_elements(k);
    if (element < 1) continue;
    QUAD8_SHAPE_FUNCTIONS(m.pile_points(k, 1), m.pile_points(k, 2), PlateControl.NNODE);
    double x = 0.0, y = 0.0;
    for (int n = 1; n <= PlateControl.NNODE; ++n) {
      const int node = m.element_nodes(element, n);
      x += PlateElementWork.shape(n) * m.node_coordinates(node, 1);
      y += PlateElementWork.shape(n) * m.node_coordinates(node, 2);
    }
    pile_arms[static_cast<std::size_t>(k - 1)] = std::hypot(x, y);
  }
}

// The plate's lever: the largest distance of a node from the first node,
// at least 1.
double plate_lever() {
  double lever = 1.0;
  const PlateModelRecord& m = PlateModel;
  for (int node = 2; node <= PlateControl.NPOIN; ++node) {
    const double dx = m.node_coordinates(node, 1) - m.node_coordinates(1, 1);
    const double dy = m.node_coordinates(node, 2) - m.node_coordinates(1, 2);
    lever = std::max(lever, std::sqrt(dx * dx + dy * dy));
  }
  return lever;
}

// A step attempt also stands converged where the plate's residual has sunk
// to PLATE_BALANCED_SHARE of the residual the attempt started from and
// stopped falling: a plate held in some direction by little more than its
// piles' difference tangents (one pile under one element, its pivots at the
// pile's node 1e-13 to 1e-15 of their assembled diagonal) answers a residual
// of the last bits with corrections that swing by a hundredth of the step's
// movement, so the relative tests never pass there, and a unit twin whose
// inputs differ in their last digits ended short where the other completed
// (one pile over 0.03 in of moving soil under its load: 50 % in SI where
// the English twin completed, its residual stalled at 1.6e-7 of the
// step's first). The state is taken as evaluated, without the swinging
// correction. A residual still falling fast goes on to the relative tests,
// so a plate that converges by them keeps its answer to the bit.
constexpr double PLATE_BALANCED_SHARE = 1e-7;
constexpr double PLATE_SUNK_SHARE = 1e-2;
constexpr double PLATE_STILL_FALLING = 0.5;  // of the last residual

bool balanced_at_noise(double size, double first_size, double last_size) {
  return size <= PLATE_BALANCED_SHARE * first_size && size > PLATE_STILL_FALLING * last_size;
}

// Whether the state just evaluated (its residual in nodal_reactions, the
// piles' head forces in PlatePileCoupling) balances as the rigid cap's
// answers must: every free equation's unbalanced force within the balance
// share of the sizes of the piles' head forces, every unbalanced moment
// within its share of the sizes of their head moments and of the moments
// of their forces about the plate's origin (each force times its point's
// distance, find_pile_arms), or within the floors.
bool balances_as_an_answer() {
  double force_scale = 0.0, moment_scale = 0.0;
  for (std::size_t p = 0; p < PlatePileCoupling.piles.size(); ++p) {
    const PlatePileResponse& r = PlatePileCoupling.piles[p];
    double f = 0.0, m = 0.0;
    for (int k = 1; k <= PLATE_NODE_DOFS; ++k) (k <= PLATE_UZ ? f : m) += r.head_forces(k) * r.head_forces(k);
    const double arm = p < pile_arms.size() ? pile_arms[p] : 0.0;
    force_scale += std::sqrt(f);
    moment_scale += std::sqrt(m) + arm * std::sqrt(f);
  }
  const int units = RunOptions.units == UNITS_SI ? 1 : 0;
  const double force_limit = std::max(CAP_BALANCE_FORCE_SHARE * force_scale, CAP_BALANCE_FORCE_FLOOR[units]);
  const double moment_limit = std::max(CAP_BALANCE_MOMENT_SHARE * moment_scale, CAP_BALANCE_MOMENT_FLOOR[units]);
  for (int node = 1; node <= PlateControl.NPOIN; ++node) {
    for (int d = 1; d <= PLATE_NODE_DOFS; ++d) {
      const int q = PLATE_EQUATION(node, d);
      if (prescribed[static_cast<std::size_t>(q - 1)]) continue;
      if (!(std::fabs(PlateModel.nodal_reactions(q)) <= (d <= PLATE_UZ ? force_limit : moment_limit))) return false;
    }
  }
  return true;
}

// ----------------------------------------------------------- the load path
// An answer is a balance the load path reaches from the last converged
// state, on the plate as on the rigid cap. Piles under heavy axial load lose
// their sideways stiffness; past the share where that happens the stable
// branch ends, and the piles balance the load only on branches the path
// never reaches (leaning against the sideways load), where the plate's
// iteration lands from across the end: one fixed 10 ft pile in soft clay
// under a stiff plate, loaded at once with 1.0 x its bearing capacity and
// 1.2 % of it sideways, completed leaning 1.6 in against the sideways load,
// where its rigid twin ends at 87.50 % (the branch's end, its fine steps
// 88.83 %). So, where the run's path is judged (SET_PLATE_PATH_JUDGED), a
// converged step's movement is questioned as the rigid cap's is
// (path_suspect), over the plate's nodal degrees: a degree that reverses the
// last step's movement or outgrows it (PATH_GROWTH), or, at a first step,
// the piles' sideways movement standing against the sideways load they
// carry. A questioned balance stands only where the piles and the plate
// resist the questioned movement (path_resists): the work of the change of
// the plate's residual over a probe along it, the plate's vertical
// translation as a whole left out (the piles' load-settlement curves keep
// their stiffness along them positive, and would hide the sideways
// softening). Else the step is halved as one that did not converge, and a
// run that ends short there ends where its branch ends. So does one whose
// path's stiffness extrapolates to zero within the steps that failed
// (PATH_STIFFNESS_END).
constexpr double PLATE_PATH_PROBE_SHARE = 1e-2;   // of the questioned movement
constexpr double PLATE_PATH_PROBE_MARGIN = 1e-3;  // of the sum of the work's parts' sizes

bool path_judged = false;

bool translation_equation(int q) { return (q - 1) % PLATE_NODE_DOFS + 1 <= PLATE_UZ; }

// The path starts unloaded, at the plate's first step's start.
void start_path() {
  PlateControlRecord& c = PlateControl;
  const int equations = PLATE_NODE_DOFS * c.NPOIN;
  c.path_states = 1;
  c.path_share[0] = 0.0;
  c.path_state[0].assign(static_cast<std::size_t>(equations), 0.0);
}

// A converged step joins the path (ASDIS holds its displacements).
void keep_path_state() {
  PlateControlRecord& c = PlateControl;
  const int equations = PLATE_NODE_DOFS * c.NPOIN;
  for (int i = PLATE_PATH_KEPT - 1; i >= 1; --i) {
    c.path_share[static_cast<std::size_t>(i)] = c.path_share[static_cast<std::size_t>(i - 1)];
    c.path_state[static_cast<std::size_t>(i)].swap(c.path_state[static_cast<std::size_t>(i - 1)]);
    c.path_at_floor[static_cast<std::size_t>(i)] = c.path_at_floor[static_cast<std::size_t>(i - 1)];
  }
  c.path_at_floor[0] = c.taken_at_floor;
  c.path_share[0] = PLATE_LOAD_SHARE(c.converged_time);
  c.path_state[0].assign(&PlateModel.ASDIS(1), &PlateModel.ASDIS(1) + equations);
  c.path_states = std::min(c.path_states + 1, PLATE_PATH_KEPT);
}

// Whether the piles' sideways movement at a first step stands against the
// sideways load they carry (against the sum of the reactions their heads
// exert, which balances the plate's load): for some sideways axis, beyond
// the noise share of the largest translation of the piles' sum.
bool first_step_leans() {
  std::array<double, PLATE_UZ + 1> moved{}, carried{};
  for (const PlatePileResponse& r : PlatePileCoupling.piles) {
    for (int k = 1; k <= PLATE_UZ; ++k) {
      moved[static_cast<std::size_t>(k)] += r.head_displacement(k);
      carried[static_cast<std::size_t>(k)] -= r.head_forces(k);  // the reaction a head exerts opposes its load
    }
  }
  const double scale = std::max({std::fabs(moved[1]), std::fabs(moved[2]), std::fabs(moved[3])});
  for (int k = 2; k <= PLATE_UZ; ++k) {  // the cap's sideways axes
    const double m = moved[static_cast<std::size_t>(k)];
    if (std::fabs(m) > std::max(CAP_PATH_NOISE_SHARE * scale, PLATE_NEGLIGIBLE) &&
        m * carried[static_cast<std::size_t>(k)] < 0.0) {
      return true;
    }
  }
  return false;
}

// Whether a first step was refused for leaning (once a run: the halves
// that follow are judged as before), and the time and step of the refused
// step: once the halves reach that time, the step is as long as before.
bool first_step_questioned = false;
double questioned_time = 0.0, questioned_step = 0.0;

// Whether a first step that leans (first_step_leans) is longer than the
// smallest step and the run has refused none for it yet. One load can have
// several balances, and from rest a long step can land on one no path from
// rest reaches, leaning against the load and stable along its movement: the
// plate over one fixed 10 ft pile under 280 kips (1.2 % sideways), its
// soil moving 3 in along the load, completed the whole load at once at
// -0.60 and -0.96 in sideways, where its steps end the branch at 63 %. Its
// halves reach the share again along their path (a group's coupling that
// leans at a working load leans at the half too, and is taken there).
bool first_step_leans_far() {
  const PlateControlRecord& c = PlateControl;
  if (first_step_questioned || PLATE_SMALLEST_STEP() > c.dt_current * STEP_HALVING) return false;
  return first_step_leans();
}

// Whether the path questions the balance of the attempt that converged
// (see above); `along` is then the questioned movement: the step's less
// what the last step predicts for its share (the whole step's at a first
// step).
bool path_suspect(std::vector<double>& along) {
  const PlateControlRecord& c = PlateControl;
  const PlateModelRecord& m = PlateModel;
  const int equations = PLATE_NODE_DOFS * c.NPOIN;
  const double share = PLATE_LOAD_SHARE(c.TCUR) - PLATE_LOAD_SHARE(c.converged_time);
  if (!path_judged || c.path_states < 1 || !(share > 0.0)) return false;
  along.assign(&m.TSDIS(1), &m.TSDIS(1) + equations);
  if (c.path_states < 2 || !(c.path_share[0] > c.path_share[1])) return first_step_leans();
  const double last = c.path_share[0] - c.path_share[1];
  const double growth = PATH_GROWTH(c.path_share[0], c.path_share[1], share);
  std::vector<double> expected(static_cast<std::size_t>(equations));
  double scale[2] = {0.0, 0.0};  // the largest movement of a translation, of a turn
  for (int q = 1; q <= equations; ++q) {
    const std::size_t i = static_cast<std::size_t>(q - 1);
    expected[i] = share * (c.path_state[0][i] - c.path_state[1][i]) / last;
    double& own = scale[translation_equation(q) ? 0 : 1];
    own = std::max({own, std::fabs(m.TSDIS(q)), std::fabs(expected[i])});
  }
  bool suspect = false;
  for (int q = 1; q <= equations; ++q) {
    const std::size_t i = static_cast<std::size_t>(q - 1);
    const double noise = std::max(CAP_PATH_NOISE_SHARE * scale[translation_equation(q) ? 0 : 1], PLATE_NEGLIGIBLE);
    const double moved = m.TSDIS(q);
    along[i] = moved - expected[i];
    if (prescribed[i] || !(std::fabs(moved) > noise)) continue;
    const bool reversed = moved * expected[i] < 0.0 && std::fabs(expected[i]) > noise;
    if (reversed || std::fabs(moved) > growth * std::fabs(expected[i]) + noise) suspect = true;
  }
  return suspect;
}

// An evaluation of the residual beside the iteration (a probe of the path,
// the balance of a converged state): what it touches (the step's
// displacement, the correction, the residual, the piles' responses) is put
// back when it goes out of scope, so the iterate stands as it stood, and a
// failed evaluation says nothing (its failure is cleared).
class EvaluationBeside {
 public:
  EvaluationBeside()
      : at_(&PlateModel.TSDIS(1), &PlateModel.TSDIS(1) + equations()),
        correction_(&PlateModel.DSDIS(1), &PlateModel.DSDIS(1) + equations()),
        residual_(&PlateModel.nodal_reactions(1), &PlateModel.nodal_reactions(1) + equations()),
        coupling_(PlatePileCoupling) {}
  ~EvaluationBeside() {
    for (int q = 1; q <= equations(); ++q) {
      const std::size_t i = static_cast<std::size_t>(q - 1);
      PlateModel.TSDIS(q) = at_[i];
      PlateModel.DSDIS(q) = correction_[i];
      PlateModel.nodal_reactions(q) = residual_[i];
    }
    PlatePileCoupling = coupling_;
  }
  EvaluationBeside(const EvaluationBeside&) = delete;
  EvaluationBeside& operator=(const EvaluationBeside&) = delete;
  // The step's displacement of equation q where the evaluation started.
  double at(int q) const { return at_[static_cast<std::size_t>(q - 1)]; }
  // The residual (in nodal_reactions) at the step's displacement
  // displacement(q), without the piles' tangents; false where it cannot be
  // evaluated.
  template <class Displacement>
  bool evaluate(Displacement displacement) const {
    for (int q = 1; q <= equations(); ++q) PlateModel.TSDIS(q) = displacement(q);
    IterationNorms norms;
    int status = 0;
    evaluate_residual(norms, PLATE_RESIDUAL_ONLY, status);
    if (status == 0) return true;
    PlateFailure = PlateFailureRecord{};
    return false;
  }

 private:
  static int equations() { return PLATE_NODE_DOFS * PlateControl.NPOIN; }
  std::vector<double> at_, correction_, residual_;
  PlatePileCouplingRecord coupling_;
};

// Whether the piles and the plate at ASDIS + TSDIS resist a movement
// `along` (see above): the work of the change of the residual over probes
// of PLATE_PATH_PROBE_SHARE of it either side is not negative; true where a
// probe cannot be evaluated (it says nothing). What the evaluations touch
// is put back, so the converged state stands as it converged.
bool path_resists(std::vector<double> along) {
  const int equations = PLATE_NODE_DOFS * PlateControl.NPOIN;
  // The plate's vertical translation as a whole (its nodes' mean) is left
  // out; its tilt and bending stay, as the rigid cap's turns do.
  double vertical = 0.0;
  for (int node = 1; node <= PlateControl.NPOIN; ++node)
    vertical += along[static_cast<std::size_t>(PLATE_EQUATION(node, PLATE_UZ) - 1)];
  vertical /= PlateControl.NPOIN;
  for (int node = 1; node <= PlateControl.NPOIN; ++node)
    along[static_cast<std::size_t>(PLATE_EQUATION(node, PLATE_UZ) - 1)] -= vertical;
  std::vector<double> residual[2];
  {
    const EvaluationBeside beside;
    for (int side = 0; side < 2; ++side) {
      const double sign = side == 0 ? 1.0 : -1.0;
      if (!beside.evaluate([&](int q) {
            return beside.at(q) + sign * PLATE_PATH_PROBE_SHARE * along[static_cast<std::size_t>(q - 1)];
          })) {
        return true;
      }
      residual[side].assign(&PlateModel.nodal_reactions(1), &PlateModel.nodal_reactions(1) + equations);
    }
  }
  double work = 0.0, parts = 0.0;
  for (int q = 1; q <= equations; ++q) {
    const std::size_t i = static_cast<std::size_t>(q - 1);
    if (prescribed[i]) continue;
    const double part = along[i] * (residual[1][i] - residual[0][i]);
    work += part;
    parts += std::fabs(part);
  }
  fio::write_list(UNIT_PLATE_DEBUG, "PATH PROBE WORK ", work, parts);
  return !(work < -PLATE_PATH_PROBE_MARGIN * parts);
}

// Whether the step under way is a first step of a judged path that can be
// halved, and no halving of a questioned first step below its share.
bool first_step_open_to_question() {
  const PlateControlRecord& c = PlateControl;
  if (!path_judged || c.path_states >= 2 || PLATE_SMALLEST_STEP() > c.dt_current * STEP_HALVING) return false;
  return !(questioned_step > 0.0) || c.TCUR < questioned_time;
}

// Whether a first step longer than the smallest balanced only where its
// iteration was walked: an attempt with tangents sized by the piles'
// movement, or a state taken at the balance floors after the iteration
// stopped progressing. One load can have several balances, and a walk from
// rest can end on one no path from rest reaches, stable along its movement
// (the plate of 2 x 2 elements over one fixed 10 ft pile under 300 kips,
// its soil moving 3 in along the load, balanced half its load in one step
// so and ended at 50 % in English, where its SI twin and its rigid twin's
// fine steps end the branch at 57.2 and 57.4 %). The plate's first
// correction from rest tells nothing of where its balance lies (it is
// carried with the soil, and its piles' settlement is its largest part),
// so every such step is reached again in halves along the path; a shorter
// first step walked so on the way is questioned in its turn.
bool first_step_walked_far() {
  const PlateControlRecord& c = PlateControl;
  return first_step_open_to_question() && (c.tangent_steps != PLATE_TANGENT_FINE || c.taken_at_floor);
}

// Whether a first step longer than the smallest balanced where its line
// searches led, far from where its first correction from the step's start
// pointed: its movement is more than CAP_FIRST_STEP_REACH times that
// correction (lengths of translation and of turns over the plate's lever),
// as the rigid cap's first step is asked where its safeguarded iteration
// took it (CAP_FIRST_STEP_WALKED_FAR). One load can have several balances:
// the stiff plate over one fixed 10 ft pile in soft clay, 180 kips down and
// 15 % of it sideways along the diagonal, completed the whole load at once
// 2.4 in sideways and tilted 0.062 rad, 120 times its first correction,
// where its steps and its rigid twin end the branch at 15.6 % (in English
// and in SI); under 1.1 x its capacity it balanced half at once and ended
// at 50 %, where every other road ends at 8.4 %. Its halves reach the share
// again along their path.
bool first_step_walked_past_its_correction() {
  if (!attempt_backtracked || !first_step_open_to_question()) return false;
  double u = 0.0, ru = 0.0;
  PLATE_VECTOR_NORMS(PlateModel.TSDIS, u, ru, PLATE_NODE_DOFS * PlateControl.NPOIN);
  return u + ru * residual_lever > CAP_FIRST_STEP_REACH * first_correction_length + PLATE_NEGLIGIBLE;
}

// The step under way refused as a first step the path questions: its
// halves reach its time again, and the step is then as long as before.
void question_first_step(const char* why) {
  fio::write_list(UNIT_PLATE_DEBUG, why);
  questioned_time = PlateControl.TCUR;
  questioned_step = PlateControl.dt_current;
}

// Whether the step carried the plate's mean sideways translation (along
// the cap's Y or Z) across to the other side of its load against the path,
// as the rigid cap's step is asked (CAP_PATH_CROSSES_LOAD): the step started
// with the translation on the side its load pushes (the load the piles
// carry at the balance), ends on the other side, and moved against the last
// step's prediction for its share by more than the prediction itself. No
// step of the branch swings so, however steeply it softens; a balance there
// stands on a branch the path does not reach, stable or not (a 2 x 2 of
// 10 ft pipes under a stiff plate, 1,020 kips down and a tenth of it
// sideways, took half of it in a step of a quarter at 8.2 in against its
// load, where the quarter stood 0.56 in along it and its branch ends at 32 %).
bool step_crosses_load() {
  const PlateControlRecord& c = PlateControl;
  const PlateModelRecord& m = PlateModel;
  if (c.path_states < 2 || !(c.path_share[0] > c.path_share[1]) || c.NPOIN < 1) return false;
  const double share = PLATE_LOAD_SHARE(c.TCUR) - PLATE_LOAD_SHARE(c.converged_time);
  const double last = c.path_share[0] - c.path_share[1];
  std::array<double, PLATE_UZ + 1> carried_cap{};  // by the cap's axes X, Y, Z
  for (const PlatePileResponse& r : PlatePileCoupling.piles) {
    for (int k = 1; k <= PLATE_UZ; ++k) carried_cap[static_cast<std::size_t>(k)] -= r.head_forces(k);
  }
  PlateMatrix6 p;
  PLATE_PILE_PERMUTATION(p);
  // The mean translations at the step's start, over the step and by the
  // path's prediction, and the load carried, along the plate's axes; the
  // noise of each is a share of the largest of its kind (a component of
  // the movement or of the load that is no more than rounding, as the
  // sideways of a symmetric plate, crosses nothing).
  std::array<double, PLATE_UZ + 1> start{}, moved{}, expected{}, load{};
  double scale = 0.0, load_scale = 0.0;
  for (int d = PLATE_UX; d <= PLATE_UZ; ++d) {
    const std::size_t at = static_cast<std::size_t>(d);
    for (int k = 1; k <= PLATE_UZ; ++k) load[at] += p(d, k) * carried_cap[static_cast<std::size_t>(k)];
    for (int n = 1; n <= c.NPOIN; ++n) {
      const int q = PLATE_EQUATION(n, d);
      const std::size_t i = static_cast<std::size_t>(q - 1);
      start[at] += m.ASDIS(q) / c.NPOIN;
      moved[at] += m.TSDIS(q) / c.NPOIN;
      expected[at] += share * (c.path_state[0][i] - c.path_state[1][i]) / last / c.NPOIN;
    }
    scale = std::max({scale, std::fabs(start[at]), std::fabs(start[at] + moved[at]), std::fabs(expected[at])});
    load_scale = std::max(load_scale, std::fabs(load[at]));
  }
  const double noise = std::max(CAP_PATH_NOISE_SHARE * scale, PLATE_NEGLIGIBLE);
  for (const int d : {PLATE_UX, PLATE_UY}) {  // the plate's in-plane translations: the cap's Z and Y
    const std::size_t at = static_cast<std::size_t>(d);
    const double end = start[at] + moved[at];
    if (!(std::fabs(load[at]) > CAP_PATH_NOISE_SHARE * load_scale)) continue;
    if (moved[at] * expected[at] < 0.0 && std::fabs(moved[at]) > std::fabs(expected[at]) + noise &&
        start[at] * load[at] > 0.0 && end * load[at] < 0.0 && std::fabs(end) > noise) {
      return true;
    }
  }
  return false;
}

// Whether the balance of the attempt that converged continues the path.
bool on_path() {
  if (first_step_walked_far()) {
    question_first_step("A LONG FIRST STEP THE ITERATION WALKED TO, HALVED");
    return false;
  }
  if (first_step_walked_past_its_correction()) {
    question_first_step("A LONG FIRST STEP FAR FROM ITS FIRST CORRECTION, HALVED");
    return false;
  }
  std::vector<double> along;
  if (!path_suspect(along)) return true;
  if (PlateControl.path_states < 2 && first_step_leans_far()) {
    first_step_questioned = true;
    question_first_step("A LONG FIRST STEP THAT LEANS, HALVED");
    return false;
  }
  if (path_resists(along) && !step_crosses_load()) return true;
  fio::write_list(UNIT_PLATE_DEBUG, "A BALANCE THE LOAD PATH DOES NOT REACH");
  PlateControl.refused_unstable = true;
  return false;
}

// Whether the path's stiffness extrapolates to zero within the steps that
// failed (`failed_share` of the load beyond the last converged state). A
// newest state taken at the balance floors after its iteration stopped
// progressing (take_balanced) stands within the floors' force over the
// stiffness left of its balance along the path, and beside the end of a
// branch that stiffness is small: its movement tells nothing of the trend
// (one pile under a stiff plate, its steps of 1/512 ending at 74.02 % of
// its load, moved 1 % faster per share over its last step where its steps
// before had grown 70 %), so the end is read from the states before it and
// taken beyond the newest.
bool path_loses_stiffness(double failed_share, double& end_share) {
  const PlateControlRecord& c = PlateControl;
  int steps_kept = 0;
  double steps[PLATE_PATH_KEPT - 1];
  for (int i = 0; i + 1 < c.path_states; ++i) {
    if (!(c.path_share[static_cast<std::size_t>(i + 1)] > 0.0)) break;
    steps[i] = c.path_share[static_cast<std::size_t>(i)] - c.path_share[static_cast<std::size_t>(i + 1)];
    if (!(steps[i] > 0.0)) return false;
    ++steps_kept;
  }
  const int skipped = c.path_at_floor[0] ? 1 : 0;
  if (!path_judged || steps_kept - skipped < 2 || !(failed_share > 0.0)) return false;
  auto rate = [&c, &steps, skipped](int i, int q) {
    const std::size_t e = static_cast<std::size_t>(q - 1), from = static_cast<std::size_t>(i + skipped);
    return (c.path_state[from][e] - c.path_state[from + 1][e]) / steps[i + skipped];
  };
  // The plate's path keeps no residuals: its rates are taken as they stand.
  auto resolved = [](int, int) { return 0.0; };
  PathStiffnessEnd found = PATH_STIFFNESS_END(steps_kept - skipped, steps + skipped, PLATE_NODE_DOFS * c.NPOIN, rate,
                                              translation_equation, resolved);
  if (skipped == 1) {
    found.shift(steps[0]);
  }
  if (std::isfinite(found.end)) {
    fio::write_list(UNIT_PLATE_DEBUG, "PATH STIFFNESS ENDS BEYOND ", c.path_share[0], found.end, failed_share);
  }
  if (!PATH_END_NEAR(found, c.path_share[0], failed_share)) return false;
  end_share = found.end;
  return true;
}

// Whether the state just evaluated (its residual in nodal_reactions, the
// piles' responses in PlatePileCoupling) is an answer (ANSWER), and else
// why not: it balances as an
// answer must (balances_as_an_answer), and it stands within the range of
// the model (PlatePileCoupling.outside_range): no pile's head beyond the
// end of its load-settlement curve where the run does not extend the
// curves (as on the rigid cap: one kept there by its neighbours' sideways
// forces, a pair battered outward under a plate at its capacity, stood
// 65 in down its pile, the plate turned on the pair's opposed shears of
// 390 kips, and completed where its rigid twin ends at 95.31 % naming
// bearing), and none turned or moved beyond the range of the kinematics.
// Such a state's kind is kept (PlateControl.refused_outside_range) for the
// note of a plate that ends short.
enum class StateVerdict { ANSWER, UNBALANCED, OUTSIDE_RANGE, NOT_EVALUATED };
StateVerdict evaluated_state_verdict() {
  if (!balances_as_an_answer()) {
    fio::write_list(UNIT_PLATE_DEBUG, "NOT BALANCED AS AN ANSWER MUST");
    return StateVerdict::UNBALANCED;
  }
  if (PlatePileCoupling.outside_range != 0) {
    PlateControlRecord& c = PlateControl;
    c.refused_outside_range = PlatePileCoupling.outside_range;
    constexpr int CURVE_END_KINDS = 2;  // bearing and pull-out; kinematic ranges beyond them
    if (c.refused_outside_range > CURVE_END_KINDS) {
      const double share = PLATE_LOAD_SHARE(c.TCUR) - PLATE_LOAD_SHARE(c.converged_time);
      if (c.refused_outside_share == 0.0 || share < c.refused_outside_share) c.refused_outside_share = share;
    }
    fio::write_list(UNIT_PLATE_DEBUG,
                    PlatePileCoupling.outside_range <= CURVE_END_KINDS ? "PILES BEYOND THEIR CURVES' ENDS "
                                                                       : "PILES BEYOND THE RANGE ",
                    PlatePileCoupling.outside_range);
    return StateVerdict::OUTSIDE_RANGE;
  }
  return StateVerdict::ANSWER;
}

// Whether the step's displacement the iteration converged to is an answer
// at itself (evaluated_state_verdict). The relative tests compare the
// correction with the step's movement, and a plate whose piles were carried
// far beyond their curves' reach (a pinned 2 x 2 battered both ways at
// twice its capacity: its heads 74,000 in along the piles, one carrying
// nothing, the others a tenth of the load) moved so far that a correction
// of tons stands small beside it; its reports printed that state as the
// share it carried.
StateVerdict converged_state_verdict() {
  const EvaluationBeside beside;
  if (!beside.evaluate([&beside](int q) { return beside.at(q); })) return StateVerdict::NOT_EVALUATED;
  return evaluated_state_verdict();
}

// The rotations also stand converged where their correction moves no point
// of the plate (over its lever) by more than the tolerance's share of the
// step's movement: a very stiff plate under a symmetric load turns by
// 1e-5 rad, and its corrections of 2e-8 rad, a millionth of an inch at its
// corners and the noise of its piles' solutions, never met the relative
// test of the rotations alone (a 2 x 2 under a plate 1e6 times stiffer
// than concrete named the stability and the iteration at 0.825 and 0.827
// of its load, where its piles' bearing ends it at 0.833).
bool converged(const IterationNorms& n) {
  const double tolerance = PlateControl.tolerance;
  const bool translations =
      tolerance >= n.err1 || n.d <= PLATE_NEGLIGIBLE || n.u <= PLATE_NEGLIGIBLE || n.rhs <= PLATE_NEGLIGIBLE;
  const bool rotations = tolerance >= n.err2 || n.r <= PLATE_NEGLIGIBLE || n.ru <= PLATE_NEGLIGIBLE ||
                         n.rotational_rhs <= PLATE_NEGLIGIBLE || n.r * residual_lever <= tolerance * n.u;
  return translations && rotations;
}

// Iterates one step attempt from TSDIS = 0 until it converges or has made
// MAXITER + 1 iterations (at least two). Newton's correction is taken
// whole where the residual it leads to is no larger than the one it
// corrected; where it is larger, the correction overshot (a pile's curve
// bends away, the plate's soft modes let it swing far) and half of what is
// left of it is taken back, up to PLATE_BACKTRACKS times, each a new
// evaluation but no iteration of the count; past them the iterate stands
// as it is. A point taken back to is judged by its residual alone, the
// piles' reactions without their tangents (a twelfth of the pile solutions
// or less), and the point that stands is evaluated again with them for its
// correction: an attempt past what the piles carry takes back six times
// in most iterations, and its tangents at the points it threw away were
// most of a plate run's time. Each halving is announced on the debug
// trace. An attempt whose
// residual has not sunk below PLATE_PROGRESS_SHARE of its least in
// PLATE_STALL_ITERATIONS iterations ends unconverged, as one that used the
// limit up, and says so on the debug trace.
bool solve_step(int& status) {
  PlateControlRecord& c = PlateControl;
  PlateModelRecord& m = PlateModel;
  const int equations = PLATE_NODE_DOFS * c.NPOIN;
  c.ITER = 0;
  c.taken_at_floor = false;
  write_step_line();
  report_progress(PLATE_STEP_STARTED);
  FILL_VECTOR(m.TSDIS, equations, 0.0);
  c.carried_now = c.carried_converged;
  std::vector<double>& correction = PlatePileCoupling.correction;
  correction.clear();
  double corrected_size = -1.0;  // the residual the last correction was solved for
  double first_size = 0.0;       // the residual the attempt started from
  double share = 1.0;            // of the last correction standing in TSDIS
  int backtracks = 0;
  double least_size = -1.0;    // the least residual of the attempt's iterates
  int stalled = 0;             // iterations since the residual last sank below a share of it
  bool with_tangents = false;  // the point taken back to stands: evaluate it again with the tangents
  // The least residual of the attempt's states that balance as an answer
  // must (balances_as_an_answer), the iteration having brought it below
  // PLATE_SUNK_SHARE of the residual the attempt started from (a state the
  // iteration reached, not one next to the step's start: a step's load may
  // be within the balance floors), and where it stood.
  double balanced_size = -1.0;
  std::vector<double> balanced_at;
  // An attempt that ends unconverged takes that state where it has one:
  // a plate held in some direction by little more than its piles' yielded
  // soil (one pile under one element, its cap dragged sideways by soil
  // moving 3 in) answers a residual of a pound or two with corrections that
  // swing and never shrink below the relative tolerance of its small steps,
  // where its rigid twin, whose answers balance to these limits, goes on.
  // The state is evaluated again, so its piles' forces are its own. Where
  // the plate's path is judged, only a state balanced
  // to PLATE_BALANCED_SHARE of the residual the attempt started from is
  // taken: beside the end of a branch the plate's stiffness along its path
  // is a small share of its tangent's, and a state merely within the
  // balance limits stands far from the answer (a stiff plate over one fixed
  // 10 ft pile, pushed toward the end of its stable branch, printed its
  // head 13 % short of its rigid twin's at 0.78 of its load in fine steps,
  // and carried 0.79 as given, beyond the 0.7865 where its rigid twin's
  // branch ends); such a step is halved as any that does not converge. A
  // plate whose load lands its piles exactly on the flat ends of their
  // curves balances to the last bits there while its corrections along
  // those ends swing without bound: that state is its answer.
  auto take_balanced = [&](int& why) {
    if (balanced_size < 0.0 || (path_judged && !(balanced_size <= PLATE_BALANCED_SHARE * first_size))) {
      return false;
    }
    for (int q = 1; q <= equations; ++q) m.TSDIS(q) = balanced_at[static_cast<std::size_t>(q - 1)];
    IterationNorms again;
    evaluate_residual(again, PLATE_WITH_PILE_TANGENTS, why);
    if (why != 0 || evaluated_state_verdict() != StateVerdict::ANSWER) return false;
    fio::write_list(UNIT_PLATE_DEBUG, "BALANCED AS AN ANSWER MUST AFTER ", c.ITER, balanced_size);
    c.taken_at_floor = true;
    return true;
  };
  while (true) {
    // The host's stop request is polled at every iteration, as the rigid
    // cap's load steps do.
    report_progress(PLATE_ITERATION_STARTED);
    stop_poll_clock = StopPollClock{};
    if (STOP_REQUESTED()) {
      status = STATUS_STOPPED_BY_USER;
      return false;
    }
    IterationNorms norms;
    const bool stands = with_tangents;  // evaluated again: no longer on trial
    with_tangents = false;
    const bool taken_back = backtracks > 0 && !stands;
    evaluate_residual(norms, taken_back ? PLATE_RESIDUAL_ONLY : PLATE_WITH_PILE_TANGENTS, status);
    const bool failed = status != 0;
    const double size = failed ? 0.0 : residual_size();
    if (!stands && c.ITER > 0 && backtracks < PLATE_BACKTRACKS &&
        (failed ? PlateFailure.diverged : size > corrected_size)) {
      // Half of what stands of the last correction is taken back.
      if (failed) {
        PlateFailure = PlateFailureRecord{};
        status = 0;
      }
      share *= STEP_HALVING;
      for (int q = 1; q <= equations; ++q) m.TSDIS(q) -= share * correction[static_cast<std::size_t>(q - 1)];
      ++backtracks;
      attempt_backtracked = true;
      fio::write_list(UNIT_PLATE_DEBUG, "BACKTRACK ", backtracks, share);
      continue;
    }
    if (taken_back && !failed) {
      with_tangents = true;
      continue;
    }
    if (failed) return false;
    if (c.ITER > 0 && size <= PLATE_SUNK_SHARE * first_size && PlatePileCoupling.outside_range == 0 &&
        balances_as_an_answer() && (balanced_size < 0.0 || size < balanced_size)) {
      balanced_size = size;
      balanced_at.assign(&m.TSDIS(1), &m.TSDIS(1) + equations);
    }
    if (c.ITER == 0) first_size = size;
    if (c.ITER >= LEAST_ITERATIONS && balanced_at_noise(size, first_size, corrected_size) &&
        PlatePileCoupling.outside_range == 0) {
      fio::write_list(UNIT_PLATE_DEBUG, "BALANCED AT THE PILES' NOISE ", size, first_size);
      return true;
    }
    corrected_size = size;
    share = 1.0;
    backtracks = 0;
    solve_correction(norms, status);
    if (status != 0) return false;
    // DSDIS is cleared by every evaluation: the correction is kept for the
    // backtracking and the tangents sized by it.
    correction.resize(static_cast<std::size_t>(equations));
    for (int q = 1; q <= equations; ++q) correction[static_cast<std::size_t>(q - 1)] = m.DSDIS(q);
    if (c.ITER < LEAST_ITERATIONS) continue;
    if (converged(norms)) {
      const StateVerdict verdict = converged_state_verdict();
      if (verdict == StateVerdict::ANSWER) return true;
      // Newton's iteration does not leave a state it converged to: one
      // outside the range ends the attempt (an unbalanced one may
      // still be corrected, the relative tests having passed early).
      if (verdict == StateVerdict::OUTSIDE_RANGE) return take_balanced(status);
    }
    if (c.ITER > c.MAXITER) return take_balanced(status);
    if (least_size < 0.0 || corrected_size < PLATE_PROGRESS_SHARE * least_size) {
      least_size = corrected_size;
      stalled = 0;
    } else if (++stalled >= PLATE_STALL_ITERATIONS) {
      fio::write_list(UNIT_PLATE_DEBUG, "NO PROGRESS AFTER ", c.ITER, corrected_size, least_size);
      return take_balanced(status);
    }
  }
}

// The load stepping from TINI + DT to TEND.
void step_loads(int& status) {
  PlateControlRecord& c = PlateControl;
  PlateModelRecord& m = PlateModel;
  const int equations = PLATE_NODE_DOFS * c.NPOIN;
  c.dt_current = c.DT;
  c.TCUR = c.TINI + c.DT;
  c.STEP = 1;
  c.tolerance = PLATE_TOLERANCE;  // the data file's tolerance is not used
  FILL_VECTOR(m.DSDIS, equations, 0.0);
  FILL_VECTOR(m.ASDIS, equations, 0.0);
  c.carried_converged.fill(0.0);
  FILL_VECTOR(m.TSDIS, equations, 0.0);
  double& converged_time = c.converged_time;
  converged_time = c.TINI;
  residual_lever = plate_lever();
  find_prescribed();
  find_pile_arms();
  start_path();
  first_step_questioned = false;
  questioned_step = 0.0;
  // The first runaway, kept as the error of a plate that converges at no step.
  std::string runaway;
  // One attempt at the step; an attempt that ran away is one that did not
  // converge.
  bool ran_away = false;
  // Whether the attempt's balance was one the load path does not reach.
  bool off_path = false;
  auto attempt = [&]() {
    first_correction_length = 0.0;
    attempt_backtracked = false;
    const bool attempt_converged = solve_step(status);
    if (status == 0 && attempt_converged && !on_path()) {
      off_path = true;
      return false;
    }
    if (status != STATUS_PLATE_ERROR || !PlateFailure.diverged) return attempt_converged;
    // A step too long for the piles (a load past what they carry) makes
    // the iteration run away, its tangent singular or a pile's lateral
    // solution fail; it is tried again, as one that does not converge, so
    // the steps already converged are kept.
    if (runaway.empty()) runaway = PlateFailure.detail;
    fio::write(UNIT_PLATE_LISTING, CAUSE_LAYOUT, PlateFailure.detail);
    PlateFailure = PlateFailureRecord{};
    status = 0;
    ran_away = true;
    return false;
  };
  while (c.TCUR <= c.TEND) {
    ran_away = false;
    off_path = false;
    bool step_converged = attempt();
    // The step tried again with the pile tangents formed another way.
    auto retry_with = [&](int tangents, const char* note) {
      fio::write_list(UNIT_PLATE_DEBUG, note);
      c.tangent_steps = tangents;
      step_converged = attempt();
      c.tangent_steps = PLATE_TANGENT_FINE;
    };
    // A balance off the path says the path turns within the step: the step
    // is halved without the attempts after the first.
    if (status == 0 && !step_converged && !off_path) {
      // The fine tangents difference the piles over 1e-11 in, below what
      // their solutions resolve far from their start: a 2 x 2 plate pushed
      // sideways toward its piles' pull out wandered there and ended
      // 28.12 % in English and 26.56 % in SI, short of its rigid twin's
      // 32.81 %. The step is tried once more with the steps the rigid cap's
      // iteration takes, sized by the piles' movement, before it is halved.
      // The fine tangents stay first: every plate that converges with them
      // keeps its answer to the bit, and at the unbent nodes of a pile
      // under a symmetric load they read the soil curves' steep start, so
      // the plate stays symmetric.
      retry_with(PLATE_TANGENT_BY_MOVEMENT, "TRIED AGAIN WITH TANGENTS SIZED BY THE PILES' MOVEMENT");
    }
    // Beside the end of a branch the stiffness left along the plate's sway
    // is a small difference of its piles' large ones, and over the rule's
    // rotation steps the tangents read it buried in the pile solutions'
    // rounding: one fixed 10 ft pipe under a stiff plate, a quarter of its
    // load sideways, stalled at every attempt with its head moment some
    // 40 lb-in off and stopped 0.2 to 0.3 % of its load short of where its
    // rigid twin ends the branch, naming the iteration in English and not
    // in SI. A step whose attempts stalled (none ran away: a load past what
    // the piles carry gains nothing from it) is tried once more with the
    // rotation steps above that noise, as the rigid cap's safeguarded
    // iteration forms them. It comes last: every step the attempts before
    // converge keeps its answer to the bit.
    if (status == 0 && !step_converged && !off_path && !ran_away) {
      retry_with(PLATE_TANGENT_ABOVE_NOISE, "TRIED AGAIN WITH TANGENTS ABOVE THE PILES' NOISE");
    }
    if (status != 0) return;
    if (ran_away && !step_converged) fio::write(UNIT_PLATE_LISTING, RETRY_LAYOUT);
    if (ran_away && c.walk_from_step > 0.0) c.walk_met_stop = true;
    if (step_converged) {
      ADD_TO_VECTOR(m.ASDIS, m.TSDIS, equations);
      c.carried_converged = c.carried_now;
      WRITE_PLATE_REACTIONS();
      WRITE_PLATE_STRESSES();
      converged_time = c.TCUR;
      c.refused_unstable = false;
      c.refused_outside_range = 0;
      c.refused_outside_share = 0.0;
      if (path_judged) keep_path_state();
      report_progress(PLATE_STEP_ENDED);
      NEXT_PLATE_STEP(converged_time);
      if (questioned_step > 0.0 && !(converged_time < questioned_time)) {
        c.dt_current = std::max(c.dt_current, questioned_step);
        questioned_step = 0.0;
      }
      c.TCUR = NEXT_PLATE_TIME(c.TCUR, c.dt_current);
      ++c.STEP;
      if (converged_time >= c.TEND) return;  // the step at TEND was the last
      if (c.TCUR <= converged_time) {
        FAIL_PLATE(status, STALLED_DETAIL);
        return;
      }
      continue;
    }
    bool below_minimum = false;
    const double failed_share = PLATE_LOAD_SHARE(c.TCUR) - PLATE_LOAD_SHARE(converged_time);
    // The step that failed at DTMIN, before the walk below it.
    const double walked_from = c.walk_from_step;
    HALVE_PLATE_STEP(converged_time, below_minimum);
    report_progress(PLATE_STEP_ENDED);
    if (below_minimum) {
      const double span = c.TEND - c.TINI;
      const double failed = std::max(failed_share, span > 0.0 ? walked_from / span : 0.0);
      c.failed_share = failed;
      c.stiffness_end_share = 0.0;
      const bool stiffness_ends = path_judged && path_loses_stiffness(failed, c.stiffness_end_share);
      c.branch_ended = path_judged && (c.refused_unstable || stiffness_ends);
      // A walk whose finest step fails where no state shows a cause (no
      // branch's end, no state beyond the range) goes WALK_HALVINGS
      // halvings deeper, once, as the rigid cap's walk does, unless an
      // attempt of it ran away (walk_met_stop): a branch that ends abruptly
      // within that step leaves its softening to the shares between (a
      // 10 ft pipe under a stiff plate, 255 kips down and a tenth of it
      // sideways, converged at 25.00 and 31.25 % and named the iteration,
      // where its fine steps and its rigid twin name the stability at 31.60
      // and 31.66 %).
      if (path_judged && c.walk_from_step > 0.0 && !c.walk_deeper && !c.walk_met_stop && !c.branch_ended &&
          c.refused_outside_range == 0) {
        c.walk_deeper = true;
        if (!(PLATE_SMALLEST_STEP() > c.dt_current) && converged_time + c.dt_current > converged_time) {
          c.TCUR = converged_time + c.dt_current;
          c.failed_share = 0.0;
          continue;
        }
      }
      for (int unit : {UNIT_PLATE_CONSOLE, UNIT_PLATE_CONVERGENCE_LOG}) fio::write(unit, BELOW_MINIMUM_LAYOUT);
      // A plate that converged at no step did not converge: its status
      // stays 0 and the engine says so, naming the first failure.
      if (converged_time == c.TINI && !runaway.empty()) {
        PlateFailure.unconverged = runaway;
        fio::write(UNIT_PLATE_LISTING, CAUSE_LAYOUT, runaway);
      }
      return;
    }
    if (c.TCUR <= converged_time) {
      FAIL_PLATE(status, STALLED_DETAIL);
      return;
    }
  }
}

// The element kind, refused before any table is sized for it.
void check_element_kind(int& status) {
  int kind_status = 0;
  CHECK_PLATE_ELEMENT_KIND(kind_status);
  if (kind_status == 0) return;
  const std::string detail = PlateFailure.detail;
  fio::write(UNIT_PLATE_LISTING, CAUSE_LAYOUT, detail);
  PLATE_DATA_FAILURE(detail, status);
}

}  // namespace

void SET_PLATE_PROGRESS_HOOK(PlateProgressHook hook) { progress_hook = hook; }

void SET_PLATE_CARRIER(PlateCarrier new_carrier) { carrier = new_carrier; }

void SET_PLATE_PATH_JUDGED(bool judged) { path_judged = judged; }

double PLATE_LOAD_SHARE(double time) {
  const double span = PlateControl.TEND - PlateControl.TINI;
  return span > 0.0 ? (time - PlateControl.TINI) / span : 1.0;
}

void PLATE_CARRY_WITH_SOIL() {
  if (carrier == nullptr) return;
  PlateControlRecord& c = PlateControl;
  double cap[PLATE_CARRIED_TRANSLATIONS] = {0.0, 0.0, 0.0};
  carrier(cap);
  PlateMatrix6 p;
  PLATE_PILE_PERMUTATION(p);
  for (int d = PLATE_UX; d <= PLATE_UZ; ++d) {
    double now = 0.0;
    for (int k = 1; k <= PLATE_CARRIED_TRANSLATIONS; ++k) now += p(d, k) * cap[k - 1];
    const double change = now - c.carried_now(d);
    if (change == 0.0) continue;
    for (int n = 1; n <= c.NPOIN; ++n) PlateModel.TSDIS(PLATE_EQUATION(n, d)) += change;
    c.carried_now(d) = now;
  }
}

bool PLATE_STOP_POLL(int& status) {
  StopPollClock& clock = stop_poll_clock;
  if (++clock.calls < PLATE_STOP_POLL_CALLS) return false;
  clock.calls = 0;
  const auto now = std::chrono::steady_clock::now();
  if (std::chrono::duration<double>(now - clock.last_read).count() < PLATE_STOP_POLL_SECONDS) return false;
  clock.last_read = now;
  if (!STOP_REQUESTED()) return false;
  status = STATUS_STOPPED_BY_USER;
  return true;
}

void FILL_VECTOR(Table1<double>& vector, int count, double value) {
  for (int i = 1; i <= count; ++i) vector(i) = value;
}

void ADD_TO_VECTOR(Table1<double>& target, const Table1<double>& source, int count) {
  for (int i = 1; i <= count; ++i) target(i) += source(i);
}

void SCATTER_ELEMENT_VECTORS(const Table2<double>& element_vectors, Table1<double>& nodal_vector,
                             const Table2<int>& element_nodes) {
  for (int e = 1; e <= PlateControl.NELEM; ++e) {
    for (int p = 1; p <= PlateControl.NNODE; ++p) {
      const int node = element_nodes(e, p);
      for (int d = 1; d <= PLATE_NODE_DOFS; ++d) {
        nodal_vector(PLATE_EQUATION(node, d)) += element_vectors(e, PLATE_ELEMENT_VARIABLE(p, d));
      }
    }
  }
}

void PLATE_VECTOR_NORMS(const Table1<double>& vector, double& translational, double& rotational, int count) {
  double translations = 0.0;
  double rotations = 0.0;
  for (int block = 1; block <= count / PLATE_NODE_DOFS; ++block) {
    for (int d = PLATE_UX; d <= PLATE_UZ; ++d)
      translations += vector(PLATE_EQUATION(block, d)) * vector(PLATE_EQUATION(block, d));
    for (int d = PLATE_ROTX; d <= PLATE_ROTZ; ++d)
      rotations += vector(PLATE_EQUATION(block, d)) * vector(PLATE_EQUATION(block, d));
  }
  translational = std::sqrt(translations);
  rotational = std::sqrt(rotations);
}

double NEXT_PLATE_TIME(double time, double step) {
  const double end = PlateControl.TEND;
  return time < end && time + step > end ? end : time + step;
}

double PLATE_SMALLEST_STEP() {
  return WALK_SMALLEST_STEP(PlateControl.DTMIN, PlateControl.walk_from_step, PlateControl.walk_deeper);
}

// A share that fails at DTMIN says nothing of the foundation by itself: the
// plate's iteration at the end of a branch, where the piles' stiffness
// fades, converges only within a short reach of the last converged step
// (a 2 x 2 plate pushed sideways toward its piles' pull out carried 32.81 %
// of its load in steps of 1/64 in English and 31.25 % in SI, where steps of
// 1/1024 carried 32.81 % in both). So the stepping walks on toward the
// failed share in steps below DTMIN, each a step of its own, whose states
// are states the load path reaches.
void HALVE_PLATE_STEP(double converged_time, bool& below_minimum) {
  PlateControlRecord& c = PlateControl;
  // A step cut at TEND was shorter than dt_current: halve what it really was.
  const double attempted = c.TCUR - converged_time;
  if (c.TCUR == c.TEND && attempted < c.dt_current) c.dt_current = attempted;
  c.dt_current *= STEP_HALVING;
  if (PLATE_SMALLEST_STEP() > c.dt_current && c.walk_from_step == 0.0) {
    c.walk_from_step = attempted;
    c.walk_to_time = c.TCUR;
    c.walk_deeper = false;
    c.walk_met_stop = false;
  }
  below_minimum = PLATE_SMALLEST_STEP() > c.dt_current || !(converged_time + c.dt_current > converged_time);
  if (!below_minimum) c.TCUR = converged_time + c.dt_current;
}

void NEXT_PLATE_STEP(double converged_time) {
  WALK_STEP_BACK(PlateControl.dt_current, PlateControl.walk_from_step, converged_time, PlateControl.walk_to_time);
}

void RUN_PLATE_ANALYSIS(int& status) {
  if (status != 0) return;
  PlateControl = PlateControlRecord{};
  PlateDiagnoses = PlateDiagnosisRecord{};
  PlateFailure = PlateFailureRecord{};
  PlatePileCoupling.piles.clear();
  PlatePileCoupling.correction.clear();
  OPEN_PLATE_FILES(status);
  if (status == 0) READ_PLATE_CONTROL(status);
  if (status == 0) {
    ECHO_PLATE_CONTROL();
    CHECK1(status);
  }
  if (status == 0) check_element_kind(status);
  if (status == 0) {
    ALLOCATE_PLATE_ARRAYS(status);
    if (status != 0) fio::write(UNIT_PLATE_LISTING, CAUSE_LAYOUT, PlateFailure.detail);
  }
  if (status == 0) READ_PLATE_DATA(status);
  fio::close(UNIT_PLATE_DATA);
  if (status == 0) {
    step_loads(status);
    if (status == 0) report_progress(PLATE_STEPPING_ENDED);
    if (status == 0 && PlateControl.STEP > 1) PLATE_FINAL_PILE_FORCES(status);
  }
  if (fio::is_open(UNIT_PLATE_STEP_RESULTS)) fio::write(UNIT_PLATE_STEP_RESULTS, END_STEP_DATA_LAYOUT);
  RELEASE_PLATE_ARRAYS();
  for (int unit : {UNIT_PLATE_LISTING, UNIT_PLATE_STEP_RESULTS, UNIT_PLATE_CONVERGENCE_LOG, UNIT_PLATE_DEBUG}) {
    fio::close(unit);
  }
}

}  // namespace pilecap
