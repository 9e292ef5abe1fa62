// Whole runs whose load carries the cap out of the range of the model's
// kinematics (the cap turned by more than 0.1 rad, a head moved by more than
// a tenth of its pile's length), with the curve extension on and off: the
// run ends partial at the last share inside the range and names why, a
// pushover point past it is marked partial, and nothing printed stands
// outside it. Below capacity the run completes, as it did.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/e2e/cap_results.hpp"
#include "tests/e2e/deck_2d.hpp"
#include "tests/e2e/deck_3d.hpp"
#include "tests/e2e/run_folder.hpp"
#include "tests/support/engine_state.hpp"
#include "tests/support/family_members.hpp"

namespace pilecap::testing {
namespace {
namespace test_model_range {

constexpr double PI = 3.14159265358979323846;
constexpr double BATTER = 14.0;                          // degrees
constexpr double PILE_LENGTH = 20.0;                     // ft
constexpr double AXIAL_STIFFNESS = 2e5;                  // lb/in
constexpr double AXIAL_REACH = 0.5;                      // in
constexpr double TURN_LIMIT = 0.1;                       // rad
constexpr double MOVE_LIMIT = 0.1 * PILE_LENGTH * 12.0;  // in
constexpr int CURVE_EXTENSION_OPTION = 19;

const std::vector<DeckLayer3D> SOFT_CLAY = {{1, 0.0, 60.0, {50, 500, 0, 100, 0, 0.01, 0.5}}};
const std::vector<DeckLayer3D> SAND = {{4, 0.0, 60.0, {60, 0, 35, 90, 0, 0, 0}}};
const std::vector<DeckLayer3D> DRY_STIFF_CLAY = {{3, 0.0, 60.0, {56, 2000, 0, 0, 0, 0.005, 0}}};

// The deck with the curve extension (option 19) set to `on`.
std::string with_curve_extension(std::string deck, bool on) {
  const std::string heading = "\nOPTIONS\n";
  std::size_t at = deck.find(heading);
  if (at == std::string::npos) return deck;
  at += heading.size();
  for (int option = 1; option < CURVE_EXTENSION_OPTION; ++option) at = deck.find(' ', at) + 1;
  deck[at] = on ? '1' : '0';
  return deck;
}

struct Result {
  RunOutcome outcome;
  std::string log, codes;
};

Result run(const std::string& deck, bool plane) {
  RunFolder folder("model_range");
  folder.write_names();
  folder.put(RunFolder::INPUT_LINE, deck);
  folder.run();
  return {read_run_outcome(folder, plane), folder.read(RunFolder::RUN_LOG_LINE),
          folder.read(RunFolder::RESULT_CODES_LINE)};
}

// The printed state of a run stands inside the range.
void expect_printed_state_inside(const Result& r) {
  ASSERT_TRUE(r.outcome.solved) << "no state printed, code " << r.outcome.code;
  double turn = 0.0;
  for (std::size_t k = 3; k < 6; ++k) turn += r.outcome.displacement[k] * r.outcome.displacement[k];
  EXPECT_LE(std::sqrt(turn), TURN_LIMIT);
  for (const Vector6& u : r.outcome.head_displacements) {
    EXPECT_LE(std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]), MOVE_LIMIT);
  }
}

// The partial code, and the run log's note on the share carried, naming one
// of the causes given.
void expect_partial_naming(const Result& r, const std::vector<const char*>& causes) {
  EXPECT_EQ(r.outcome.code, 2);
  bool noted = false;
  for (const char* cause : causes) {
    char note[120];
    std::snprintf(note, sizeof note, "NOTE: %s %6.2f %% OF THE LOAD", cause, r.outcome.percent);
    noted = noted || r.log.find(note) != std::string::npos;
  }
  EXPECT_TRUE(noted) << r.log.substr(r.log.size() > 2000 ? r.log.size() - 2000 : 0);
}

// Elastic pipes of the given length, one increment a foot, in the given
// soil, on load-settlement lines of 1e5 lb; tolerances of the families.
template <class Deck>
void elastic_piles(Deck& d, double length, const std::vector<DeckLayer3D>& layers) {
  d.length = length;
  d.increments = static_cast<int>(length);
  d.layers = layers;
  d.axial_stiffness = AXIAL_STIFFNESS;
  d.axial_reach = AXIAL_REACH;
  d.tolerance = 1e-6;
  d.llp_tolerance = 1e-7;
}

// A plane bent of three fixed piles (the outer ones battered 14 degrees
// outward) in soft clay on load-settlement lines of 1e5 lb, the case's load
// a share of the piles' vertical capacity with 5 % of it sideways.
std::string bent(double share) {
  Deck2D d;
  d.rows = {{.y = -6.0, .batter = -BATTER}, {.y = 0.0}, {.y = 6.0, .batter = BATTER}};
  elastic_piles(d, PILE_LENGTH, SOFT_CLAY);
  d.print_option = 0;
  const double capacity = AXIAL_STIFFNESS * AXIAL_REACH * (1.0 + 2.0 * std::cos(BATTER * PI / 180.0));
  const double fx = share * capacity;
  d.cases = {{.fx = fx, .fy = 0.05 * fx, .threads = 1, .initial_step = 0.25}};
  return deck_2d(d);
}

// A pinned 2 x 2 in sand, each pile battered 14 degrees outward along its
// own diagonal, under a share of its vertical capacity placed 3 ft off its
// centre.
std::string outward_square(double share) {
  Deck3D d;
  d.piles = {{-3, -3, 0, 90 - BATTER}, {-3, 3, 0, 90 - BATTER}, {3, -3, 0, 90 - BATTER}, {3, 3, 0, 90 - BATTER}};
  d.connection = CONN_PINNED_HEAD;
  elastic_piles(d, PILE_LENGTH, SAND);
  d.torsion_stiffness = 1e9;
  const double fx = share * 4.0 * AXIAL_STIFFNESS * AXIAL_REACH * std::cos(BATTER * PI / 180.0);
  constexpr double ECCENTRICITY = 36.0;  // in
  d.cases = {{.fx = fx, .mz = fx * ECCENTRICITY, .threads = 1, .initial_step = 0.25}};
  return deck_3d_battered_along_diagonals(d, BATTER);
}

class ModelRange : public EngineTest {};

// Past capacity with the curve extension on, the bent would settle without
// end on its piles' plateaus and the eccentric square turn by radians: both
// end partial at the last share inside the range and say why. Below
// capacity the bent completes with the answer it has with the extension
// off (no pile reaches the end of its curve).
TEST_F(ModelRange, OverloadedGroupsEndPartialWithTheCurveExtensionOn) {
  struct Member {
    const char* name;
    bool plane;
    std::string deck;
    std::vector<const char*> causes;
  };
  const std::vector<const char*> bearing = {"PILES FAIL IN BEARING BEYOND"};
  const Member members[] = {
      {"bent at 1.2 x capacity", true, bent(1.2), bearing},
      {"eccentric outward 2 x 2 at 0.95 x capacity", false, outward_square(0.95), bearing},
  };
  for (const Member& m : FAMILY_MEMBERS(members, [](const Member& k) { return std::to_string(k.plane); })) {
    SCOPED_TRACE(m.name);
    const Result r = run(with_curve_extension(m.deck, true), m.plane);
    expect_partial_naming(r, m.causes);
    expect_printed_state_inside(r);
  }
}

TEST_F(ModelRange, BentBelowCapacityCompletesAsWithTheExtensionOff) {
  const Result on = run(with_curve_extension(bent(0.9), true), true);
  const Result off = run(with_curve_extension(bent(0.9), false), true);
  ASSERT_EQ(on.outcome.code, 1);
  ASSERT_EQ(off.outcome.code, 1);
  for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(on.outcome.displacement[k], off.outcome.displacement[k]) << k;
  expect_printed_state_inside(on);
}

// One fixed pile in dry stiff clay pushed sideways to 50 times its load,
// the extension off and on: the first point completes; a point whose load
// turns the cap (the pile's head) past the range ends partial, marked so in
// the result codes.
TEST_F(ModelRange, PushoverPointsPastTheRangeEndPartial) {
  for (const bool extension : ROAD_REPEATS({false, true})) {
    SCOPED_TRACE(extension ? "extension on" : "extension off");
    Deck3D d;
    d.piles = {{0.0, 0.0}};
    elastic_piles(d, 40.0, DRY_STIFF_CLAY);
    d.cases = {{.fx = 1000.0, .fy = 10000.0, .threads = 1, .initial_step = 0.25}};
    d.pushover = {1.0, 50.0};
    RunFolder folder("model_range_pushover");
    folder.write_names();
    folder.put(RunFolder::INPUT_LINE, with_curve_extension(deck_3d(d), extension));
    folder.run();
    const std::string codes = folder.read(RunFolder::RESULT_CODES_LINE);
    const std::string first = "POINT :    1/   2 FACTOR :      1.00000\n    1 ANALYSIS COMPLETED\n";
    EXPECT_NE(codes.find(first), std::string::npos) << codes;
    const std::string last = "POINT :    2/   2 FACTOR :     50.00000\n    2 SOLUTION AT ";
    EXPECT_NE(codes.find(last), std::string::npos) << codes;
    const std::string log = folder.read(RunFolder::RUN_LOG_LINE);
    const std::size_t note = log.find("NOTE:");
    EXPECT_NE(log.find("NOTE: THE CAP TURNS BEYOND THE RANGE PAST"), std::string::npos)
        << (note == std::string::npos ? std::string("no note") : log.substr(note, 120));
  }
}

}  // namespace test_model_range
}  // namespace
}  // namespace pilecap::testing
