// Whole runs of families across the space the input allows, where the cap's
// answer lies at the steep start of the soil curves: piles moving with
// their soil in clay, and small loads on groups in stiff clay without free
// water. Soft clay's curve rises as y^(1/3) and dry stiff clay's as
// y^(1/4), so the group's force as a function of the cap displacement has
// an infinite slope at such an answer, and a Newton step from beside it
// lands farther away on the other side. Single piles and groups (plane
// rows, 2 x 2, 3 x 3 and 5 x 5 in space), pinned and fixed, plain, with
// close-spacing factors and under an embedded cap; uniform movement from
// 0.01 to 10 in with and without loads, in cases, in combinations (one
// reversing the movement), at stiffness-estimation and pushover points.
// Every run must complete and its piles' head forces balance its load.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/analysis.hpp"
#include "cap/cap_acceptance.hpp"
#include "tests/e2e/cap_results.hpp"
#include "tests/e2e/deck_2d.hpp"
#include "tests/e2e/deck_3d.hpp"
#include "tests/e2e/estimation_decks.hpp"
#include "tests/e2e/measured_decks.hpp"
#include "tests/e2e/run_folder.hpp"
#include "tests/support/engine_state.hpp"
#include "tests/support/family_members.hpp"

namespace pilecap::testing {
namespace {
namespace test_cap_iteration_families {

constexpr double BALANCE = 5e-4;  // of the run's scale
constexpr double PI = 3.14159265358979323846;

// The clays of these families: their cohesion at the ground line and at
// the layer's bottom, 80 ft down (psf), e50 and J.
struct Clay {
  const char* name;
  int code;
  double cohesion_top, cohesion_bottom;
  double e50, j;
};

const Clay SOFT{"soft clay", 1, 500, 500, 0.01, 0.5};
const Clay SOFT_RISING{"soft clay rising with depth", 1, 300, 2000, 0.02, 0.5};
const Clay SOFT_J{"soft clay with J", 13, 700, 700, 0.01, 0.25};
const Clay DRY{"dry stiff clay", 3, 2000, 2000, 0.005, 0};
const Clay DRY_RISING{"dry stiff clay rising with depth", 3, 1000, 6000, 0.007, 0};
const Clay DRY_FIRM{"firm dry stiff clay", 3, 3000, 3000, 0.004, 0};
// Sand (code 4) written by the same section: 62 pcf, 35 degrees, k 90 pci.
const Clay SAND{"sand", 4, 0, 0, 0, 0};
const Clay DRY_STIFFENING{"dry stiff clay stiffening with depth", 3, 2000, 3000, 0.005, 0};

// The soil section of one clay layer from the ground line down to `bottom`
// (ft), its cohesion from cohesion_top at the ground line to
// cohesion_bottom at the layer's bottom, linear between.
std::string clay_section(const Clay& c, double ground, double bottom) {
  auto n = [](double v) { return deck_number(v); };
  std::string deck = "SOIL LAYERS\n1\n1 " + std::to_string(c.code) + "\n" + n(ground) + " " + n(bottom) + "\n2 7\n";
  for (double cohesion : {c.cohesion_top, c.cohesion_bottom}) {
    deck += c.code == 4 ? std::string("62 0 35 90 0 0 0\n")
                        : "56 " + n(cohesion) + " 0 0 0 " + n(c.e50) + " " + n(c.j) + "\n";
  }
  return deck;
}

enum class Shape {
  single,
  row_of_two_by_three,
  square_2x2,
  square_3x3,
  square_5x5,
  battered_bent,
  battered_3x3,
  mixed_rows,
  battered_outward_2x2
};

const char* shape_name(Shape s) {
  switch (s) {
    case Shape::single:
      return "single pile";
    case Shape::row_of_two_by_three:
      return "2 rows of 3";
    case Shape::square_2x2:
      return "2 x 2";
    case Shape::square_3x3:
      return "3 x 3";
    case Shape::square_5x5:
      return "5 x 5";
    case Shape::battered_bent:
      return "bent battered 14 degrees both ways";
    case Shape::battered_3x3:
      return "3 x 3 battered 10 degrees one way";
    case Shape::mixed_rows:
      return "2 rows of 3, one vertical, one battered 10 degrees";
    case Shape::battered_outward_2x2:
      return "2 x 2 battered 10 degrees outward";
  }
  return "";
}

// What the run is: a case; combinations of a dead load and the movement
// (one reversing it); the points of a stiffness estimation; pushover
// points.
enum class Kind { case_run, combinations, stiffness_points, pushover_points };

const char* kind_name(Kind k) {
  switch (k) {
    case Kind::case_run:
      return "case";
    case Kind::combinations:
      return "combinations";
    case Kind::stiffness_points:
      return "stiffness-estimation points";
    case Kind::pushover_points:
      return "pushover points";
  }
  return "";
}

// A near-uniform twin of a uniform movement: the same problem to any
// engineer, its movement along the piles changed by a hair. The profile's
// deep point (400 ft) scaled by 1 + 1e-4 or 1 + 1e-3, its ground point by
// 1 - 1e-3, the movement falling by 1e-3 of itself over the pile's length,
// or stepping by 1e-4 of itself at the pile's mid-depth.
enum class Twin { uniform, deep_1e4, deep_1e3, ground_1e3, slope, mid_step };
const Twin NEAR_UNIFORM_TWINS[] = {Twin::deep_1e4, Twin::deep_1e3, Twin::ground_1e3, Twin::slope, Twin::mid_step};

const char* twin_name(Twin t) {
  switch (t) {
    case Twin::uniform:
      return "";
    case Twin::deep_1e4:
      return ", deep point x (1 + 1e-4)";
    case Twin::deep_1e3:
      return ", deep point x (1 + 1e-3)";
    case Twin::ground_1e3:
      return ", ground point x (1 - 1e-3)";
    case Twin::slope:
      return ", falling by 1e-3 over the pile";
    case Twin::mid_step:
      return ", stepping by 1e-4 at mid-depth";
  }
  return "";
}

// The largest share of the movement by which a twin's movement along the
// pile departs from the uniform one.
constexpr double TWIN_LARGEST_CHANGE = 1e-3;

struct Member {
  bool plane = true;
  Shape shape = Shape::single;
  int head = CONN_FIXED_HEAD;
  const Clay* clay = &SOFT;
  double movement = 0.1;    // in, uniform along the piles
  double movement_z = 0.0;  // in, along z with it (space)
  bool by_sets = false;     // the case's movement by one set in global axes, not by the profile
  double sideways = 0.0;    // lb per pile at the cap
  double vertical = 0.0;    // lb per pile down
  int pmult = 0;            // close-spacing factors (method)
  bool embedded = false;    // the cap cast into the clay, resisting by the piles' means
  Kind kind = Kind::case_run;
  double free_length = 0.0;  // ft the heads stand above the ground (a cap not cast into it)
  double length = 40.0;      // ft
  double diameter = 24.0;    // in
  Twin twin = Twin::uniform;
  // With by_sets: each pile's (a plane row's) own factor on the one set,
  // one entry a pile (empty: one entry for every pile, factor 1), and the
  // text that names the draw.
  std::vector<double> set_factors{};
  std::string sets_name{};
  std::string name() const {
    std::ostringstream out;
    out << (plane ? "plane " : "space ") << shape_name(shape) << (head == CONN_PINNED_HEAD ? " pinned" : " fixed")
        << ", " << length << " ft x " << diameter << " in, " << clay->name << ", moving " << movement << " in, "
        << sideways << " lb sideways and " << vertical << " lb down per pile" << (pmult ? ", close spacing" : "")
        << (embedded ? ", embedded cap" : "") << (free_length > 0.0 ? ", heads above the ground" : "") << ", "
        << kind_name(kind) << twin_name(twin) << sets_name;
    return out.str();
  }
};

int pile_count(const Deck2D& d) {
  int n = 0;
  for (const DeckRow2D& r : d.rows) n += r.identical;
  return n;
}

// The batter of every pile of a group battered one way (degrees).
constexpr double BATTER_ONE_WAY = 10.0;

Deck2D plane_deck(const Member& m) {
  Deck2D d;
  const double spacing = 3.0 * m.diameter / 12.0;  // ft
  auto rows_of = [&](int rows, int per_row) {
    for (int r = 0; r < rows; ++r) {
      const double y = (r - 0.5 * (rows - 1)) * spacing;
      d.rows.push_back({.y = y, .identical = per_row, .spacing = per_row > 1 ? spacing : 0.0});
    }
  };
  switch (m.shape) {
    case Shape::single:
      rows_of(1, 1);
      break;
    case Shape::row_of_two_by_three:
      rows_of(2, 3);
      break;
    case Shape::square_2x2:
      rows_of(2, 2);
      break;
    case Shape::square_3x3:
      rows_of(3, 3);
      break;
    case Shape::square_5x5:
      rows_of(5, 5);
      break;
    case Shape::battered_bent:
      d.rows = {{.y = -6.0, .batter = -14.0, .identical = 2, .spacing = 6.0},
                {.y = 0.0, .identical = 1},
                {.y = 6.0, .batter = 14.0, .identical = 2, .spacing = 6.0}};
      break;
    case Shape::battered_3x3:
      rows_of(3, 3);
      for (DeckRow2D& r : d.rows) r.batter = BATTER_ONE_WAY;
      break;
    case Shape::mixed_rows:
      rows_of(2, 3);
      d.rows[1].batter = BATTER_ONE_WAY;
      break;
    case Shape::battered_outward_2x2:
      rows_of(2, 2);
      d.rows[0].batter = -BATTER_ONE_WAY;
      d.rows[1].batter = BATTER_ONE_WAY;
      break;
  }
  for (DeckRow2D& r : d.rows) r.conn = m.head;
  d.length = m.length;
  d.increments = static_cast<int>(m.length);
  const double inner = m.diameter - 1.0;
  d.diameter = m.diameter;
  d.inner_diameter = inner;
  d.area = PI / 4 * (m.diameter * m.diameter - inner * inner);
  d.inertia = PI / 64 * (std::pow(m.diameter, 4) - std::pow(inner, 4));
  d.perimeter = PI * m.diameter;
  d.axial_stiffness = 1e6;
  d.axial_reach = 10.0;
  d.tolerance = 1e-6;
  d.llp_tolerance = 1e-7;
  d.print_option = 0;
  d.pmult_method = m.pmult;
  const int n = pile_count(d);
  d.ground = m.free_length;
  if (m.embedded) {
    d.ground = -3.0;
    d.cap_passive_option = 1;
    d.cap_length = d.cap_width = 2.0 * spacing * std::max(1.0, std::sqrt(n)) + 4.0;
    d.cap_thickness = 3.0;
  }
  d.layers = {{m.clay->code, d.ground, std::max(80.0, 2.0 * m.length), {}}};
  const bool sets = m.kind == Kind::combinations;
  d.cases = {{.fx = n * m.vertical, .fy = n * m.sideways, .threads = 1, .initial_step = 0.25}};
  if (sets) {
    d.cases.push_back({.threads = 1, .initial_step = 0.25});
    d.combinations = {{{{1, 0.9}, {2, -1.0}}}, {{{1, 1.0}, {2, 1.0}}}, {{{1, 1.2}, {2, 0.5}}}};
  } else if (m.movement != 0.0 && !m.by_sets) {
    const double v = m.movement, top = d.ground, middle = d.ground + 0.5 * m.length;
    switch (m.twin) {
      case Twin::uniform:
        d.movement_profile = {{top, v, m.movement_z}, {400.0, v, m.movement_z}};
        break;
      case Twin::deep_1e4:
        d.movement_profile = {{top, v, 0.0}, {400.0, v * (1 + 1e-4), 0.0}};
        break;
      case Twin::deep_1e3:
        d.movement_profile = {{top, v, 0.0}, {400.0, v * (1 + 1e-3), 0.0}};
        break;
      case Twin::ground_1e3:
        d.movement_profile = {{top, v * (1 - 1e-3), 0.0}, {400.0, v, 0.0}};
        break;
      case Twin::slope:
        d.movement_profile = {{top, v, 0.0}, {top + m.length, v * (1 - 1e-3), 0.0}, {400.0, v * (1 - 1e-3), 0.0}};
        break;
      case Twin::mid_step:
        d.movement_profile = {
            {top, v, 0.0}, {middle, v, 0.0}, {middle + 0.01, v * (1 + 1e-4), 0.0}, {400.0, v * (1 + 1e-4), 0.0}};
        break;
    }
  }
  return d;
}

// The deck with case `c` moving the soil of its n_piles piles by one set of
// `movement` (in) along y, and `z_share` of it along z, in global axes over
// their whole length, the deck's only set.
std::string with_movement_set(std::string deck, int c, int n_piles, double movement, double z_share = 0.0) {
  const std::string end = "\n0 0 0 0 0 0 0 0\n0\n";
  const std::size_t at = deck.find(end, deck.find("\nCASE " + std::to_string(c) + "\n"));
  std::string entry("\n0 0 0 0 0 0 0 0\n1\n1 1 1 ");
  entry.append(std::to_string(n_piles)).append(" 1 1 1 ");
  entry.append(z_share != 0.0 ? "1 " + deck_number(z_share) : "0 0").append("\n");
  deck.replace(at, end.size(), entry);
  const std::string none = "SOIL MOVEMENT SETS\n0\n";
  deck.replace(deck.find(none), none.size(),
               "SOIL MOVEMENT SETS\n1\n2\n0 " + deck_number(movement) + "\n1000 " + deck_number(movement) + "\n");
  return deck;
}

// The deck with case `c` moving the soil of each pile p (1-based) by its own
// entry, factors[p - 1] times the one set, which moves `movement` (in) along y
// over the piles' whole length.
std::string with_movement_set_per_pile(std::string deck, int c, const std::vector<double>& factors, double movement) {
  const std::string end = "\n0 0 0 0 0 0 0 0\n0\n";
  const std::size_t at = deck.find(end, deck.find("\nCASE " + std::to_string(c) + "\n"));
  std::string entries("\n0 0 0 0 0 0 0 0\n" + std::to_string(factors.size()) + "\n");
  for (std::size_t p = 1; p <= factors.size(); ++p) {
    entries.append(std::to_string(p) + " 1 " + std::to_string(p) + " " + std::to_string(p) + " 1 1 ");
    entries.append(deck_number(factors[p - 1])).append(" 0 0\n");
  }
  deck.replace(at, end.size(), entries);
  const std::string none = "SOIL MOVEMENT SETS\n0\n";
  deck.replace(deck.find(none), none.size(),
               "SOIL MOVEMENT SETS\n1\n2\n0 " + deck_number(movement) + "\n1000 " + deck_number(movement) + "\n");
  return deck;
}

// The deck of a member in its dimension, with its kind's lines.
std::string deck_of(const Member& m) {
  const Deck2D d = plane_deck(m);
  std::string deck;
  int n_piles = static_cast<int>(d.rows.size());
  if (m.plane) {
    deck = deck_2d(d);
  } else {
    Deck3D t = planar_twin(d, 3.0 * m.diameter / 12.0);
    t.connection = m.head;
    t.torsion_stiffness = 1e9;
    for (DeckCase3D& c : t.cases) c.threads = 1;
    if (m.kind == Kind::pushover_points) t.pushover = {0.25, 0.5, 1.0};
    n_piles = static_cast<int>(t.piles.size());
    deck = deck_3d(t);
  }
  if (m.kind == Kind::pushover_points && m.plane) {
    // Case line 5: incremental analysis with three factors; line 12 the factors.
    const std::string line5 = " 1 1.0 0 0 0 0 0 0 0 0\n";
    deck.replace(deck.find(line5), line5.size(), " 1 1.0 0 0 0 0 0 0 1 3\n");
    const std::string lists = "0\n0 0 0 0 0 0 0 0\n0\n";
    deck.replace(deck.find(lists), lists.size(), "3\n0.25\n0.5\n1\n0 0 0 0 0 0 0 0\n0\n");
  }
  if (m.kind == Kind::stiffness_points) deck = with_point_values(deck, "0 11 0 0 0 0 0 0", {0.5, 1.0});
  // Case 2 moves the soil of every pile by the one set.
  if (m.kind == Kind::combinations) deck = with_movement_set(deck, 2, n_piles, m.movement);
  if (m.by_sets && m.kind == Kind::case_run && !m.set_factors.empty()) {
    deck = with_movement_set_per_pile(deck, 1, m.set_factors, m.movement);
  } else if (m.by_sets && m.kind == Kind::case_run) {
    deck = with_movement_set(deck, 1, n_piles, m.movement, m.movement_z / m.movement);
  }
  const std::size_t from = deck.find("SOIL LAYERS\n");
  const std::size_t to = deck.find("GENERATED LOAD-SETTLEMENT CURVES");
  deck.replace(from, to - from, clay_section(*m.clay, d.ground, d.layers[0].bottom));
  return deck;
}

// What the runs of a deck left: every result code line's code, the loads
// of TABLE L, and the piles' head forces at the origin after each run.
struct FamilyRun {
  std::vector<int> codes;
  std::vector<CapResult> rows;
  std::vector<std::vector<double>> passive;  // the embedded cap's resistance, per run
  std::vector<std::vector<Vector6>> heads;
  std::string log;
  double seconds = 0.0;
};

FamilyRun run_deck(const std::string& deck) {
  // FAMILY_DUMP names a folder that receives every deck run, numbered, to
  // be run through pilecap-run by hand (another build's among them).
  if (const char* dump = std::getenv("FAMILY_DUMP"); dump != nullptr) {
    static int dumped = 0;
    std::ofstream(std::string(dump) + "/" + std::to_string(++dumped) + ".inp") << deck;
  }
  RunFolder folder("cap_iteration");
  folder.write_names();
  folder.put(RunFolder::INPUT_LINE, deck);
  pile_forces_by_run.clear();
  const auto start = std::chrono::steady_clock::now();
  folder.run();
  FamilyRun r;
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  for (const std::string& line : folder.lines(RunFolder::RESULT_CODES_LINE)) {
    if (line.size() < 6 || line.rfind("    ", 0) != 0 || !std::isdigit(static_cast<unsigned char>(line[4]))) continue;
    r.codes.push_back(std::stoi(line.substr(0, 5)));
  }
  r.rows = table_l_rows(folder);
  r.passive = passive_rows(folder);
  r.heads = pile_forces_by_run;
  r.log = folder.read(RunFolder::RUN_LOG_LINE);
  return r;
}

// What is wrong with a member's runs (empty when nothing): every run must
// complete, and its piles' head forces balance its load within BALANCE of
// the run's scale (the larger of its load and its head forces, moments
// over the pile length) or within 10 lb (120 lb-in), the engine's floor.
// The plane's force vector is the piles' resultant, the space's its
// negative. Under an embedded cap the sideways load less the piles' share
// is the cap's printed passive resistance (the plane prints it signed,
// space its size along Y), within 1e-3 of the scale.
std::string judge(const FamilyRun& r, const Member& m) {
  // The passive table prints the resistance's size; the balance it closes
  // holds within the engine's limits of the run's scale and the printed
  // digits.
  constexpr double FLOOR = 10.0, PASSIVE_PRINTED = 1e-3;
  std::ostringstream out;
  if (r.codes.empty()) return "no result code";
  for (int code : r.codes) {
    if (code != 1) out << "result code " << code << "; ";
  }
  if (r.heads.size() != r.rows.size()) out << r.heads.size() << " runs recorded, " << r.rows.size() << " in TABLE L; ";
  const double lever = m.length * 12.0;
  for (std::size_t k = 0; k < std::min(r.heads.size(), r.rows.size()); ++k) {
    Vector6 sum{};
    // The larger of the load and the sum of the piles' force sizes, as the
    // engine weighs a balance.
    double piles = 0.0;
    for (const Vector6& f : r.heads[k]) {
      const Vector6 g = m.plane ? in_space_order(f[0], f[1], f[2]) : f;
      for (std::size_t c = 0; c < 6; ++c) sum[c] += m.plane ? g[c] : -g[c];
      piles += largest(g, 0, 3) + largest(g, 3, 6) / lever;
    }
    // The plane's TABLE L prints its load as (FX, FY, MZ).
    const Vector6& printed_load = r.rows[k].load;
    const Vector6 load = m.plane ? in_space_order(printed_load[0], printed_load[1], printed_load[2]) : printed_load;
    const double scale = std::max(piles, largest(load, 0, 3) + largest(load, 3, 6) / lever);
    if (m.embedded) {
      if (k >= r.passive.size() || r.passive[k].empty()) {
        out << "run " << k + 1 << ": no passive resistance printed; ";
        continue;
      }
      const double resisted = load[1] - sum[1];
      const double printed = r.passive[k][0];
      const double gap = m.plane ? resisted - printed : std::fabs(resisted) - printed;
      if (std::fabs(gap) > std::max(FLOOR, PASSIVE_PRINTED * (scale + std::fabs(printed)))) {
        out << "run " << k + 1 << ": load less piles " << resisted << " against passive " << printed << "; ";
      }
      continue;
    }
    for (std::size_t c = 0; c < 6; ++c) {
      const double limit = c < 3 ? std::max(FLOOR, BALANCE * scale) : std::max(12.0 * FLOOR, BALANCE * scale * lever);
      if (std::fabs(sum[c] - load[c]) > limit) {
        out << "run " << k + 1 << " component " << c + 1 << ": piles " << sum[c] << " against " << load[c] << "; ";
      }
    }
  }
  return out.str();
}

class CapIterationFamilies : public PileForceRecordingTest {
 protected:
  void expect_members_complete(const std::vector<Member>& members) {
    for (const Member& m : members) {
      SCOPED_TRACE(m.name());
      const FamilyRun r = run_deck(deck_of(m));
      EXPECT_EQ(judge(r, m), "");
    }
  }
  // Every near-uniform twin of a member whose soil moves uniformly
  // completes, balances and stands where the member stands (its run u),
  // within the change its movement makes along the piles: the same problem
  // to any engineer.
  void expect_twins_stand_with(const Member& uniform, const FamilyRun& u) {
    ASSERT_EQ(u.rows.size(), 1u);
    for (const Twin twin : NEAR_UNIFORM_TWINS) {
      Member m = uniform;
      m.twin = twin;
      SCOPED_TRACE(m.name());
      const FamilyRun r = run_deck(deck_of(m));
      EXPECT_EQ(judge(r, m), "");
      if (r.rows.size() != 1u) continue;
      const double reach = 2 * TWIN_LARGEST_CHANGE * std::fabs(m.movement);
      for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_NEAR(r.rows[0].displacement[k], u.rows[0].displacement[k], reach) << "translation " << k + 1;
        EXPECT_NEAR(r.rows[0].displacement[k + 3], u.rows[0].displacement[k + 3], reach / (m.length * 12.0))
            << "rotation " << k + 1;
      }
    }
  }
};

// A group of a shape in a clay moving uniformly by `movement` (in).
struct GroupInClay {
  bool plane;
  Shape shape;
  const Clay* clay;
  double movement;
};

// The member of a group in its clay, nothing else on its cap.
Member member_of(const GroupInClay& g) {
  Member m;
  m.plane = g.plane;
  m.shape = g.shape;
  m.clay = g.clay;
  m.movement = g.movement;
  return m;
}

// A group moving with its soil, nothing else on the cap, in each clay: the
// exact answer is the cap moved by the soil's movement and no force in any
// pile. The run completes in its first step, and the cap stands on the
// soil's movement to the bit; its piles carry nothing beyond the engine's
// floor.
TEST_F(CapIterationFamilies, GroupMovingWithItsSoilStandsOnTheMovement) {
  using Case = GroupInClay;
  const Case cases[] = {
      {true, Shape::single, &DRY, 0.1},
      {true, Shape::single, &DRY, 1.0},
      {false, Shape::single, &DRY, 1.0},
      {true, Shape::row_of_two_by_three, &SOFT, -3.0},
      {false, Shape::square_3x3, &DRY_RISING, 10.0},
      {false, Shape::square_2x2, &SOFT_J, 0.01},
      {true, Shape::square_3x3, &DRY, 10.0},
      {false, Shape::square_5x5, &DRY_FIRM, 1.0},
      {true, Shape::square_3x3, &DRY_FIRM, 10.0},
  };
  for (const Case& c : FAMILY_MEMBERS(cases, [](const Case& k) { return std::string(k.plane ? "plane" : "space"); })) {
    const Member m = member_of(c);
    SCOPED_TRACE(m.name());
    const FamilyRun r = run_deck(deck_of(m));
    EXPECT_EQ(judge(r, m), "");
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0].displacement[1], c.movement);
    // Nothing else moves, but for what the pile solutions resolve.
    for (const std::size_t k : {0u, 2u, 3u, 4u, 5u}) EXPECT_NEAR(r.rows[0].displacement[k], 0.0, 1e-9) << k;
    EXPECT_EQ(r.log.find("STEP     1, TCUR     0.1250"), std::string::npos) << "the first step was halved";
  }
}

// A pile's movement sets replace the movement profile on it: where every
// pile has sets of one movement and the profile moves the soil otherwise,
// the cap stands on the sets' movement, to the bit, and nothing else moves.
TEST_F(CapIterationFamilies, SetsReplaceTheProfileOnThePilesTheyMove) {
  struct Case {
    GroupInClay group;  // its movement the profile's
    int piles;
    double set;    // in
    bool at_once;  // the pile solutions resolve the answer to the bit (no cusp noise)
  };
  const Case cases[] = {
      {{true, Shape::single, &SOFT, 1.0}, 1, 0.3, true},
      {{false, Shape::square_2x2, &DRY, 1.0}, 4, -0.5, false},
  };
  for (const Case& c :
       FAMILY_MEMBERS(cases, [](const Case& k) { return std::string(k.group.plane ? "plane" : "space"); })) {
    const Member m = member_of(c.group);
    SCOPED_TRACE(m.name() + ", sets moving " + deck_number(c.set) + " in");
    const FamilyRun r = run_deck(with_movement_set(deck_of(m), 1, c.piles, c.set));
    EXPECT_EQ(judge(r, m), "");
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0].displacement[1], c.set);
    for (const std::size_t k : {0u, 2u, 3u, 4u, 5u}) EXPECT_NEAR(r.rows[0].displacement[k], 0.0, 1e-9) << k;
    if (c.at_once) {
      // The first iteration that may converge with the movement ramped in.
      char first[64];
      std::snprintf(first, sizeof first, "END OF STEP     1 AFTER %4d ITERATIONS: CONVERGED\n",
                    CAP_MOVEMENT_FIRST_CONVERGENCE);
      EXPECT_NE(r.log.find(first), std::string::npos) << "the cap stood on the sets' movement from its start";
    }
  }
}

// Piles all battered the same way take their soil's movement across their
// axes and none along them: a group with nothing else on it stands on the
// translation that carries every pile with its soil, the movement less its
// part along the piles' axis a, m - (m . a) a, and its piles carry nothing.
// With a load on the cap as well, the run completes and balances.
TEST_F(CapIterationFamilies, BatteredGroupMovingWithItsSoilStandsAcrossItsPiles) {
  struct Case {
    bool plane;
    const Clay* clay;
    double movement, sideways;
  };
  const Case cases[] = {
      {true, &DRY, 1.0, 0.0},        {false, &DRY, 1.0, 0.0},    {true, &SOFT, -3.0, 0.0},
      {false, &DRY_FIRM, 10.0, 0.0}, {true, &DRY, 0.01, 5000.0}, {false, &SOFT_J, 1.0, 5000.0},
  };
  const double s = std::sin(BATTER_ONE_WAY * PI / 180.0), c = std::cos(BATTER_ONE_WAY * PI / 180.0);
  for (const Case& k : FAMILY_MEMBERS(cases, [](const Case& x) { return std::string(x.plane ? "plane" : "space"); })) {
    Member m;
    m.plane = k.plane;
    m.shape = Shape::battered_3x3;
    m.clay = k.clay;
    m.movement = k.movement;
    m.sideways = k.sideways;
    SCOPED_TRACE(m.name());
    const FamilyRun r = run_deck(deck_of(m));
    EXPECT_EQ(judge(r, m), "");
    ASSERT_EQ(r.rows.size(), 1u);
    if (k.sideways != 0.0) continue;
    // TABLE L prints eight digits.
    const double printed = 1e-7 * std::fabs(k.movement);
    EXPECT_NEAR(r.rows[0].displacement[0], -k.movement * s * c, printed) << "vertical";
    EXPECT_NEAR(r.rows[0].displacement[1], k.movement * c * c, printed) << "along the movement";
    for (const std::size_t j : {2u, 3u, 4u, 5u}) EXPECT_NEAR(r.rows[0].displacement[j], 0.0, 1e-9) << j;
    EXPECT_EQ(r.log.find("STEP     1, TCUR     0.1250"), std::string::npos) << "the first step was halved";
  }
}

// A group under a load whose soil moves alike along every pile stands where
// the same group under the same load stands in still soil, moved by the
// translation that carries its piles with their soil (the movement; across
// the piles' axis for the battered group), turned alike: the soil's
// movement only translates every pile's problem, and an embedded cap's
// resistance opposes its movement against that soil. Members in the stiff
// clays, moving 0.01 to 10 in under 5 kips a pile, plain and under an
// embedded cap.
TEST_F(CapIterationFamilies, LoadedGroupInUniformMovementIsItsTwinInStillSoilMoved) {
  struct Case {
    bool plane;
    Shape shape;
    const Clay* clay;
    double movement;
    bool embedded;
    double free_length = 0.0;  // ft
  };
  const Case cases[] = {
      {true, Shape::row_of_two_by_three, &DRY, 10.0, false},
      {false, Shape::square_3x3, &DRY_FIRM, 10.0, false},
      {true, Shape::square_3x3, &DRY_RISING, 1.0, false},
      {false, Shape::row_of_two_by_three, &DRY, 1.0, false},
      {true, Shape::battered_3x3, &DRY_FIRM, 10.0, false},
      {false, Shape::battered_3x3, &DRY, 10.0, false},
      {true, Shape::single, &DRY_FIRM, 0.01, true},
      {false, Shape::single, &DRY, 10.0, true},
      {false, Shape::single, &DRY_FIRM, 1.0, true},
      {true, Shape::row_of_two_by_three, &DRY_FIRM, 1.0, true},
      // Heads 5 ft above the ground, where the soil does not move the piles.
      {true, Shape::row_of_two_by_three, &DRY, 10.0, false, 5.0},
      {false, Shape::square_3x3, &DRY_FIRM, 1.0, false, 5.0},
  };
  const double s = std::sin(BATTER_ONE_WAY * PI / 180.0), c = std::cos(BATTER_ONE_WAY * PI / 180.0);
  // The two runs converge apart, each to the cap's tolerance (1e-6) of its
  // own displacement, and TABLE L prints eight digits.
  constexpr double AGREEMENT = 2e-6;
  auto road = [](const Case& x) {
    return std::string(x.plane ? "plane" : "space") + (x.embedded ? " embedded" : "") +
           (x.free_length > 0.0 ? " free" : "");
  };
  for (const Case& k : FAMILY_MEMBERS(cases, road)) {
    const Member m{.plane = k.plane,
                   .shape = k.shape,
                   .clay = k.clay,
                   .movement = k.movement,
                   .sideways = 5000.0,
                   .embedded = k.embedded,
                   .free_length = k.free_length};
    SCOPED_TRACE(m.name());
    const FamilyRun moving = run_deck(deck_of(m));
    EXPECT_EQ(judge(moving, m), "");
    Member twin = m;
    twin.movement = 0.0;
    const FamilyRun still = run_deck(deck_of(twin));
    EXPECT_EQ(judge(still, twin), "");
    ASSERT_EQ(moving.rows.size(), 1u);
    ASSERT_EQ(still.rows.size(), 1u);
    const bool battered = k.shape == Shape::battered_3x3;
    const double carried[2] = {battered ? -k.movement * s * c : 0.0, battered ? k.movement * c * c : k.movement};
    for (std::size_t j = 0; j < 6; ++j) {
      const double expected = still.rows[0].displacement[j] + (j < 2 ? carried[j] : 0.0);
      // The plane prints (X, Y, rotation), space three translations first.
      const bool rotation = k.plane ? j == 2 : j >= 3;
      const double scale = rotation ? 1e-3 : std::fabs(k.movement);
      EXPECT_NEAR(moving.rows[0].displacement[j], expected, AGREEMENT * scale) << j;
    }
  }
}

// A load on a pile under a cap cast into stiff clay without free water is
// held within a millionth of an inch, where the response grows as y^(1/4):
// the answers of the first load steps lie below what pile solutions closed
// to the case's tolerance (1e-7 in) resolve. Where the cap's iteration
// stops finding a way down there, its pile solutions are asked for a finer
// closure. Stepped or with the whole load at once (the curves hold no
// history), the run stands within what pile solutions closed to the case's
// tolerance resolve (a few thousandths of these answers) of the same run
// with the case's pile tolerance at 1e-11 in. A run that tries the whole
// load after a failed first step stands where the whole load at once
// stands, to the bit.
TEST_F(CapIterationFamilies, CuspAnswersStandWhereFinePileSolutionsPutThem) {
  struct Case {
    bool plane;
    const Clay* clay;
  };
  const Case cases[] = {{true, &DRY_FIRM}, {false, &DRY_FIRM}, {true, &DRY}};
  // Of the largest translation or rotation of the answer.
  constexpr double FINE_AGREEMENT = 5e-3;
  const std::string controls = "1e-06 1e-07 0.25 0.01\n";
  auto with_controls = [&controls](std::string deck, const char* replacement) {
    EXPECT_NE(deck.find(controls), std::string::npos);
    if (deck.find(controls) != std::string::npos) deck.replace(deck.find(controls), controls.size(), replacement);
    return deck;
  };
  for (const Case& k : FAMILY_MEMBERS(cases, [](const Case& x) { return std::string(x.plane ? "plane" : "space"); })) {
    const Member m{.plane = k.plane, .clay = k.clay, .movement = 0.0, .sideways = 5000.0, .embedded = true};
    SCOPED_TRACE(m.name());
    const std::string deck = deck_of(m);
    const FamilyRun stepped = run_deck(deck);
    EXPECT_EQ(judge(stepped, m), "");
    const FamilyRun whole = run_deck(with_controls(deck, "1e-06 1e-07 1 0.01\n"));
    EXPECT_EQ(judge(whole, m), "");
    const FamilyRun fine = run_deck(with_controls(deck, "1e-06 1e-11 1 0.01\n"));
    EXPECT_EQ(judge(fine, m), "");
    ASSERT_EQ(stepped.rows.size(), 1u);
    ASSERT_EQ(whole.rows.size(), 1u);
    ASSERT_EQ(fine.rows.size(), 1u);
    const bool tried = stepped.log.find("THE WHOLE LOAD TRIED IN ONE STEP") != std::string::npos;
    const Vector6& f = fine.rows[0].displacement;
    // The plane prints (X, Y, rotation), space three translations first.
    const std::size_t rotations = m.plane ? 2 : 3;
    for (std::size_t j = 0; j < 6; ++j) {
      const double scale = j < rotations ? largest(f, 0, rotations) : largest(f, rotations, 6);
      EXPECT_NEAR(stepped.rows[0].displacement[j], f[j], FINE_AGREEMENT * scale) << j;
      EXPECT_NEAR(whole.rows[0].displacement[j], f[j], FINE_AGREEMENT * scale) << j;
      if (tried) {
        EXPECT_EQ(stepped.rows[0].displacement[j], whole.rows[0].displacement[j]) << j;
      }
    }
  }
}

// A group cast into clay that its soil carries takes its first steps with
// it (the embedded battered 3 x 3 whose soil moves 0.01 in, 1 + 1e-4 times
// that at depth): its first quarter balanced 1.3e-4 in against its soil, which moved
// 2.5e-3 in, 18 times Newton's first increment (taken where its piles sit
// on the cusps of their curves), and was questioned as a balance walked
// far from its path, each half of it again, until the whole load at once
// converged (147 iterations where its steps take 69). The steps stand where
// the whole load at once stands (the curves hold no history).
TEST_F(CapIterationFamilies, GroupCarriedWithItsSoilTakesItsFirstStepWithIt) {
  if (SANITIZED_BUILD) GTEST_SKIP() << "a 3 x 3 group in space stepped and whole, seconds a run";
  const Member m{.plane = false,
                 .shape = Shape::battered_3x3,
                 .clay = &DRY_FIRM,
                 .movement = 0.01,
                 .sideways = 5000.0,
                 .embedded = true,
                 .twin = Twin::deep_1e4};
  const std::string deck = deck_of(m);
  const std::string controls = "1e-06 1e-07 0.25 0.01\n";
  ASSERT_NE(deck.find(controls), std::string::npos);
  std::string whole_deck = deck;
  whole_deck.replace(whole_deck.find(controls), controls.size(), "1e-06 1e-07 1 0.01\n");
  const FamilyRun stepped = run_deck(deck);
  EXPECT_EQ(judge(stepped, m), "");
  EXPECT_EQ(stepped.log.find("QUESTIONED BY THE LOAD PATH"), std::string::npos);
  EXPECT_EQ(stepped.log.find("THE WHOLE LOAD TRIED IN ONE STEP"), std::string::npos);
  const FamilyRun whole = run_deck(whole_deck);
  EXPECT_EQ(judge(whole, m), "");
  ASSERT_EQ(stepped.rows.size(), 1u);
  ASSERT_EQ(whole.rows.size(), 1u);
  // The turn is the noise of its balance (3.7e-7 rad): it agrees to 1 %.
  const Vector6& w = whole.rows[0].displacement;
  for (std::size_t j = 0; j < 6; ++j) {
    const double scale = j < 3 ? 1e-3 * largest(w, 0, 3) : 1e-2 * largest(w, 3, 6);
    EXPECT_NEAR(stepped.rows[0].displacement[j], w[j], scale) << j;
  }
}

// Members across the families that each must complete and balance, with
// their near-uniform twins: plane rows, 2 x 2 and 3 x 3 in space, every
// clay, movement from 0.01 to 10 in, with and without loads, plain, with
// close spacing and under an embedded cap.
TEST_F(CapIterationFamilies, MovingSoilRunsCompleteAndBalance) {
  struct Case {
    bool plane;
    Shape shape;
    const Clay* clay;
    double movement, sideways;
    int variant;  // 0 plain, 1 close spacing, 2 embedded cap
  };
  const Case cases[] = {
      {true, Shape::single, &DRY, 10.0, 5000, 0},
      {false, Shape::single, &DRY_RISING, 1.0, 5000, 0},
      {true, Shape::single, &SOFT_J, 0.1, 5000, 2},
      {false, Shape::single, &SOFT, 10.0, 0, 2},
      {true, Shape::row_of_two_by_three, &SOFT_RISING, 1.0, 5000, 1},
      {true, Shape::row_of_two_by_three, &DRY, 0.01, 0, 2},
      {false, Shape::row_of_two_by_three, &DRY_FIRM, 1.0, 5000, 0},
      {true, Shape::row_of_two_by_three, &SOFT, 10.0, 5000, 1},
      {true, Shape::square_3x3, &DRY_RISING, 0.01, 5000, 0},
      {false, Shape::square_2x2, &DRY, 1.0, 5000, 0},
      {false, Shape::square_3x3, &SOFT_J, 10.0, 0, 1},
      {false, Shape::square_3x3, &DRY_RISING, 1.0, 0, 2},
      {false, Shape::square_2x2, &DRY, 0.1, 5000, 2},
  };
  std::vector<Member> members;
  // A road: the dimension, the cap (plain, close spacing, embedded) and
  // whether a load joins the movement.
  auto road = [](const Case& k) {
    return std::to_string(k.plane) + std::to_string(k.variant) + std::to_string(k.sideways > 0.0);
  };
  for (const Case& c : FAMILY_MEMBERS(cases, road)) {
    Member m;
    m.plane = c.plane;
    m.shape = c.shape;
    m.clay = c.clay;
    m.movement = c.movement;
    m.sideways = c.sideways;
    m.pmult = c.variant == 1 ? 1 : 0;
    m.embedded = c.variant == 2;
    members.push_back(m);
  }
  // Each member with its near-uniform twins; under the sanitizers the
  // twins of one member of each cap (plain, close spacing, embedded).
  std::set<int> twinned;
  for (const Member& m : members) {
    SCOPED_TRACE(m.name());
    const FamilyRun r = run_deck(deck_of(m));
    EXPECT_EQ(judge(r, m), "");
    const int cap = m.pmult + (m.embedded ? 2 : 0);
    if (r.rows.size() == 1u && (!SANITIZED_BUILD || twinned.insert(cap).second)) expect_twins_stand_with(m, r);
  }
}

// The movement in combinations (given by a movement set, which a
// combination's factors scale): 0.9 of a dead load with the movement
// reversed, the two whole, and 1.2 of the dead load with half the
// movement; stiffness-estimation points and pushover points of a case with
// the movement. Vertical piles under a vertical load and a uniform
// movement: in every combination the cap moves sideways by the factored
// movement, to the cap tolerance.
TEST_F(CapIterationFamilies, MovementInCombinationsAndPointsComplete) {
  for (const bool plane : {true, false}) {
    for (const Clay* clay : ROAD_REPEATS({&SOFT, &DRY})) {
      Member m;
      m.plane = plane;
      m.shape = plane ? Shape::row_of_two_by_three : Shape::square_2x2;
      m.clay = clay;
      m.movement = 3.0;
      m.vertical = 50000.0;
      m.kind = Kind::combinations;
      SCOPED_TRACE(m.name());
      const FamilyRun r = run_deck(deck_of(m));
      EXPECT_EQ(judge(r, m), "");
      ASSERT_EQ(r.rows.size(), 5u);  // the two cases, then the combinations
      const double factors[3] = {-1.0, 1.0, 0.5};
      for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(r.rows[2 + k].displacement[1], factors[k] * m.movement, 1e-6 * m.movement) << k;
      }
    }
  }
  // Under 5 kips a pile, also under caps cast into the clay: the combination
  // of 1.2 of the load with half of 10 in threw the plain iteration far
  // enough that a pile could not be solved, and its step was halved into
  // the cusp; the safeguarded iteration now tries it again. A pinned
  // battered group's point takes the whole load after its first failed step.
  struct Points {
    Kind kind;
    bool plane;
    Shape shape;
    const Clay* clay;
    double movement;
    bool embedded;
    int head = CONN_FIXED_HEAD;
  };
  const Points points[] = {{Kind::stiffness_points, true, Shape::single, &DRY, 1.0, false},
                           {Kind::pushover_points, false, Shape::single, &DRY, 1.0, false},
                           {Kind::stiffness_points, false, Shape::square_2x2, &DRY, 1.0, false},
                           {Kind::combinations, true, Shape::single, &DRY, 10.0, true},
                           {Kind::stiffness_points, false, Shape::single, &DRY_FIRM, 1.0, true},
                           {Kind::pushover_points, false, Shape::single, &DRY, 10.0, true},
                           // Its point at half the load converged a quarter, then ended at 46.88 %.
                           {Kind::stiffness_points, true, Shape::battered_3x3, &DRY, 0.01, true, CONN_PINNED_HEAD}};
  auto road = [](const Points& k) { return std::string(kind_name(k.kind)) + (k.embedded ? " embedded" : ""); };
  for (const Points& p : FAMILY_MEMBERS(points, road)) {
    const Member m{.plane = p.plane,
                   .shape = p.shape,
                   .head = p.head,
                   .clay = p.clay,
                   .movement = p.movement,
                   .sideways = 5000.0,
                   .embedded = p.embedded,
                   .kind = p.kind};
    SCOPED_TRACE(m.name());
    EXPECT_EQ(judge(run_deck(deck_of(m)), m), "");
  }
}

// Small loads on battered bents and groups in stiff clay without free
// water, whose curves rise as y^(1/4) from zero deflection, where the
// answer stands at the cusp: a vertical load from 1e-6 to 1 % of the
// piles' axial capacity (1e7 lb each on their lines) with 0 to 5 % of it
// sideways, in steps of a quarter and of 0.05.
TEST_F(CapIterationFamilies, SmallLoadsOnDryStiffClayComplete) {
  constexpr double CAPACITY = 1e7;  // lb per pile along its axis
  struct Case {
    bool plane;
    Shape shape;
    int head;
    double vertical_share, sideways_share;
    double step;
  };
  const Case cases[] = {
      {true, Shape::battered_bent, CONN_FIXED_HEAD, 1e-6, 0.05, 0.25},
      {true, Shape::battered_bent, CONN_PINNED_HEAD, 1e-2, 1.92e-5 / 1e-2 * 1e-3, 0.25},
      {false, Shape::battered_bent, CONN_PINNED_HEAD, 1e-2, 0.0, 0.05},
      {false, Shape::battered_bent, CONN_FIXED_HEAD, 1e-4, 0.05, 0.25},
      {true, Shape::battered_bent, CONN_FIXED_HEAD, 1e-3, 0.01, 0.05},
      {false, Shape::square_3x3, CONN_FIXED_HEAD, 1e-5, 0.05, 0.25},
  };
  auto road = [](const Case& k) { return std::to_string(k.plane) + std::to_string(k.head); };
  for (const Case& c : FAMILY_MEMBERS(cases, road)) {
    Member m;
    m.plane = c.plane;
    m.shape = c.shape;
    m.head = c.head;
    m.clay = &DRY;
    m.movement = 0.0;
    m.vertical = c.vertical_share * CAPACITY;
    m.sideways = c.sideways_share * m.vertical;
    std::string name = m.name();
    name.append(", first step ").append(deck_number(c.step));
    SCOPED_TRACE(name);
    std::string deck = deck_of(m);
    if (c.step != 0.25) {
      const std::string steps = " 0.25 0.01\n";
      std::string finer(" ");
      finer.append(deck_number(c.step)).append(" 0.0005\n");
      deck.replace(deck.find(steps), steps.size(), finer);
    }
    const FamilyRun r = run_deck(deck);
    EXPECT_EQ(judge(r, m), "");
  }
}

// Runs an earlier build completed and a later one lost: a 2 x 2 of fixed
// piles 5 ft apart with close-spacing factors in stiff clay without free
// water under 40 kips along the diagonal (which completed at 0.01076 in
// each way); a single pile under an embedded cap in that clay under 10
// kips sideways.
TEST_F(CapIterationFamilies, AnswersOfEarlierBuildsAreFound) {
  {
    Member m;
    m.plane = false;
    m.shape = Shape::square_2x2;
    m.clay = &DRY;
    m.movement = 0.0;
    m.pmult = 1;
    m.diameter = 20.0;  // 5 ft apart
    std::string name = m.name();
    name.append(", 40 kips along the diagonal");
    SCOPED_TRACE(name);
    std::string deck = deck_of(m);
    // 40 kips along the diagonal: FY and FZ of 28284 lb each.
    const std::string load = "1\n0 0 0 0 0 0 0 0 0\n";
    deck.replace(deck.find(load), load.size(), "1\n0 28284.2712 0 28284.2712 0 0 0 0 0\n");
    const FamilyRun r = run_deck(deck);
    EXPECT_EQ(judge(r, m), "");
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_NEAR(r.rows[0].displacement[1], r.rows[0].displacement[2], 1e-6 * std::fabs(r.rows[0].displacement[1]));
  }
  for (const bool plane : {true, false}) {
    Member m;
    m.plane = plane;
    m.clay = &DRY;
    m.movement = 0.0;
    m.sideways = 10000.0;
    m.embedded = true;
    SCOPED_TRACE(m.name());
    EXPECT_EQ(judge(run_deck(deck_of(m)), m), "");
  }
}

// The deck of a family member whose one case gives its loads at a point
// instead: POINT_ABOVE_ORIGIN ft above the origin on the vertical axis,
// every degree's load given there (the origin's moment about Z less the
// sideways force's lever). The answer is the case's own.
constexpr double POINT_ABOVE_ORIGIN = 2.0;  // ft
std::string as_point_run(std::string deck) {
  const std::string case_line = "CASE 1\n1 0 0 0 0 0 0 0\n";
  deck.replace(deck.find(case_line), case_line.size(), "CASE 1\n1 0 0 0 0 0 0 1\n");
  const std::string flags = std::string("1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n") + "1\n";
  const std::size_t at = deck.find(flags) + flags.size();
  const std::size_t end = deck.find('\n', at);
  std::istringstream in(deck.substr(at, end - at));
  double f[6] = {};
  for (double& v : f) in >> v;
  // Input order FX, FY, MZ, FZ, MY, MX; the point is at X = -2 ft.
  const double lever = POINT_ABOVE_ORIGIN * 12.0;
  f[2] += lever * f[1];
  f[4] -= lever * f[3];
  std::ostringstream point;
  point << "0\n0\n1 1 1 1 1 1\n";
  for (int d = 0; d < 6; ++d) point << "0 " << deck_number(f[d]) << (d % 3 == 2 ? "\n" : " ");
  point << deck_number(-POINT_ABOVE_ORIGIN) << " 0 0\n";
  // The load line goes (its count becomes 0); the point lines follow the
  // distributed-load entries and the line after them.
  deck.replace(at - 2, end + 1 - (at - 2) + 4, "0\n" + point.str());
  return deck;
}

// A case whose loads are given at a point (every degree's load, none of
// its displacements) is the same problem as the case: its run takes the
// same safeguards and stands where the case stands. Members whose answers
// the plain iteration alone does not find: small loads on dry stiff clay,
// and groups that move with their soil.
TEST_F(CapIterationFamilies, LoadsGivenAtAPointFindTheCasesAnswer) {
  using Case = GroupInClay;
  const Case cases[] = {
      {true, Shape::square_3x3, &DRY, 0.0},   {false, Shape::battered_bent, &DRY_FIRM, 0.0},
      {true, Shape::square_3x3, &SOFT, 0.0},  {true, Shape::single, &DRY, 1.0},
      {false, Shape::square_3x3, &DRY, 10.0}, {true, Shape::square_3x3, &SOFT, 10.0},
  };
  auto road = [](const Case& k) { return std::string(k.plane ? "plane" : "space") + (k.movement ? " moving" : ""); };
  for (const Case& c : FAMILY_MEMBERS(cases, road)) {
    Member m = member_of(c);
    if (c.movement == 0.0) {
      // 1 % of an axial capacity of 1e7 lb, 0.192 lb sideways, pinned heads.
      m.head = CONN_PINNED_HEAD;
      m.vertical = 1e5;
      m.sideways = 0.192;
    }
    SCOPED_TRACE(m.name());
    const FamilyRun as_case = run_deck(deck_of(m));
    const FamilyRun at_point = run_deck(as_point_run(deck_of(m)));
    EXPECT_EQ(judge(as_case, m), "");
    EXPECT_EQ(judge(at_point, m), "");
    ASSERT_EQ(as_case.rows.size(), 1u);
    ASSERT_EQ(at_point.rows.size(), 1u);
    // Both stand within what the pile solutions resolve (the pile
    // deflection tolerance of the deck, over the pile's length for a
    // rotation) and the eight digits TABLE L prints.
    const double resolution = 1e-7;
    for (std::size_t k = 0; k < 6; ++k) {
      const double u = as_case.rows[0].displacement[k];
      const double lever = k < 3 ? 1.0 : m.length * 12.0;
      EXPECT_NEAR(at_point.rows[0].displacement[k], u, 1e-7 * std::fabs(u) + resolution / lever) << k;
    }
  }
}

// Small uniform movements (0.001 to 0.1 in, and -0.03 in) of dry stiff
// clay given by a set over the whole piles in global axes, with nothing
// else on the cap, on groups battered both ways, one way, mixed
// (a vertical row beside a battered one), battered outward and vertical,
// in the plane and in space (there along the diagonal), pinned and fixed:
// every run completes and balances. The answers lie inches below what the
// stepping once resolved (the bent of three moving 0.01 in ended at 42.19 %
// of its movement, a pinned mixed group in space at 95.31 %).
TEST_F(CapIterationFamilies, SmallUniformMovementsInDryStiffClayComplete) {
  std::vector<Member> members;
  for (const bool plane : {true, false}) {
    for (const int head : {CONN_FIXED_HEAD, CONN_PINNED_HEAD}) {
      for (const Shape shape :
           {Shape::battered_bent, Shape::mixed_rows, Shape::battered_outward_2x2, Shape::battered_3x3, Shape::single}) {
        // A single pinned pile leaves a rigid cap free to turn.
        if (shape == Shape::single && head == CONN_PINNED_HEAD) continue;
        for (const double movement : {0.001, 0.003, 0.01, 0.03, -0.03, 0.1}) {
          Member m;
          m.by_sets = true;
          m.plane = plane;
          m.shape = shape;
          m.head = head;
          m.clay = &DRY;
          m.length = shape == Shape::battered_bent ? 60.0 : 40.0;
          m.movement = plane ? movement : movement / std::sqrt(2.0);
          m.movement_z = plane ? 0.0 : movement / std::sqrt(2.0);
          members.push_back(m);
        }
      }
    }
  }
  // The movement's size and the shapes repeat a road: under the sanitizers
  // one member of each dimension and head.
  expect_members_complete(
      FAMILY_MEMBERS(members, [](const Member& m) { return std::to_string(m.plane) + std::to_string(m.head); }));
}

// Every near-uniform twin of a uniform movement completes, balances and
// stands where its uniform twin stands, within the change its movement
// makes along the piles (plus the cap's tolerance): the same problem to any
// engineer. The groups in dry stiff clay moving 10 in under 5 kips a pile,
// and in firm dry stiff clay moving 1 in with nothing else on the cap, in
// the plane and in space, of every shape of the families (the battered 3 x 3
// among them). Under caps cast into the clay too: the members whose twins
// ended without convergence (the cap's resistance against still soil held
// it at rest, where the uniform member's moves with its soil) or took it
// away from its soil (a pair of rows in firm dry stiff clay).
TEST_F(CapIterationFamilies, NearUniformMovementStandsWhereTheUniformStands) {
  std::vector<Member> members;
  for (const bool plane : {true, false}) {
    for (const Shape shape : {Shape::single, Shape::row_of_two_by_three, Shape::square_3x3, Shape::battered_3x3}) {
      for (const bool loaded : {true, false}) {
        Member m;
        m.plane = plane;
        m.shape = shape;
        m.clay = loaded ? &DRY : &DRY_FIRM;
        m.movement = loaded ? 10.0 : 1.0;
        m.sideways = loaded ? 5000.0 : 0.0;
        members.push_back(m);
      }
    }
  }
  struct Embedded {
    bool plane;
    Shape shape;
    const Clay* clay;
    double movement, sideways;
  };
  for (const Embedded& e :
       {Embedded{true, Shape::single, &DRY, 0.01, 0.0}, Embedded{false, Shape::single, &DRY_FIRM, 0.01, 5000.0},
        Embedded{true, Shape::square_3x3, &DRY, 1.0, 0.0},
        Embedded{false, Shape::row_of_two_by_three, &DRY_FIRM, 1.0, 0.0},
        Embedded{false, Shape::battered_3x3, &DRY_FIRM, 0.01, 5000.0}}) {
    members.push_back(Member{.plane = e.plane,
                             .shape = e.shape,
                             .clay = e.clay,
                             .movement = e.movement,
                             .sideways = e.sideways,
                             .embedded = true});
  }
  // The twins take the one road of a pile against a movement that varies;
  // under the sanitizers one member of each dimension, plain or under a cap
  // cast into the clay, stands for the shapes.
  auto road = [](const Member& m) { return std::to_string(m.plane) + std::to_string(m.embedded); };
  for (const Member& uniform : FAMILY_MEMBERS(members, road)) {
    SCOPED_TRACE(uniform.name());
    const FamilyRun u = run_deck(deck_of(uniform));
    ASSERT_EQ(judge(u, uniform), "");
    expect_twins_stand_with(uniform, u);
  }
}

// The piles of a member's deck: a plane deck's rows, a space deck's piles.
int member_pile_count(const Member& m) {
  const Deck2D d = plane_deck(m);
  return m.plane ? static_cast<int>(d.rows.size())
                 : static_cast<int>(planar_twin(d, 3.0 * m.diameter / 12.0).piles.size());
}

// Piles whose own movement sets differ by a hair from pile to pile (1e-4 to
// 1e-2 of the movement, drawn at random) are the same problem as the same
// piles moving alike: every twin completes where its uniform twin (every
// pile by its own entry, factor 1) completes, balances, and stands where
// it stands within the spread of its draw. Groups in clays and sand moving
// 0.03 to 3 in, fixed and pinned, with and without head loads, and under
// caps cast into the soil. Next to the cusps of the clay curves the cap's
// residual sinks below what pile solutions closed to the case's tolerance
// resolve: these are the members whose pile closure must follow the cap.
TEST_F(CapIterationFamilies, PileSetTwinsCompleteWhereTheUniformCompletes) {
  struct Group {
    bool plane;
    Shape shape;
    int head;
    const Clay* clay;
    double movement, sideways;
    bool embedded;
    double length = 40.0;  // ft
  };
  const Group groups[] = {
      {false, Shape::square_2x2, CONN_FIXED_HEAD, &DRY_STIFFENING, 0.3, 0.0, false, 60.0},
      {false, Shape::square_2x2, CONN_FIXED_HEAD, &DRY, 0.3, 0.0, false},
      {false, Shape::square_2x2, CONN_PINNED_HEAD, &SOFT, 0.03, 0.0, false},
      {false, Shape::square_3x3, CONN_FIXED_HEAD, &SOFT, 3.0, 5000.0, false},
      {false, Shape::battered_outward_2x2, CONN_PINNED_HEAD, &DRY, 0.03, 0.0, false},
      {false, Shape::square_2x2, CONN_FIXED_HEAD, &SAND, 0.3, 5000.0, false},
      {true, Shape::row_of_two_by_three, CONN_FIXED_HEAD, &DRY_FIRM, 0.03, 0.0, false},
      {true, Shape::mixed_rows, CONN_PINNED_HEAD, &DRY, 0.3, 5000.0, false},
      {true, Shape::square_3x3, CONN_FIXED_HEAD, &DRY, 0.3, 0.0, true},
      {false, Shape::row_of_two_by_three, CONN_FIXED_HEAD, &SOFT_RISING, 3.0, 5000.0, true},
  };
  auto road = [](const Group& g) { return std::to_string(g.plane) + std::to_string(g.embedded); };
  std::mt19937 draws(20261213);
  std::uniform_real_distribution<double> spread(-1.0, 1.0);
  for (const Group& g : FAMILY_MEMBERS(groups, road)) {
    Member uniform{.plane = g.plane,
                   .shape = g.shape,
                   .head = g.head,
                   .clay = g.clay,
                   .movement = g.movement,
                   .by_sets = true,
                   .sideways = g.sideways,
                   .embedded = g.embedded,
                   .length = g.length};
    uniform.set_factors.assign(member_pile_count(uniform), 1.0);
    uniform.sets_name = ", every pile by its own set";
    SCOPED_TRACE(uniform.name());
    const FamilyRun u = run_deck(deck_of(uniform));
    ASSERT_EQ(judge(u, uniform), "");
    ASSERT_EQ(u.rows.size(), 1u);
    for (const double apart : ROAD_REPEATS({1e-4, 1e-3, 1e-2})) {
      for (int draw = 0; draw <= (SANITIZED_BUILD ? 1 : 2); ++draw) {
        // Draw 0 is the one an engineer met on the 2 x 2 (its run ended
        // short where its uniform twin completed); the others are random.
        if (draw == 0 && (apart != 1e-4 || uniform.set_factors.size() != 4)) continue;
        Member m = uniform;
        std::ostringstream name;
        name << ", piles' sets apart by " << apart << " (draw " << draw << ":";
        const double measured[] = {1.000070072, 1.000058145, 0.9999069108, 1.000063701};
        for (std::size_t p = 0; p < m.set_factors.size(); ++p) {
          m.set_factors[p] = draw == 0 ? measured[p] : 1.0 + apart * spread(draws);
          name << " " << m.set_factors[p];
        }
        m.sets_name = name.str() + ")";
        SCOPED_TRACE(m.name());
        const FamilyRun r = run_deck(deck_of(m));
        EXPECT_EQ(judge(r, m), "");
        if (r.rows.size() != 1u) continue;
        // The cap follows the piles' mean movement; it may turn by the
        // spread across a pile spacing, and a battered group carries the
        // spread of its piles' sideways movement into its vertical and its
        // turn, several times over where its heads are pinned.
        const double reach = 10.0 * apart * std::fabs(m.movement) + 1e-5 * std::fabs(u.rows[0].displacement[1]);
        const double spacing = 3.0 * m.diameter;  // in
        for (std::size_t k = 0; k < 3; ++k) {
          EXPECT_NEAR(r.rows[0].displacement[k], u.rows[0].displacement[k], reach) << "translation " << k + 1;
          EXPECT_NEAR(r.rows[0].displacement[k + 3], u.rows[0].displacement[k + 3], 2.0 * reach / spacing)
              << "rotation " << k + 1;
        }
      }
    }
  }
}

// The 2 x 2 whose piles' sets a hair apart ended short where its uniform
// twin completed: next to the cusp of dry stiff clay the cap's residual sank
// below what pile solutions closed to the case's tolerance resolve. It
// completes, balances, and stands on its piles' mean movement, as its twin
// stands on its own.
TEST_F(CapIterationFamilies, MeasuredPileSetsAHairApartStandWithTheirMeanMovement) {
  const FamilyRun r = run_deck(PILE_SETS_A_HAIR_APART_DECK);
  const Member m{.plane = false, .length = 60.0};
  EXPECT_EQ(judge(r, m), "");
  ASSERT_EQ(r.rows.size(), 2u);
  const double mean = (1.000070072 + 1.000058145 + 0.9999069108 + 1.000063701) / 4.0;
  // The cap stands on the mean within the spread of the factors (1.6e-4 of
  // 0.3 in); the uniform twin on its movement within the cap's tolerance.
  EXPECT_NEAR(r.rows[0].displacement[1], 0.3 * mean, 0.3 * 1.6e-4);
  EXPECT_NEAR(r.rows[1].displacement[1], 0.3 * 1.0001, 1e-5 * 0.3);
}

// The deck of bench/write_battered_group_deck.sh: an N x N group (N 2 or 3)
// of pinned 24 in pipes 40 ft long, 6 ft apart, battered 10 degrees outward
// (the middle pile of a 3 x 3 vertical), on load-settlement lines of 1e5
// lb/in reaching 0.5 in, in sand or soft clay moving uniformly by
// `movement` in along Y, under `down` and `sideways` lb a pile.
std::string battered_outward_group_deck(int side, bool sand, double movement, double down, double sideways) {
  const int piles = side * side;
  std::ostringstream d;
  d << "PINNED GROUP BATTERED OUTWARD IN MOVING SOIL\nTEST DECK\nOPTIONS\n"
    << "1 3 0 0 0 1 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0\nPILE CAP\n0 0 0 0 0 0\nLOAD CASES\n1 0 0 0 0\n"
    << "0 0 1 1 100 200 200\n1e-06 1e-07 0.25 0.01\nCASE 1\n1 0 0 0 0 0 0 0\n0 1 1.0 0 0 0 0 0 0 0 0\n0\n"
    << "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n1\n"
    << deck_number(piles * down) << " " << deck_number(piles * sideways) << " 0 0 0 0 0 0 0\n"
    << "0\n0\n0\n0 0 0 0 0 0 0 0\n0\nLOAD COMBINATIONS\n0 0 0 0 0\nDISTRIBUTED LOAD SETS\n0\n"
    << "SOIL MOVEMENT SETS\n0\nPILE ARRANGEMENT\n"
    << piles << "\n";
  for (int i = 0; i < side; ++i) {
    for (int j = 0; j < side; ++j) {
      const int y = 6 * i - 3 * (side - 1), z = 6 * j - 3 * (side - 1);
      // The lean in plan (degrees) points away from the middle, along the
      // diagonal at a corner, as the bench's writer gives it.
      int alpha = static_cast<int>(std::lround(
          std::atan2(static_cast<double>((z > 0) - (z < 0)), static_cast<double>((y > 0) - (y < 0))) * 180.0 / PI));
      if (alpha == -90) alpha = 270;
      const bool middle = y == 0 && z == 0;
      d << "1 1 1 0 1 1 0 0 0 0\n0 0 1 1 1 1 1\n0 " << y << " " << z << " " << (middle ? 0 : alpha) << " "
        << (middle ? 90 : 80) << " 0 0\n";
    }
  }
  const char* props = sand ? "60 0 35 0 0 0 0" : "50 500 0 0 0 0.01 0.5";
  d << "PROPERTY SETS\n1\n1 1\n40 40 1\n0 40 1\nCROSS SECTIONS\n1\n1 1 1 0\n'PIPE'\n24 23 0 0 0 0 0 0\n"
    << "11600000 36.9 2549 2549 0 59100000000 0 0 29000000 0 75.4 0 0 0 0\n0 0 0 0 0 0\n'NONE'\n"
    << "SOIL LAYERS\n1\n1 " << (sand ? 4 : 1) << "\n0 80\n2 7\n"
    << props << "\n"
    << props << "\n"
    << "GENERATED LOAD-SETTLEMENT CURVES\n0\nGENERATED TORQUE-ROTATION CURVES\n0\n"
    << "USER LOAD-SETTLEMENT CURVES\n1\n1 3\n-50000 -0.5\n0 0\n50000 0.5\n"
    << "USER TORQUE-ROTATION CURVES\n1\n1 3\n-1000000000 -1\n0 0\n1000000000 1\n"
    << "MOMENT-CURVATURE SETS\n0\nSECTION MOMENT-CURVATURE CURVES\n0\nSECTION BILINEAR DATA\n0\n"
    << "SOIL MOVEMENT PROFILE\n2\n0 " << deck_number(movement) << " 0\n400 " << deck_number(movement) << " 0\n";
  return d.str();
}

// Groups battered outward in soil moving 10 in: the carry of the cap by
// the movement itself moves their piles along their axes past the ends of
// their load-settlement curves, and the plain iteration from there balanced
// the 2 x 2 in sand turned 0.76 rad, outside the model's range, where the
// safeguarded iteration retried the step and the step was cut back (197
// cap iterations where 33 served). Every run completes, balances, stands
// where the 61dd38d build (which did not carry such a cap) put it, and
// needs no safeguarded retry.
TEST_F(CapIterationFamilies, BatteredOutwardGroupsInMovingSoilEndAsBefore) {
  struct Case {
    int side;
    bool sand;
    double down, sideways;  // lb a pile
    Vector6 answer;         // the cap's displacement at 61dd38d (in, rad)
  };
  const Case cases[] = {
      {2, true, 40000.0, 5000.0, {0.40374060, 9.90535926, 0.0, 0.0, 0.0, 0.0336190401}},
      {3, false, 10000.0, 1000.0, {0.10134079, 9.88184597, 0.0, 0.0, 0.0, 0.0192258686}},
      {3, false, 0.0, 0.0, {8.72863221e-07, 9.86239289, 0.0, 0.0, 0.0, 0.0192065034}},
  };
  for (const Case& c : FAMILY_MEMBERS(cases, [](const Case& k) { return std::to_string(k.side); })) {
    SCOPED_TRACE(std::to_string(c.side) + " x " + std::to_string(c.side) + (c.sand ? " in sand" : " in soft clay") +
                 " under " + deck_number(c.down) + " lb a pile");
    const FamilyRun r = run_deck(battered_outward_group_deck(c.side, c.sand, 10.0, c.down, c.sideways));
    EXPECT_EQ(judge(r, Member{.plane = false, .length = 40.0}), "");
    ASSERT_EQ(r.rows.size(), 1u);
    for (std::size_t k = 0; k < 6; ++k) {
      // The printed digits of the answer, and the cap's tolerance of 10 in.
      EXPECT_NEAR(r.rows[0].displacement[k], c.answer[k], 1e-8 * std::fabs(c.answer[k]) + 1e-5)
          << "component " << k + 1;
    }
    EXPECT_EQ(r.log.find("RETRIED BY THE SAFEGUARDED ITERATION"), std::string::npos)
        << "a step of the run was retried by the safeguarded iteration";
  }
}

// A measurement, not run by default: the whole cross product of the
// families, each member's outcome and time printed. Run it with
// --gtest_also_run_disabled_tests and a filter on its name.
// SWEEP_SHAPES and SWEEP_VARIANTS (digits) choose a part: shapes 0 single,
// 1 two rows of three, 2 3 x 3, 3 3 x 3 battered one way; variants 0 plain,
// 1 close spacing, 2 embedded cap. SWEEP_KIND (a digit) runs every member as
// 1 combinations, 2 stiffness-estimation points or 3 pushover points;
// SWEEP_PINNED (any value) pins the piles' heads; SWEEP_FREE (ft) stands
// the heads of caps not cast into the clay that far above the ground;
// SWEEP_TWINS (digits of Twin, 0 the uniform movement) runs the members'
// near-uniform twins (without it, the uniform members alone).
TEST_F(CapIterationFamilies, DISABLED_Sweep) {
  const char* shapes_wanted = std::getenv("SWEEP_SHAPES");
  const char* variants_wanted = std::getenv("SWEEP_VARIANTS");
  const char* kind_wanted = std::getenv("SWEEP_KIND");
  const bool pinned = std::getenv("SWEEP_PINNED") != nullptr;
  const double free_length = std::getenv("SWEEP_FREE") != nullptr ? std::atof(std::getenv("SWEEP_FREE")) : 0.0;
  const char* twins_wanted = std::getenv("SWEEP_TWINS");
  auto wanted = [](const char* list, int k) {
    return list == nullptr || std::string(list).find(static_cast<char>('0' + k)) != std::string::npos;
  };
  std::vector<Member> members;
  const Clay* clays[] = {&SOFT, &SOFT_RISING, &SOFT_J, &DRY, &DRY_RISING, &DRY_FIRM};
  for (const bool plane : {true, false}) {
    const Shape shapes[] = {Shape::single, Shape::row_of_two_by_three, Shape::square_3x3, Shape::battered_3x3};
    for (int shape_number = 0; shape_number < static_cast<int>(std::size(shapes)); ++shape_number) {
      const Shape shape = shapes[shape_number];
      if (!wanted(shapes_wanted, shape_number)) continue;
      for (const Clay* clay : clays) {
        for (const double movement : {0.01, 1.0, 10.0}) {
          for (const double sideways : {0.0, 5000.0}) {
            for (const int variant : {0, 1, 2}) {
              if (!wanted(variants_wanted, variant)) continue;
              Member m;
              m.plane = plane;
              m.shape = shape;
              m.clay = clay;
              m.movement = movement;
              m.sideways = sideways;
              m.pmult = variant == 1 && shape != Shape::single ? 1 : 0;
              m.embedded = variant == 2;
              if (pinned) m.head = CONN_PINNED_HEAD;
              m.free_length = free_length;
              if (kind_wanted != nullptr) m.kind = static_cast<Kind>(std::atoi(kind_wanted));
              for (int twin = 0; twin <= static_cast<int>(Twin::mid_step); ++twin) {
                if (twins_wanted == nullptr ? twin != 0 : !wanted(twins_wanted, twin)) continue;
                m.twin = static_cast<Twin>(twin);
                members.push_back(m);
              }
            }
          }
        }
      }
    }
  }
  int failed = 0;
  double total = 0.0;
  const char* dump = std::getenv("SWEEP_DUMP");  // a folder: the decks are written there, not run
  int number = 0;
  for (const Member& m : members) {
    if (dump != nullptr) {
      const std::string path = std::string(dump) + "/" + std::to_string(++number) + ".inp";
      if (FILE* f = std::fopen(path.c_str(), "w")) {
        std::fputs(deck_of(m).c_str(), f);
        std::fclose(f);
      }
      std::printf("%s %s\n", path.c_str(), m.name().c_str());
      continue;
    }
    const FamilyRun r = run_deck(deck_of(m));
    const std::string verdict = judge(r, m);
    total += r.seconds;
    if (!verdict.empty()) ++failed;
    if (!verdict.empty() || r.seconds > 1.0) {
      std::printf("%s: %s %.2f s\n", m.name().c_str(), verdict.c_str(), r.seconds);
    }
  }
  std::printf("%d of %zu not completed and balanced, %.1f s\n", failed, members.size(), total);
}

}  // namespace test_cap_iteration_families
}  // namespace
}  // namespace pilecap::testing
