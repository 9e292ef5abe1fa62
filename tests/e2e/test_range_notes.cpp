// Whole runs past and below their piles' capacities, in the plane and in
// space, under rigid and plate caps: vertical loads, loads off centre,
// uplift and torsion, on load-settlement curves that end flat. Every note a
// run writes is checked against the state it prints: a run that ends short
// names bearing (pull-out) only where a printed pile carries about its
// bearing (pull-out) capacity, names the piles that stand at the ends of
// their curves where any does, and otherwise says that the iteration did
// not converge at the next share; a run that completes with piles at the
// ends of their curves carries their warnings. Also the range itself: a
// pile its soil carries as one body and a plunge along the curve the user
// gave are inside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/cap_results.hpp"
#include "tests/e2e/deck_2d.hpp"
#include "tests/e2e/deck_3d.hpp"
#include "tests/e2e/measured_decks.hpp"
#include "tests/e2e/run_folder.hpp"
#include "tests/e2e/run_outcomes.hpp"
#include "tests/support/engine_state.hpp"
#include "tests/support/family_members.hpp"
#include "tools/run_report.hpp"

namespace pilecap::testing {
namespace {
namespace test_range_notes {

// Every pile carries 1e5 lb along its axis in bearing and 5e4 lb in
// pull-out, from 0.5 in of movement on, flat to 10 in.
constexpr double BEARING = 1e5;    // lb
constexpr double PULL_OUT = 5e4;   // lb
constexpr double REACH = 0.5;      // in
constexpr double FLAT_END = 10.0;  // in
// A printed pile "about at" its capacity: the halving of the load steps
// stops the run within a few hundredths of the share that reaches it.
constexpr double NEAR_CAPACITY = 0.9;
// A printed pile at the end of its curve carries the curve's end force.
constexpr double AT_END = 0.9999;

const std::vector<DeckLayer3D> SOFT_CLAY = {{1, 0.0, 40.0, {50, 500, 0, 100, 0, 0.01, 0.5}}};

// The straight load-settlement line of the deck helpers replaced by one
// that ends flat at the capacities, or by the given points (force, movement).
std::string with_curve(std::string deck, const std::vector<std::pair<double, double>>& points) {
  const std::string head = "USER LOAD-SETTLEMENT CURVES\n1\n1 3\n";
  const std::size_t at = deck.find(head);
  const std::size_t end = deck.find(
      deck.find("USER TORQUE-ROTATION", at) != std::string::npos ? "USER TORQUE-ROTATION" : "MOMENT-CURVATURE SETS",
      at);
  std::string curve = "USER LOAD-SETTLEMENT CURVES\n1\n1 " + std::to_string(points.size()) + "\n";
  for (const auto& [force, movement] : points) curve += deck_number(force) + " " + deck_number(movement) + "\n";
  deck.replace(at, end - at, curve);
  return deck;
}
// The flat-ended curve in a deck's units (SI: kN and m).
std::string with_flat_curve(const std::string& deck, int units = DECK_ENGLISH) {
  const double lb = deck_unit_factors(units).lb, in = units == DECK_SI ? 0.0254 : 1.0;
  return with_curve(deck, {{-PULL_OUT * lb, -FLAT_END * in},
                           {-PULL_OUT * lb, -REACH * in},
                           {0, 0},
                           {BEARING * lb, REACH * in},
                           {BEARING * lb, FLAT_END * in}});
}

// An English deck of the families written in SI instead: every length,
// section value, soil value (soft clay: unit weight, cohesion, k), load,
// tolerance and plate value in metres, kN and kPa, so that both decks are
// one model.
template <class Deck>
void to_units(Deck& d, int units) {
  if (units != DECK_SI) return;
  const DeckUnitFactors u = deck_unit_factors(units);
  d.units = units;
  d.length *= u.ft;
  d.ground *= u.ft;
  set_pipe_section(d, u);
  for (DeckLayer3D& l : d.layers) {
    l.top *= u.ft;
    l.bottom *= u.ft;
    l.props[0] *= u.pcf;
    l.props[1] *= u.psf;
    l.props[3] *= u.pci;
  }
  d.llp_tolerance *= 0.0254;
  if constexpr (requires { d.rows; }) {
    for (DeckRow2D& r : d.rows) {
      r.x *= u.ft;
      r.y *= u.ft;
      r.spacing *= u.ft;
    }
    for (DeckCase2D& c : d.cases) {
      c.fx *= u.lb;
      c.fy *= u.lb;
      c.mz *= u.lb_in;
    }
  } else {
    for (DeckPile3D& p : d.piles) {
      p.x *= u.ft;
      p.y *= u.ft;
      p.z *= u.ft;
    }
    for (DeckCase3D& c : d.cases) {
      for (double* f : {&c.fx, &c.fy, &c.fz}) *f *= u.lb;
      for (double* m : {&c.mx, &c.my, &c.mz}) *m *= u.lb_in;
    }
    d.torsion_stiffness *= u.lb_in;
    d.plate.length *= u.ft;
    d.plate.width *= u.ft;
    d.plate.thickness *= u.ft;
    d.plate.young *= u.psi;
  }
}

// Elastic pipes of the given length (ft), one increment a foot, in soft
// clay; the tolerances of the families; the per-pile tables printed (the
// head reactions the checks read).
template <class Deck>
void small_piles(Deck& d, double length) {
  d.length = length;
  d.increments = static_cast<int>(length);
  d.layers = SOFT_CLAY;
  d.tolerance = 1e-6;
  d.llp_tolerance = 1e-7;
  d.print_option = 1;
}

enum class Cap { plane, rigid, plate };

struct Member {
  const char* name;
  Cap cap;
  int piles;                   // 1, a pair or a row of 3 (plane), or a 2 x 2
  double fx, moment, torsion;  // vertical load (lb), moment about the row's normal (lb-in), torque about X (lb-in)
  bool completes;
};

std::string deck_of(const Member& m, int units = DECK_ENGLISH, double initial_step = 0.25, int plate_divisions = 6) {
  if (m.cap == Cap::plane) {
    Deck2D d;
    small_piles(d, 20.0);
    if (m.piles == 1) {
      d.rows = {{.y = 0.0}};
    } else if (m.piles == 2) {
      d.rows = {{.y = -4.0, .conn = CONN_PINNED_HEAD}, {.y = 4.0, .conn = CONN_PINNED_HEAD}};
    } else {
      d.rows = {{.y = -4.0, .conn = CONN_PINNED_HEAD},
                {.y = 0.0, .conn = CONN_PINNED_HEAD},
                {.y = 4.0, .conn = CONN_PINNED_HEAD}};
    }
    d.cases = {{.fx = m.fx, .mz = m.moment, .threads = 1, .initial_step = initial_step}};
    to_units(d, units);
    return with_flat_curve(deck_2d(d), units);
  }
  Deck3D d;
  small_piles(d, 20.0);
  d.torsion_stiffness = 1e6;  // lb-in a radian, to 1 rad
  if (m.piles == 1) {
    d.piles = {{0.0, 0.0}};
  } else {
    d.piles = {{-4.0, -4.0}, {-4.0, 4.0}, {4.0, -4.0}, {4.0, 4.0}};
  }
  d.cases = {{.fx = m.fx, .mx = m.torsion, .mz = m.moment, .threads = 1, .initial_step = initial_step}};
  if (m.cap == Cap::plate) {
    d.cap_model = 1;
    d.plate = {.divisions_1 = plate_divisions, .divisions_2 = plate_divisions, .young = 3.6e9};
  }
  to_units(d, units);
  return with_flat_curve(deck_3d(d), units);
}

struct RunSeen {
  RunOutcome outcome;
  std::string log, line;
  int pile_warnings = 0;
};

RunSeen run_member(const std::string& deck, bool plane) {
  RunFolder folder("range_notes");
  folder.write_names();
  folder.put(RunFolder::INPUT_LINE, deck);
  folder.run();
  RunSeen r{read_run_outcome(folder, plane), folder.read(RunFolder::RUN_LOG_LINE), "", 0};
  const auto runs =
      host::read_run_outcomes(folder.lines(RunFolder::RESULT_CODES_LINE), folder.lines(RunFolder::RUN_LOG_LINE));
  if (runs.size() == 1u) {
    r.line = host::describe(runs[0]);
    r.pile_warnings = runs[0].pile_warnings;
  }
  return r;
}

// The NOTE lines of a run log.
std::vector<std::string> notes(const std::string& log) {
  std::vector<std::string> found;
  for (std::size_t at = log.find("NOTE: "); at != std::string::npos; at = log.find("NOTE: ", at + 1)) {
    found.push_back(log.substr(at, log.find('\n', at) - at));
  }
  return found;
}

// The largest share of its capacity a printed pile carries in bearing and
// in pull-out (the piles are vertical: the vertical component of a head
// reaction is its axial force; a compression reaction pushes the cap up).
void printed_shares(const RunOutcome& o, double& bearing, double& pull_out) {
  bearing = pull_out = 0.0;
  for (const Vector6& f : o.head_reactions) {
    const double axial = f[0];
    bearing = std::max(bearing, axial / BEARING);
    pull_out = std::max(pull_out, -axial / PULL_OUT);
  }
}

class RangeNotes : public EngineTest {};

// Every note against the printed state, the note's share against the
// result code's, and the outcome line's reason against the note.
TEST_F(RangeNotes, EveryNoteIsShownByTheState) {
  const double row_capacity = 3.0 * BEARING, square_capacity = 4.0 * BEARING;
  const Member members[] = {
      {"plane single pile at 1.5 x bearing", Cap::plane, 1, 1.5 * BEARING, 0, 0, false},
      {"plane single pile at 1.3 x pull-out", Cap::plane, 1, -1.3 * PULL_OUT, 0, 0, false},
      {"plane single pile at 0.8 x", Cap::plane, 1, 0.8 * BEARING, 0, 0, true},
      {"plane pinned row of three at 3 x", Cap::plane, 3, 3.0 * row_capacity, 0, 0, false},
      {"plane pinned row loaded 3 ft off centre", Cap::plane, 3, 1.2 * row_capacity, 1.2 * row_capacity * 36.0, 0,
       false},
      // Its rows carry V/2 +- 2.5 V: the far row reaches its pull-out
      // capacity at V = 25 kips, with the near one at 0.75 x its bearing.
      {"plane pinned pair loaded 20 ft off centre", Cap::plane, 2, 1.3 * PULL_OUT / 2.0, 1.3 * PULL_OUT / 2.0 * 240.0,
       0, false},
      {"space rigid 2 x 2 at 1.3 x", Cap::rigid, 4, 1.3 * square_capacity, 0, 0, false},
      {"space rigid 2 x 2 loaded 3 ft off centre", Cap::rigid, 4, 1.2 * square_capacity, 1.2 * square_capacity * 36.0,
       0, false},
      {"space rigid 2 x 2 in torsion", Cap::rigid, 4, 0, 0, 5e7, false},
      {"space rigid 2 x 2 at 0.8 x", Cap::rigid, 4, 0.8 * square_capacity, 0, 0, true},
      {"space plate 2 x 2 at 1.2 x", Cap::plate, 4, 1.2 * square_capacity, 0, 0, false},
      {"space plate 2 x 2 at 0.8 x", Cap::plate, 4, 0.8 * square_capacity, 0, 0, true},
  };
  auto road = [](const Member& m) {
    return std::to_string(static_cast<int>(m.cap)) + (m.completes ? "below" : "past") + std::to_string(m.torsion > 0);
  };
  for (const Member& m : FAMILY_MEMBERS(members, road)) {
    SCOPED_TRACE(m.name);
    const RunSeen r = run_member(deck_of(m), m.cap == Cap::plane);
    const std::vector<std::string> noted = notes(r.log);
    double bearing = 0.0, pull_out = 0.0;
    printed_shares(r.outcome, bearing, pull_out);
    SCOPED_TRACE(r.line);
    if (m.completes) {
      ASSERT_EQ(r.outcome.code, 1) << r.log;
      EXPECT_TRUE(noted.empty());
      continue;
    }
    ASSERT_EQ(r.outcome.code, 2) << r.log.substr(r.log.size() > 3000 ? r.log.size() - 3000 : 0);
    ASSERT_EQ(noted.size(), 1u) << r.log;
    const std::string& note = noted[0];
    char share[16];
    std::snprintf(share, sizeof share, "%6.2f %%", r.outcome.percent);
    EXPECT_NE(note.find(std::string(" ") + share + " OF THE LOAD"), std::string::npos) << note;
    const bool names_bearing = note.starts_with("NOTE: PILES FAIL IN BEARING");
    const bool names_pull_out = note.starts_with("NOTE: PILES FAIL IN PULL OUT");
    const bool not_converged = note.starts_with("NOTE: THE ITERATION DID NOT CONVERGE AT THE NEXT SHARE PAST");
    // A cause only where the printed state shows its piles at it.
    if (names_bearing) {
      EXPECT_GE(bearing, NEAR_CAPACITY) << note;
    }
    if (names_pull_out) {
      EXPECT_GE(pull_out, NEAR_CAPACITY) << note;
    }
    // Piles printed at the ends of their curves are named, bearing first.
    if (bearing >= AT_END) {
      EXPECT_TRUE(names_bearing) << note;
    } else if (pull_out >= AT_END) {
      EXPECT_TRUE(names_pull_out) << note;
    }
    if (not_converged) {
      EXPECT_LT(std::max(bearing, pull_out), AT_END) << note;
    }
    // The foundation's stability where the path's stiffness fell toward
    // zero with no printed pile at the end of its curve.
    const bool unstable = note.starts_with("NOTE: THE FOUNDATION LOSES ITS STABILITY BEYOND");
    if (unstable) {
      EXPECT_LT(std::max(bearing, pull_out), AT_END) << note;
      EXPECT_NE(r.line.find(": the foundation loses its stability beyond it"), std::string::npos);
    }
    EXPECT_TRUE(names_bearing || names_pull_out || not_converged || unstable ||
                note.find("BEYOND THE RANGE PAST") != std::string::npos)
        << note;
    // The outcome line gives the note's reason.
    if (not_converged) {
      EXPECT_NE(r.line.find(": the iteration did not converge at the next share"), std::string::npos);
    }
    if (names_bearing) {
      EXPECT_NE(r.line.find(": piles fail in bearing beyond it"), std::string::npos);
    }
    if (names_pull_out) {
      EXPECT_NE(r.line.find(": piles fail in pull out beyond it"), std::string::npos);
    }
    // The printed state turns within the range.
    double turn = 0.0;
    for (std::size_t k = 3; k < 6; ++k) turn += r.outcome.displacement[k] * r.outcome.displacement[k];
    if (m.cap != Cap::plate) {
      EXPECT_LE(std::sqrt(turn), 0.1);
    }
  }
}

// A group loaded off centre until the piles on one side reach the flat
// ends of their curves, inside the curves, and the others carry the rest:
// the run completes and says that those piles reached their capacity, with
// the maximum-load warning of each on the run log (which the outcome line
// counts); loaded less, no pile reaches its end and nothing is warned of.
// In the plane and in space, rigid and plate caps.
TEST_F(RangeNotes, CompletedRunWithPilesAtTheirCapacityWarns) {
  const double row_capacity = 3.0 * BEARING, square_capacity = 4.0 * BEARING;
  struct Case {
    Member member;
    int warned;  // pile warnings
  };
  const Case cases[] = {
      {{"plane pinned row 3 ft off centre at 0.5 x", Cap::plane, 3, 0.5 * row_capacity, 0.5 * row_capacity * 36.0, 0,
        true},
       1},
      {{"space rigid 2 x 2 3 ft off centre at 0.9 x", Cap::rigid, 4, 0.9 * square_capacity,
        0.9 * square_capacity * 36.0, 0, true},
       2},
      {{"space rigid 2 x 2 3 ft off centre at 0.5 x", Cap::rigid, 4, 0.5 * square_capacity,
        0.5 * square_capacity * 36.0, 0, true},
       0},
      {{"space plate 2 x 2 3 ft off centre at 0.9 x", Cap::plate, 4, 0.9 * square_capacity,
        0.9 * square_capacity * 36.0, 0, true},
       2},
  };
  auto road = [](const Case& c) { return std::to_string(static_cast<int>(c.member.cap)) + std::to_string(c.warned); };
  for (const Case& c : FAMILY_MEMBERS(cases, road)) {
    SCOPED_TRACE(c.member.name);
    const RunSeen r = run_member(deck_of(c.member), c.member.cap == Cap::plane);
    SCOPED_TRACE(r.line);
    ASSERT_EQ(r.outcome.code, 1) << r.log;
    double bearing = 0.0, pull_out = 0.0;
    printed_shares(r.outcome, bearing, pull_out);
    int at_end = 0;
    for (const Vector6& f : r.outcome.head_reactions) at_end += f[0] / BEARING >= AT_END ? 1 : 0;
    EXPECT_EQ(at_end, c.warned);
    EXPECT_EQ(r.pile_warnings, c.warned);
    const bool warned = r.log.find("** WARNING **  SOME PILES REACHED MAXIMUM IN BEARING!") != std::string::npos;
    EXPECT_EQ(warned, c.warned > 0);
    EXPECT_TRUE(notes(r.log).empty());
  }
}

// The range bounds what the model cannot describe, not what it does: a
// fixed 20 ft pile its soil carries 30 in as one body (every force 0), and
// a 10 ft pile pushed 45 in down the load-settlement curve the user gave
// (rising to its capacity at 50 in), complete; the carried pile stands on
// its soil's movement and carries nothing.
TEST_F(RangeNotes, CarriedPileAndPlungeAlongItsOwnCurveAreInside) {
  {
    SCOPED_TRACE("carried by its soil");
    Deck3D d;
    small_piles(d, 20.0);
    d.piles = {{0.0, 0.0}};
    d.movement_profile = {{0.0, 30.0, 0.0}, {40.0, 30.0, 0.0}};
    d.cases = {{.threads = 1, .initial_step = 0.25}};
    const RunSeen r = run_member(deck_3d(d), false);
    ASSERT_EQ(r.outcome.code, 1) << r.line << "\n" << r.log.substr(r.log.size() > 3000 ? r.log.size() - 3000 : 0);
    EXPECT_NEAR(r.outcome.displacement[1], 30.0, 1e-6);
    ASSERT_EQ(r.outcome.head_reactions.size(), 1u);
    for (double f : r.outcome.head_reactions[0]) EXPECT_NEAR(f, 0.0, 1.0);
  }
  {
    SCOPED_TRACE("plunge along its own curve");
    Deck2D d;
    small_piles(d, 10.0);
    d.rows = {{.y = 0.0}};
    // 0.9 of the capacity at 0.5 in, all of it at 50 in: 0.99 of it at 45 in.
    d.cases = {{.fx = 0.99 * BEARING, .threads = 1, .initial_step = 0.25}};
    const std::string deck = with_curve(
        deck_2d(d), {{-BEARING, -50.0}, {-0.9 * BEARING, -REACH}, {0, 0}, {0.9 * BEARING, REACH}, {BEARING, 50.0}});
    const RunSeen r = run_member(deck, true);
    ASSERT_EQ(r.outcome.code, 1) << r.line << "\n" << r.log.substr(r.log.size() > 3000 ? r.log.size() - 3000 : 0);
    EXPECT_NEAR(r.outcome.displacement[0], 0.5 + 0.09 / 0.1 * 49.5, 0.05);
    EXPECT_EQ(r.pile_warnings, 0);
  }
}

// One problem, one verdict: the spread's row reaches its corner in quarter
// steps as in one step (the steps ended partial at 93.75 %, naming a
// failure its piles did not show, where the whole load completed), and
// both runs carry one maximum-load warning a pile: every pile stands at an
// end of its curve.
TEST_F(RangeNotes, RowAtTheCornerOfItsCurvesGivesOneVerdictSteppedAndWhole) {
  RunFolder folder("hpile_row_spread");
  const auto runs = RUN_DECK_OUTCOMES(folder, HPILE_ROW_SPREAD_DECK);
  ASSERT_EQ(runs.size(), 2u);
  for (const host::RunOutcome& run : runs) {
    SCOPED_TRACE(host::describe(run));
    EXPECT_EQ(run.outcome, host::Outcome::Completed);
    EXPECT_EQ(run.pile_warnings, 3);
  }
  const std::string log = folder.read(RunFolder::RUN_LOG_LINE);
  EXPECT_EQ(log.find("NOTE: "), std::string::npos) << log;
}

// One model in two unit systems says one thing: rigid and plate caps past
// their piles' capacities end at the same share with the same note and the
// same warnings in English and in SI, and the note names bearing (pull-out)
// only where the printed piles show it, near their capacity, the rigid
// cap's and the plate's alike (each names piles its path's last secant
// brings to their curves' ends within the failed share).
// (A plate under torsion alone completed in English and stopped at 62.5 %
// in SI naming bearing with every printed axial force 0; plates pushed
// sideways named pull-out in one unit system and bearing in the other.)
TEST_F(RangeNotes, TwinsInBothUnitsSayOneThingTheirPrintedPilesShow) {
  constexpr int PLATE_TWIN_DIVISIONS = 2;  // a coarse plate: the same road at a fraction of the cost
  const double square_capacity = 4.0 * BEARING;
  const Member members[] = {
      {"space rigid 2 x 2 at 1.3 x", Cap::rigid, 4, 1.3 * square_capacity, 0, 0, false},
      {"space plate 2 x 2 at 1.2 x", Cap::plate, 4, 1.2 * square_capacity, 0, 0, false},
  };
  auto road = [](const Member& m) { return std::to_string(static_cast<int>(m.cap)); };
  for (const Member& m : FAMILY_MEMBERS(members, road)) {
    SCOPED_TRACE(m.name);
    RunSeen seen[2];
    for (int units : ROAD_REPEATS({DECK_ENGLISH, DECK_SI})) {
      RunSeen& r = seen[units == DECK_SI ? 1 : 0];
      r = run_member(deck_of(m, units, 0.25, PLATE_TWIN_DIVISIONS), m.cap == Cap::plane);
      SCOPED_TRACE(r.line);
      ASSERT_EQ(r.outcome.code, 2) << r.log.substr(r.log.size() > 3000 ? r.log.size() - 3000 : 0);
      const std::vector<std::string> noted = notes(r.log);
      ASSERT_EQ(noted.size(), 1u) << r.log;
      double bearing = 0.0, pull_out = 0.0;
      RunOutcome shares = r.outcome;
      if (units == DECK_SI) {
        for (Vector6& f : shares.head_reactions) f[0] /= deck_unit_factors(DECK_SI).lb;
      }
      printed_shares(shares, bearing, pull_out);
      const double shown = NEAR_CAPACITY;
      if (noted[0].starts_with("NOTE: PILES FAIL IN BEARING")) {
        EXPECT_GE(bearing, shown) << noted[0];
      }
      if (noted[0].starts_with("NOTE: PILES FAIL IN PULL OUT")) {
        EXPECT_GE(pull_out, shown) << noted[0];
      }
    }
    if (SANITIZED_BUILD) continue;  // the SI twin is the English road
    EXPECT_EQ(seen[1].line, seen[0].line);
    EXPECT_EQ(notes(seen[1].log), notes(seen[0].log));
  }
}

// Loads that put piles exactly on the corner of their curves, where the
// flat end starts: every pile of a pinned pair at its bearing and at its
// pull-out capacity, and one of them at its capacity with the other at 0.8
// of it. The verdict is the same stepped and in one step, in English and
// in SI (the heads land on the corner only to the last bits of their
// iteration, 0.0253999999 m, or a hair past it, where the whole load in
// one step met a singular tangent and ended partial): each run completes
// and warns of the piles that carry their capacity, and only of them.
TEST_F(RangeNotes, PilesLoadedOntoTheCornerGiveOneVerdict) {
  struct Corner {
    const char* name;
    double fx, moment;  // lb, lb-in about the pair's normal
    int at_end;         // piles at the end of their curves
  };
  // The pair's rows stand 4 ft either side of the origin: a moment M moves
  // M / 96 in lb from one to the other.
  const Corner corners[] = {
      {"both at the bearing capacity", 2.0 * BEARING, 0.0, 2},
      {"both at the pull-out capacity", -2.0 * PULL_OUT, 0.0, 2},
      {"one at the bearing capacity, one at 0.8 of it", 1.8 * BEARING, -0.1 * BEARING * 96.0, 1},
  };
  for (const Corner& c : FAMILY_MEMBERS(corners, [](const Corner& k) { return std::to_string(k.at_end); })) {
    SCOPED_TRACE(c.name);
    const Member m{c.name, Cap::plane, 2, c.fx, c.moment, 0, true};
    for (int units : ROAD_REPEATS({DECK_ENGLISH, DECK_SI})) {
      for (double initial_step : {0.25, 1.0}) {
        SCOPED_TRACE((units == DECK_SI ? "SI, step " : "English, step ") + std::to_string(initial_step));
        const RunSeen r = run_member(deck_of(m, units, initial_step), true);
        SCOPED_TRACE(r.line);
        ASSERT_EQ(r.outcome.code, 1) << r.log.substr(r.log.size() > 3000 ? r.log.size() - 3000 : 0);
        EXPECT_EQ(r.pile_warnings, c.at_end);
        EXPECT_TRUE(notes(r.log).empty());
      }
    }
  }
}

// Curves that end where the piles reach their capacity (straight lines to
// 0.5 in; beyond it a pile carries nothing): a pinned vertical 2 x 2, and
// its plane twin of two rows, loaded down with exactly their piles'
// capacities and 5 % of it sideways stand with every head at the end of its
// curve, and a load a millionth below it a hair short of the ends (5e-7 in,
// beyond the 1e-7 in the piles close to). Each verdict is one in English
// and SI, stepped and in one step. (In SI, where the load lands a rounding
// hair above the capacities, the vertical degree met no stiffness at the
// ends and was moved across them by its residual over a share of the
// tangent at every iteration, and in the plane the turn, whose row kept
// the differences' noise: the runs ended partial at 98.44 % naming bearing
// where their English twins completed with a warning a pile.)
TEST_F(RangeNotes, PilesLoadedOntoTheEndsOfTheirCurvesGiveOneVerdict) {
  constexpr double STIFFNESS = 2e5;  // lb/in, to the curve's end at REACH
  const double capacity = 4.0 * STIFFNESS * REACH;
  struct Load {
    const char* name;
    bool plane;
    double share;  // of the four piles' capacities
    int at_end;    // piles at the ends of their curves (a plane row of two counts once)
  };
  const Load loads[] = {{"space, exactly the capacity", false, 1.0, 4},
                        {"space, a millionth below it", false, 1.0 - 1e-6, 0},
                        {"plane, exactly the capacity", true, 1.0, 2}};
  auto road = [](const Load& k) { return std::string(k.plane ? "plane " : "space ") + std::to_string(k.at_end); };
  for (const Load& l : FAMILY_MEMBERS(loads, road)) {
    SCOPED_TRACE(l.name);
    for (int units : ROAD_REPEATS({DECK_ENGLISH, DECK_SI})) {
      for (double initial_step : {0.25, 1.0}) {
        SCOPED_TRACE((units == DECK_SI ? "SI, step " : "English, step ") + std::to_string(initial_step));
        const double fx = l.share * capacity;
        // The case, the units and the straight curves of either deck.
        auto finish = [&](auto& d) {
          d.cases = {{.fx = fx, .fy = 0.05 * fx, .threads = 1, .initial_step = initial_step}};
          to_units(d, units);
          d.axial_stiffness = STIFFNESS * deck_unit_factors(units).lb_per_in;
          d.axial_reach = REACH * (units == DECK_SI ? 0.0254 : 1.0);
        };
        std::string deck;
        if (l.plane) {
          Deck2D d;
          small_piles(d, 20.0);
          d.rows = {{.y = -3.0, .identical = 2, .conn = CONN_PINNED_HEAD, .spacing = 6.0},
                    {.y = 3.0, .identical = 2, .conn = CONN_PINNED_HEAD, .spacing = 6.0}};
          finish(d);
          deck = deck_2d(d);
        } else {
          Deck3D d;
          small_piles(d, 20.0);
          d.connection = CONN_PINNED_HEAD;
          d.torsion_stiffness = 1e9;
          d.piles = {{-3.0, -3.0}, {-3.0, 3.0}, {3.0, -3.0}, {3.0, 3.0}};
          finish(d);
          deck = deck_3d(d);
        }
        const RunSeen r = run_member(deck, l.plane);
        SCOPED_TRACE(r.line);
        ASSERT_EQ(r.outcome.code, 1) << r.log.substr(r.log.size() > 3000 ? r.log.size() - 3000 : 0);
        EXPECT_EQ(r.pile_warnings, l.at_end);
        EXPECT_TRUE(notes(r.log).empty());
      }
    }
  }
}

}  // namespace test_range_notes
}  // namespace
}  // namespace pilecap::testing
