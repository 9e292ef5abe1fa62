// Sections 7 and 8 of the input file: the pile arrangement (rows of a 2D
// model or piles of a 3D model, integer and real columns of
// PileArrangementInput) and the pile property sets with their sections.
// Rows and sets are 1-based; lengths are in the input's units.
#include <cmath>
#include <iterator>
#include <string>

#include "base/unit_labels.hpp"
#include "input/input_reader.hpp"
#include "input/physical_bounds.hpp"
#include "model/conversions.hpp"

namespace pilecap::input_detail {

namespace {

// Columns of the three lines of one 2D row and one 3D pile.
constexpr int ROW_2D_FIRST_REALS = 5;
constexpr int ROW_2D_PILE_COUNT = 2;  // the integer column of the row's number of identical piles
constexpr int ROW_2D_REAL_LINES = 2;  // lines of reals after the line of integers of a row or a pile
constexpr int PILE_3D_FIRST_REALS = 7;
constexpr int CONNECTION_COLUMNS_3D = 2;  // the connections about z-z and y-y lead a 3D pile's integers
// Head connections: 1 pinned, 2 fixed, 3 restrained by a rotational spring.
constexpr int FIRST_CONNECTION = 1;
constexpr int LAST_CONNECTION = 3;
constexpr int PY_SET_COLUMN = 4;   // P-Y CURVE, in a 2D row and a 3D pile alike
constexpr int PROP_COLUMN = 3;     // PILE PROP, in a 2D row and a 3D pile alike
constexpr int ROW_2D_SPACING = 2;  // real columns of a 2D row
constexpr int ROW_2D_BATTER = 8;   // degrees, on the row's second line of reals
constexpr int USER_PY_CURVES_GIVEN = 1;
constexpr double RIGHT_ANGLE_DEGREES = 90.0;
constexpr double HALF_TURN_DEGREES = 180.0;
constexpr int FIRST_P_FACTOR = 3;        // P-FACTOR, then Y-FACTOR, of a 2D row and a 3D pile alike
constexpr int ROW_2D_AXIAL_FACTOR = 5;   // FACT. AXIAL LOAD
constexpr int PILE_3D_AXIAL_FACTOR = 7;  // FACT.AX.LD
constexpr int PILE_3D_BETA = 12;

// One pile (3D) or pile row (2D): a line of integers and two of reals.
bool read_arrangement_entry(InputReader& in, Table2<int>& ints, Table2<double>& reals, int r, int n_ints,
                            int n_first_reals, int n_reals) {
  return in.read(row(ints, r, 1, n_ints)) && in.read(row(reals, r, 1, n_first_reals)) &&
         in.read(row(reals, r, n_first_reals + 1, n_reals - n_first_reals));
}

// A pile's own p-y curve set is read only with the user p-y curves of
// option 5; without them the set would be passed over without a word and
// the pile run on the curves of the soil.
bool py_set_usable(InputReader& in, int set) {
  if (set == 0 || RunOptions.user_py_curves == USER_PY_CURVES_GIVEN) return true;
  in.reject_at(
      SECTION_PILE_ARRANGEMENT, in.line() - ROW_2D_REAL_LINES, std::to_string(set),
      "A P-Y CURVE SET IS NAMED WHILE OPTION 5 (USER P-Y CURVES) IS " + std::to_string(RunOptions.user_py_curves));
  return false;
}

// The piles of a row stand side by side at the row spacing, out of the
// plane, where the reduction factors for close spacing place them: two of
// them at one place, or placed by a negative spacing, describe no row. A
// spacing nothing reads (one pile, no reduction factors) is left as given.
// A batter of a right angle or more lays a pile flat or turns it up.
bool row_geometry_usable(InputReader& in, int r) {
  const auto& a = PileArrangementInput;
  const double spacing = a.real_2d(r, ROW_2D_SPACING);
  const bool spacing_read = RunOptions.pmult_method != PMULT_METHOD_NONE && a.int_2d(r, ROW_2D_PILE_COUNT) > 1;
  if (spacing_read && !(spacing > 0.0)) {
    in.reject_at(SECTION_PILE_ARRANGEMENT, in.line() - 1, number_text(spacing),
                 "THE SPACING OF A ROW OF " + std::to_string(a.int_2d(r, ROW_2D_PILE_COUNT)) +
                     " PILES WITH REDUCTION FACTORS FOR CLOSE SPACING IS ABOVE 0");
    return false;
  }
  const double batter = a.real_2d(r, ROW_2D_BATTER);
  if (!(std::fabs(batter) < RIGHT_ANGLE_DEGREES)) {
    in.reject(number_text(batter), "THE BATTER IS BETWEEN -90 AND 90 DEGREES");
    return false;
  }
  return true;
}

// The factors of a pile's first line of reals: the p- and y-multipliers the
// analysis starts from (read as they stand only without a reduction-factor
// method; a method computes its own), the second being a divisor of every
// deflection, and the factor on the pile's axial force, of which 0 leaves
// the pile without axial force and a negative one would turn it into a
// pull. Entry r was just read.
bool factors_usable(InputReader& in, int r) {
  const auto& a = PileArrangementInput;
  const bool model_2d = RunOptions.dimension == MODEL_2D;
  const int line = in.line() - 1;
  const double axial = model_2d ? a.real_2d(r, ROW_2D_AXIAL_FACTOR) : a.real_3d(r, PILE_3D_AXIAL_FACTOR);
  if (axial < 0.0) {
    in.reject_at(SECTION_PILE_ARRANGEMENT, line, number_text(axial), "THE FACTOR ON THE AXIAL FORCE IS 0 OR ABOVE");
    return false;
  }
  if (RunOptions.pmult_method != PMULT_METHOD_NONE) return true;
  const double p_factor = model_2d ? a.real_2d(r, FIRST_P_FACTOR) : a.real_3d(r, FIRST_P_FACTOR);
  const double y_factor = model_2d ? a.real_2d(r, FIRST_P_FACTOR + 1) : a.real_3d(r, FIRST_P_FACTOR + 1);
  if (!(p_factor > 0.0)) {
    in.reject_at(SECTION_PILE_ARRANGEMENT, line, number_text(p_factor), "THE P-MULTIPLIER IS ABOVE 0");
    return false;
  }
  if (!(y_factor > 0.0)) {
    in.reject_at(SECTION_PILE_ARRANGEMENT, line, number_text(y_factor), "THE Y-MULTIPLIER IS ABOVE 0");
    return false;
  }
  return true;
}

// BETA is the angle of a 3D pile's axis from the horizontal, its batter
// 90 degrees less: 90 stands the pile upright, and one of 0 or less, or of
// 180 or more, lays it flat or turns its tip above its head.
bool pile_direction_usable(InputReader& in, int r) {
  const double beta = PileArrangementInput.real_3d(r, PILE_3D_BETA);
  if (beta > 0.0 && beta < HALF_TURN_DEGREES) return true;
  in.reject(number_text(beta), "BETA IS BETWEEN 0 AND 180 DEGREES, 90 FOR A VERTICAL PILE");
  return false;
}

// Columns of the head's spring and place, and their names in messages.
constexpr int RESTRAINED_HEAD = 3;
constexpr int ROW_2D_SPRING = 1;
constexpr int PILE_3D_SPRING_ZZ = 1;                     // SPz, then SPy
constexpr int ROW_2D_PLACE_COLUMNS[] = {6, 7, 9};        // VERT, HOR, GROUND
constexpr int PILE_3D_PLACE_COLUMNS[] = {8, 9, 10, 14};  // CorX, CorY, CorZ, GROUND
constexpr const char* GROUND_NAME = "GROUND (THE GROUND LINE BELOW THE HEAD)";
constexpr const char* ROW_2D_PLACE_NAMES[] = {"THE HEAD COORDINATE VERT", "THE HEAD COORDINATE HOR", GROUND_NAME};
constexpr const char* PILE_3D_PLACE_NAMES[] = {"THE HEAD COORDINATE CorX", "THE HEAD COORDINATE CorY",
                                               "THE HEAD COORDINATE CorZ", GROUND_NAME};
// The rotational spring of a restrained head (connection 3) and the place
// of the head: a spring of 0 holds the head as a pinned one does, one below
// 0 would turn the head against its moment (and can cancel the rigidity the
// head row divides by); the coordinates and the ground line lie within a
// site. Entry r was just read.
bool head_usable(InputReader& in, int r) {
  const auto& a = PileArrangementInput;
  const bool model_2d = RunOptions.dimension == MODEL_2D;
  const int n_springs = model_2d ? 1 : CONNECTION_COLUMNS_3D;
  for (int k = 0; k < n_springs; ++k) {
    const int connection = model_2d ? a.int_2d(r, 1) : a.int_3d(r, 1 + k);
    const double spring = model_2d ? a.real_2d(r, ROW_2D_SPRING) : a.real_3d(r, PILE_3D_SPRING_ZZ + k);
    if (connection == RESTRAINED_HEAD && spring < 0.0) {
      in.reject_at(SECTION_PILE_ARRANGEMENT, in.line() - 1, number_text(spring),
                   "THE ROTATIONAL SPRING OF A RESTRAINED HEAD IS 0 (AS A PINNED HEAD) OR ABOVE");
      return false;
    }
  }
  const std::size_t n_places = model_2d ? std::size(ROW_2D_PLACE_COLUMNS) : std::size(PILE_3D_PLACE_COLUMNS);
  for (std::size_t k = 0; k < n_places; ++k) {
    const double value = model_2d ? a.real_2d(r, ROW_2D_PLACE_COLUMNS[k]) : a.real_3d(r, PILE_3D_PLACE_COLUMNS[k]);
    const char* name = model_2d ? ROW_2D_PLACE_NAMES[k] : PILE_3D_PLACE_NAMES[k];
    if (!within_bound(in, value, MAX_SITE_LENGTH, name)) return false;
  }
  return true;
}

// Relative margin within which a head on the edge of a plate cap lies on it:
// the mesh's edges are sums of its divisions, rounded.
constexpr double PLATE_EDGE_TOLERANCE = 1e-9;
constexpr int PILE_3D_HEAD_Y = 9;  // CorY, then CorZ
constexpr int PILE_3D_HEAD_Z = 10;

// The plate of a plate cap (option 4 above 0) takes each pile at the point
// of its head: a head outside the plate lies in none of its elements, and
// the plate cannot carry the pile. The plate spans the cap's length along Y
// and its width along Z, moved by the offsets a (along Y) and b (along -Z),
// which are in inches or metres where the cap and the heads are in feet or
// metres. Pile r of a 3D model was just read, its head on the last line.
bool head_under_plate(InputReader& in, int r) {
  if (RunOptions.dimension != MODEL_3D || RunOptions.cap_model == CAP_MODEL_RIGID) return true;
  const auto& cap = CapGeometry;
  const auto& plate = CapPlateInput;
  const double y = PileArrangementInput.real_3d(r, PILE_3D_HEAD_Y), z = PileArrangementInput.real_3d(r, PILE_3D_HEAD_Z);
  const double a = FEET_FROM_INCHES(plate.center_x), b = FEET_FROM_INCHES(plate.center_y);
  const double y_low = a - cap.length_yy / 2.0, y_high = a + cap.length_yy / 2.0;
  const double z_low = -b - cap.width_zz / 2.0, z_high = -b + cap.width_zz / 2.0;
  const double margin = PLATE_EDGE_TOLERANCE * std::fmax(cap.length_yy, cap.width_zz);
  if (y >= y_low - margin && y <= y_high + margin && z >= z_low - margin && z <= z_high + margin) return true;
  // Built by appending: g++ 12 warns falsely (-Wrestrict) on a long chain
  // of string concatenations.
  const std::string unit = LABEL_TEXT(UnitLabels.length_large());
  std::string reason = "THE HEAD OF PILE ";
  reason.append(std::to_string(r)).append(" AT Y ").append(number_text(y)).append(", Z ").append(number_text(z));
  reason.append(" ").append(unit).append(" LIES OFF THE PLATE OF THE CAP (OPTION 4 IS ");
  reason.append(std::to_string(RunOptions.cap_model)).append("), WHICH SPANS Y FROM ").append(number_text(y_low));
  reason.append(" TO ").append(number_text(y_high)).append(" AND Z FROM ").append(number_text(z_low));
  reason.append(" TO ").append(number_text(z_high)).append(" ").append(unit);
  in.reject_at(SECTION_PILE_ARRANGEMENT, in.line(), number_text(y) + " " + number_text(z), reason);
  return false;
}

// An embedded cap thicker than the piles under it are long stands more in
// the soil than they do: possible, but more often a cap thickness typed in
// the wrong unit. Property set s was just read; the piles are known.
void note_cap_thicker_than_piles(InputReader& in, int s) {
  const double thickness = CapGeometry.thickness_xx;
  const double length = PropertySetInput.length(s);
  if (RunOptions.cap_passive_option < 1 || !(length < thickness)) return;
  const auto& a = PileArrangementInput;
  const bool model_2d = RunOptions.dimension == MODEL_2D;
  const int n = model_2d ? a.n_rows_2d : a.n_piles_3d;
  for (int r = 1; r <= n; ++r) {
    if ((model_2d ? a.int_2d(r, PROP_COLUMN) : a.int_3d(r, PROP_COLUMN)) != s) continue;
    in.warn_at(in.line(), number_text(length),
               "PROPERTY SET " + std::to_string(s) + " IS SHORTER THAN THE EMBEDDED CAP IS THICK, " +
                   number_text(thickness) + " " + LABEL_TEXT(UnitLabels.length_large()));
    return;
  }
}

// Relative difference within which a section's end meets the pile's end:
// one length, its last bits perhaps changed by the program that wrote it.
constexpr double SECTION_END_TOLERANCE = 1e-9;

// Section k of property set s, just read: it lies on the pile, from its head
// (0) to its tip (the set's length), with its top above its bottom. The
// sections along a pile are found by their ranges, so one reversed or
// beyond the tip would describe a stretch of pile that is not there.
bool section_range_usable(InputReader& in, int s, int k) {
  const auto& p = PropertySetInput;
  const double from = p.from(s, k), to = p.to(s, k), length = p.length(s);
  const std::string range = number_text(from) + " " + number_text(to);
  const std::string section = "SECTION " + std::to_string(k) + " OF PROPERTY SET " + std::to_string(s);
  if (!(from < to)) {
    in.reject(range, section + " HAS ITS TOP (FROM) AT OR BELOW ITS BOTTOM (TO)");
    return false;
  }
  const double tolerance = SECTION_END_TOLERANCE * length;
  if (from < -tolerance || to > length + tolerance) {
    in.reject(range, section + " LIES ON THE PILE, FROM 0 TO ITS LENGTH " + number_text(length) + " " +
                         LABEL_TEXT(UnitLabels.length_large()));
    return false;
  }
  return true;
}

}  // namespace

void read_pile_arrangement(InputReader& in) {
  auto& a = PileArrangementInput;
  if (!in.header(SECTION_PILE_ARRANGEMENT)) return;
  const int dimension = RunOptions.dimension;
  if (dimension != MODEL_2D && dimension != MODEL_3D) {
    // Without a dimension of 2 or 3 the section has no piles at all.
    in.reject(std::to_string(dimension), "THE MODEL HAS NO PILES");
    return;
  }
  int& n = dimension == MODEL_2D ? a.n_rows_2d : a.n_piles_3d;
  if (!in.read_counting({{0, MAX_PILES}}, n)) return;
  if (n < 1) {
    in.reject(std::to_string(n), "THE MODEL HAS NO PILES");
    return;
  }
  const char* item = dimension == MODEL_2D ? "PILE ROWS" : "PILES";
  if (!in.count(n, item, MAX_PILES)) return;
  CountedList entries(in, item, n);
  for (int r = 1; r <= n; ++r) {
    entries.entry(r);
    const bool read = dimension == MODEL_2D ? read_arrangement_entry(in, a.int_2d, a.real_2d, r, ARRANGEMENT_INTS_2D,
                                                                     ROW_2D_FIRST_REALS, ARRANGEMENT_REALS_2D)
                                            : read_arrangement_entry(in, a.int_3d, a.real_3d, r, ARRANGEMENT_INTS_3D,
                                                                     PILE_3D_FIRST_REALS, ARRANGEMENT_REALS_3D);
    if (!read) return;
    // A head is pinned, fixed or restrained; the lateral solution has no
    // other boundary condition.
    Table2<int>& ints = dimension == MODEL_2D ? a.int_2d : a.int_3d;
    const int n_connections = dimension == MODEL_2D ? 1 : CONNECTION_COLUMNS_3D;
    for (int column = 1; column <= n_connections; ++column) {
      const int connection = ints(r, column);
      if (connection < FIRST_CONNECTION || connection > LAST_CONNECTION) {
        in.reject_at(SECTION_PILE_ARRANGEMENT, in.line() - ROW_2D_REAL_LINES, std::to_string(connection),
                     "HEAD CONNECTION NOT 1, 2 OR 3");
        return;
      }
    }
    // A row stands for its identical piles; without any it carries nothing.
    if (dimension == MODEL_2D && a.int_2d(r, ROW_2D_PILE_COUNT) < 1) {
      in.reject_at(SECTION_PILE_ARRANGEMENT, in.line() - ROW_2D_REAL_LINES,
                   std::to_string(a.int_2d(r, ROW_2D_PILE_COUNT)), "A PILE ROW NEEDS AT LEAST ONE PILE");
      return;
    }
    if (!py_set_usable(in, ints(r, PY_SET_COLUMN)) || !factors_usable(in, r) || !head_usable(in, r) ||
        (dimension == MODEL_2D ? !row_geometry_usable(in, r)
                               : !pile_direction_usable(in, r) || !head_under_plate(in, r))) {
      return;
    }
  }
}

void read_property_sets(InputReader& in) {
  auto& p = PropertySetInput;
  if (!in.section_count(SECTION_PROPERTY_SETS, p.count, "PROPERTY SETS", MAX_INPUT_PROPERTY_SETS)) {
    return;
  }
  CountedList sets(in, "PROPERTY SETS", p.count);
  for (int s = 1; s <= p.count; ++s) {
    sets.entry(s);
    if (!in.read_counting({{1, MAX_PILE_SECTIONS}}, p.set_label(s), p.num_sections(s)) ||
        !in.count(p.num_sections(s), "SECTIONS OF A PROPERTY SET", MAX_PILE_SECTIONS) ||
        !in.read(p.increments(s), p.length(s), p.pile_type(s))) {
      return;
    }
    InputLines.property_set(s) = in.line();
    // The node tables of a pile hold 200 increments; every pile needs one.
    if (p.increments(s) < 1 || p.increments(s) > MAX_PILE_INCREMENTS) {
      in.reject(std::to_string(p.increments(s)), "INCREMENTS NOT 1 TO 200");
      return;
    }
    if (!(p.length(s) > 0.0)) {
      in.reject(number_text(p.length(s)), "THE LENGTH OF A PILE IS ABOVE 0");
      return;
    }
    if (p.length(s) < bound_value(MIN_PILE_LENGTH)) {
      in.reject(number_text(p.length(s)),
                "A PILE IS AT LEAST " + bound_text(MIN_PILE_LENGTH) + " LONG; LESS IS " + MIN_PILE_LENGTH.why);
      return;
    }
    if (!within_bound(in, p.length(s), MAX_SITE_LENGTH, "THE LENGTH OF A PILE")) return;
    note_cap_thicker_than_piles(in, s);
    CountedList sections(in, "SECTIONS OF A PROPERTY SET", p.num_sections(s));
    for (int k = 1; k <= p.num_sections(s); ++k) {
      sections.entry(k);
      if (!in.read(p.from(s, k), p.to(s, k), p.cross_section(s, k)) || !section_range_usable(in, s, k)) return;
    }
  }
}

}  // namespace pilecap::input_detail
