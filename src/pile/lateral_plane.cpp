// The steps shared by the 3D and 2D laterally loaded pile: a beam-column on
// nonlinear soil springs by central finite differences. Each bending plane is
// a pentadiagonal system with two head rows (deflection, and zero moment,
// slope or a rotational spring) and two tip rows (zero moment and zero shear
// with the axial-force term), reduced by a forward recursion
// y(i) = a y(i+1) + b y(i+2) + c and back substitution. Work vectors hold
// node j at row j + 3: head row 4, tip row n + 4, fictitious rows 3, n + 5
// and n + 6.
#include "pile/lateral_plane.hpp"

#include <algorithm>
#include <cmath>

#include "base/check.hpp"
#include "model/run_state.hpp"
#include "pile/pile_head.hpp"
#include "soil/py_curves.hpp"
#include "soil/soil.hpp"

namespace pilecap {

namespace {

SoilReactionProvider soil_reaction_provider = SOIL_REACTION_AT_NODES;

// The coefficients of one plane's recursion y(i) = a y(i+1) + b y(i+2) + c.
struct Recursion {
  PileRowVector& a;
  PileRowVector& b;
  PileRowVector& c;
};

// Head rows 3 and 4 of the recursion; rows 1 and 2 stay 0. Built for every
// solve from the head rigidity of that solve, so a spring-restrained head
// keeps moment = spring x (slope + rotation) when its stiffness has changed.
void set_head_rows(const LateralPlane& plane, double h, const Recursion& r) {
  const double y_h = plane.head_deflection;
  const double rotation = plane.rotation;
  const double ei4 = plane.ei(4);
  const double k = plane.spring;
  for (int row = 1; row <= 4; ++row) r.a(row) = r.b(row) = r.c(row) = 0.0;
  r.c(4) = y_h;
  if (plane.connection == CONN_PIN) {
    r.b(3) = -1.0;
    r.c(3) = 2 * y_h;
  } else if (plane.connection == CONN_FIX) {
    r.b(3) = 1.0;
    r.c(3) = 2 * h * rotation;
  } else {
    const double denominator = 2 * ei4 + h * k;
    r.b(3) = (h * k - 2 * ei4) / denominator;
    r.c(3) = (2 * k * h * h * rotation + 4 * ei4 * y_h) / denominator;
  }
  if (plane.shift == nullptr) return;
  // Against moving soil: y(3) and y(5) are u + s there, y_h the head's
  // deflection against the soil; s's first and second differences at the
  // head shift the fictitious row (pin: y'' = 0, fix: y' = -rotation, spring:
  // both weighted as the spring weighs them).
  const PileRowVector& s = *plane.shift;
  const double d1 = s(5) - s(3);
  const double d2 = (s(3) - s(4)) + (s(5) - s(4));
  if (d1 == 0.0 && d2 == 0.0) return;
  if (plane.connection == CONN_PIN) {
    r.c(3) -= d2;
  } else if (plane.connection == CONN_FIX) {
    r.c(3) += d1;
  } else {
    r.c(3) += (h * k * d1 - 2 * ei4 * d2) / (2 * ei4 + h * k);
  }
}

// The start of a solve: the previous deflections kept, the head rows.
void start_plane(const LateralPlane& plane, int n, double h, const Recursion& r) {
  for (int row = 4; row <= n + 4; ++row) plane.previous(row) = plane.deflection(row);
  set_head_rows(plane, h, r);
}

// The forward recursion of one plane, row by row from row 5: the
// coefficients of the two rows before and the rigidities of the row before
// and this row are carried in locals, so no store of a coefficient row
// makes them load again. Row i with qh2 = N(i) h^2 and kh4 = Es(i) h^4.
// Shifted: the plane stands against moving soil (plane.shift); a plane in
// still soil compiles without the shift's test in its innermost loop, which
// cost it a tenth of its time.
template <bool Shifted>
class ForwardSweep {
 public:
  ForwardSweep(const LateralPlane& plane, const Recursion& r)
      : ei_(plane.ei.data()),
        load_(plane.load.data()),
        shift_(plane.shift != nullptr ? plane.shift->data() : nullptr),
        a_(r.a.data()),
        b_(r.b.data()),
        c_(r.c.data()),
        a2_(r.a(3)),
        a1_(r.a(4)),
        b2_(r.b(3)),
        b1_(r.b(4)),
        c2_(r.c(3)),
        c1_(r.c(4)),
        ei1_(plane.ei(4)),
        ei0_(plane.ei(5)) {}

  void row(int i, double qh2, double kh4, double h4) {
    const std::size_t k = static_cast<std::size_t>(i - 1);  // row i in the arrays
    const double a = ei1_, b = ei0_, c = ei_[k + 1];
    const double e = a * a2_ + qh2 - 2 * a - 2 * b;
    const double d = a + 4 * b + c - 2 * qh2 + kh4 + e * a1_ + a * b2_;
    const double g = d == 0.0 ? 0.0 : -1.0 / d;
    const double a_i = g * (qh2 - 2 * b - 2 * c + e * b1_);
    const double b_i = g * c;
    double c_i;
    if constexpr (Shifted) {
      c_i = g * (a * c2_ + e * c1_ - (load_[k] * h4 - shifted(k, a, b, c, qh2)));
    } else {
      c_i = g * (a * c2_ + e * c1_ - load_[k] * h4);
    }
    a_[k] = a_i;
    b_[k] = b_i;
    c_[k] = c_i;
    a2_ = a1_;
    a1_ = a_i;
    b2_ = b1_;
    b1_ = b_i;
    c2_ = c1_;
    c1_ = c_i;
    ei1_ = ei0_;
    ei0_ = c;
  }

 private:
  // The beam's own row of s (EI s'''' + N s'', times h^4) at the array
  // index k of row i, by s's second differences at rows i - 1, i, i + 1, so
  // that it is exactly 0 where s is one value.
  double shifted(std::size_t k, double a, double b, double c, double qh2) const {
    auto second = [&](std::size_t at) { return (shift_[at - 1] - shift_[at]) + (shift_[at + 1] - shift_[at]); };
    const double before = second(k - 1), here = second(k), after = second(k + 1);
    return a * before - 2 * b * here + c * after + qh2 * here;
  }

  const double* ei_;
  const double* load_;
  const double* shift_;  // s of a plane against moving soil, or null
  double* a_;
  double* b_;
  double* c_;
  double a2_, a1_, b2_, b1_, c2_, c1_;  // a, b, c of rows i - 2 and i - 1
  double ei1_, ei0_;                    // EI of rows i - 1 and i
};

// The back substitution of one plane from row t = n + 4 down to row 1, the
// deflections of the two rows below carried in locals.
class BackSweep {
 public:
  BackSweep(const LateralPlane& plane, const Recursion& r, int t)
      : y_(plane.deflection.data()),
        a_(r.a.data()),
        b_(r.b.data()),
        c_(r.c.data()),
        y1_(plane.deflection(t + 1)),
        y2_(plane.deflection(t + 2)) {}

  void row(int i) {
    const std::size_t k = static_cast<std::size_t>(i - 1);
    const double y = a_[k] * y1_ + b_[k] * y2_ + c_[k];
    y_[k] = y;
    y2_ = y1_;
    y1_ = y;
  }

 private:
  double* y_;
  const double* a_;
  const double* b_;
  const double* c_;
  double y1_, y2_;  // y of rows i + 1 and i + 2
};

// The two tip conditions of a solve: the fictitious rows below the tip.
void tip_rows(const LateralPlane& plane, int n, double h, const Recursion& r, const LateralPileWork& w) {
  PileRowVector& y = plane.deflection;
  const PileRowVector& ei = plane.ei;
  const double h2 = h * h;
  // The tip rows in terms of u = y(t + 1) and v = y(t + 2): y = alpha u + beta v + gamma.
  const int t = n + 4;
  struct Linear {
    double alpha, beta, gamma;
  };
  const Linear y_t{r.a(t), r.b(t), r.c(t)};
  const Linear y_t1{r.a(t - 1) * y_t.alpha + r.b(t - 1), r.a(t - 1) * y_t.beta, r.a(t - 1) * y_t.gamma + r.c(t - 1)};
  const Linear y_t2{r.a(t - 2) * y_t1.alpha + r.b(t - 2) * y_t.alpha, r.a(t - 2) * y_t1.beta + r.b(t - 2) * y_t.beta,
                    r.a(t - 2) * y_t1.gamma + r.b(t - 2) * y_t.gamma + r.c(t - 2)};
  // A tip without bending stiffness has no axial-force term in its shear.
  const double s = ei(t) == 0.0 ? 0.0 : (w.axial_force(t) * h2 - 2 * ei(t)) / ei(t);
  // Zero moment: y(t-1) - 2 y(t) + u = 0.
  const double m_u = y_t1.alpha - 2 * y_t.alpha + 1.0;
  const double m_v = y_t1.beta - 2 * y_t.beta;
  // Against moving soil s's own moment and shear at the tip move to the
  // known side, as differences (exactly 0 where s is one value).
  double shift_moment = 0.0, shift_shear = 0.0;
  if (plane.shift != nullptr) {
    const PileRowVector& m = *plane.shift;
    shift_moment = (m(t - 1) - m(t)) + (m(t + 1) - m(t));
    shift_shear = (m(t + 2) - m(t - 2)) + s * (m(t + 1) - m(t - 1));
  }
  const double m_r = -(y_t1.gamma - 2 * y_t.gamma) - shift_moment;
  // Zero shear: v + s u - s y(t-1) - y(t-2) = 0.
  const double s_u = s - s * y_t1.alpha - y_t2.alpha;
  const double s_v = 1.0 - s * y_t1.beta - y_t2.beta;
  const double s_r = s * y_t1.gamma + y_t2.gamma - shift_shear;
  const double det = m_u * s_v - m_v * s_u;
  if (det == 0.0) {
    y(t + 1) = y(t + 2) = 0.0;
  } else {
    y(t + 1) = (m_r * s_v - m_v * s_r) / det;
    y(t + 2) = (m_u * s_r - m_r * s_u) / det;
  }
  y(t + 3) = 0.0;
}

}  // namespace

void SET_SOIL_REACTION_PROVIDER(SoilReactionProvider provider) {
  soil_reaction_provider = provider != nullptr ? provider : SOIL_REACTION_AT_NODES;
}

SoilReactionProvider LATERAL_SOIL_REACTION_PROVIDER() { return soil_reaction_provider; }

void CLEAR_LATERAL_WORK(LateralPileWork& w, int last_row) {
  for (PileRowVector* v : {&w.deflection_y,
                           &w.deflection_z,
                           &w.previous_deflection_y,
                           &w.previous_deflection_z,
                           &w.ei_zz,
                           &w.ei_yy,
                           &w.ei_zz_saved,
                           &w.ei_yy_saved,
                           &w.axial_force,
                           &w.soil_modulus,
                           &w.load_y,
                           &w.load_z,
                           &w.dist_load_y,
                           &w.dist_load_z,
                           &w.soil_move_y,
                           &w.soil_move_z,
                           &w.soil_reaction,
                           &w.resultant_deflection,
                           &w.modulus_times_movement,
                           &w.coef_a,
                           &w.coef_b,
                           &w.coef_c,
                           &w.coef_a_z,
                           &w.coef_b_z,
                           &w.coef_c_z}) {
    for (int row = 1; row <= last_row; ++row) (*v)(row) = 0.0;
  }
  for (int row = 1; row <= last_row; ++row) w.hinge_zz(row) = w.hinge_yy(row) = 0;
}

bool USES_OWN_PY_CURVES(int pile) { return RunOptions.user_py_curves == 1 && PileTable.py_set(pile) > 0; }

LateralSolveStart::LateralSolveStart(int pile, bool both_planes, LateralPileWork& w)
    : set(PileTable.prop(pile)),
      n(PileProperty.n_increments(set)),
      h(PileProperty.increment(set)),
      soil_movement(false) {
  const int last_row = n + 7;
  PILECAP_ASSERT(n >= 1 && last_row <= PILE_NODE_ROWS, "a pile has 1 to 200 increments");
  CLEAR_LATERAL_WORK(w, last_row);
  if (!USES_OWN_PY_CURVES(pile)) solve_scope.emplace(pile);
  soil_movement = LATERAL_MOVEMENTS_AND_LOADS(pile, n, both_planes, w);
}

bool LATERAL_MOVEMENTS_AND_LOADS(int pile, int n, bool both_planes, LateralPileWork& w) {
  auto to_rows = [&](PileRowVector& rows, const PileNodeVector& values) {
    for (int j = 1; j <= n + 1; ++j) rows(j + NODE_ROW_OFFSET) = values(j);
  };
  const bool soil_movement = SoilMovementProfile.count > 0 || PileLoadProfile.move_count(pile) > 0;
  if (soil_movement) {
    PileNodeVector move_y{}, move_z{};
    SOIL_MOVEMENT_AT_NODES(pile, move_y, move_z);
    for (int j = 1; j <= n + 1; ++j) {
      const int row = j + NODE_ROW_OFFSET;
      w.soil_reaction(row) = 0.0;
      w.soil_move_y(row) = move_y(j);
      w.soil_move_z(row) = both_planes ? move_z(j) : 0.0;
    }
  }
  if (PileLoadProfile.load_count(pile) != 0) {
    PileNodeVector values{};
    DIST_LOAD_AT_NODES_Y(pile, values);
    to_rows(w.dist_load_y, values);
    to_rows(w.load_y, values);
    if (both_planes) {
      DIST_LOAD_AT_NODES_Z(pile, values);
      to_rows(w.dist_load_z, values);
      to_rows(w.load_z, values);
    }
  }
  return soil_movement;
}

void INITIAL_SUBGRADE_MODULUS(int pile, int n, LateralPileWork& w) {
  int layer = 1;
  const double band = NODE_LEVEL_BAND(pile);
  for (int j = 1; j <= n + 1; ++j) {
    double depth = PileNodes.depth(pile, j);
    if (layer <= SoilProfile.num_layers && NODE_OFFSET_BELOW_LEVEL(depth - SoilProfile.layer_top(layer), band) >= 0.0) {
      ++layer;
    }
    const int row = j + NODE_ROW_OFFSET;
    if (layer == 1) {
      w.soil_modulus(row) = 0.0;
    } else {
      w.soil_modulus(row) =
          SUBGRADE_K_OR_DEFAULT(depth) * (depth - PileTable.head_depth(pile) - PileTable.ground(pile));
    }
  }
}

void LATERAL_AXIAL_FORCE_ROWS(int pile, int n, double axial_force, const PileRowVector& axial_load,
                              LateralPileWork& w) {
  const bool varying_axial = AnalysisControl.axial_variation == 1 && PileTable.ls_curve(pile) < 1;
  for (int row = 3; row <= n + 6; ++row) {
    if (!varying_axial) {
      w.axial_force(row) = axial_force;
    } else {
      const int source = row < 4 ? 4 : (row > n + 4 ? n + 4 : row);
      w.axial_force(row) = axial_load(source);
    }
  }
}

bool LATERAL_SOIL_MODULI(int pile, PileRowVector& deflection, LateralPileWork& w, int& status) {
  if (USES_OWN_PY_CURVES(pile)) {
    USER_PY_PILE_MODULUS(pile, deflection, w.soil_modulus, w.soil_move_y, w.soil_move_z, w.modulus_times_movement,
                         w.soil_reaction);
    return true;
  }
  int set = PileTable.prop(pile);
  int pile_ref = pile;
  int factor_index = pile;
  soil_reaction_provider(set, status, pile_ref, factor_index, BY_NODE(deflection), BY_NODE(w.soil_modulus),
                         BY_NODE(w.soil_move_y), BY_NODE(w.soil_move_z), BY_NODE(w.modulus_times_movement),
                         BY_NODE(w.soil_reaction));
  return status == STATUS_OK;
}

void SOLVE_LATERAL_PLANE(const LateralPlane& plane, int n, double h, LateralPileWork& w) {
  const Recursion r{w.coef_a, w.coef_b, w.coef_c};
  const double h2 = h * h;
  const double h4 = h2 * h2;
  start_plane(plane, n, h, r);
  auto sweep = [&](auto forward) {
    for (int i = 5; i <= n + 4; ++i) forward.row(i, w.axial_force(i) * h2, w.soil_modulus(i) * h4, h4);
  };
  if (plane.shift != nullptr) {
    sweep(ForwardSweep<true>(plane, r));
  } else {
    sweep(ForwardSweep<false>(plane, r));
  }
  tip_rows(plane, n, h, r, w);
  BackSweep back(plane, r, n + 4);
  for (int i = n + 4; i >= 1; --i) back.row(i);
}

void SOLVE_LATERAL_PLANES(const LateralPlane& plane_y, const LateralPlane& plane_z, int n, double h,
                          LateralPileWork& w) {
  const Recursion r_y{w.coef_a, w.coef_b, w.coef_c};
  const Recursion r_z{w.coef_a_z, w.coef_b_z, w.coef_c_z};
  const double h2 = h * h;
  const double h4 = h2 * h2;
  start_plane(plane_y, n, h, r_y);
  start_plane(plane_z, n, h, r_z);
  // Two independent recursions side by side in one pass over the rows: the
  // processor overlaps them, and the axial-force and soil terms of a row,
  // the same in both planes, are formed once.
  auto sweep = [&](auto forward_y, auto forward_z) {
    for (int i = 5; i <= n + 4; ++i) {
      const double qh2 = w.axial_force(i) * h2;
      const double kh4 = w.soil_modulus(i) * h4;
      forward_y.row(i, qh2, kh4, h4);
      forward_z.row(i, qh2, kh4, h4);
    }
  };
  if (plane_y.shift == nullptr && plane_z.shift == nullptr) {
    sweep(ForwardSweep<false>(plane_y, r_y), ForwardSweep<false>(plane_z, r_z));
  } else if (plane_y.shift != nullptr && plane_z.shift != nullptr) {
    sweep(ForwardSweep<true>(plane_y, r_y), ForwardSweep<true>(plane_z, r_z));
  } else if (plane_y.shift != nullptr) {
    sweep(ForwardSweep<true>(plane_y, r_y), ForwardSweep<false>(plane_z, r_z));
  } else {
    sweep(ForwardSweep<false>(plane_y, r_y), ForwardSweep<true>(plane_z, r_z));
  }
  tip_rows(plane_y, n, h, r_y, w);
  tip_rows(plane_z, n, h, r_z, w);
  BackSweep back_y(plane_y, r_y, n + 4), back_z(plane_z, r_z, n + 4);
  for (int i = n + 4; i >= 1; --i) {
    back_y.row(i);
    back_z.row(i);
  }
}

LateralClosureRecord LateralClosure;

double LATERAL_CLOSURE_TOLERANCE() {
  const double finer = LateralClosure.finer;
  const double tolerance = AnalysisControl.llp_tolerance;
  return finer > 0.0 && finer < tolerance ? finer : tolerance;
}

namespace {

// Whether no node of rows 4..n + 4 moved by the tolerance in either plane
// since the last solve.
bool deflections_closed(int n, const LateralPileWork& w, double tolerance) {
  for (int row = 4; row <= n + 4; ++row) {
    if (!(std::fabs(w.deflection_y(row) - w.previous_deflection_y(row)) < tolerance)) return false;
    if (!(std::fabs(w.deflection_z(row) - w.previous_deflection_z(row)) < tolerance)) return false;
  }
  return true;
}

}  // namespace

bool LATERAL_SOLVE_CLOSED(LateralIterationGuard& guard, int iteration, int n, const LateralPileWork& w) {
  const double closure = LATERAL_CLOSURE_TOLERANCE();
  if (deflections_closed(n, w, closure)) return true;
  const double tolerance = AnalysisControl.llp_tolerance;
  if (!(closure < tolerance)) return false;
  if (!deflections_closed(n, w, tolerance)) {
    guard.within_case_tolerance = 0;
    return false;
  }
  ++guard.within_case_tolerance;
  return guard.within_case_tolerance >= LATERAL_FINER_SOLVES || iteration + 1 > AnalysisControl.llp_max_iterations;
}

namespace {

// A node whose spring deflection is its own (resultant) deflection: the
// distance from the movement's magnitude already is its displacement against
// the soil, to rounding.
constexpr double SAME_DISTANCE = 1e-12;
// The plain iteration hands over once its change has not reached a new low
// for this many solves, and not before this solve.
constexpr int GUARD_STALL = 4;
constexpr int GUARD_FIRST_ITERATION = 6;
// The secant step's share of the previous solve: at most this far beyond
// the solve (past a cycle or a stall), and at least this far short of the
// previous one.
constexpr double GUARD_MOST_EXTRAPOLATION = 4.0;
constexpr double GUARD_LEAST_SHORTFALL = 0.05;
constexpr double GUARD_HALF_WAY = 0.5;
// A crawl: the change fell by a ratio of at least GUARD_SLOW_RATIO (and
// below 1) at every one of the last GUARD_PACE_SOLVES solves, steadily
// (1 - fastest within GUARD_STEADY_PACE times 1 - slowest).
constexpr double GUARD_SLOW_RATIO = 0.9;
constexpr double GUARD_STEADY_PACE = 2.0;
// Taken over from a crawl of ratio r, the secant share may reach this many
// times r / (1 - r), the share that closes a linear contraction in one
// step, and never beyond GUARD_MOST_CRAWL_EXTRAPOLATION.
constexpr double GUARD_CRAWL_EXTRAPOLATION = 2.0;
constexpr double GUARD_MOST_CRAWL_EXTRAPOLATION = 1e4;

double spring_deflection_2d(double y, double move) { return move >= 0.0 ? y : y - 2.0 * move; }

double spring_deflection_3d(double y, double z, double move_y, double move_z) {
  const double r = std::hypot(y, z);
  const double m = std::hypot(move_y, move_z);
  const double against = std::hypot(y - move_y, z - move_z);
  const double distance = std::fabs(r - m);
  if (!(against > distance * (1.0 + SAME_DISTANCE) + RunConstants.tiny)) return r;
  return r >= m ? m + against : m - against;
}

}  // namespace

void LATERAL_SPRING_DEFLECTIONS(int n, const PileRowVector& y, const PileRowVector* z, bool soil_movement,
                                LateralPileWork& w) {
  // One loop per case: the test is the same for every node of the pile.
  if (z != nullptr && soil_movement) {
    for (int row = 4; row <= n + 4; ++row) {
      w.resultant_deflection(row) = spring_deflection_3d(y(row), (*z)(row), w.soil_move_y(row), w.soil_move_z(row));
    }
  } else if (z != nullptr) {
    for (int row = 4; row <= n + 4; ++row) w.resultant_deflection(row) = std::hypot(y(row), (*z)(row));
  } else if (soil_movement) {
    for (int row = 4; row <= n + 4; ++row)
      w.resultant_deflection(row) = spring_deflection_2d(y(row), w.soil_move_y(row));
  } else {
    for (int row = 4; row <= n + 4; ++row) w.resultant_deflection(row) = y(row);
  }
}

namespace {

// The ratios of the last GUARD_PACE_SOLVES changes: the fastest and the slowest.
double fastest_ratio(const LateralIterationPace& pace) {
  return *std::min_element(pace.ratios.begin(), pace.ratios.end());
}
double slowest_ratio(const LateralIterationPace& pace) {
  return *std::max_element(pace.ratios.begin(), pace.ratios.end());
}

// True when the plain iteration, after the solve of `iteration` whose change
// was `change`, crawls: a steady slow contraction that even at the fastest
// of its last ratios would reach the tolerance only after more solves than
// the limit leaves.
bool iteration_crawls(const LateralIterationPace& pace, int iteration, double change) {
  if (pace.slow_solves < GUARD_PACE_SOLVES) return false;
  const double fastest = fastest_ratio(pace);
  if (1.0 - fastest > GUARD_STEADY_PACE * (1.0 - slowest_ratio(pace))) return false;
  const double needed = std::log(AnalysisControl.llp_tolerance / change) / std::log(fastest);
  return needed > AnalysisControl.llp_max_iterations - iteration;
}

// The largest change of the solve over its input, and the pace with it.
double record_change(LateralIterationPace& pace, int iteration, int n, bool both_planes, const LateralPileWork& w) {
  double change = 0.0;
  for (int row = 4; row <= n + 4; ++row) {
    change = std::max(change, std::fabs(w.deflection_y(row) - w.previous_deflection_y(row)));
    if (both_planes) change = std::max(change, std::fabs(w.deflection_z(row) - w.previous_deflection_z(row)));
  }
  if (pace.since_best < 0 || change < pace.best_change) {
    pace.best_change = change;
    pace.since_best = 0;
  } else {
    ++pace.since_best;
  }
  const double ratio = pace.last_change > 0.0 ? change / pace.last_change : 0.0;
  pace.last_change = change;
  pace.ratios(iteration % GUARD_PACE_SOLVES + 1) = ratio;
  pace.slow_solves = ratio >= GUARD_SLOW_RATIO && ratio < 1.0 ? pace.slow_solves + 1 : 0;
  return change;
}

}  // namespace

void LATERAL_GUARDED_DEFLECTIONS(LateralIterationGuard& guard, int iteration, int n, bool both_planes,
                                 LateralPileWork& w) {
  const LateralIterationPace pace_before = guard.pace;
  const double change = record_change(guard.pace, iteration, n, both_planes, w);
  if (!guard.active) {
    if (iteration < GUARD_FIRST_ITERATION) return;
    if (guard.crawl_resumed && iteration == guard.crawl_iteration) {
      const double slowest = slowest_ratio(guard.pace);
      guard.most_extrapolation = std::clamp(GUARD_CRAWL_EXTRAPOLATION * slowest / (1.0 - slowest),
                                            GUARD_MOST_EXTRAPOLATION, GUARD_MOST_CRAWL_EXTRAPOLATION);
    } else {
      if (guard.crawl_iteration == 0 && iteration_crawls(guard.pace, iteration, change)) {
        guard.crawl_iteration = iteration;
        guard.crawl_pace = pace_before;
        guard.crawl_work = std::make_unique<LateralPileWork>(w);
      }
      if (guard.pace.since_best < GUARD_STALL) return;
      guard.most_extrapolation = GUARD_MOST_EXTRAPOLATION;
    }
    guard.active = true;
  }
  // A safeguarded iteration that stalls in turn is held to the cycle's bound.
  if (guard.pace.since_best >= GUARD_STALL) guard.most_extrapolation = GUARD_MOST_EXTRAPOLATION;
  // The change g = solve - input now and before; the step takes the share
  // theta of the previous solve that makes g - theta (g - g_before) least.
  double cross = 0.0, square = 0.0;
  auto sums = [&](const PileRowVector& solve, const PileRowVector& input, const PileRowVector& change_before) {
    for (int row = 4; row <= n + 4; ++row) {
      const double g = solve(row) - input(row);
      const double dg = g - change_before(row);
      cross += g * dg;
      square += dg * dg;
    }
  };
  if (guard.secant_ready) {
    sums(w.deflection_y, w.previous_deflection_y, w.guard_change_y);
    if (both_planes) sums(w.deflection_z, w.previous_deflection_z, w.guard_change_z);
  }
  const double theta = square > 0.0 ? cross / square : 0.0;
  const bool secant = guard.secant_ready && square > 0.0 && std::isfinite(theta);
  const double share = std::clamp(theta, -guard.most_extrapolation, 1.0 - GUARD_LEAST_SHORTFALL);
  auto step = [&](PileRowVector& solve, const PileRowVector& input, PileRowVector& solve_before,
                  PileRowVector& change_before) {
    for (int row = 4; row <= n + 4; ++row) {
      const double now = solve(row);
      const double next =
          secant ? now - share * (now - solve_before(row)) : input(row) + GUARD_HALF_WAY * (now - input(row));
      change_before(row) = now - input(row);
      solve_before(row) = now;
      solve(row) = next;
    }
  };
  step(w.deflection_y, w.previous_deflection_y, w.guard_solve_y, w.guard_change_y);
  if (both_planes) step(w.deflection_z, w.previous_deflection_z, w.guard_solve_z, w.guard_change_z);
  guard.secant_ready = true;
}

bool LATERAL_CRAWL_RESUMED(LateralIterationGuard& guard, int& iteration, LateralPileWork& w) {
  if (guard.crawl_iteration == 0 || guard.crawl_resumed) return false;
  PILECAP_ASSERT(guard.crawl_work != nullptr, "a crawl keeps the work rows of its iteration");
  w = *guard.crawl_work;
  guard.crawl_work.reset();
  guard.pace = guard.crawl_pace;
  guard.active = false;
  guard.secant_ready = false;
  guard.crawl_resumed = true;
  iteration = guard.crawl_iteration;
  return true;
}

namespace {

// The shear of rows 4..n + 4 from a plane's slope and moment: the axial
// force's share N y' less the moment's derivative.
void shear_rows(const PileRowVector& slope, const PileRowVector& moment, int n, double h, const LateralPileWork& w,
                PileRowVector& shear) {
  shear(4) = w.axial_force(4) * slope(4) - (moment(5) - moment(4)) / h;
  for (int k = 5; k <= n + 4; ++k) shear(k) = w.axial_force(k) * slope(k) - (moment(k + 1) - moment(k - 1)) / (2 * h);
}

}  // namespace

double LATERAL_PLANE_RESULTS(const PileRowVector& y, const PileRowVector& ei, const PileRowVector& load, int n,
                             double h, const LateralPileWork& w, PileRowVector& slope, PileRowVector& moment,
                             PileRowVector& shear, PileRowVector& reaction) {
  for (int k = 4; k <= n + 5; ++k) {
    slope(k) = (y(k + 1) - y(k - 1)) / (2 * h);
    moment(k) = -ei(k) * (y(k - 1) - 2 * y(k) + y(k + 1)) / (h * h);
  }
  shear_rows(slope, moment, n, h, w, shear);
  double head_force = 0.0;
  for (int k = 4; k <= n + 4; ++k) {
    reaction(k) = w.soil_modulus(k) * y(k);
    const double weight = (k == 4 || k == n + 4) ? 0.5 : 1.0;
    head_force += weight * (reaction(k) - load(k)) * h;
  }
  return head_force;
}

LateralMovementShift LATERAL_TAKE_OUT_MOVEMENT(int pile, int n, bool both_planes, LateralPileWork& w) {
  LateralMovementShift shift;
  const bool own_curves = USES_OWN_PY_CURVES(pile);
  const double ground_line = PileTable.ground(pile) + PileTable.head_depth(pile);
  const double band = NODE_LEVEL_BAND(pile);
  auto spring_acts = [&](int row) {
    return own_curves ||
           NODE_OFFSET_BELOW_LEVEL(PileNodes.depth(pile, row - NODE_ROW_OFFSET) - ground_line, band) >= 0.0;
  };
  int first = 0;  // the first row a spring acts on
  for (int row = 4; row <= n + 4 && first == 0; ++row) {
    if (spring_acts(row)) first = row;
  }
  if (first == 0) return shift;
  auto fill = [&](const PileRowVector& move, PileRowVector& shifted) {
    double last = move(first);
    for (int row = 4; row <= n + 4; ++row) {
      if (row >= first && spring_acts(row)) last = move(row);
      shifted(row) = last;
    }
    shifted(3) = shifted(4);
    shifted(n + 5) = shifted(n + 6) = shifted(n + 4);
    for (int row = 3; row <= n + 6; ++row) shift.varies = shift.varies || shifted(row) != shifted(4);
  };
  fill(w.soil_move_y, shift.s_y);
  if (both_planes) fill(w.soil_move_z, shift.s_z);
  shift.active = true;
  shift.move_y = w.soil_move_y;
  shift.move_z = w.soil_move_z;
  for (int row = 4; row <= n + 4; ++row) w.soil_move_y(row) = w.soil_move_z(row) = 0.0;
  return shift;
}

bool LATERAL_PUT_BACK_MOVEMENT(const LateralMovementShift& shift, int pile, int n, bool both_planes, LateralPileWork& w,
                               int& status) {
  if (!shift.active) return true;
  auto put_back = [&](const PileRowVector& m, const PileRowVector& moves, PileRowVector& deflection,
                      PileRowVector& previous, PileRowVector& move, PileRowVector& load, const PileRowVector& dist_load,
                      PileRowVector& reaction) {
    for (int row = 3; row <= n + 6; ++row) deflection(row) += m(row);
    for (int row = 4; row <= n + 4; ++row) {
      previous(row) += m(row);
      move(row) = moves(row);
      load(row) = w.soil_modulus(row) * move(row) + dist_load(row);
      reaction(row) = w.soil_modulus(row) * deflection(row);
    }
  };
  put_back(shift.s_y, shift.move_y, w.deflection_y, w.previous_deflection_y, w.soil_move_y, w.load_y, w.dist_load_y,
           w.reaction_y);
  if (both_planes) {
    put_back(shift.s_z, shift.move_z, w.deflection_z, w.previous_deflection_z, w.soil_move_z, w.load_z, w.dist_load_z,
             w.reaction_z);
  }
  if (AnalysisControl.pass_mode != 1 && AnalysisControl.pass_mode != 2) return true;
  PileRowVector modulus;
  for (int row = 4; row <= n + 4; ++row) modulus(row) = w.soil_modulus(row);
  LATERAL_SPRING_DEFLECTIONS(n, w.previous_deflection_y, both_planes ? &w.previous_deflection_z : nullptr, true, w);
  const bool ok = LATERAL_SOIL_MODULI(pile, w.resultant_deflection, w, status);
  for (int row = 4; row <= n + 4; ++row) w.soil_modulus(row) = modulus(row);
  return ok;
}

void LATERAL_SHIFT_RESULTS(const LateralMovementShift& shift, const PileRowVector& s, const PileRowVector& ei, int n,
                           double h, const LateralPileWork& w, PileRowVector& slope, PileRowVector& moment,
                           PileRowVector& shear) {
  if (!shift.active || !shift.varies) return;
  for (int k = 4; k <= n + 5; ++k) {
    slope(k) += (s(k + 1) - s(k - 1)) / (2 * h);
    moment(k) -= ei(k) * ((s(k - 1) - s(k)) + (s(k + 1) - s(k))) / (h * h);
  }
  shear_rows(slope, moment, n, h, w, shear);
}

const PileRowVector& LATERAL_BENDING_DEFLECTION(const LateralMovementShift& shift, const PileRowVector& u,
                                                const PileRowVector& s, int n, PileRowVector& scratch) {
  if (!shift.active || !shift.varies) return u;
  for (int row = 1; row <= n + 7; ++row) scratch(row) = u(row) + (row >= 3 && row <= n + 6 ? s(row) : 0.0);
  return scratch;
}

void REPORT_LATERAL_NO_CLOSURE(int pile) {
  PileWarning warning;
  warning.kind = PILE_WARNING_NO_CLOSURE;
  warning.pile = pile;
  warning.iteration_limit = AnalysisControl.llp_max_iterations;
  // The results report carries it only from a print pass, which evaluates
  // the state the report prints. The iterations' evaluations, of attempts
  // kept and thrown away alike, warn on the run log alone (a bent whose
  // last attempts failed on lateral solutions that did not close printed
  // their five warnings above a state whose piles all closed).
  warning.to_results = WARNINGS_TO_RESULTS_REPORT() && AnalysisControl.pass_mode != 0;
  RECORD_PILE_WARNING(warning);
}

}  // namespace pilecap
