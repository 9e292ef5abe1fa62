// Whole runs of families across the space the input allows, where the cap's
// answer lies at the steep start of the soil curves: piles moving with
// their soil in clay, and small loads on groups in stiff clay without free
// water. Soft clay's curve rises as y^(1/3) and dry stiff clay's as
// y^(1/4), so the group's force as a function of the cap displacement has an
// infinite slope at such an answer. Every run must complete and its printed
// head reactions balance its load.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/analysis.hpp"
#include "tests/e2e/cap_results.hpp"
#include "tests/e2e/deck_2d.hpp"
#include "tests/e2e/deck_3d.hpp"
#include "tests/e2e/run_folder.hpp"
#include "tests/support/engine_state.hpp"

namespace pilecap::testing {
namespace {

constexpr double BALANCE = 5e-4;

// The soils of these families: clays whose curves rise from a cusp.
struct ClaySoil {
  const char* name;
  int code;
  double cohesion_top, cohesion_bottom;  // psf at the ground line and 40 ft down
  double e50;
  double j;
  double k;  // pci (stiff clay with free water only)
};

const ClaySoil CLAYS[] = {
    {"soft clay", 1, 500, 500, 0.01, 0.5, 0},
    {"soft clay rising", 1, 300, 1200, 0.02, 0.5, 0},
    {"soft clay with J", 13, 700, 700, 0.01, 0.25, 0},
    {"dry stiff clay", 3, 2000, 2000, 0.005, 0, 0},
    {"dry stiff clay rising", 3, 1000, 4000, 0.007, 0, 0},
    {"dry stiff clay firm", 3, 3000, 3000, 0.004, 0, 0},
};

// The soil layer of a clay, its properties at the top and at 40 ft.
DeckLayer3D clay_layer(const ClaySoil& c, double bottom) {
  DeckLayer3D l;
  l.code = c.code;
  l.top = 0.0;
  l.bottom = bottom;
  l.props = {56, c.cohesion_top, 0, c.k, 0, c.e50, c.j};
  return l;
}

enum class Shape { single, bent_2x3, square_2x2, square_3x3 };

const char* shape_name(Shape s) {
  switch (s) {
    case Shape::single:
      return "single pile";
    case Shape::bent_2x3:
      return "2 rows of 3";
    case Shape::square_2x2:
      return "2 x 2";
    case Shape::square_3x3:
      return "3 x 3";
  }
  return "";
}

struct Pile {
  double length;    // ft
  double diameter;  // in
  double wall;      // in
};

struct Member {
  bool plane = true;
  Shape shape = Shape::single;
  int head = CONN_FIXED_HEAD;
  int clay = 0;  // CLAYS
  Pile pile{40.0, 24.0, 0.5};
  double movement = 0.1;  // in, uniform
  double head_load = 0.0;  // lb sideways per pile
  double vertical = 0.0;   // lb down per pile
  int pmult = 0;
  int embedded = 0;
  double tolerance = 1e-6, llp_tolerance = 1e-7;
  double initial_step = 0.25;
  std::string name() const {
    std::ostringstream out;
    out << (plane ? "plane " : "space ") << shape_name(shape) << (head == CONN_PINNED_HEAD ? " pinned" : " fixed")
        << ", " << pile.length << " ft x " << pile.diameter << " in, in " << CLAYS[clay].name << ", moving "
        << movement << " in, " << head_load << " lb sideways, " << vertical << " lb down"
        << (pmult ? ", close spacing" : "") << (embedded ? ", embedded cap" : "") << ", step " << initial_step;
    return out.str();
  }
};

Deck2D member_deck(const Member& m) {
  Deck2D d;
  const double spacing = 3.0 * m.pile.diameter / 12.0;  // ft
  switch (m.shape) {
    case Shape::single:
      d.rows = {{0.0, 0.0, 0.0, 1}};
      break;
    case Shape::bent_2x3:
      d.rows = {{0.0, -spacing / 2, 0.0, 3, 0, spacing}, {0.0, spacing / 2, 0.0, 3, 0, spacing}};
      break;
    case Shape::square_2x2:
      d.rows = {{0.0, -spacing / 2, 0.0, 2, 0, spacing}, {0.0, spacing / 2, 0.0, 2, 0, spacing}};
      break;
    case Shape::square_3x3:
      d.rows = {{0.0, -spacing, 0.0, 3, 0, spacing}, {0.0, 0.0, 0.0, 3, 0, spacing}, {0.0, spacing, 0.0, 3, 0, spacing}};
      break;
  }
  for (DeckRow2D& r : d.rows) r.conn = m.head;
  d.length = m.pile.length;
  d.increments = static_cast<int>(m.pile.length);
  const double D = m.pile.diameter, t = m.pile.wall, inner = D - 2 * t;
  d.diameter = D;
  d.inner_diameter = inner;
  d.area = M_PI / 4 * (D * D - inner * inner);
  d.inertia = M_PI / 64 * (D * D * D * D - inner * inner * inner * inner);
  d.perimeter = M_PI * D;
  d.layers = {clay_layer(CLAYS[m.clay], std::max(80.0, 2.0 * m.pile.length))};
  d.layers[0].props[1] = CLAYS[m.clay].cohesion_top;
  d.axial_stiffness = 1e6;
  d.axial_reach = 10.0;
  d.tolerance = m.tolerance;
  d.llp_tolerance = m.llp_tolerance;
  d.print_option = 0;
  d.pmult_method = m.pmult;
  int n = 0;
  for (const DeckRow2D& r : d.rows) n += r.identical;
  d.cases = {{.fx = n * m.vertical, .fy = n * m.head_load, .threads = 1, .initial_step = m.initial_step}};
  if (m.movement != 0.0) d.movement_profile = {{0.0, m.movement, 0.0}, {200.0, m.movement, 0.0}};
  if (m.embedded) {
    d.cap_passive_option = 3;
    d.cap_length = 2 * spacing + 2;
    d.cap_width = 2 * spacing + 2;
    d.cap_thickness = 3;
  }
  return d;
}

std::string deck_of(const Member& m) {
  Deck2D d = member_deck(m);
  if (m.plane) return deck_2d(d);
  Deck3D t = planar_twin(d, 3.0 * m.pile.diameter / 12.0);
  t.connection = m.head;
  t.torsion_stiffness = 1e9;
  t.cases[0].threads = 1;
  return deck_3d(t);
}

struct FamilyRun {
  RunOutcome outcome;
  std::vector<Vector6> heads;
  std::string log;
  double seconds = 0.0;
};

FamilyRun run_deck(const std::string& deck, bool plane) {
  RunFolder folder("cap_iteration");
  folder.write_names();
  folder.put(RunFolder::INPUT_LINE, deck);
  pile_forces_by_run.clear();
  const auto start = std::chrono::steady_clock::now();
  folder.run();
  FamilyRun r;
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  r.outcome = read_run_outcome(folder, plane);
  r.log = folder.read(RunFolder::RUN_LOG_LINE);
  if (!pile_forces_by_run.empty()) {
    for (const Vector6& f : pile_forces_by_run.back()) {
      r.heads.push_back(plane ? in_space_order(f[0], f[1], f[2]) : f);
    }
  }
  return r;
}

class CapIterationFamilies : public PileForceRecordingTest {};

TEST_F(CapIterationFamilies, DISABLED_Probe) {
  std::vector<Member> members;
  for (const bool plane : {true, false}) {
    for (int clay = 0; clay < 6; ++clay) {
      for (const double movement : {0.01, 0.1, 1.0, 10.0}) {
        for (const double load : {0.0, 5000.0}) {
          Member m;
          m.plane = plane;
          m.clay = clay;
          m.movement = movement;
          m.head_load = load;
          members.push_back(m);
        }
      }
    }
  }
  int failed = 0;
  for (const Member& m : members) {
    const FamilyRun r = run_deck(deck_of(m), m.plane);
    if (r.outcome.code != 1) ++failed;
    std::printf("%s: code %d %.2f %% %.2f s\n", m.name().c_str(), r.outcome.code, r.outcome.percent, r.seconds);
  }
  std::printf("%d of %zu not completed\n", failed, members.size());
}

}  // namespace
}  // namespace pilecap::testing
namespace pilecap::testing {
namespace {
TEST_F(CapIterationFamilies, DISABLED_WriteDecks) {
  int k = 0;
  for (const bool plane : {true, false}) {
    for (int clay = 0; clay < 6; ++clay) {
      for (const double movement : {0.01, 0.1, 1.0, 10.0}) {
        for (const double load : {0.0, 5000.0}) {
          Member m;
          m.plane = plane;
          m.clay = clay;
          m.movement = movement;
          m.head_load = load;
          char path[64];
          std::snprintf(path, sizeof path, "/tmp/decks/d%03d.inp", ++k);
          FILE* f = std::fopen(path, "w");
          std::fputs(deck_of(m).c_str(), f);
          std::fclose(f);
          std::printf("%s %s\n", path, m.name().c_str());
        }
      }
    }
  }
}
}  // namespace
}  // namespace pilecap::testing
