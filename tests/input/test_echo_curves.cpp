// TABLES H and I: the stored user curves as exact text, the generated curves
// through the origin and the pile references, and the curve checks of the echo.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "echo/echo.hpp"
#include "tests/transfer/transfer_fixture.hpp"

namespace pilecap {
namespace {
namespace test_echo_curves {

// Checks what ECHO_AXIAL_TORSION_CURVES does with the global curve records. Each test fills those
// records and the pile table first, makes the call, and then compares the returned status, the
// records and the text captured for an output unit; generated axial curves also go to a disk file
// that read_file loads back. The records outlive a single test, so the fixture points the file at
// a temporary folder in SetUp and resets the curve, layer and file records in TearDown.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class EchoCurvesTest : public testing::TransferTest {
 protected:
  void SetUp() override {
    TransferTest::SetUp();
    // The process id in the name keeps test processes that run at the same time from writing to,
    // or deleting, each other's folder.
    folder_ = std::filesystem::temp_directory_path() / ("pilecap_echo_curves_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    RunFiles.generated_axial_curves_file = (folder_ / "generated.txt").string();
  }
  void TearDown() override {
    TransferTest::TearDown();
    RunFiles = RunFilesRecord{};
    UserLsCurve = UserLsCurveRecord{};
    UserTrCurve = UserTrCurveRecord{};
    SoilLayerInput = SoilLayerInputRecord{};
    // Zero counts leave both lists empty, but the old pile numbers stay in ls_piles and tr_piles,
    // so a test must write the entries it counts before it makes the call.
    GeneratedCurvePiles.ls_count = GeneratedCurvePiles.tr_count = 0;
    std::filesystem::remove_all(folder_);
  }
  // One user curve of each kind with two points.
  static void user_curves() {
    RunOptions.user_axial_curves = RunOptions.user_torsion_curves = 1;
    UserLsCurve.count = UserTrCurve.count = 1;
    // Points go into the read_ fields alone. The load, movement and rotation fields without that
    // prefix, which the test inspects afterwards, are left for the echo call to fill.
    UserLsCurve.read_point_count(1) = UserTrCurve.read_point_count(1) = 2;
    UserLsCurve.read_load(1, 1) = -5000.0;
    UserLsCurve.read_movement(1, 1) = -0.5;
    UserLsCurve.read_load(1, 2) = 20000.0;
    UserLsCurve.read_movement(1, 2) = 1.0;
    UserTrCurve.read_torque(1, 1) = 1.0e6;
    UserTrCurve.read_rotation(1, 1) = 0.01;
    UserTrCurve.read_torque(1, 2) = 2.0e6;
    UserTrCurve.read_rotation(1, 2) = 0.05;
  }
  std::filesystem::path folder_;
};

TEST_F(EchoCurvesTest, UserCurvesAreStoredAndPrinted) {
  RunOptions.dimension = MODEL_3D;
  user_curves();
  set_pile(Pile{});
  PileTable.ls_curve(1) = PileTable.tr_curve(1) = 1;
  int status = 0;
  ECHO_AXIAL_TORSION_CURVES(status);
  ASSERT_EQ(status, 0);
  // Displacement and rotation print before load and torque, the reverse of the order in which
  // user_curves sets them. The notation follows the size of the value: 0.01 becomes 1.00000E-02
  // while 0.05 stays 0.0500000, and 20000 stays decimal while 1.0e6 takes an exponent.
  const std::string expected =
      "\n\n\n     * TABLE H *   AXIAL LOAD VS DISPLACEMENT \n"
      "\n     USER DEFINED AXIAL LOAD-DISPLACEMENT CURVES\n"
      "\n       NUM OF CURVES  1\n"
      "\n        CURVE  1          NUM OF POINTS  2\n\n"
      "       DISPLACEMENT, IN       AXIAL LOAD,LBS\n"
      "              -0.50000             -5000.00 \n"
      "               1.00000              20000.0 \n"
      "\n\n\n     * TABLE I *   TORS. MOM. VS ANGLE ROT. \n"
      "\n     USER DEFINED TORQUE-ROTATION CURVE\n"
      "\n       NUM OF CURVES  1\n"
      "\n        CURVE  1          NUM OF POINTS  2\n\n"
      "         ROT. ANGLE,Rad.     TORS.MOMEN,LBS-IN\n"
      "           1.00000E-02          1.00000E+06 \n"
      "             0.0500000          2.00000E+06 \n";
  EXPECT_EQ(text(UNIT_ECHO), expected);
  EXPECT_EQ(UserLsCurve.load(1, 2), 20000.0);
  EXPECT_EQ(UserLsCurve.movement(1, 1), -0.5);
  EXPECT_EQ(UserTrCurve.rotation(1, 2), 0.05);
  // The plot unit and the curve file receive generated curves; with user curves alone both must
  // stay untouched.
  EXPECT_EQ(text(UNIT_PLOT), "");
  EXPECT_FALSE(std::filesystem::exists(RunFiles.generated_axial_curves_file));
}

TEST_F(EchoCurvesTest, GeneratedCurvesRunThroughTheOrigin) {
  RunOptions.dimension = MODEL_3D;
  Layer layer;
  layer.side_friction = 2.0;
  layer.tip_resistance = 90.0;
  set_layer(layer);
  // Generating a curve needs a soil layer: with a count of 0 the call ends in the input error that
  // the last test expects.
  SoilLayerInput.count = 1;
  set_pile(Pile{});
  PileTable.gen_ls_curve(1) = PileTable.gen_tr_curve(1) = 1;
  GeneratedCurvePiles.ls_count = GeneratedCurvePiles.tr_count = 1;
  GeneratedCurvePiles.ls_piles(1) = GeneratedCurvePiles.tr_piles(1) = 1;
  int status = 0;
  ECHO_AXIAL_TORSION_CURVES(status);
  ASSERT_EQ(status, 0);
  // The sign tells the two kinds apart: generated curve 1 ends up as -1 in the pile table, where
  // user curve 1 is entered as +1.
  EXPECT_EQ(PileTable.ls_curve(1), -1);
  EXPECT_EQ(PileTable.tr_curve(1), -1);
  // A wrong count stops the test here, because the loop below reads points 1 to 19 of both curves.
  ASSERT_EQ(GeneratedLsCurve.point_count(1), 19);
  ASSERT_EQ(GeneratedTrCurve.point_count(1), 19);
  for (int j = 1; j <= 19; ++j) {
    EXPECT_EQ(GeneratedLsCurve.movement(1, j), ComputedLsTable.top_movement(1, j)) << j;
    EXPECT_EQ(GeneratedLsCurve.load(1, j), ComputedLsTable.top_load(1, j)) << j;
    if (j > 1) {
      EXPECT_GT(GeneratedTrCurve.rotation(1, j), GeneratedTrCurve.rotation(1, j - 1)) << j;
    }
  }
  // Point 10 is the middle of 19, with nine points on either side, so this is where the curve has
  // to cross zero torque.
  EXPECT_EQ(GeneratedTrCurve.torque(1, 10), 0.0);
  EXPECT_EQ(GeneratedTrCurve.torque(1, 1), -GeneratedTrCurve.torque(1, 19));
  const std::string echo = text(UNIT_ECHO);
  EXPECT_NE(echo.find("\n     AXIAL LOAD-DISPLACEMENT CURVES GENERATED INTERNALLY \n\n       NUM OF CURVES  1\n"
                      "\n        CURVE  1          NUM OF POINTS 19\n\n"
                      "       DISPLACEMENT, IN       AXIAL LOAD,LBS\n"),
            std::string::npos);
  EXPECT_NE(echo.find("\n               0.00000              0.00000 \n"), std::string::npos);
  EXPECT_NE(echo.find("\n     TORQUE-ROTATION CURVES GENERATED INTERNALLY \n"), std::string::npos);
  const std::string plot = text(UNIT_PLOT);
  const std::string plot_head = "     * AXIAL LOAD-DISPLACEMENT CURVES *\n         1\n         1    1   19\n";
  EXPECT_EQ(plot.substr(0, plot_head.size()), plot_head);
  EXPECT_NE(
      plot.find("\n             10" + std::string(16, ' ') + "0.00000000" + std::string(14, ' ') + "0.00000000 \n"),
      std::string::npos)
      << plot;
  // Unit 34: the two records before the curve, then the node curves.
  const std::string generated = read_file(RunFiles.generated_axial_curves_file);
  // 56 is the length of the expected text: 1 line break, 37 characters of numbers, 3 line breaks
  // and 15 characters of heading. A file that was not written reads as an empty string and fails
  // the comparison.
  EXPECT_EQ(generated.substr(0, 56), "\n            1           1           1\n\n\n     T-Z CURVES");
}

TEST_F(EchoCurvesTest, PileWithoutAnAxialCurveIsAnInputError) {
  struct Case {
    const char* name;
    int layers;
    int generated_number;
    const char* detail;
  };
  // The quoted number differs by case. Without layers it is the pile's ls_curve of 0, although
  // generated curve 1 was asked for; with one layer it is the generated number 2, which lies
  // beyond the ls_count of 1.
  for (const Case& c :
       {Case{"no soil layers", 0, 1, "    INPUT SECTION 7, PILE ROW 1: '0' (NO LOAD-SETTLEMENT CURVE FOR THE PILE)"},
        Case{"curve 2 of 1", 1, 2,
             "    INPUT SECTION 7, PILE ROW 1: '2' (NO GENERATED LOAD-SETTLEMENT CURVE FOR THE PILE)"}}) {
    RunOptions.dimension = MODEL_2D;
    set_layer(Layer{});
    SoilLayerInput.count = c.layers;
    set_pile(Pile{});
    PileTable.ls_curve(1) = 0;
    PileTable.gen_ls_curve(1) = c.generated_number;
    GeneratedCurvePiles.ls_count = 1;
    GeneratedCurvePiles.ls_piles(1) = 1;
    int status = 0;
    ECHO_AXIAL_TORSION_CURVES(status);
    EXPECT_EQ(status, STATUS_INPUT_DATA_ERROR) << c.name;
    EXPECT_EQ(STATUS_DETAIL(), c.detail) << c.name;
  }
  // The refusal has to come before any heading is written, so the echo unit is still empty after
  // both calls.
  EXPECT_EQ(text(UNIT_ECHO), "");
}

}  // namespace test_echo_curves
}  // namespace
}  // namespace pilecap
