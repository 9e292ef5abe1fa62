// A whole input file written from DeckSwitches, section by section in file
// order with the presence conditions of each line. Counts and switches are
// chosen here; every other stored value comes from a counter, so no two
// stored values are alike.
#include "input_deck.hpp"

#include "input/input.hpp"
#include "model/model_store.hpp"

namespace pilecap::testing {

namespace {

// Width of every flag line. With the twelve leading ones, 13 counter values remain to fill
// positions 13 to 25.
constexpr int FLAGS = 25;
// Added to a pile's length so that the sections, which take their ends from
// the counter after it, lie on the pile.
constexpr double PILE_BEYOND_SECTIONS = 1000.0;

// Items given only a value, such as the lone I(v.i()), take up a place in the line but name no
// stored field to compare.
void section_1(const DeckSwitches& s, DeckWriter& d, Values& v) {
  // One switch turns on seven options of this section together. The same switch adds the dropped
  // lines of section 2 and keeps the p-y set numbers of section 7.
  const int opt = s.optional_sections ? 1 : 0;
  // With reduction factors the spacing option is 0 or 1.
  d.header(1);
  // The items stand in a braced list, which C++ evaluates left to right, so the counter is drawn
  // in file order. In ordinary function arguments that order would not be fixed. The spacing item
  // draws only when pmult_method is 0, so the switches also shift the values that follow.
  d.read({I(s.units, FIELD(RunOptions.units)),
          I(s.dimension, FIELD(RunOptions.dimension)),
          I(s.cap_passive_option, FIELD(RunOptions.cap_passive_option)),
          I(s.cap_model, FIELD(RunOptions.cap_model)),
          I(opt, FIELD(RunOptions.user_py_curves)),
          I(opt, FIELD(RunOptions.user_axial_curves)),
          I(opt, FIELD(RunOptions.user_torsion_curves)),
          I(s.pmult_method, FIELD(RunOptions.pmult_method)),
          I(v.i(), FIELD(MomentCurvatureSet.n_sets)),
          I(s.nonsymmetric_ei, FIELD(RunOptions.nonsymmetric_ei)),
          I(v.i(), FIELD(RunOptions.axial_factor_column)),
          I(opt, FIELD(RunOptions.print_py_curves)),
          I(v.i()),
          I(s.pmult_method != 0 ? 1 : v.i(), FIELD(RunOptions.spacing_diameter_option)),
          I(v.i(), FIELD(RunOptions.adjust_batter_depth)),
          I(v.i(), FIELD(RunOptions.layering_correction)),
          I(v.i(), FIELD(RunOptions.layering_same_code_skip)),
          I(v.i(), FIELD(RunOptions.generate_axial_curves)),
          I(v.i(), FIELD(RunOptions.extend_curve_interpolation)),
          I(s.force_unit, FIELD(RunOptions.force_unit)),
          I(opt, FIELD(RunOptions.depth_reduction)),
          I(opt, FIELD(RunOptions.soil_movement_profile)),
          I(opt, FIELD(RunOptions.plot_export)),
          I(s.export_unformatted, FIELD(RunOptions.export_unformatted))});
  // Only methods 3 and 4 have the direction line. Its first value is negated, so the two differ in
  // sign as well as size.
  if (s.pmult_method == 3 || s.pmult_method == 4) {
    d.read(
        {kept(R(-v.r(), FIELD(RunOptions.pmult_direction(1)))), kept(R(v.r(), FIELD(RunOptions.pmult_direction(2))))});
  } else {
    // No line is written for the other methods, so both directions are expected to hold 1 instead
    // of a counter value.
    d.expect("RunOptions.pmult_direction(1)", "1", [] { return field_text(RunOptions.pmult_direction(1)); });
    d.expect("RunOptions.pmult_direction(2)", "1", [] { return field_text(RunOptions.pmult_direction(2)); });
  }
}

void section_2(const DeckSwitches& s, DeckWriter& d, Values& v) {
  d.header(2);
  d.read({R(v.r(), FIELD(CapGeometry.length_yy)), R(v.r(), FIELD(CapGeometry.width_zz)),
          R(v.r(), FIELD(CapGeometry.thickness_xx)), R(v.r(), FIELD(CapGeometry.eq_diameter)), R(v.r()),
          I(s.optional_sections ? 1 : 0)});
  // The outer count 2 announces two groups, and each group starts with its own count: 2 followed
  // by two reals, then 1 followed by one real. A count must change together with the lines below
  // it.
  if (s.optional_sections) {
    // Lines that are read and dropped: two groups of 2 and 1 values.
    d.read({I(2)});
    d.read({I(2)});
    d.read({R(v.r())});
    d.read({R(v.r())});
    d.read({I(1)});
    d.read({R(v.r())});
  }
  auto* p = &CapPassiveElement;
  // The element's method (1) with a count of increments it has room for.
  if (s.cap_passive_option == 2) {
    // Option 2 has a short line of two values, options from 3 up a line of six. Below 2 there is
    // no line, and the expected fields are method 0 and 2 increments.
    d.read({I(1, FIELD(p->method)), kept(I(v.i(), FIELD(p->increments)))});
  } else if (s.cap_passive_option >= 3) {
    d.read({I(1, FIELD(p->method)), I(v.i(), FIELD(p->soil_model)), kept(I(v.i(), FIELD(p->increments))),
            R(v.r(), FIELD(p->K50)), R(v.r(), FIELD(p->F_ULT)), R(v.r(), FIELD(p->Y_MAX))});
  } else {
    d.expect("CapPassiveElement.method", "0", [] { return field_text(CapPassiveElement.method); });
    d.expect("CapPassiveElement.increments", "2", [] { return field_text(CapPassiveElement.increments); });
  }
  if (s.cap_model > 0) {
    auto* c = &CapPlateInput;
    // The centre is drawn ahead of the line because both numbers are needed again below, where the
    // pile heads are derived from them.
    const double a = v.r(), b = v.r();
    d.read({R(a, FIELD(c->center_x)), R(b, FIELD(c->center_y)), I(v.i(), FIELD(c->divisions_1)),
            I(v.i(), FIELD(c->divisions_2)), R(v.r(), FIELD(c->young_modulus)),
            R(0.5 / v.r(), FIELD(c->poisson_ratio))});
    // The offsets are in inches (metres) and move the plate along Y and -Z.
    const double offset_per_site_unit = s.units == 2 ? 1.0 : 12.0;
    // on_plate reads these two values in section 7, so this section has to be written first. When
    // units is not 2, an a of 24 gives a Y of 2, and a b of 36 gives a Z of -3.
    v.plate_centre_y = a / offset_per_site_unit;
    v.plate_centre_z = -b / offset_per_site_unit;
  }
}

// Twelve ones, then distinct values: runs for r*c and values that show a shift.
template <class Getter>
void flag_line(DeckWriter& d, Values& v, Getter field, const std::string& name) {
  // The getter copies field and k. It is kept in the items after its loop pass ends, so a
  // reference to k would dangle.
  Items items;
  for (int k = 1; k <= FLAGS; ++k) {
    const long long value = k <= 12 ? 1 : v.i();
    items.push_back(I(value, name + "(" + std::to_string(k) + ")", [field, k] { return field_text(field(k)); }));
  }
  d.read(items);
}

// Serves both LoadCase and LoadCombination, which only need members of the same names. It writes a
// line of integers, a line of reals and the name line.
template <class Table>
void control_lines(DeckWriter& d, Values& v, Table* t, int i, const std::string& what) {
  d.read({I(v.i()), I(v.i()), I(v.i(), FIELD(t->threads(i))), I(v.i(), FIELD(t->loading_kind(i))),
          I(v.i(), FIELD(t->cycles(i))), I(v.i(), FIELD(t->max_iterations(i))),
          I(v.i(), FIELD(t->llp_max_iterations(i)))});
  // The first step is a fraction of the load, the minimum step below it, as
  // the reader requires.
  const double initial_step = 1.0 / v.r();
  // A counter value of 8 gives a first step of 0.125 and a minimum step of 0.03125. Dividing by 4
  // keeps the minimum below the first step for any positive draw.
  d.read({R(v.r(), FIELD(t->tolerance(i))), R(v.r(), FIELD(t->llp_tolerance(i))),
          R(initial_step, FIELD(t->initial_step(i))), R(initial_step / 4, FIELD(t->min_step(i)))});
  d.mark(what + " " + std::to_string(i) + " steps");
  const std::string name = what + " " + std::to_string(i) + " NAMED  WITH BLANKS";
  d.text_line(name);
  // The stored name is expected padded with blanks to 80 characters: CASE 1 gives 25 characters
  // and 55 blanks. The subtraction is unsigned, so a name must not exceed 80. The double blank
  // inside the name has to survive reading.
  d.expect(what + " name", std::string(name).append(80 - name.size(), ' '), [t, i] { return t->name(i); });
}

// The range runs from pile 1 to the last pile in steps of 1, so it covers every pile whatever
// n_piles is. The caller chooses set_z, since it depends on the dimension and on the kind of set.
void assignment_line(DeckWriter& d, Values& v, LoadAssignmentTable* a, int i, int j, int n_piles, int set_z) {
  d.read({I(v.i(), FIELD(a->NL(i, j))), I(v.i(), FIELD(a->AXIS(i, j))), I(1, FIELD(a->INI_PILE(i, j))),
          I(n_piles, FIELD(a->END_PILE(i, j))), I(1, FIELD(a->INC_PILE(i, j))), I(1, FIELD(a->SET_Y(i, j))),
          R(v.r(), FIELD(a->FACTOR_Y(i, j))), I(set_z, FIELD(a->SET_Z(i, j))), R(v.r(), FIELD(a->FACTOR_Z(i, j)))});
}

// Case 1 carries the loads, points and soil movement. Later cases write a count of 0 and no lines
// after it, so a deck with several cases has both filled and empty lists.
void load_case(const DeckSwitches& s, DeckWriter& d, Values& v, int i) {
  auto* c = &LoadCase;
  const int point_flag = i == 1 && s.point_loads ? 1 : 0;
  control_lines(d, v, c, i, "CASE");
  d.read({I(v.i(), FIELD(c->load_type(i))), I(v.i(), FIELD(c->analysis_kind(i))),
          I(v.i(), FIELD(c->flexibility_report(i))), I(v.i(), FIELD(c->diagonal_only(i))), I(v.i()), I(v.i()),
          I(v.i(), FIELD(c->axial_as_head_load(i))), I(point_flag, FIELD(c->point_loads_flag(i)))});
  d.read({I(v.i(), FIELD(c->print_option(i))), I(v.i(), FIELD(c->node_step(i))), R(v.r(), FIELD(c->scale_factor(i))),
          I(v.i(), FIELD(c->use_max_limits(i))), R(v.r(), FIELD(c->max_dsp_limit(i))),
          R(v.r(), FIELD(c->max_rot_limit(i))), I(v.i(), FIELD(c->axial_variation(i))),
          I(v.i(), FIELD(c->not_analysed(i))), I(v.i(), FIELD(c->ei_previous(i))), I(1, FIELD(c->pushover(i))), I(3)});
  d.read({I(v.i())});
  flag_line(
      d, v, [i](int k) { return ResultColumnSelection.case_flags(i, k); }, "case_flags");
  const int n_loads = i == 1 ? 2 : 0;
  d.read({I(n_loads, FIELD(c->num_conc_loads(i)))});
  auto* f = &ConcentratedLoad;
  for (int j = 1; j <= n_loads; ++j) {
    d.read({R(v.r(), FIELD(f->force_x(i, j))), R(v.r(), FIELD(f->force_y(i, j))), R(v.r(), FIELD(f->moment_z(i, j))),
            R(v.r(), FIELD(f->force_z(i, j))), R(v.r(), FIELD(f->moment_y(i, j))), R(v.r(), FIELD(f->moment_x(i, j))),
            R(v.r(), FIELD(f->point_x(i, j))), R(v.r(), FIELD(f->point_y(i, j))), R(v.r(), FIELD(f->point_z(i, j)))});
  }
  // The set numbers stay within what write_deck supplies: two load sets in section 5 and one
  // movement set in section 6. That is why set_z is 2 here but 1 for soil movement; in 2D both are
  // 0.
  const int set_z = s.dimension == 3 ? 2 : 0;
  d.read({I(n_loads, FIELD(c->num_dist_loads(i)))});
  for (int j = 1; j <= n_loads; ++j) {
    assignment_line(d, v, &LoadAssignment.distributed, i, j, s.n_piles, set_z);
    d.mark("distributed " + std::to_string(i) + " " + std::to_string(j));
  }
  const int n_points = i == 1 ? 3 : 0;
  d.read({I(n_points, FIELD(c->num_points(i)))});
  for (int k = 1; k <= n_points; ++k) d.read({R(v.r(), FIELD(c->point_factors(i, k)))});
  // These four lines exist only when the flag written earlier for this case is 1, so both must
  // come from the same point_flag.
  if (point_flag == 1) {
    auto* p = &SpecifiedDofData;
    // The four lines are collected first and written afterwards. Draws alternate between row_a and
    // row_b, so consecutive counter values land in different rows and a mixed-up row shows.
    Items flags, row_a, row_b, point;
    for (int k = 1; k <= INPUT_DOFS; ++k) {
      flags.push_back(I(k % 2, FIELD(p->flags(i, k))));
      row_a.push_back(R(v.r(), FIELD(p->row_a(i, k))));
      row_b.push_back(R(v.r(), FIELD(p->row_b(i, k))));
    }
    for (int k = 1; k <= POINT_COORDINATES; ++k) point.push_back(R(v.r(), FIELD(p->point(i, k))));
    for (const Items* line : {&flags, &row_a, &row_b, &point}) d.read(*line);
  }
  // The count 2 fixes how many factor lines follow, and unlike the load lists it is the same for
  // every case.
  d.read({I(2, FIELD(c->count2(i)))});
  for (int k = 1; k <= 2; ++k) d.read({R(v.r(), FIELD(c->pushover_factors(i, k)))});
  // The flags alternate and start differently from case to case: 0, 1, 0 for case 1 and 1, 0, 1
  // for case 2.
  Items dof;
  // Each flag switches its quantity: 0 grows with the load factor, 1 stays.
  for (int k = 1; k <= CASE_DOF_FLAGS; ++k) dof.push_back(I((i + k) % 2, FIELD(c->dof_flags(i, k))));
  d.read(dof);
  const int n_moves = i == 1 ? 1 : 0;
  d.read({I(n_moves, FIELD(c->num_soil_moves(i)))});
  for (int j = 1; j <= n_moves; ++j) {
    assignment_line(d, v, &LoadAssignment.soil_movement, i, j, s.n_piles, s.dimension == 3 ? 1 : 0);
  }
}

void load_combination(const DeckSwitches& s, DeckWriter& d, Values& v, int j) {
  auto* c = &LoadCombination;
  control_lines(d, v, c, j, "COMBINATION");
  d.read({R(v.r(), FIELD(c->load_scale(j, 1))), R(v.r(), FIELD(c->load_scale(j, 2))), I(5)});
  d.read({I(v.i(), FIELD(c->print_option(j))), I(v.i(), FIELD(c->node_step(j))), I(v.i(), FIELD(c->use_max_limits(j))),
          R(v.r(), FIELD(c->max_dsp_limit(j))), R(v.r(), FIELD(c->max_rot_limit(j))),
          I(v.i(), FIELD(c->axial_variation(j))), I(v.i(), FIELD(c->not_analysed(j))),
          I(v.i(), FIELD(c->ei_previous(j)))});
  d.read({I(v.i())});
  flag_line(
      d, v, [j](int k) { return ResultColumnSelection.combination_flags(j, k); }, "combination_flags");
  d.read({I(s.n_cases, FIELD(c->member_count(j)))});
  // Cases are listed backwards, so with three cases member 1 is case 3 and member 3 is case 1. A
  // reader that confused the member position with the case number would be noticed.
  for (int m = 1; m <= s.n_cases; ++m) {
    d.read({I(s.n_cases + 1 - m, FIELD(c->member_case(j, m))), R(v.r(), FIELD(c->member_factor(j, m)))});
    d.mark("member " + std::to_string(j) + " " + std::to_string(m));
  }
}

void sections_3_and_4(const DeckSwitches& s, DeckWriter& d, Values& v) {
  d.header(3);
  d.read({I(s.n_cases, FIELD(LoadCase.count)), I(1, FIELD(EnvelopeOptions.cases.print_envelopes)),
          I(v.i(), FIELD(EnvelopeOptions.cases.print_option)), I(v.i(), FIELD(EnvelopeOptions.cases.node_step)),
          I(v.i())});
  // This line follows because print_envelopes is 1. Section 4 writes 0 for its own switch and has
  // no such line.
  flag_line(
      d, v, [](int k) { return ResultColumnSelection.case_envelope_flags(k); }, "case_envelope_flags");
  for (int i = 1; i <= s.n_cases; ++i) load_case(s, d, v, i);
  d.header(4);
  d.read({I(s.n_combinations, FIELD(LoadCombination.count)), I(0, FIELD(EnvelopeOptions.combinations.print_envelopes)),
          I(v.i(), FIELD(EnvelopeOptions.combinations.print_option)),
          I(v.i(), FIELD(EnvelopeOptions.combinations.node_step)), I(v.i())});
  for (int j = 1; j <= s.n_combinations; ++j) load_combination(s, d, v, j);
}

// Each entry of points is the number of depth and value lines in one set. For 3 and 1 the section
// has a count of 2, then 3 with three lines, then 1 with one line.
void load_sets(DeckWriter& d, Values& v, int section, LoadSetHalf* half, const std::vector<int>& points) {
  d.header(section);
  d.read({I(static_cast<int>(points.size()), FIELD(half->count))});
  for (int set = 1; set <= static_cast<int>(points.size()); ++set) {
    d.read({I(points[set - 1], FIELD(half->num_points(set)))});
    for (int p = 1; p <= points[set - 1]; ++p) {
      d.read({R(v.r(), FIELD(half->depth(set, p))), R(v.r(), FIELD(half->value(set, p)))});
    }
  }
}

// Writes columns first to first + count - 1 of row r, so a row split over two lines takes two
// calls. The getter holds the table by reference, so the table must outlive the items. The row is
// returned unwritten so that callers can replace single values.
Items table_row(Values& v, Table2<int>& t, int r, int first, int count, const std::string& name) {
  Items items;
  for (int k = first; k < first + count; ++k) {
    items.push_back(I(v.i(), name, [&t, r, k] { return field_text(t(r, k)); }));
  }
  return items;
}

Items table_row(Values& v, Table2<double>& t, int r, int first, int count, const std::string& name) {
  Items items;
  for (int k = first; k < first + count; ++k) {
    items.push_back(R(v.r(), name, [&t, r, k] { return field_text(t(r, k)); }));
  }
  return items;
}

// Gives 7 increments for set 1 and 14 for set 2, different from each other and inside the allowed
// range.
constexpr int INCREMENTS_OF_SET = 7;  // times the set number

// The first n items of a pile's integers, its head connections, made 1, 2
// or 3 by the pile's number; its p-y set 0 unless the deck has user p-y
// curves (a set without them is refused).
constexpr std::size_t PY_SET_ITEM = 3;
// Pile 1 gets connections 2 and 3, pile 2 gets 3 and 1, pile 3 gets 1 and 2, so the two ends of a
// 3D pile always differ. The counter was already drawn for the replaced items, so later values do
// not move.
Items with_connections(Items items, int r, int n, bool user_py_curves) {
  for (int k = 0; k < n; ++k) items[static_cast<std::size_t>(k)].i = (r + k) % 3 + 1;
  if (!user_py_curves) items[PY_SET_ITEM].i = 0;
  return items;
}

// The second line of reals of a 2D row, its batter (degrees) below a right angle.
constexpr std::size_t BATTER_ITEM = 2;
// Row 1 gets 10 degrees and row 8 gets 80. A ninth row would reach 90, so a 2D deck can have at
// most eight rows.
constexpr double BATTER_STEP = 10.0;
Items with_batter(Items items, int r) {
  items[BATTER_ITEM].r = BATTER_STEP * r;
  return items;
}

// The second line of reals of a 3D pile, its BETA (degrees) pointing the
// pile into the ground.
constexpr std::size_t BETA_ITEM = 4;
// Pile 1 gets 60.1 and pile 2 gets 60.2, close together yet still distinct.
constexpr double BETA_BASE = 60.0;
constexpr std::size_t HEAD_Y_ITEM = 1, HEAD_Z_ITEM = 2;
Items with_beta(Items items, int r) {
  items[BETA_ITEM].r = BETA_BASE + 0.1 * r;
  return items;
}

// A plate cap takes every pile at its head: the heads stand at its centre.
Items on_plate(Items items, const DeckSwitches& s, const Values& v) {
  // Without a plate the drawn head positions stay distinct. With one, all piles share the same Y
  // and Z, so these two columns cannot reveal swapped piles.
  if (s.cap_model == 0) return items;
  items[HEAD_Y_ITEM].r = v.plate_centre_y;
  items[HEAD_Z_ITEM].r = v.plate_centre_z;
  return items;
}

// A pile takes three lines in either dimension, but of different widths: 7, 5 and 4 values in 2D,
// 10, 7 and 7 in 3D. The second line of reals starts at column 6 or 8, where the first one
// stopped.
void section_7_and_8(const DeckSwitches& s, DeckWriter& d, Values& v) {
  auto* a = &PileArrangementInput;
  d.header(7);
  if (s.dimension == 2) {
    d.read({I(s.n_piles, FIELD(a->n_rows_2d))});
    for (int r = 1; r <= s.n_piles; ++r) {
      // The head connection is 1, 2 or 3.
      d.read(with_connections(table_row(v, a->int_2d, r, 1, 7, "int_2d"), r, 1, s.optional_sections));
      d.read(table_row(v, a->real_2d, r, 1, 5, "real_2d"));
      d.read(with_batter(table_row(v, a->real_2d, r, 6, 4, "real_2d"), r));
    }
  } else {
    d.read({I(s.n_piles, FIELD(a->n_piles_3d))});
    for (int r = 1; r <= s.n_piles; ++r) {
      d.read(with_connections(table_row(v, a->int_3d, r, 1, 10, "int_3d"), r, 2, s.optional_sections));
      d.read(table_row(v, a->real_3d, r, 1, 7, "real_3d"));
      // The two adjustments touch different items, BETA and the head position, so neither undoes
      // the other.
      d.read(on_plate(with_beta(table_row(v, a->real_3d, r, 8, 7, "real_3d"), r), s, v));
    }
  }
  auto* p = &PropertySetInput;
  d.header(8);
  d.read({I(2, FIELD(p->count))});
  // Set 1 has one section and set 2 has two, so the set number also serves as the section count.
  // The length is drawn before the section ends, which is why it needs the added constant.
  for (int set = 1; set <= 2; ++set) {
    d.read({I(v.i(), FIELD(p->set_label(set))), I(set, FIELD(p->num_sections(set)))});
    // A pile has 1 to 200 increments.
    d.read({I(INCREMENTS_OF_SET * set, FIELD(p->increments(set))),
            R(PILE_BEYOND_SECTIONS + v.r(), FIELD(p->length(set))), I(v.i(), FIELD(p->pile_type(set)))});
    for (int k = 1; k <= set; ++k) {
      d.read({R(v.r(), FIELD(p->from(set, k))), R(v.r(), FIELD(p->to(set, k))),
              I(v.i(), FIELD(p->cross_section(set, k)))});
    }
  }
}

}  // namespace

// One Values object runs through all sections, carrying the counter and the plate centre, so the
// calls must stay in file order. An extra draw anywhere changes every later value, while the
// expectations follow because they are built from the same items.
void write_deck(const DeckSwitches& s, DeckWriter& d) {
  Values v;
  d.text_line("TITLE OF THE RUN");
  // The title has 16 characters, so 64 blanks fill it to 80. Changing the title means changing
  // this number too.
  d.expect("RunTitle", std::string("TITLE OF THE RUN").append(64, ' '), [] { return RunTitle.text; });
  d.text_line("SECOND TITLE, NOT USED");
  section_1(s, d, v);
  section_2(s, d, v);
  sections_3_and_4(s, d, v);
  load_sets(d, v, 5, &LoadSetTable.loads, {3, 1});
  load_sets(d, v, 6, &LoadSetTable.movements, {2});
  section_7_and_8(s, d, v);
  write_cross_sections(s, d, v);
  write_soil_and_curves(s, d, v);
}

}  // namespace pilecap::testing
