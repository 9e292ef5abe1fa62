// Whole runs of plate caps over moving soil beside their rigid twins: one
// fixed pile or a fixed 2 x 2 under a very stiff plate of 1 x 1 to 6 x 6
// elements, the soil moving uniformly, less with depth (the profile) or by a
// movement set given to every pile in the case, with and without a load on
// the cap, in English and in SI units. The piles close to the tolerance the
// team's decks use (1e-5 in), where the plate's iteration used to wander and
// run away. Every run is judged by what does not come from the plate's own
// arithmetic:
// - the plate run completes where its rigid twin (option 4 = 0) completes;
// - its head reactions, carried to the origin, balance its load;
// - its head reactions are the rigid twin's within 2 % of the run's scale
//   (the plate is a thousand times stiffer than concrete);
// - its SI twin completes with the same reactions.
// The CI runs four members (two under the sanitizers); the sweep over every
// combination is DISABLED_.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "tests/e2e/cap_results.hpp"
#include "tests/e2e/deck_3d.hpp"
#include "tests/e2e/run_folder.hpp"
#include "tests/support/engine_state.hpp"
#include "tests/support/family_members.hpp"

namespace pilecap::testing {
namespace {
namespace test_plate_moving_soil_families {

constexpr double PILE_TOLERANCE = 1e-5;  // in: the closure of the team's decks
constexpr double WORKING_LOAD = 5e4;     // lb a pile carries down (a tenth of it sideways)
constexpr double STIFF_PLATE = 3.6e9;    // psi: a thousand times concrete
constexpr double BALANCE = 1e-3;
constexpr double RIGID_TWIN = 0.02;
constexpr double UNIT_TWIN = 1e-3;
constexpr double GROUP_HALF_SPACING = 3.0;  // ft

enum class Movement { uniform, profile, sets };

struct Member {
  const char* name;
  int piles;      // 1 or 4
  int divisions;  // of the plate, each way
  Movement movement;
  double amount;  // in, along Y at the ground line (and half of it along Z)
  bool loaded;
};

// The member's deck in `units`, its cap the plate (plate) or rigid.
std::string member_deck(const Member& m, int units, bool plate) {
  const DeckUnitFactors u = deck_unit_factors(units);
  const bool si = units == DECK_SI;
  Deck3D d;
  d.units = units;
  d.title = std::string("PLATE OVER MOVING SOIL: ") + m.name;
  const double a = GROUP_HALF_SPACING * u.ft;
  d.piles =
      m.piles == 1 ? std::vector<DeckPile3D>{{0.0, 0.0}} : std::vector<DeckPile3D>{{-a, -a}, {-a, a}, {a, -a}, {a, a}};
  d.length = 20 * u.ft;
  d.increments = 20;
  set_pipe_section(d, u);
  d.layers = {{1, 0.0, 40 * u.ft, {50 * u.pcf, 500 * u.psf, 0, 100 * u.pci, 0, 0.01, 0.5}}};
  d.axial_stiffness = 1e6 * u.lb_per_in;
  d.axial_reach = 10 * u.in / (si ? 1000.0 : 1.0);
  d.torsion_stiffness = 1e9 * u.lb_in;
  const double inch = si ? 0.0254 : 1.0;  // deflections and movements: in or m
  d.tolerance = 1e-5;                     // the cap's tolerance is a ratio, the same in both unit systems
  d.llp_tolerance = PILE_TOLERANCE * inch;
  const double n = m.piles;
  d.cases = {{.fx = m.loaded ? n * WORKING_LOAD * u.lb : 0.0,
              .fy = m.loaded ? n * 0.1 * WORKING_LOAD * u.lb : 0.0,
              .fz = m.loaded ? n * 0.05 * WORKING_LOAD * u.lb : 0.0,
              .threads = 1,
              .initial_step = 0.25}};
  const double y = m.amount * inch, z = 0.5 * m.amount * inch;
  if (m.movement == Movement::uniform) d.movement_profile = {{0.0, y, z}, {40 * u.ft, y, z}};
  if (m.movement == Movement::profile) {
    d.movement_profile = {{0.0, y, z}, {8 * u.ft, y / 3, z / 3}, {30 * u.ft, 0.0, 0.0}};
  }
  if (plate) {
    d.cap_model = 1;
    d.plate = PlateCap{.length = 12 * u.ft,
                       .width = 12 * u.ft,
                       .thickness = 3 * u.ft,
                       .divisions_1 = m.divisions,
                       .divisions_2 = m.divisions,
                       .young = STIFF_PLATE * u.psi};
  }
  std::string deck = deck_3d(d);
  if (m.movement == Movement::sets) {
    // Sets falling with depth along the pile, Y and Z, given to every pile
    // by the case's one movement entry (global directions).
    const auto number = [](double v) { return deck_number(v); };
    const std::string sets = "SOIL MOVEMENT SETS\n2\n3\n0 " + number(y) + "\n" + number(8 * u.ft) + " " +
                             number(y / 3) + "\n" + number(30 * u.ft) + " 0\n3\n0 " + number(z) + "\n" +
                             number(8 * u.ft) + " " + number(z / 3) + "\n" + number(30 * u.ft) + " 0\n";
    const std::string no_sets = "SOIL MOVEMENT SETS\n0\n";
    deck.replace(deck.find(no_sets), no_sets.size(), sets);
    const std::string case_end = "0 0 0 0 0 0 0 0\n0\n";
    const std::string entry = "0 0 0 0 0 0 0 0\n1\n1 0 1 " + std::to_string(m.piles) + " 1 1 1 2 1\n";
    deck.replace(deck.find(case_end), case_end.size(), entry);
  }
  return deck;
}

struct MovingRun {
  RunOutcome outcome;
  std::vector<Vector6> reactions;  // per head, global axes, in lb and lb-in
};

MovingRun run_deck(const std::string& deck, int units) {
  RunFolder folder("plate_moving_soil");
  folder.write_names();
  folder.put(RunFolder::INPUT_LINE, deck);
  folder.run();
  MovingRun r;
  r.outcome = read_run_outcome(folder, false);
  const auto runs = global_pile_top_reactions(folder);
  const DeckUnitFactors u = deck_unit_factors(units);
  if (!runs.empty()) {
    for (const std::vector<double>& row : runs.front()) {
      Vector6 f{};
      for (std::size_t k = 0; k < 6 && k < row.size(); ++k) f[k] = row[k] / (k < 3 ? u.lb : u.lb_in);
      r.reactions.push_back(f);
    }
  }
  return r;
}

std::vector<std::array<double, 2>> head_places(const Member& m) {
  const double a = GROUP_HALF_SPACING * 12.0;
  if (m.piles == 1) return {{0.0, 0.0}};
  return {{-a, -a}, {-a, a}, {a, -a}, {a, a}};
}

// The scale of a run: the largest load component or head reaction (moments
// over the group's half spacing), at least a kip.
double run_scale(const Member& m, const std::vector<Vector6>& reactions) {
  double scale = m.loaded ? m.piles * WORKING_LOAD : 1000.0;
  for (const Vector6& f : reactions) scale = std::max(scale, movement_size(f, 1.0 / (GROUP_HALF_SPACING * 12.0)));
  return scale;
}

double largest_difference(const std::vector<Vector6>& a, const std::vector<Vector6>& b) {
  double largest = 0.0;
  for (std::size_t p = 0; p < a.size() && p < b.size(); ++p) {
    for (std::size_t k = 0; k < 6; ++k) {
      const double lever = k < 3 ? 1.0 : GROUP_HALF_SPACING * 12.0;
      largest = std::max(largest, std::fabs(a[p][k] - b[p][k]) / lever);
    }
  }
  return largest;
}

void expect_member(const Member& m) {
  const MovingRun rigid = run_deck(member_deck(m, DECK_ENGLISH, false), DECK_ENGLISH);
  const MovingRun plate = run_deck(member_deck(m, DECK_ENGLISH, true), DECK_ENGLISH);
  ASSERT_EQ(rigid.outcome.code, 1) << "the rigid twin completes";
  EXPECT_EQ(plate.outcome.code, 1) << "the plate completes where its rigid twin does";
  ASSERT_EQ(plate.reactions.size(), static_cast<std::size_t>(m.piles));
  ASSERT_EQ(rigid.reactions.size(), static_cast<std::size_t>(m.piles));
  const double scale = run_scale(m, rigid.reactions);
  // Balance: the head reactions at the origin are the load.
  const Vector6 at_origin = resultant_at_origin(plate.reactions, head_places(m));
  const double n = m.piles;
  const Vector6 load = {m.loaded ? n * WORKING_LOAD : 0.0,
                        m.loaded ? n * 0.1 * WORKING_LOAD : 0.0,
                        m.loaded ? n * 0.05 * WORKING_LOAD : 0.0,
                        0.0,
                        0.0,
                        0.0};
  for (std::size_t k = 0; k < 6; ++k) {
    const double lever = k < 3 ? 1.0 : GROUP_HALF_SPACING * 12.0;
    EXPECT_NEAR(at_origin[k] / lever, load[k] / lever, BALANCE * scale) << "component " << k;
  }
  EXPECT_LE(largest_difference(plate.reactions, rigid.reactions), RIGID_TWIN * scale) << "against the rigid twin";
}

void expect_unit_twins(const Member& m) {
  const MovingRun english = run_deck(member_deck(m, DECK_ENGLISH, true), DECK_ENGLISH);
  const MovingRun si = run_deck(member_deck(m, DECK_SI, true), DECK_SI);
  EXPECT_EQ(si.outcome.code, english.outcome.code);
  EXPECT_EQ(si.outcome.percent, english.outcome.percent);
  ASSERT_EQ(si.reactions.size(), english.reactions.size());
  EXPECT_LE(largest_difference(si.reactions, english.reactions), UNIT_TWIN * run_scale(m, english.reactions));
}

class PlateMovingSoilFamilies : public ::testing::Test {
 protected:
  void SetUp() override { reset_engine_state(); }
};

// The members CI runs: the single pile under one element (where the plate's
// iteration ran away) with its SI twin, the group under 2 x 2 elements with
// no load over the profile, and the group under 4 x 4 elements over the sets.
TEST_F(PlateMovingSoilFamilies, PlatesCompleteBalanceAndMeetTheirRigidTwins) {
  const Member members[] = {
      {"one pile, 1 x 1 elements, uniform 0.3 in, loaded", 1, 1, Movement::uniform, 0.3, true},
      {"2 x 2 piles, 2 x 2 elements, profile 1 in, no load", 4, 2, Movement::profile, 1.0, false},
      {"2 x 2 piles, 4 x 4 elements, sets 0.3 in, loaded", 4, 4, Movement::sets, 0.3, true},
  };
  // Under the sanitizers one member per road the movement takes (the
  // profile, the sets) and no unit twin.
  for (const Member& m :
       FAMILY_MEMBERS(members, [](const Member& m) { return m.movement == Movement::sets ? "sets" : "profile"; })) {
    SCOPED_TRACE(m.name);
    expect_member(m);
  }
  if (SANITIZED_BUILD) return;
  // The last two: a plate over one pile whose residual stalls at the piles'
  // noise, its SI twin ending at 87.50 and 50.00 % where the English twin
  // completed until such a residual counted as balanced.
  const Member twins[] = {
      {"one pile, 1 x 1 elements, profile 1 in, loaded", 1, 1, Movement::profile, 1.0, true},
      {"one pile, 1 x 1 elements, uniform 1 in, loaded", 1, 1, Movement::uniform, 1.0, true},
      {"one pile, 1 x 1 elements, profile 0.03 in, loaded", 1, 1, Movement::profile, 0.03, true},
  };
  for (const Member& twin : twins) {
    SCOPED_TRACE(twin.name);
    expect_unit_twins(twin);
  }
}

// Every combination: 1 and 4 piles, 1 x 1 to 6 x 6 elements, the three
// movements at 0.03, 0.3 and 1 in, with and without the load, and the SI
// twin of each.
TEST_F(PlateMovingSoilFamilies, DISABLED_EveryCombination) {
  for (const int piles : {1, 4}) {
    for (const int divisions : {1, 2, 4, 6}) {
      for (const Movement movement : {Movement::uniform, Movement::profile, Movement::sets}) {
        for (const double amount : {0.03, 0.3, 1.0}) {
          for (const bool loaded : {true, false}) {
            const std::string name = std::to_string(piles) + " piles, " + std::to_string(divisions) +
                                     " divisions, movement " + std::to_string(static_cast<int>(movement)) + ", " +
                                     deck_number(amount) + " in" + (loaded ? ", loaded" : "");
            const Member m{name.c_str(), piles, divisions, movement, amount, loaded};
            SCOPED_TRACE(name);
            expect_member(m);
            expect_unit_twins(m);
          }
        }
      }
    }
  }
}

}  // namespace test_plate_moving_soil_families
}  // namespace
}  // namespace pilecap::testing
