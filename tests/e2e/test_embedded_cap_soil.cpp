// Whole runs of a cap embedded in soil, resisting by the piles' means. Where
// the soil moves past the cap (a lateral spread), the soil drives the cap:
// the part of the load the soil beside the cap carries is the printed
// resistance with the sign of the cap's displacement less the soil's
// movement the run log gives, and with it the printed pile reactions and
// the load balance, forces and moments (the plane, resisting by the means,
// prints it signed already). The soil's movement logged is the
// profile's at the pile heads, by hand. And the resistance does not follow
// the tolerance the piles are solved to: over pile tolerances from 1e-7 to
// 1e-2 in it strays from its value at 1e-11 in by no more (as a share) than
// the cap's displacement, the piles' own answer, does.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/cap_results.hpp"
#include "tests/e2e/report_balance.hpp"
#include "tests/e2e/run_folder.hpp"
#include "tests/support/engine_state.hpp"
#include "tests/support/family_members.hpp"

namespace pilecap::testing {
namespace {
namespace test_embedded_cap_soil {

constexpr double KIPS = 1000.0;  // lb per printed force unit (option 20 = 1)

// Nine 24 in pipes, 100 ft long, at 5 ft under a cap 14 x 14 ft and 4 ft
// thick whose top is at the ground (4 ft above the pile heads), in soft
// clay over sand; the soil moves by the profile: `ground` (Y, Z in inches)
// at the ground, fading linearly to nothing 16 ft down. Case 1 carries 900
// kips down, case 2 adds the sideways load `side` (Y, Z in lb).
std::string spread_deck(std::array<double, 2> ground, std::array<double, 2> side) {
  std::ostringstream d;
  d << "3X3 PIPE PILES IN A LATERAL SPREAD, SOFT CLAY BESIDE THE EMBEDDED CAP\nEMBEDDED CAP DRIVEN BY ITS SOIL\n"
       "OPTIONS\n1 3 2 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 1 0 1 0 0\n"
       "PILE CAP\n14 14 4 0 0 0\n0 4\n"
       "LOAD CASES\n2 0 0 0 0\n";
  auto load_case = [&d](const char* title, const char* kind, const char* print, double fy, double fz) {
    d << "0 0 0 1 100 200 100\n1.0E-5 1.0E-5 0.25 0.01\n"
      << title << "\n"
      << kind << " 0 0 0 0 0 0 0\n"
      << print << " 5 1.0 0 0 0 0 0 0 0 0\n0\n"
      << "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n1\n"
      << "900000 " << fy << " 0 " << fz << " 0 0 0 0 0\n0\n0\n0\n0 0 0 0 0 0 0 0\n0\n";
  };
  load_case("DEAD LOAD ONLY, SOIL MOVES BY THE PROFILE", "0", "1", 0.0, 0.0);
  load_case("DEAD LOAD AND INERTIA, SOIL MOVES", "2", "0", side[0], side[1]);
  d << "LOAD COMBINATIONS\n0 0 0 0 0\nDISTRIBUTED LOAD SETS\n0\nSOIL MOVEMENT SETS\n0\n"
       "PILE ARRANGEMENT\n9\n";
  for (int y : {-5, 0, 5}) {
    for (int z : {-5, 0, 5}) d << "2 2 1 0 0 0 0 0 1 1\n0 0 1 1 1 1 1\n0 " << y << " " << z << " 0 90 0 -4\n";
  }
  d << "PROPERTY SETS\n1\n1 1\n100 70 1\n0 70 1\n"
       "CROSS SECTIONS\n1\n1 1 1 0\n'PIPE 24X0.5'\n24 23 0 0 0 0 0 0\n"
       "11.6E6 36.9 2549 2549 0 5.91E10 0 0 29E6 0 75.4 0 0 0 0\n0 0 0.5 0 0 0\n'NONE'\n"
       "SOIL LAYERS\n2\n1 1\n-4 12\n2 9\n55 300 0 0 0 0.02 0.5 0 0\n55 300 0 0 0 0.02 0.5 0 0\n"
       "2 2\n12 90\n2 9\n60 2500 0 0 0 0.005 0 0 0\n60 4000 0 0 0 0.004 0 0 0\n"
       "GENERATED LOAD-SETTLEMENT CURVES\n1\n1\nGENERATED TORQUE-ROTATION CURVES\n1\n1\n"
       "MOMENT-CURVATURE SETS\n0\nSECTION MOMENT-CURVATURE CURVES\n0\nSECTION BILINEAR DATA\n0\n"
       "SOIL MOVEMENT PROFILE\n2\n-4 "
    << ground[0] << " " << ground[1] << "\n12 0 0\n";
  return d.str();
}

// examples/bent_2d_embedded_cap.inp (a plane bent of three battered rows
// of three pipes under a cap cast 3 ft into soft clay) resisting by the
// piles' means, its clay moving 3 in at the ground, fading to nothing
// 16 ft down.
std::string spread_bent() {
  std::ifstream in(std::string(PILECAP_EXAMPLES) + "/bent_2d_embedded_cap.inp");
  std::ostringstream out;
  for (std::string line; std::getline(in, line);) {
    if (line == "1 2 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0")
      line = "1 2 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 1 0 0";
    if (line == "1 6") line = "0 6";
    out << line << "\n";
  }
  out << "SOIL MOVEMENT PROFILE\n2\n-3 3 0\n13 0 0\n";
  return out.str();
}

// The run log's soil movement beside the cap (Y, Z; the plane's Z 0), one
// per run.
std::vector<std::array<double, 2>> logged_soil_movements(const RunFolder& folder) {
  std::vector<std::array<double, 2>> movements;
  const std::string mark = "SOIL MOVEMENT BESIDE THE PILE CAP, ";
  for (const std::string& line : folder.lines(RunFolder::RUN_LOG_LINE)) {
    const std::size_t at = line.find(mark);
    if (at == std::string::npos) continue;
    std::array<double, 2> s{};
    char unit[3] = {};
    const int read = std::sscanf(line.c_str() + at + mark.size(), "%2c:  Y %lf  Z %lf", unit, &s[0], &s[1]);
    if (read >= 2) movements.push_back(s);
  }
  return movements;
}

class EmbeddedCapSoil : public EngineTest {};

TEST_F(EmbeddedCapSoil, SoilsPartBalancesWhereTheSoilDrivesTheCap) {
  struct Member {
    const char* name;
    std::string deck;
    bool plane;
    std::vector<PrintedHead> heads;
    int axis;               // 0 Y, 1 Z: the spread's direction
    double ground;          // in, the soil's movement at the ground along it
    double heads_movement;  // in, the profile's at the pile heads (0: not checked)
  };
  std::vector<PrintedHead> group;
  for (double y : {-5.0, 0.0, 5.0}) {
    for (double z : {-5.0, 0.0, 5.0}) group.push_back({y, z, 1});
  }
  // The heads of the group lie 4 ft below the ground: 12 in x 12 / 16.
  const Member members[] = {
      {"space, spread along +Y, 50 kips along +Y", spread_deck({12.0, 0.0}, {50000.0, 0.0}), false, group, 0, 12.0,
       9.0},
      {"space, spread along -Z, 50 kips along -Z", spread_deck({0.0, -12.0}, {0.0, -50000.0}), false, group, 1, -12.0,
       -9.0},
      {"plane bent, spread along +Y", spread_bent(), true, {{-6.0, 0.0, 3}, {0.0, 0.0, 3}, {6.0, 0.0, 3}}, 0, 3.0, 0.0},
  };
  for (const Member& m :
       FAMILY_MEMBERS(members, [](const Member& x) { return std::string(x.plane ? "plane" : "space"); })) {
    SCOPED_TRACE(m.name);
    RunFolder folder("embedded_cap_soil");
    RUN_TO_THE_END(folder, m.deck);
    const auto runs = printed_runs(folder.lines(RunFolder::SUMMARY_LINE), m.plane);
    const auto cap = table_l_rows(folder);
    const auto soil = logged_soil_movements(folder);
    // The plane's combination envelopes follow its runs, with no cap of
    // their own.
    ASSERT_EQ(soil.size(), m.plane ? 3u : 2u);
    ASSERT_GE(runs.size(), soil.size());
    ASSERT_GE(cap.size(), soil.size());
    for (std::size_t r = 0; r < soil.size(); ++r) {
      SCOPED_TRACE("run " + std::to_string(r + 1));
      if (m.heads_movement != 0.0) {
        EXPECT_NEAR(soil[r][m.axis], m.heads_movement, 1e-6);
        EXPECT_EQ(soil[r][1 - m.axis], 0.0);
      }
      ASSERT_EQ(runs[r].passive.size(), m.plane ? 3u : 4u);
      // The plane's cap displacement is X, Y, RZ; the space's X, Y, Z, ...
      const double uy = cap[r].displacement[1], uz = m.plane ? 0.0 : cap[r].displacement[2];
      const std::array<double, 2> u = {uy, uz};
      const std::array<double, 2> against = {uy - soil[r][0], uz - soil[r][1]};
      // The cap moves with the spread, by less than its soil: the soil
      // drives it, and a part signed by the cap's displacement alone
      // would break the balance by twice the resistance.
      EXPECT_GT(u[m.axis] * m.ground, 0.0);
      EXPECT_LT(against[m.axis] * m.ground, 0.0);
      EXPECT_GT(std::fabs(runs[r].passive[m.axis]), 1.0);  // kips
      // The plane prints its resistance signed already (the sign of the
      // cap's movement against its soil).
      if (m.plane) {
        EXPECT_GT(runs[r].passive[0] * against[0], 0.0);
      }
      const RunBalance b = printed_balance(runs[r], m.heads, m.plane, KIPS, &against);
      EXPECT_TRUE(b.balanced) << "residual " << b.residual[0] << " " << b.residual[1] << " " << b.residual[2] << " "
                              << b.residual[3] << " " << b.residual[4] << " " << b.residual[5];
      EXPECT_FALSE(printed_balance(runs[r], m.heads, m.plane, KIPS, &u).balanced);
    }
  }
}

// examples/group_3x3_embedded_cap.inp with the cap resisting by the piles'
// means, its first case 900 kips down and 10 kips along Y, solved to the
// pile tolerance given.
std::string example_at_tolerance(const std::string& tolerance) {
  std::ifstream in(std::string(PILECAP_EXAMPLES) + "/group_3x3_embedded_cap.inp");
  std::ostringstream out;
  for (std::string line; std::getline(in, line);) {
    if (line == "1 6") line = "0 6";
    if (line == "1.0E-5 1.0E-7 0.25 0.01") line = "1.0E-5 " + tolerance + " 0.25 0.01";
    if (line.rfind("900000 120000 0 0", 0) == 0) line = "900000 10000 0 0 0 0 0 0 0";
    out << line << "\n";
  }
  return out.str();
}

TEST_F(EmbeddedCapSoil, ResistanceDoesNotFollowThePileTolerance) {
  struct Answer {
    double resistance, displacement;  // kips, in (along Y)
  };
  auto solve = [](const std::string& tolerance) {
    RunFolder folder("embedded_cap_tolerance");
    RUN_TO_THE_END(folder, example_at_tolerance(tolerance));
    const auto passive = passive_rows(folder);
    const auto cap = table_l_rows(folder);
    EXPECT_EQ(passive.size(), 2u);
    EXPECT_EQ(cap.size(), 2u);
    if (passive.empty() || passive[0].empty() || cap.empty()) return Answer{0.0, 0.0};
    return Answer{passive[0][0], cap[0].displacement[1]};
  };
  const Answer fine = solve("1.0E-11");
  ASSERT_GT(fine.resistance, 1.0);
  ASSERT_GT(fine.displacement, 0.0);
  for (const char* tolerance : ROAD_REPEATS({"1.0E-2", "1.0E-3", "1.0E-7"})) {
    SCOPED_TRACE(std::string("pile tolerance ") + tolerance + " in");
    const Answer a = solve(tolerance);
    const double resistance_share = std::fabs(a.resistance - fine.resistance) / fine.resistance;
    const double displacement_share = std::fabs(a.displacement - fine.displacement) / fine.displacement;
    // Five printed digits of each.
    EXPECT_LE(resistance_share, displacement_share + 1e-4)
        << a.resistance << " kips at " << a.displacement << " in; at 1e-11 in " << fine.resistance << " kips at "
        << fine.displacement << " in";
  }
}

}  // namespace test_embedded_cap_soil
}  // namespace
}  // namespace pilecap::testing
