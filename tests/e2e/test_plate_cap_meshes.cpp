// Whole runs of the flexible-cap example deck (a 12 ft cap centred on the
// origin on four piles at +-4 ft) with its plate meshed anew: with every
// number of divisions from 1 to 15 each way, square and oblong, the load
// point, the torsion ring (a torsion is added to the load) and the piles are located and the run completes
// with the pile reactions balancing the cap load and no value that is not a
// number in any file. A long cap and its twin turned by a quarter about the
// vertical give the same answers with fronts of one width.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "plate/plate.hpp"
#include "tests/e2e/cap_results.hpp"
#include "tests/e2e/deck_3d.hpp"
#include "tests/e2e/run_folder.hpp"
#include "tests/support/engine_state.hpp"
#include "tests/support/family_members.hpp"
#include "tests/support/report_scan.hpp"

namespace pilecap::testing {
namespace {
namespace test_plate_cap_meshes {

constexpr double FT = 12.0;  // inches of a foot
constexpr const char* EXAMPLE_MESH_LINE = "0 0 6 6 3.6E6 0.2";

// The example deck with its plate cut into divisions_1 x divisions_2 elements
// and a torsion of 2e6 lb-in added to its load, so that the ring of forces
// that carries a torsion to the plate is located too.
std::string example_with_mesh(int divisions_1, int divisions_2) {
  std::string deck = RunFolder::read_file(std::string(PILECAP_EXAMPLES) + "/flexible_cap.inp");
  const auto at = deck.find(EXAMPLE_MESH_LINE);
  if (at == std::string::npos) {
    ADD_FAILURE() << "the example's mesh line moved";
    return deck;
  }
  const std::string load = "400000 40000 0 0 1200000 0 0 0 0";
  const auto at_load = deck.find(load);
  if (at_load == std::string::npos) {
    ADD_FAILURE() << "the example's load line moved";
    return deck;
  }
  deck.replace(at_load, load.size(), "400000 40000 0 0 1200000 2000000 0 0 0");
  deck.replace(at, std::string(EXAMPLE_MESH_LINE).size(),
               "0 0 " + std::to_string(divisions_1) + " " + std::to_string(divisions_2) + " 3.6E6 0.2");
  return deck;
}

class PlateCapMeshes : public EngineTest {};

TEST_F(PlateCapMeshes, EveryMeshOfTheExampleLocatesItsPointsAndCompletes) {
  // The example's load at the origin (FX, FY, MY) and its piles' heads (Y, Z ft).
  constexpr double FX = 400000.0, FY = 40000.0, MX = 2e6, MY = 1.2e6;
  const std::array<std::pair<double, double>, 4> heads{{{-4, -4}, {-4, 4}, {4, -4}, {4, 4}}};
  std::vector<std::pair<int, int>> meshes;
  // One element: the piles lie inside it, where corner nodes have negative
  // shape functions (a singular plate that filled its files with NaN before
  // the drilling rotation was tied to the membrane).
  for (int n = 15; n >= 1; --n) meshes.emplace_back(n, n);
  for (const auto& oblong : {std::pair{2, 15}, std::pair{15, 2}, std::pair{5, 11}, std::pair{7, 3}}) {
    meshes.push_back(oblong);
  }
  // Under the sanitizers one mesh of each road: the piles inside one
  // element, a square mesh (the finest, its front the widest, stands for
  // them) and an oblong one.
  auto road = [](const std::pair<int, int>& m) {
    return m.first == 1 && m.second == 1 ? "one element" : m.first == m.second ? "square" : "oblong";
  };
  for (const auto& [divisions_1, divisions_2] : FAMILY_MEMBERS(meshes, road)) {
    SCOPED_TRACE(std::to_string(divisions_1) + " x " + std::to_string(divisions_2));
    RunFolder folder("plate_meshes");
    folder.write_names();
    folder.put(RunFolder::INPUT_LINE, example_with_mesh(divisions_1, divisions_2));
    folder.run();
    const std::vector<std::string> message = folder.final_message();
    ASSERT_FALSE(message.empty());
    EXPECT_NE(message.back().find("ANALYSIS COMPLETED"), std::string::npos) << message.back();
    EXPECT_NE(folder.read(RunFolder::RESULT_CODES_LINE).find("1 ANALYSIS COMPLETED"), std::string::npos);
    ASSERT_EQ(PlatePileCoupling.piles.size(), heads.size());
    double fx = 0.0, fy = 0.0, mx = 0.0, my = 0.0;
    for (std::size_t p = 0; p < heads.size(); ++p) {
      const PlatePileResponse& r = PlatePileCoupling.piles[p];
      EXPECT_EQ(r.evaluated, 1) << "pile " << p + 1 << " lies in an element";
      fx += r.head_forces(1);
      fy += r.head_forces(2);
      mx += r.head_forces(4) + heads[p].first * FT * r.head_forces(3) - heads[p].second * FT * r.head_forces(2);
      // The heads lie in the cap's plane: a moment about Y gains Z F_X.
      my += r.head_forces(5) + heads[p].second * FT * r.head_forces(1);
    }
    EXPECT_NEAR(fx, -FX, 1e-3 * FX);
    EXPECT_NEAR(fy, -FY, 1e-3 * FX);
    EXPECT_NEAR(mx, -MX, 1e-3 * MX);
    EXPECT_NEAR(my, -MY, 1e-3 * MY);
    for (const auto& file : std::filesystem::directory_iterator(folder.folder())) {
      const std::string text = RunFolder::read_file(file.path());
      EXPECT_EQ(first_non_finite_word(text), "") << file.path().filename();
    }
  }
}

// The plate's largest front as its listing gives it.
int listed_front(const RunFolder& folder) {
  const std::string listing = RunFolder::read_file(folder.folder() / "file5.case1.plate.lst");
  const std::string label = "MAXIMUM FRONTWIDTH ENCOUNTERED =";
  const auto at = listing.find(label);
  return at == std::string::npos ? -1 : std::stoi(listing.substr(at + label.size(), 5));
}

// A cap 30 ft long and 8 ft wide on six piles, meshed 15 x 2, and its twin
// turned a quarter about the vertical X (Y, Z to -Z, Y: the cap 8 ft long
// and 30 ft wide, meshed 2 x 15, the piles and loads turned alike) are one
// model: the same pile forces, turned, to the solver's rounding, and fronts
// of one width, however the elements are numbered across the long cap. Its
// elements once ran along the long side, with a front as wide as that side.
TEST_F(PlateCapMeshes, LongCapAndItsTurnedTwinGiveTheSameAnswers) {
  Deck3D d;
  d.length = 60.0;
  d.increments = 60;
  d.axial_stiffness = 1e6;
  d.layers = {{1, 0.0, 80.0, {56, 700, 0, 100, 0, 0.01, 0.5}}};
  for (double y : {-12.0, 0.0, 12.0}) {
    for (double z : {-2.5, 2.5}) d.piles.push_back({y, z});
  }
  d.cases = {{.fx = 600000, .fy = 30000, .fz = -20000, .my = 2e6, .mz = 3e6, .initial_step = 0.5}};
  Deck3D turned = d;
  for (DeckPile3D& p : turned.piles) p = {-p.z, p.y};
  DeckCase3D& c = turned.cases[0];
  c = {.fx = c.fx, .fy = -c.fz, .fz = c.fy, .my = -c.mz, .mz = c.my, .initial_step = c.initial_step};

  RunFolder long_folder("plate_long"), turned_folder("plate_turned");
  std::vector<PlatePileResponse> long_piles, turned_piles;
  long_folder.write_names();
  long_folder.put(RunFolder::INPUT_LINE,
                  plate_deck(d, {.length = 30.0, .width = 8.0, .divisions_1 = 15, .divisions_2 = 2}));
  long_folder.run();
  long_piles = PlatePileCoupling.piles;
  turned_folder.write_names();
  turned_folder.put(RunFolder::INPUT_LINE,
                    plate_deck(turned, {.length = 8.0, .width = 30.0, .divisions_1 = 2, .divisions_2 = 15}));
  turned_folder.run();
  turned_piles = PlatePileCoupling.piles;

  for (const RunFolder* folder : {&long_folder, &turned_folder}) {
    EXPECT_NE(folder->read(RunFolder::RESULT_CODES_LINE).find("1 ANALYSIS COMPLETED"), std::string::npos);
  }
  EXPECT_EQ(listed_front(long_folder), listed_front(turned_folder));
  EXPECT_GT(listed_front(long_folder), 0);
  ASSERT_EQ(long_piles.size(), d.piles.size());
  ASSERT_EQ(turned_piles.size(), d.piles.size());
  // Components of the long cap's pile forces as the turned twin has them:
  // F_Y' = -F_Z, F_Z' = F_Y, M_Y' = -M_Z, M_Z' = M_Y.
  const std::array<std::pair<int, double>, 6> turn{{{1, 1.0}, {3, -1.0}, {2, 1.0}, {4, 1.0}, {6, -1.0}, {5, 1.0}}};
  for (int first : {1, 4}) {
    double scale = 0.0;
    for (const PlatePileResponse& r : long_piles) {
      for (int k = first; k < first + 3; ++k) scale = std::max(scale, std::fabs(r.head_forces(k)));
    }
    for (std::size_t p = 0; p < long_piles.size(); ++p) {
      for (int k = first; k < first + 3; ++k) {
        const auto [from, sign] = turn[static_cast<std::size_t>(k - 1)];
        EXPECT_NEAR(turned_piles[p].head_forces(k), sign * long_piles[p].head_forces(from), 1e-7 * scale)
            << "pile " << p + 1 << ", component " << k;
      }
    }
  }
}

}  // namespace test_plate_cap_meshes
}  // namespace
}  // namespace pilecap::testing
