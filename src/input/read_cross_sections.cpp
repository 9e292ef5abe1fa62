// Section 9 of the input file: the cross sections, elastic or nonlinear.
// An elastic section gives its dimensions and properties at the top and, when
// tapered, at the bottom; a uniform one and every nonlinear one get bottom
// values equal to their top values. Cross section c is 1-based; dimensions are
// in inches or millimetres as the input gives them.
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "input/input_reader.hpp"
#include "input/physical_bounds.hpp"
#include "model/conversions.hpp"
#include "model/sections.hpp"

namespace pilecap::input_detail {

namespace {

using Reals = CrossSectionRecord::Reals;

constexpr int BAR_COUNT_PLACE = 4;  // the bar or strand count on its line (0-based)

// The eight dimensions of an elastic section, at the top and at the bottom.
constexpr int ELASTIC_DIMENSIONS = 8;
using DimensionList = std::array<Reals*, ELASTIC_DIMENSIONS>;

DimensionList top_dimensions() {
  auto& x = CrossSection;
  return {&x.diameter,    &x.inner_diameter,   &x.width,        &x.depth, &x.inner_width,
          &x.inner_depth, &x.flange_thickness, &x.web_thickness};
}

DimensionList bottom_dimensions() {
  auto& x = CrossSection;
  return {
      &x.diameter_bottom,    &x.inner_diameter_bottom,   &x.width_bottom,        &x.depth_bottom, &x.inner_width_bottom,
      &x.inner_depth_bottom, &x.flange_thickness_bottom, &x.web_thickness_bottom};
}

// Top and bottom tables of the properties shared by both kinds of section.
struct PropertyPair {
  Reals* top;
  Reals* bottom;
};

constexpr int SHARED_PROPERTIES = 12;

std::array<PropertyPair, SHARED_PROPERTIES> shared_properties() {
  auto& x = CrossSection;
  return {{{&x.shear_modulus, &x.shear_modulus_bottom},
           {&x.area, &x.area_bottom},
           {&x.inertia_zz, &x.inertia_zz_bottom},
           {&x.inertia_yy, &x.inertia_yy_bottom},
           {&x.gj, &x.gj_bottom},
           {&x.mn_zz, &x.mn_zz_bottom},
           {&x.vn_zz, &x.vn_zz_bottom},
           {&x.modulus, &x.modulus_bottom},
           {&x.perimeter, &x.perimeter_bottom},
           {&x.mn_yy, &x.mn_yy_bottom},
           {&x.vn_yy, &x.vn_yy_bottom},
           {&x.diameter, &x.diameter_bottom}}};
}

// Every bottom value of section c becomes its top value.
void copy_top_to_bottom(int c) {
  const DimensionList top = top_dimensions();
  const DimensionList bottom = bottom_dimensions();
  for (int k = 0; k < ELASTIC_DIMENSIONS; ++k) (*bottom[k])(c) = (*top[k])(c);
  for (const PropertyPair& pair : shared_properties()) (*pair.bottom)(c) = (*pair.top)(c);
}

bool read_dimensions(InputReader& in, const DimensionList& tables, int c) {
  auto& t = tables;
  return in.read((*t[0])(c), (*t[1])(c), (*t[2])(c), (*t[3])(c), (*t[4])(c), (*t[5])(c), (*t[6])(c), (*t[7])(c));
}

// The width every p-y curve takes is the section's diameter, and a hollow
// section's void lies inside it. Dimensions of one end were just read.
bool diameters_usable(InputReader& in, double diameter, double inner) {
  if (!(diameter > 0.0)) {
    in.reject(number_text(diameter), "THE DIAMETER OF A CROSS SECTION IS ABOVE 0");
    return false;
  }
  if (inner < 0.0 || inner >= diameter) {
    in.reject(number_text(inner),
              "THE INTERNAL DIAMETER IS 0 (SOLID) OR ABOVE 0 AND BELOW THE DIAMETER " + number_text(diameter));
    return false;
  }
  return true;
}

// Every rigidity of the pile is E times a property of the section.
bool modulus_usable(InputReader& in, double modulus) {
  if (modulus > 0.0) return true;
  in.reject(number_text(modulus), "THE MODULUS OF ELASTICITY E IS ABOVE 0");
  return false;
}

// The smallest inertia the analysis takes as given, as the input writes it:
// below it (a value of 0 among them) the solid section of the diameter is
// taken instead. The model's bound is MIN_SECTION_INERTIA, in in4 or m4.
std::string smallest_inertia_text() { return RunOptions.units == UNITS_SI ? "100 MM4" : "1E-10 IN4"; }

// One end of cross section c, whose properties were just read: no area,
// perimeter, inertia or GJ is below 0, an inertia is 0 (the solid section
// of the diameter is taken) or one the analysis can use, and the moduli
// are those of a material.
bool section_end_usable(InputReader& in, double area, double perimeter, double inertia_zz, double inertia_yy, double gj,
                        double modulus, double shear_modulus) {
  const std::pair<double, const char*> sizes[] = {{area, "THE AREA"},
                                                  {perimeter, "THE PERIMETER"},
                                                  {inertia_zz, "THE MOMENT OF INERTIA"},
                                                  {inertia_yy, "THE MOMENT OF INERTIA"},
                                                  {gj, "THE TORSIONAL RIGIDITY GJ"}};
  for (const auto& [value, name] : sizes) {
    if (value < 0.0) {
      in.reject(number_text(value), std::string(name) + " OF A CROSS SECTION IS 0 OR ABOVE");
      return false;
    }
  }
  for (const double inertia : {inertia_zz, inertia_yy}) {
    if (inertia > 0.0 && TERA_DIVIDE_SI(inertia) < MIN_SECTION_INERTIA) {
      in.reject(number_text(inertia),
                "A MOMENT OF INERTIA IS 0 (THAT OF THE SOLID SECTION OF THE DIAMETER IS "
                "TAKEN) OR AT LEAST " +
                    smallest_inertia_text());
      return false;
    }
  }
  return within_bound(in, modulus, MAX_MODULUS, "THE MODULUS OF ELASTICITY E") &&
         within_bound(in, shear_modulus, MAX_MODULUS, "THE SHEAR MODULUS G");
}

// The flag of an elastic section's moment capacities: 0 the section stays
// elastic, 1 its capacities are given and it is elastic-perfectly plastic
// (with option 9 above 0). The bending of any other value was undefined: a
// negative one yielded every node at once.
constexpr int CAPACITIES_NOT_GIVEN = 0;
constexpr int CAPACITIES_GIVEN = 1;

bool capacity_flag_usable(InputReader& in, int flag) {
  if (flag == CAPACITIES_NOT_GIVEN || flag == CAPACITIES_GIVEN) return true;
  in.reject(std::to_string(flag),
            "THE FLAG OF THE MOMENT CAPACITIES IS 0 (NOT GIVEN) OR 1 (GIVEN: "
            "ELASTIC-PERFECTLY PLASTIC)");
  return false;
}

// One end of an elastic section whose capacities are given (flag 1): the
// plastic moment its bending is held to, and the yield curvature M / EI the
// law turns at, need a capacity above 0 about each axis the model bends
// about (z-z alone in the plane). One of 0 gave the pile no bending
// stiffness once it yielded, a negative one a moment against the curvature.
bool moment_capacities_usable(InputReader& in, int flag, double capacity_zz, double capacity_yy) {
  if (flag != CAPACITIES_GIVEN) return true;
  const std::pair<double, const char*> capacities[] = {{capacity_zz, "Z-Z"}, {capacity_yy, "Y-Y"}};
  const int n_axes = RunOptions.dimension == MODEL_2D ? 1 : 2;
  for (int k = 0; k < n_axes; ++k) {
    const auto& [capacity, axis] = capacities[k];
    if (capacity > 0.0) continue;
    in.reject(number_text(capacity), std::string("THE MOMENT CAPACITY ABOUT ") + axis +
                                         " OF A SECTION WHOSE CAPACITIES ARE GIVEN (FLAG 1: "
                                         "ELASTIC-PERFECTLY PLASTIC) IS ABOVE 0");
    return false;
  }
  return true;
}

bool read_elastic_section(InputReader& in, int c) {
  auto& x = CrossSection;
  double unused_real = 0.0;
  int unused = 0;
  if (!read_dimensions(in, top_dimensions(), c) || !diameters_usable(in, x.diameter(c), x.inner_diameter(c)) ||
      !in.read(x.shear_modulus(c), x.area(c), x.inertia_zz(c), x.inertia_yy(c), unused_real, x.gj(c), x.mn_zz(c),
               x.vn_zz(c), x.modulus(c), unused_real, x.perimeter(c), x.moment_capacity_given(c), x.mn_yy(c),
               x.vn_yy(c), x.tapered(c))) {
    return false;
  }
  InputLines.cross_section(c) = in.line();
  if (!modulus_usable(in, x.modulus(c)) ||
      !section_end_usable(in, x.area(c), x.perimeter(c), x.inertia_zz(c), x.inertia_yy(c), x.gj(c), x.modulus(c),
                          x.shear_modulus(c)) ||
      !capacity_flag_usable(in, x.moment_capacity_given(c)) ||
      !moment_capacities_usable(in, x.moment_capacity_given(c), x.mn_zz(c), x.mn_yy(c))) {
    return false;
  }
  if (x.tapered(c) > 0) {
    if (!read_dimensions(in, bottom_dimensions(), c) ||
        !diameters_usable(in, x.diameter_bottom(c), x.inner_diameter_bottom(c)) ||
        !in.read(x.shear_modulus_bottom(c), x.area_bottom(c), x.inertia_zz_bottom(c), x.inertia_yy_bottom(c),
                 unused_real, x.gj_bottom(c), x.mn_zz_bottom(c), x.vn_zz_bottom(c), x.modulus_bottom(c), unused_real,
                 x.perimeter_bottom(c), x.mn_yy_bottom(c), x.vn_yy_bottom(c)) ||
        !modulus_usable(in, x.modulus_bottom(c)) ||
        !section_end_usable(in, x.area_bottom(c), x.perimeter_bottom(c), x.inertia_zz_bottom(c), x.inertia_yy_bottom(c),
                            x.gj_bottom(c), x.modulus_bottom(c), x.shear_modulus_bottom(c)) ||
        !moment_capacities_usable(in, x.moment_capacity_given(c), x.mn_zz_bottom(c), x.mn_yy_bottom(c))) {
      return false;
    }
  } else {
    copy_top_to_bottom(c);
  }
  if (!in.read(x.aisc_family(c), unused, x.wall_thickness(c), x.aisc_round(c), unused, unused)) return false;
  // A wall as thick as the radius fills the section; a thicker one has no inside.
  const double radius = 0.5 * std::fmin(x.diameter(c), x.diameter_bottom(c));
  if (x.wall_thickness(c) < 0.0 || x.wall_thickness(c) > radius) {
    in.reject(number_text(x.wall_thickness(c)),
              "THE WALL THICKNESS IS 0 OR ABOVE, AT MOST THE RADIUS " + number_text(radius));
    return false;
  }
  return in.read(fio::Text{x.aisc_name(c), TEXT_LINE_LENGTH});
}

// Bars or strands: one line each, a label that is not used and four reals.
bool read_bar_lines(InputReader& in, int c, int n, const char* item, CrossSectionRecord::BarTable& a,
                    CrossSectionRecord::BarTable& y, CrossSectionRecord::BarTable& z, CrossSectionRecord::BarTable& d) {
  int unused = 0;
  CountedList bars(in, item, n);
  for (int b = 1; b <= n; ++b) {
    bars.entry(b);
    if (!in.read(unused, a(c, b), y(c, b), z(c, b), d(c, b))) return false;
  }
  return true;
}

bool read_nonlinear_section(InputReader& in, int c) {
  auto& x = CrossSection;
  int unused = 0;
  double unused_real = 0.0;
  if (!in.read(x.diameter(c), x.area(c), x.inertia_zz(c), x.inertia_yy(c), x.gj(c), x.mn_zz(c), x.vn_zz(c),
               x.modulus(c), x.perimeter(c), x.mn_yy(c), x.vn_yy(c))) {
    return false;
  }
  InputLines.cross_section(c) = in.line();
  // The bending stiffness of a nonlinear section comes from its
  // moment-curvature data; E serves the axial rigidity only, where it is given.
  if (!diameters_usable(in, x.diameter(c), 0.0)) return false;
  if (x.modulus(c) < 0.0) {
    in.reject(number_text(x.modulus(c)), "THE MODULUS OF ELASTICITY E IS 0 OR ABOVE");
    return false;
  }
  if (!section_end_usable(in, x.area(c), x.perimeter(c), x.inertia_zz(c), x.inertia_yy(c), x.gj(c), x.modulus(c),
                          0.0)) {
    return false;
  }
  copy_top_to_bottom(c);
  if (!in.read(x.type(c), x.nl_width(c), x.nl_depth(c), x.nl_diameter(c), x.void_diameter(c), x.corner_chamfer(c),
               x.nl_web_thickness(c), x.nl_flange_thickness(c), x.casing_diameter(c), x.casing_thickness(c),
               x.steel_diameter(c)) ||
      !in.read(x.steel_thickness(c), x.concrete_fc(c), x.casing_es(c), x.casing_fy(c), x.steel_es(c), x.steel_fy(c),
               x.embedded_steel(c), x.h_section(c), x.nl_aisc_family(c), unused) ||
      !in.read(fio::Text{x.nl_aisc_name(c), TEXT_LINE_LENGTH}) ||
      !in.read_counting({{BAR_COUNT_PLACE, MAX_SECTION_BARS}}, unused, x.rebar_layout(c), unused, unused,
                        x.rebar_count(c), x.rebar_area(c), x.rebar_diameter(c), x.rebar_cover(c), x.rebar_es(c),
                        x.rebar_fy(c), x.confined(c)) ||
      !in.count(x.rebar_count(c), "BARS OF A CROSS SECTION", MAX_SECTION_BARS) ||
      !in.read(x.tie_type(c), unused, unused, x.tie_count(c), x.tie_legs_y(c), x.tie_legs_z(c), x.tie_area(c),
               x.tie_diameter(c), x.tie_spacing(c), x.tie_fy(c)) ||
      !read_bar_lines(in, c, x.rebar_count(c), "BARS OF A CROSS SECTION", x.bar_a, x.bar_y, x.bar_z, x.bar_d) ||
      !in.read_counting({{BAR_COUNT_PLACE, MAX_SECTION_BARS}}, x.strand_type(c), unused, x.strand_layout(c), unused,
                        x.strand_count(c), x.strand_area(c), x.strand_diameter(c), x.strand_cover(c), x.strand_fu(c),
                        x.prestress_after_losses(c)) ||
      !in.count(x.strand_count(c), "STRANDS OF A CROSS SECTION", MAX_SECTION_BARS) ||
      !read_bar_lines(in, c, x.strand_count(c), "STRANDS OF A CROSS SECTION", x.strand_a, x.strand_y, x.strand_z,
                      x.strand_d)) {
    return false;
  }
  // A list that nothing uses: its count, three values, then one line per value.
  int n_unused = 0;
  if (!in.read(n_unused, unused, unused, unused_real, unused_real) || !in.discard_reals(n_unused)) return false;
  return in.read(unused, unused, x.mphi_set_zz(c), x.mphi_set_yy(c), x.nl_aisc_round(c), unused, unused,
                 x.strain_hardening(c), unused_real, x.esh(c), x.esu(c), unused, x.fu_fy(c),
                 x.prestress_loss_fraction(c), x.strand_es(c), x.bilinear_mphi(c));
}

}  // namespace

void read_cross_sections(InputReader& in) {
  auto& x = CrossSection;
  if (!in.section_count(SECTION_CROSS_SECTIONS, x.count, "CROSS SECTIONS", MAX_CROSS_SECTIONS)) {
    return;
  }
  // The real values and bar lists of these sections are zero: the records
  // were reset when this read began.
  int unused = 0;
  CountedList sections(in, "CROSS SECTIONS", x.count);
  for (int c = 1; c <= x.count; ++c) {
    sections.entry(c);
    if (!in.read(unused, unused, x.shape(c), x.nonlinear(c)) || !in.read(fio::Text{x.name(c), TEXT_LINE_LENGTH})) {
      return;
    }
    const bool read = x.nonlinear(c) == 0 ? read_elastic_section(in, c) : read_nonlinear_section(in, c);
    if (!read) return;
  }
}

}  // namespace pilecap::input_detail
