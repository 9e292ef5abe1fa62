// Whole runs of families of small decks judged by one thing only: every run
// the reports print balances its load. The summary report alone is read (no
// engine record): the pile-top reactions of every printed run, carried to
// the origin with the passive resistance of an embedded cap, give back its
// TABLE L load within 5e-4 of the run's force scale and 1e-3 of its moment
// scale (the larger of the load and the sum of the piles' forces, or of
// their moments about the origin), never closer than 10 lb and 120 lb-in.
// A family spans pinned and fixed heads in the plane and in space, the
// fourteen soil codes, loads from 1 % to 150 % of what the piles carry
// along their axes with a small sideways share, soil moving uniformly or
// triangularly by 0.01 to 10 in, and reduction factors for close spacing.
// A run that cannot balance must end partial or without convergence; none
// says completed unless it balances.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/deck_2d.hpp"
#include "tests/e2e/deck_3d.hpp"
#include "tests/e2e/report_balance.hpp"
#include "tests/e2e/run_folder.hpp"
#include "tests/support/engine_state.hpp"
#include "tests/support/family_members.hpp"

namespace pilecap::testing {
namespace {
namespace test_balance_families {

// Elastic 24 in pipe piles 20 ft long in 20 increments in one soil layer
// down to 40 ft, each on a straight load-settlement line of 1e6 lb/in that
// ends at 0.5 in either way: no pile carries more than 500 kips along its
// axis.
constexpr double AXIAL_STIFFNESS = 1e6;  // lb/in
constexpr double AXIAL_REACH = 0.5;      // in
constexpr double AXIAL_CAPACITY = AXIAL_STIFFNESS * AXIAL_REACH;
constexpr double TWIN_SPACING = 4.0;  // ft, between the piles of a row out of the plane
constexpr int USER_CURVES_CODE = 5;   // the layer takes user p-y curves

using Soil = DeckSoil;
const auto& SOILS = FAMILY_SOILS;

// What loads the cap: a vertical load as a share of what the piles carry
// along their axes with a sideways share of it, or the soil moving along Y
// (uniformly, or from its value at the heads to 0 at 20 ft) under a
// vertical load of a quarter of that.
struct Loading {
  const char* name;
  double vertical_share = 0.0;  // of the piles' axial capacity
  double sideways_share = 0.0;  // of the vertical load
  double movement = 0.0;        // in, at the pile heads
  bool triangular = false;
};

const Loading LOADINGS[] = {
    {"1 % down, 1e-3 of it sideways", 0.01, 1e-3},
    {"50 % down, 5 % of it sideways", 0.5, 0.05},
    {"120 % down, 1e-6 of it sideways", 1.2, 1e-6},
    {"150 % down, 10 % of it sideways", 1.5, 0.1},
    {"uniform movement 0.01 in", 0.0, 0.0, 0.01},
    {"uniform movement 0.3 in", 0.0, 0.0, 0.3},
    {"triangular movement 10 in, 25 % down", 0.25, 0.0, 10.0, true},
    {"triangular movement 0.1 in", 0.0, 0.0, 0.1, true},
    {"uniform movement 10 in", 0.0, 0.0, 10.0},
    {"triangular movement 1 in, 1 % down", 0.01, 0.0, 1.0, true},
    {"80 % down, 2 % of it sideways", 0.8, 0.02},
};

// The way a run under the loading goes: a load on the cap, or soil moving
// uniformly or less with depth (with or without a load).
std::string loading_road(const Loading& l) {
  if (l.movement == 0.0) return "load";
  return l.triangular ? "movement with depth" : "uniform movement";
}

struct Family {
  bool plane;
  FamilyGroup group;
  int head;
  int pmult_method;  // 0, or 1: the factors of close spacing follow the movement
};

std::string family_name(const Family& f) {
  std::ostringstream out;
  out << (f.plane ? "plane " : "space ") << family_group_name(f.group)
      << (f.head == CONN_PINNED_HEAD ? " pinned" : " fixed") << (f.pmult_method > 0 ? ", close spacing" : "");
  return out.str();
}

// The rows of the group with the share of a pile's axial capacity each
// gives to a vertical load (its cosine of batter).
double vertical_capacity(const Family& f) {
  double sum = 0.0;
  const double degree = std::acos(-1.0) / 180.0;
  for (const DeckRow2D& r : family_rows(f.group, f.head)) sum += r.identical * std::cos(r.batter * degree);
  return AXIAL_CAPACITY * sum;
}

Deck2D plane_deck(const Family& f, const Soil& soil, const Loading& l) {
  Deck2D d;
  d.rows = family_rows(f.group, f.head);
  for (DeckRow2D& r : d.rows) r.spacing = r.identical > 1 ? TWIN_SPACING : 0.0;
  d.length = 20.0;
  d.increments = 20;
  d.layers = {{soil.code, 0.0, 40.0, soil.props}};
  if (soil.code == USER_CURVES_CODE) take_layer_py_curves(d);
  d.axial_stiffness = AXIAL_STIFFNESS;
  d.axial_reach = AXIAL_REACH;
  d.tolerance = 1e-6;
  d.llp_tolerance = 1e-7;
  d.print_option = 0;
  d.pmult_method = f.pmult_method;
  const double fx = l.vertical_share * vertical_capacity(f);
  d.cases = {{.fx = fx, .fy = l.sideways_share * fx, .threads = 1, .initial_step = 0.25}};
  if (l.movement != 0.0) {
    d.movement_profile = {{0.0, l.movement, 0.0}, {20.0, l.triangular ? 0.0 : l.movement, 0.0}};
    if (!l.triangular) d.movement_profile.push_back({40.0, l.movement, 0.0});
  }
  return d;
}

std::vector<PrintedHead> printed_heads(const Family& f) {
  std::vector<PrintedHead> heads;
  for (const DeckRow2D& r : family_rows(f.group, f.head)) {
    if (f.plane) {
      heads.push_back({r.y, 0.0, r.identical});
      continue;
    }
    for (int k = 0; k < r.identical; ++k) heads.push_back({r.y, TWIN_SPACING * (k - 0.5 * (r.identical - 1)), 1});
  }
  return heads;
}

std::string deck_text(const Family& f, const Soil& soil, const Loading& l) {
  const Deck2D d = plane_deck(f, soil, l);
  if (f.plane) return deck_2d(d);
  Deck3D t = planar_twin(d, TWIN_SPACING);
  t.connection = f.head;
  t.torsion_stiffness = 1e8;
  t.cases[0].threads = 1;
  return deck_3d(t);
}

// What one deck's runs left: the result code of each run, the runs the
// summary prints, and the worst shares of their residuals.
struct Measured {
  std::vector<int> codes;
  std::string log;
  int printed = 0;
  double worst_force = 0.0, worst_moment = 0.0;
};

// Runs the deck and checks that every printed run balances, that a run is
// printed when it carried its load or a part of it (and not when it found
// no solution), and that a run called completed prints its whole load and
// a partial one less.
Measured run_and_judge(const std::string& name, const std::string& deck, bool plane,
                       const std::vector<PrintedHead>& heads) {
  SCOPED_TRACE(name);
  const auto start = std::chrono::steady_clock::now();
  // PILECAP_BALANCE_DUMP names a folder that receives each deck, to be run
  // through pilecap-run by hand.
  if (const char* dump = std::getenv("PILECAP_BALANCE_DUMP"); dump != nullptr) {
    std::string file = name;
    for (char& c : file) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    std::ofstream(std::string(dump) + "/" + file + ".inp") << deck;
  }
  RunFolder folder("balance_family");
  folder.write_names();
  folder.put(RunFolder::INPUT_LINE, deck);
  folder.run();
  Measured m;
  m.log = folder.read(RunFolder::RUN_LOG_LINE);
  std::vector<int> solved;  // the codes of the runs that print their results
  for (const std::string& line : folder.lines(RunFolder::RESULT_CODES_LINE)) {
    if (line.size() > 5 && line.rfind("    ", 0) == 0 && std::isdigit(static_cast<unsigned char>(line[4]))) {
      m.codes.push_back(std::stoi(line.substr(0, 5)));
      EXPECT_TRUE(m.codes.back() >= 1 && m.codes.back() <= 3) << line;
      if (m.codes.back() == 1 || m.codes.back() == 2) solved.push_back(m.codes.back());
    }
  }
  const auto runs = printed_runs(folder.lines(RunFolder::SUMMARY_LINE), plane);
  m.printed = static_cast<int>(runs.size());
  EXPECT_EQ(runs.size(), solved.size()) << folder.read(RunFolder::RESULT_CODES_LINE);
  for (std::size_t k = 0; k < runs.size(); ++k) {
    const PrintedRun& run = runs[k];
    const int code = k < solved.size() ? solved[k] : 0;
    const RunBalance b = printed_balance(run, heads, plane, 1.0);
    m.worst_force = std::max(m.worst_force, b.force_share);
    m.worst_moment = std::max(m.worst_moment, b.moment_share);
    EXPECT_TRUE(b.balanced) << "run " << k + 1 << " residual " << b.residual[0] << " " << b.residual[1] << " "
                            << b.residual[2] << " " << b.residual[3] << " " << b.residual[4] << " " << b.residual[5]
                            << " against " << b.force_limit << " and " << b.moment_limit << " (code " << code << ", "
                            << run.percent << " %)";
    if (code == 1) {
      EXPECT_EQ(run.percent, 100.0) << "run " << k + 1;
    } else {
      EXPECT_LT(run.percent, 100.0) << "run " << k + 1;
    }
  }
  if (std::getenv("PILECAP_BALANCE_TRACE") != nullptr) {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::string codes;
    for (int c : m.codes) codes += std::to_string(c);
    std::printf("%-70s codes %s worst force %.3g moment %.3g (%.2f s)\n", name.c_str(), codes.c_str(), m.worst_force,
                m.worst_moment, seconds);
  }
  return m;
}

const Family FAMILIES[] = {
    {true, FamilyGroup::bent, CONN_PINNED_HEAD, 0},    {true, FamilyGroup::square, CONN_FIXED_HEAD, 0},
    {false, FamilyGroup::square, CONN_PINNED_HEAD, 0}, {false, FamilyGroup::bent, CONN_FIXED_HEAD, 0},
    {true, FamilyGroup::bent, CONN_FIXED_HEAD, 1},     {false, FamilyGroup::square, CONN_FIXED_HEAD, 1},
};

class BalanceFamilies : public EngineTest, public ::testing::WithParamInterface<std::size_t> {};

// Every soil code once per family, each with the next loading of the table
// in turn, so that each family meets every soil and most loadings.
TEST_P(BalanceFamilies, EveryPrintedRunBalancesItsLoad) {
  const Family& f = FAMILIES[GetParam()];
  const std::vector<PrintedHead> heads = printed_heads(f);
  std::size_t turn = GetParam() * 3;
  std::vector<std::pair<const Soil*, const Loading*>> members;
  for (const Soil& soil : SOILS) members.emplace_back(&soil, &LOADINGS[turn++ % std::size(LOADINGS)]);
  // The soils repeat a loading's road.
  for (const auto& [soil, l] : FAMILY_MEMBERS(members, [](const auto& m) { return loading_road(*m.second); })) {
    const std::string name = family_name(f) + " in " + soil->name + ", " + l->name;
    run_and_judge(name, deck_text(f, *soil, *l), f.plane, heads);
  }
}

INSTANTIATE_TEST_SUITE_P(Families, BalanceFamilies, ::testing::Range<std::size_t>(0, std::size(FAMILIES)));

// The decks of the fault the balance test was written for, judged as the
// families are: a bent of pinned piles loaded beyond what its axial lines
// carry with a sideways share of 1e-6 (it stood "completed" at a cap
// displacement of -1e7 in), the same in modified soft clay, a bent at 1 %
// of its capacity with a sideways share of 1e-3 in stiff clay without free
// water (its reactions missed the sideways load by hundreds of pounds), a
// 2 x 2 group under a soil movement of 10 in at the heads falling to 0 at
// 20 ft (in space it stood at -265 in with 121.5 kips sideways against
// none) and its plane twin, and soil moving uniformly through stiff clay
// without free water. Besides balancing whatever they print, the small
// loads and the plane twin under the movement carry their whole load.
class BalanceFaultDecks : public EngineTest {};

struct FaultRow {
  const char* name;
  Family family;
  const Soil* soil;
  Loading loading;
  double first_step;
  bool completes;
};

const Family PLANE_BENT{true, FamilyGroup::bent, CONN_PINNED_HEAD, 0};
const Loading BEYOND{"120 % down, 1e-6 sideways", 1.2, 1e-6}, SMALL{"1 % down, 1e-3 sideways", 0.01, 1e-3};
const Loading TRIANGULAR{"triangular movement 10 in, 460 kips down", 0.23, 0.0, 10.0, true};
const Soil& STIFF_DRY = SOILS[2];

const FaultRow FAULT_ROWS[] = {
    {"BentBeyondItsAxialLinesInOneStep", PLANE_BENT, &STIFF_DRY, BEYOND, 1.0, false},
    {"BentBeyondItsAxialLinesInQuarterSteps", PLANE_BENT, &STIFF_DRY, BEYOND, 0.25, false},
    {"BentBeyondItsAxialLinesInModifiedSoftClay", PLANE_BENT, &SOILS[13], BEYOND, 1.0, false},
    {"BentUnderASmallLoad", PLANE_BENT, &STIFF_DRY, SMALL, 1.0, true},
    {"SpaceBentUnderASmallLoad", {false, FamilyGroup::bent, CONN_FIXED_HEAD, 0}, &STIFF_DRY, SMALL, 0.25, true},
    {"SpaceGroupUnderTriangularMovement",
     {false, FamilyGroup::square, CONN_PINNED_HEAD, 0},
     &SOILS[1],
     TRIANGULAR,
     0.25,
     false},
    {"PlaneGroupUnderTriangularMovement",
     {true, FamilyGroup::square, CONN_PINNED_HEAD, 0},
     &SOILS[1],
     TRIANGULAR,
     0.25,
     true},
    {"PlaneGroupUnderUniformMovement",
     {true, FamilyGroup::square, CONN_FIXED_HEAD, 0},
     &STIFF_DRY,
     {"uniform movement 0.3 in", 0.0, 0.0, 0.3},
     0.25,
     false},
    {"SpaceGroupUnderUniformMovement",
     {false, FamilyGroup::square, CONN_PINNED_HEAD, 0},
     &STIFF_DRY,
     {"uniform movement 10 in", 0.0, 0.0, 10.0},
     0.25,
     false},
};

class BalanceFaultRows : public BalanceFaultDecks, public ::testing::WithParamInterface<FaultRow> {};

TEST_P(BalanceFaultRows, PrintedRunBalancesAndSmallLoadsComplete) {
  const FaultRow& r = GetParam();
  std::string deck = deck_text(r.family, *r.soil, r.loading);
  const std::string step = "0.25 0.01\nCASE";
  if (r.first_step != 0.25) deck.replace(deck.find(step), step.size(), deck_number(r.first_step) + " 0.01\nCASE");
  const std::string name = family_name(r.family) + " in " + r.soil->name + ", " + r.loading.name + ", first step " +
                           deck_number(r.first_step);
  const Measured m = run_and_judge(name, deck, r.family.plane, printed_heads(r.family));
  if (r.completes) {
    EXPECT_EQ(m.codes, std::vector<int>{1}) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Decks, BalanceFaultRows, ::testing::ValuesIn(FAULT_ROWS),
                         [](const ::testing::TestParamInfo<FaultRow>& info) { return std::string(info.param.name); });

// A 3 x 4 group 6 ft apart in soft clay over dense sand whose factors of
// close spacing follow the cap's movement, under a factored combination of
// a vertical and a sideways case that the group carries in part at the two
// larger sideways loads (the sideways case alone too: its piles pass the
// ends of their axial lines): the partial combination prints the factors
// of its converged state with its pile forces (it printed those of a failed
// attempt, and left 659 kip-in unbalanced in such a group).
TEST_F(BalanceFaultDecks, PartialCombinationWithCloseSpacing) {
  for (double sideways : {600e3, 1.2e6, 2.4e6}) {
    Deck3D d;
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 4; ++j) d.piles.push_back({6.0 * (i - 1), 6.0 * (j - 1.5)});
    }
    d.length = 30.0;
    d.increments = 30;
    d.layers = {{1, 0.0, 10.0, {50, 300, 0, 100, 0, 0.02, 0.5}}, {4, 10.0, 60.0, {65, 0, 40, 225, 0, 0, 0}}};
    d.axial_stiffness = AXIAL_STIFFNESS;
    d.axial_reach = AXIAL_REACH;
    d.torsion_stiffness = 1e8;
    d.tolerance = 1e-6;
    d.llp_tolerance = 1e-7;
    d.pmult_method = 1;
    d.cases = {{.fx = 12 * 250e3, .initial_step = 0.25},
               {.fy = sideways, .fz = 0.3 * sideways, .mz = 2e6, .initial_step = 0.25}};
    d.combinations = {{{{1, 1.2}, {2, 1.6}}}};
    std::vector<PrintedHead> heads;
    for (const DeckPile3D& p : d.piles) heads.push_back({p.y, p.z, 1});
    const Measured m =
        run_and_judge("3 x 4 group, close spacing, sideways " + deck_number(sideways), deck_3d(d), false, heads);
    // The sideways case alone completes, or at the largest load ends where
    // its piles pass the ends of their load-settlement lines (where they
    // would carry nothing), and says so.
    ASSERT_EQ(m.codes.size(), 3u);
    EXPECT_EQ(m.codes[0], 1);
    EXPECT_EQ(m.codes[2], sideways > 1e6 ? 2 : 1);
    if (sideways < 2e6 || m.codes[1] != 2) {
      EXPECT_EQ(m.codes[1], 1);
    } else {
      EXPECT_NE(m.log.find("NOTE: PILES FAIL IN "), std::string::npos);
    }
  }
}

}  // namespace test_balance_families
}  // namespace
}  // namespace pilecap::testing
