// The steps the laterally loaded pile shares between its 3D form (two bending
// planes) and its 2D form (one plane): one solve of a bending plane as a
// pentadiagonal finite-difference system, the set-up of the work rows, the
// soil moduli through the p-y springs, the closure test and the results of a
// closed plane. Work vectors hold node j at row j + 3: head row 4, tip row
// n + 4, fictitious rows 3, n + 5 and n + 6, row n + 7 held at 0.
#pragma once

#include <memory>
#include <optional>

#include "pile/pile.hpp"
#include "soil/py_curves.hpp"

namespace pilecap {

// One bending plane of a solve: its deflections, rigidities, loads and head
// condition. A fixed head has slope dy/dx = -rotation; a spring head obeys
// EI y'' = k (y' + rotation) at the head row. A plane solved against its
// moving soil (shift set) solves for u = y - s: its deflections are u, its
// head deflection is the head's against the soil (y_h - s at row 4), and the
// beam's own equations of s enter as known terms (LateralMovementShift).
struct LateralPlane {
  PileRowVector& deflection;
  PileRowVector& previous;
  PileRowVector& ei;
  PileRowVector& load;
  int connection;  // CONN_PIN, CONN_FIX, any other code a rotational spring
  double spring;
  double head_deflection;
  double rotation;
  const PileRowVector* shift = nullptr;  // s, rows 3..n + 6; null: y itself
};

// LateralSolveStart
// The start of every lateral solve of a pile, in either form: the pile's
// property set, increments and increment length, the work rows cleared, the
// scope in which its springs keep their depth-only node values (none for a
// pile on its own user curves, which has no springs to keep) and the soil
// movements and distributed loads at the nodes (LATERAL_MOVEMENTS_AND_LOADS,
// the z plane only when both_planes). Lives for the whole solve.
struct LateralSolveStart {
  LateralSolveStart(int pile, bool both_planes, LateralPileWork& w);
  int set;             // the pile's property set
  int n;               // increments; nodes 1..n + 1
  double h;            // increment length
  bool soil_movement;  // the pile has soil movement
  std::optional<PyPileSolve> solve_scope;
};

// CLEAR_LATERAL_WORK: rows 1..last_row of every work vector and flag := 0.
void CLEAR_LATERAL_WORK(LateralPileWork& w, int last_row);

// USES_OWN_PY_CURVES: the pile takes its soil springs from its own user p-y
// curves (RunOptions.user_py_curves 1 and PileTable.py_set above 0).
bool USES_OWN_PY_CURVES(int pile);

// LATERAL_MOVEMENTS_AND_LOADS
// Soil movements at the nodes (the run's profile, replaced by the pile's own
// movement stations) and distributed loads, into soil_move_y/_z,
// dist_load_y/_z and load_y/_z; the z plane only when both_planes is set.
//   returns true when the pile has soil movement
bool LATERAL_MOVEMENTS_AND_LOADS(int pile, int n, bool both_planes, LateralPileWork& w);

// INITIAL_SUBGRADE_MODULUS
// Starting moduli, rows 4..n + 4: 0 above the top of the first layer, else
// the subgrade modulus times the depth below the pile's ground line.
void INITIAL_SUBGRADE_MODULUS(int pile, int n, LateralPileWork& w);

// LATERAL_AXIAL_FORCE_ROWS
// The axial force of rows 3..n + 6: N everywhere, or, with the axial load
// variation on a generated load-settlement curve, the profile's rows with the
// head row above the head and the tip row below the tip.
void LATERAL_AXIAL_FORCE_ROWS(int pile, int n, double axial_force, const PileRowVector& axial_load, LateralPileWork& w);

// LATERAL_SOIL_MODULI
// New secant moduli (soil_modulus) and reactions (soil_reaction) at the given
// deflections (rows), from the pile's own user curves or the p-y springs.
//   returns false when the springs set the status word
bool LATERAL_SOIL_MODULI(int pile, PileRowVector& deflection, LateralPileWork& w, int& status);

// SOLVE_LATERAL_PLANE
// One solve of one plane with the common soil_modulus and axial_force: the
// previous deflections kept, the forward recursion, the two tip conditions
// (zero moment, zero shear with the axial-force term; a zero determinant
// gives zero fictitious tip rows) and back substitution. A zero pivot makes
// its row's coefficients 0.
void SOLVE_LATERAL_PLANE(const LateralPlane& plane, int n, double h, LateralPileWork& w);

// SOLVE_LATERAL_PLANES
// One solve of both planes of the 3D pile, their forward recursions in one
// loop (the z plane's coefficients in coef_a_z, coef_b_z, coef_c_z): the
// same operations as SOLVE_LATERAL_PLANE for each plane, so the same bits.
void SOLVE_LATERAL_PLANES(const LateralPlane& plane_y, const LateralPlane& plane_z, int n, double h,
                          LateralPileWork& w);

// LATERAL_SPRING_DEFLECTIONS
// The deflections the soil springs read at the deflections y (and z of the
// second plane, when given), rows 4..n + 4, into resultant_deflection. The springs take a node's displacement against
// the soil as the distance of the deflection they are given from the magnitude of the soil movement; so a node gets its
// deflection (in 3D the resultant of both planes) wherever that distance is its displacement against the soil, and
// otherwise (a pile deflecting against the movement, soil moving towards -y) the deflection at which it is: the
// magnitude of the movement plus or minus the node's true displacement against the soil, on the side the pile lies.
void LATERAL_SPRING_DEFLECTIONS(int n, const PileRowVector& y, const PileRowVector* z, bool soil_movement,
                                LateralPileWork& w);

// LateralMovementShift
// The soil's movement a pile is solved against. With u = y - s, where s is
// the movement at every node a spring acts on, the springs read u alone and
// the pile's displacement against its soil is the unknown itself, not the
// small difference of two large deflections: a pile moving with its soil is
// a pile standing still, and a pile in soil that moves almost alike is
// almost that. The beam is linear, so its equations in u are those in y
// with the beam's own response to s moved to the known side: the finite-
// difference rows of EI s'''' and N s'' as loads, and the head and tip
// conditions shifted by s's differences there, all exact in the scheme.
// Written as differences of s they are exactly 0 where s is one value, so a
// uniform movement is the still-soil problem to the bit. At nodes where no
// spring acts (above a p-y pile's ground line) and at the fictitious rows s
// continues the nearest spring node's movement, which adds no term the
// scheme does not need. The movement rows as they were are kept to be put
// back.
struct LateralMovementShift {
  bool active = false;
  bool varies = false;               // s is not one value over rows 3..n + 6
  PileRowVector s_y{}, s_z{};        // s in each plane (z in 3D), rows 3..n + 6
  PileRowVector move_y{}, move_z{};  // the movement rows as they were
};

// LATERAL_PLANE_SHIFT
// The shift a plane's solve reads (LateralPlane.shift): s where it is not
// one value, else none, since the beam's rows of a uniform s are exact
// zeros (its differences) and the solve on u needs no work for them.
inline const PileRowVector* LATERAL_PLANE_SHIFT(const LateralMovementShift& shift, const PileRowVector& s) {
  return shift.active && shift.varies ? &s : nullptr;
}

// LATERAL_TAKE_OUT_MOVEMENT
// For a pile with soil movement and at least one node a spring acts on
// (any node of a pile on its own user curves; else every node but those
// above the pile's ground line, which the p-y springs leave without soil):
// the shift s of each plane the solution reads (the z plane only when
// both_planes), the movement rows taken out (soil_move_y/_z := 0) and the
// shift returned active, the rows kept. Else returns it inactive and
// changes nothing.
LateralMovementShift LATERAL_TAKE_OUT_MOVEMENT(int pile, int n, bool both_planes, LateralPileWork& w);

// LATERAL_PUT_BACK_MOVEMENT
// After a solution on u against still soil: the deflections (rows 3..n + 6)
// and the previous deflections back to y = u + s, the movement rows back,
// the loads of a moving soil (modulus x movement + distributed load) and the
// reactions (modulus x y) as the solution on y leaves them; and in the
// results passes (pass mode 1 or 2) the springs' reactions (soil_reaction,
// modulus_times_movement) at the previous deflections, the input of the
// closing solve, the moduli the solve used kept. Nothing for an inactive
// shift.
//   returns false when the springs set the status word
bool LATERAL_PUT_BACK_MOVEMENT(const LateralMovementShift& shift, int pile, int n, bool both_planes, LateralPileWork& w,
                               int& status);

// LATERAL_SHIFT_RESULTS
// The slope, moment and shear of a plane's results (LATERAL_PLANE_RESULTS
// on u) made those of y = u + s: s's own slope and moment added, the shear
// formed again from them. Nothing where s is one value, whose slope and
// moment are 0, so those results keep their bits.
void LATERAL_SHIFT_RESULTS(const LateralMovementShift& shift, const PileRowVector& s, const PileRowVector& ei, int n,
                           double h, const LateralPileWork& w, PileRowVector& slope, PileRowVector& moment,
                           PileRowVector& shear);

// LATERAL_BENDING_DEFLECTION
// The deflection whose curvature the moment-curvature rigidity reads: u
// itself where s is one value (its curvature is u's), else y = u + s in
// scratch, rows 1..n + 7.
const PileRowVector& LATERAL_BENDING_DEFLECTION(const LateralMovementShift& shift, const PileRowVector& u,
                                                const PileRowVector& s, int n, PileRowVector& scratch);

// The plain iteration's pace is judged over this many solves.
constexpr int GUARD_PACE_SOLVES = 8;

// LateralIterationPace
// How the plain secant iteration progresses: the smallest change of a
// solve over its input deflections so far and the solves since it fell, the
// last change, the ratios of the last GUARD_PACE_SOLVES changes to the
// change before each (slot (iteration mod GUARD_PACE_SOLVES) + 1) and how
// many solves in a row the change fell slowly.
struct LateralIterationPace {
  double best_change = 0.0;
  int since_best = -1;  // -1: no change seen yet
  double last_change = 0.0;
  Array1<double, GUARD_PACE_SOLVES> ratios{};
  int slow_solves = 0;
};

// LateralIterationGuard
// The state of the safeguard of the secant iteration: the pace of the
// iteration, whether the safeguarded iteration has taken over (and has a
// previous solve to take a secant step from) and how far its secant step
// may extrapolate; and where the plain iteration was first seen to crawl:
// that iteration, the pace and the work rows as they were there, and
// whether the solution has gone back to it.
struct LateralIterationGuard {
  LateralIterationPace pace;
  bool active = false;
  bool secant_ready = false;
  double most_extrapolation = 0.0;
  int crawl_iteration = 0;  // 0: no crawl seen
  bool crawl_resumed = false;
  LateralIterationPace crawl_pace;
  std::unique_ptr<LateralPileWork> crawl_work;
  int within_case_tolerance = 0;  // LATERAL_SOLVE_CLOSED
};

// The solves a pile asked for a finer closure than its case's tolerance
// (LATERAL_CLOSURE_TOLERANCE) makes at most once it has closed to the
// case's tolerance: the finer closure is what the cap's iteration would
// like, the case's tolerance what the pile must give.
constexpr int LATERAL_FINER_SOLVES = 40;

// LATERAL_SOLVE_CLOSED
// After a solve (not the first): whether the pile has closed. It has when
// no node of rows 4..n + 4 moved by the closure asked for
// (LATERAL_CLOSURE_TOLERANCE) in either plane since the last solve; or,
// under a finer closure than the case's tolerance, once no node moved by
// the case's tolerance for LATERAL_FINER_SOLVES solves in a row or at the
// solve limit (AnalysisControl.llp_max_iterations): a pile that closes to
// its case's tolerance is never reported open for the finer closure.
//   in,out: guard.within_case_tolerance  the solves in a row that closed to
//           the case's tolerance
bool LATERAL_SOLVE_CLOSED(LateralIterationGuard& guard, int iteration, int n, const LateralPileWork& w);

// LATERAL_GUARDED_DEFLECTIONS
// After a solve that did not close: the deflections of the next spring
// update. While the plain secant iteration makes progress (the largest
// change of a solve over its input deflections reaches a new low within a
// few iterations) they stay those of the solve, as the plain iteration has
// them. Once it stops making progress (a cycle, or changes that stall) the
// safeguarded iteration takes over for the rest of the solution: the next
// input is a secant step on the deflections, the solve less the share of
// its change from the previous solve that brings the change of the
// solves over their inputs to its least along that direction, bounded so
// that it neither extrapolates far nor stands still; or, without a usable
// previous solve, half the way from the input to the solve. Closure is
// still the plain test, the solve against its input, so a closed solution
// is a fixed point of the secant iteration to the pile tolerance. The
// solvers call it for piles in moving soil, where the secant moduli of the
// curves that rise steeply from the origin grow without bound as the pile
// comes to move with its soil and the plain iteration cycles about that
// state. A pile without soil movement that does not close marks a cap
// iterate far from the solution, from which the cap's step halving
// recovers; it is left to that as it was.
// The plain iteration may also crawl: a steady linear contraction so slow
// that it would not reach the tolerance in the iterations left. The first
// solve at which it is seen to (the change fell by a ratio from 0.9 to 1 at
// each of the last GUARD_PACE_SOLVES solves, those ratios agree, and even
// the fastest of them would need more solves than are left) is kept with
// the work rows; the plain iteration goes on untouched, and only when it is
// left open at the limit does the solution go back there
// (LATERAL_CRAWL_RESUMED) and the safeguarded iteration take over from it,
// its secant step free to extrapolate as far as the crawl's ratio r asks
// (r / (1 - r) closes a linear contraction in one step) until it stalls in
// turn. So every solution that the plain iteration closes keeps its bits
// and its iteration count.
//   Reads:  AnalysisControl (llp_tolerance, llp_max_iterations)
void LATERAL_GUARDED_DEFLECTIONS(LateralIterationGuard& guard, int iteration, int n, bool both_planes,
                                 LateralPileWork& w);

// LATERAL_CRAWL_RESUMED
// At the iteration limit of a solution still open: when the plain iteration
// was seen to crawl (and the solution has not gone back yet), the work rows
// and the pace as they were at that iteration, and iteration set back to
// it, so that the next LATERAL_GUARDED_DEFLECTIONS hands over there.
//   in,out: iteration   the limit; the crawl's iteration when resumed
//   in,out: w           the work rows of that iteration when resumed
//   returns true when the solution goes back; false leaves it open
bool LATERAL_CRAWL_RESUMED(LateralIterationGuard& guard, int& iteration, LateralPileWork& w);

// LATERAL_PLANE_RESULTS
// Slopes and moments (rows 4..n + 5, M = -EI y''), shears and soil
// reactions (rows 4..n + 4) of one plane of a closed solution.
//   returns the head force: the trapezoidal integral of (reaction - load) h
double LATERAL_PLANE_RESULTS(const PileRowVector& y, const PileRowVector& ei, const PileRowVector& load, int n,
                             double h, const LateralPileWork& w, PileRowVector& slope, PileRowVector& moment,
                             PileRowVector& shear, PileRowVector& reaction);

// REPORT_LATERAL_NO_CLOSURE
// The no-closure warning of a pile, held with the pile's evaluation when
// one is current on this thread (so a loop reports it in pile order).
void REPORT_LATERAL_NO_CLOSURE(int pile);

// LATERAL_SOIL_REACTION_PROVIDER: the springs installed by
// SET_SOIL_REACTION_PROVIDER (SOIL_REACTION_AT_NODES by default).
SoilReactionProvider LATERAL_SOIL_REACTION_PROVIDER();

// The view of a row vector that puts node j at pointer[j] (row j + 3), as
// the p-y springs address their node arrays.
inline double* BY_NODE(PileRowVector& rows) { return rows.data() + (NODE_ROW_OFFSET - 1); }

}  // namespace pilecap
