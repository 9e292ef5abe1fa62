// The p-y print requests and TABLE G of the input echo as exact text, the
// working copy of the user p-y curves they build, and the input checks of
// the echo: print requests and user p-y sets that name nothing of the
// model, weak rock and vuggy limestone layers without strength or stiffness.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "echo/echo.hpp"
#include "input/input.hpp"
#include "model/model_store.hpp"
#include "run/run.hpp"
#include "soil/soil.hpp"

namespace pilecap {
namespace {
namespace test_echo_user_py {

// Fixture that bypasses the reader: each test fills the global records (PileTable, PyPrintRequest,
// UserPyCurveSet, SoilProfile) by hand and calls one checking or echoing routine. Because those
// records are global, SetUp and TearDown both put them back, so a test doesn't depend on what ran
// before it.
class EchoUserPyTest : public ::testing::Test {
 protected:
  // The arrays must be allocated before any record is filled. A fatal assertion here makes
  // GoogleTest skip the test body, so no test runs on a model that was not set up.
  void SetUp() override {
    int status = 0;
    ALLOCATE_MODEL_ARRAYS(status);
    ASSERT_EQ(status, 0);
    RESET_INPUT_RECORDS(status);
    ASSERT_EQ(status, 0);
    fio::open_memory(UNIT_ECHO);
    SET_STATUS_DETAIL("");
    SoilProfile = SoilProfileRecord{};
  }
  // Zeroing the pile count and the soil profile keeps a small model built here from being seen by
  // later tests in the same process. The final status is not asserted, since the test's verdict is
  // already in.
  void TearDown() override {
    fio::close(UNIT_ECHO);
    PileTable.n_piles = 0;
    SoilProfile = SoilProfileRecord{};
    SET_STATUS_DETAIL("");
    int status = 0;
    RESET_INPUT_RECORDS(status);
    RELEASE_MODEL_ARRAYS(status);
  }
  // System 2 passes sign -1 and gives the SI labels (M, KN); system 1 passes 1 and gives FT, LBS
  // and IN. Only labels change here, so the caller must pass small_model a depth unit that fits.
  static void units(int system) {
    RunOptions.units = system;
    int sign = system == 2 ? -1 : 1, force_unit = 0;
    SET_UNIT_LABELS(sign, force_unit);
  }
  // Two piles; requests for both; one set of two curves (depths in model units).
  static void small_model(double depth_unit) {
    // depth_unit is the number of model length units in one printed depth unit: 12 for inches
    // printed as feet, 1 for SI. The request at 22.5 is therefore stored as 270 in English units
    // and still printed as 22.5000.
    PileTable.n_piles = 2;
    RunOptions.print_py_curves = 1;
    RunOptions.user_py_curves = 1;
    PyPrintRequest.count = 2;
    PyPrintRequest.pile(1) = 1;
    PyPrintRequest.depth(1) = 10.0 * depth_unit;
    PyPrintRequest.pile(2) = 2;
    PyPrintRequest.depth(2) = 22.5 * depth_unit;
    auto& u = UserPyCurveSet;
    u.count = 1;
    u.read_num_curves(1) = 2;
    u.read_depth(1, 1) = 0.0;
    u.read_depth(1, 2) = 40.0 * depth_unit;
    for (int c = 1; c <= 2; ++c) {
      u.read_num_points(1, c) = 2;
      u.read_p(1, c, 1) = 0.0;
      u.read_y(1, c, 1) = 0.0;
      // The factor c makes the curves differ, 1500 for curve 1 and 3000 for curve 2, so an echo
      // that mixed up the curve index would show in the text.
      u.read_p(1, c, 2) = 1500.0 * c;  // the first value of a point record
      u.read_y(1, c, 2) = 0.5;
    }
    // Only pile 1 gets a set here. The set of pile 2 is left as it stands, so a test that changes
    // it must reckon with the value surviving the next call.
    PileTable.py_set(1) = 1;
  }
  static std::string echo() { return fio::memory_contents(UNIT_ECHO); }
};

TEST_F(EchoUserPyTest, PrintRequestsAndTableGInEnglishUnits) {
  units(1);
  small_model(12.0);
  int status = 0;
  ECHO_USER_PY_CURVES(status);
  ASSERT_EQ(status, 0);
  const std::string expected =
      "\n\n     * DATA TO PRINT GENERATED P-Y CURVES *\n"
      "\n      NUMBER OF CURVES TO PRINT :     2\n"
      "\n       CURVE NUMBER     PILE GROUP         DEPTH (FT)   \n"
      "            1               1                 10.0000 \n"
      "            2               2                 22.5000 \n"
      "\n\n\n     * TABLE G *   INPUT P-Y CURVES\n"
      "\n       NUM OF SETS :  1\n"
      "\n\n       SET  1          NUM OF CURVES  2\n\n"
      "\n        CURVE       1      DISTANCE FROM ORIGIN (X-COORD.)      0.00000 FT\n"
      " \n"
      "            POINT             P LBS                 Y IN\n"
      "              1                0.00000              0.00000 \n"
      "              2                1500.00              0.50000 \n"
      "\n        CURVE       2      DISTANCE FROM ORIGIN (X-COORD.)      40.0000 FT\n"
      " \n"
      "            POINT             P LBS                 Y IN\n"
      "              1                0.00000              0.00000 \n"
      "              2                3000.00              0.50000 \n";
  EXPECT_EQ(echo(), expected);
  // The working copy: p the first value of a point, y the second, nothing converted.
  const auto& u = UserPyCurveSet;
  // Depth 40 ft was stored as 40 x 12 = 480 and must still be 480 in the working copy: the
  // division by 12 belongs to the printed text only.
  EXPECT_EQ(u.num_curves(1), 2);
  EXPECT_EQ(u.curve_depth(1, 2), 480.0);
  EXPECT_EQ(u.num_points(1, 2), 2);
  EXPECT_EQ(u.p(1, 2, 2), 3000.0);
  EXPECT_EQ(u.y(1, 2, 2), 0.5);
}

TEST_F(EchoUserPyTest, SiLabelsAndTheSwitchesOfEachPart) {
  units(2);
  small_model(1.0);
  // This must follow small_model, which switches the print option on.
  RunOptions.print_py_curves = 0;
  int status = 0;
  ECHO_USER_PY_CURVES(status);
  ASSERT_EQ(status, 0);
  const std::string text = echo();
  EXPECT_EQ(text.find("DATA TO PRINT"), std::string::npos) << "no requests without the print option";
  EXPECT_NE(text.find("DISTANCE FROM ORIGIN (X-COORD.)      40.0000  M\n"), std::string::npos) << text;
  EXPECT_NE(text.find("            POINT             P  KN                 Y  M\n"), std::string::npos) << text;

  // The print option with no requests: the heading alone; no sets: no TABLE G.
  fio::open_memory(UNIT_ECHO);
  RunOptions.print_py_curves = 1;
  PyPrintRequest.count = 0;
  UserPyCurveSet.count = 0;
  // Pile 1 has to let go of set 1 once the count is 0; otherwise its reference would name a set
  // that does not exist and the call would end in an input error instead of printing the heading.
  PileTable.py_set(1) = 0;
  ECHO_USER_PY_CURVES(status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(echo(), "\n\n     * DATA TO PRINT GENERATED P-Y CURVES *\n");
}

TEST_F(EchoUserPyTest, ReferencesOutsideTheModelAreInputErrors) {
  units(1);
  struct Case {
    const char* name;
    void (*change)();
    const char* detail;
  };
  // Each lambda captures nothing, so it converts to a plain function pointer and acts on the
  // global records. The case that changes py_set(2) stands last because small_model does not undo
  // it; a case added after it would inherit that reference.
  const Case cases[] = {
      {"request for pile 3 of 2", [] { PyPrintRequest.pile(2) = 3; },
       "    INPUT SECTION 11, P-Y PRINT REQUEST 2: '3' (PILE NOT DEFINED)"},
      {"request for pile 0", [] { PyPrintRequest.pile(1) = 0; },
       "    INPUT SECTION 11, P-Y PRINT REQUEST 1: '0' (PILE NOT DEFINED)"},
      {"request at a depth that is not a number",
       [] { PyPrintRequest.depth(1) = std::numeric_limits<double>::quiet_NaN(); },
       "    INPUT SECTION 11, P-Y PRINT REQUEST 1: DEPTH IS NOT A NUMBER"},
      {"a pile's own set beyond the sets read", [] { PileTable.py_set(2) = 2; },
       "    INPUT SECTION 7, PILE 2: '2' (P-Y CURVE SET NOT DEFINED)"},
  };
  for (const Case& c : cases) {
    // Rebuilding the model undoes the previous case's change to the print requests, so each
    // refusal comes from its own change.
    small_model(12.0);
    c.change();
    int status = 0;
    ECHO_USER_PY_CURVES(status);
    EXPECT_EQ(status, STATUS_INPUT_DATA_ERROR) << c.name;
    EXPECT_EQ(STATUS_DETAIL(), c.detail) << c.name;
  }
  // A set named in a layer of user curves counts whatever its sign; without
  // such a layer and without the option the column is not read.
  small_model(12.0);
  RunOptions.user_py_curves = 0;
  PileTable.py_set(2) = -4;
  int status = 0;
  ECHO_USER_PY_CURVES(status);
  EXPECT_EQ(status, 0) << "no user curves read, none used";
  // One layer of user curves is enough to have the column checked although the option is 0. The
  // count of 1 left in the record does not help: with the option off, set 1 is undefined, and the
  // detail names pile 1 before pile 2 with its -4.
  SoilProfile.num_layers = 1;
  SoilProfile.layer_code(1) = SOIL_USER_PY;
  ECHO_USER_PY_CURVES(status);
  EXPECT_EQ(status, STATUS_INPUT_DATA_ERROR);
  EXPECT_EQ(STATUS_DETAIL(), "    INPUT SECTION 7, PILE 1: '1' (P-Y CURVE SET NOT DEFINED)");
}

TEST_F(EchoUserPyTest, RockLayersNeedStrengthAndStiffness) {
  // Two layers with two points each: points 3 and 4 are the top and bottom of layer 2, the one
  // under test. The values also go to the soft clay of layer 1, so a detail naming layer 2 shows
  // that the clay's zeros are not held against it.
  auto rock_profile = [](int code, double q_u, double krm, double er) {
    SoilProfile = SoilProfileRecord{};
    SoilProfile.num_layers = 2;
    SoilProfile.num_points = 4;
    SoilProfile.layer_code(1) = SOIL_SOFT_CLAY;
    SoilProfile.layer_code(2) = code;
    for (int point = 1; point <= 4; ++point) {
      SoilProfile.cohesion(point) = q_u;
      SoilProfile.e50(point) = krm;
      SoilProfile.rock_modulus(point) = er;
    }
  };
  struct Case {
    const char* name;
    int code;
    double q_u, krm, er;
    int bottom_only;  // 1: the value at the layer bottom only
    const char* detail;
  };
  const Case cases[] = {
      {"weak rock without krm", SOIL_WEAK_ROCK, 1000.0, 0.0, 2e4, 0,
       "    INPUT SECTION 10, SOIL LAYER 2: KRM OF A WEAK ROCK IS NOT ABOVE 0"},
      {"weak rock with a negative modulus at its bottom", SOIL_WEAK_ROCK, 1000.0, 5e-4, -1.0, 1,
       "    INPUT SECTION 10, SOIL LAYER 2: YOUNG MODULUS ER OF A WEAK ROCK IS NOT ABOVE 0"},
      {"vuggy limestone without strength", SOIL_VUGGY_LIMESTONE, 0.0, 0.0, 0.0, 0,
       "    INPUT SECTION 10, SOIL LAYER 2: STRENGTH OF A VUGGY LIMESTONE IS NOT ABOVE 0"},
      {"weak rock as it should be", SOIL_WEAK_ROCK, 1000.0, 5e-4, 2e4, 0, ""},
      {"vuggy limestone as it should be", SOIL_VUGGY_LIMESTONE, 2000.0, 0.0, 0.0, 0, ""},
  };
  for (const Case& c : cases) {
    if (c.bottom_only == 1) {
      rock_profile(c.code, c.q_u, c.krm, 2e4);
      // Point 4 is the bottom of layer 2. With 2e4 at the other three points and -1 here, the case
      // fails if only the layer top is checked.
      SoilProfile.rock_modulus(4) = c.er;
    } else {
      rock_profile(c.code, c.q_u, c.krm, c.er);
    }
    // Accepted cases expect an empty detail, so the text left by the refused case before them has
    // to be cleared first.
    SET_STATUS_DETAIL("");
    int status = 0;
    CHECK_ROCK_LAYER_INPUT(status);
    // An empty detail in the table marks a case that must pass, hence status 0. The accepted
    // limestone has krm and er of 0: it needs strength only.
    EXPECT_EQ(status, c.detail[0] == '\0' ? 0 : STATUS_INPUT_DATA_ERROR) << c.name;
    EXPECT_EQ(STATUS_DETAIL(), c.detail) << c.name;
  }
}

}  // namespace test_echo_user_py
}  // namespace
}  // namespace pilecap
