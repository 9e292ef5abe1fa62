// The largest (and a few smallest) values a real foundation can have, in the
// units the input gives them (English or SI by option 1). Each bound lies far
// beyond any soil, rock, pile or site on Earth, so it never refuses a real
// deck; it catches a value typed in the wrong unit or with its exponent
// mangled (a unit weight in kg/m3, a cohesion of 1E30), which the analysis
// would otherwise take as it stands. docs/input.md lists them.
#pragma once

#include <cmath>
#include <string>

#include "input/input_reader.hpp"
#include "model/conversions.hpp"

namespace pilecap::input_detail {

// A bound in the input's units: its value under English and under SI units,
// the unit texts, and why nothing real goes beyond it.
struct PhysicalBound {
  double english;
  double si;
  const char* english_text;  // the value and its unit as a message gives them
  const char* si_text;
  const char* why;
};

// Effective unit weight of a soil or rock: osmium, the densest metal, weighs
// 1410 pcf (222 kN/m3); a soil's effective unit weight is far less.
inline constexpr PhysicalBound MAX_UNIT_WEIGHT{1500.0, 240.0, "1500 PCF", "240 KN/M3",
                                               "HEAVIER THAN THE DENSEST METAL"};
// Strengths and stresses: the strongest rocks fail near 0.4 GPa and steel
// wire near 2 GPa. A stronger value may stand for a soil that does not
// yield, so the bound lies far beyond them, at 1,000 GPa.
inline constexpr PhysicalBound MAX_SOIL_STRESS{2e10, 1e9, "2E10 PSF", "1E9 KPA",
                                               "1,000 GPA, 500 TIMES THE STRENGTH OF STEEL WIRE"};
inline constexpr PhysicalBound MAX_ROCK_STRESS{1.5e8, 1e9, "1.5E8 PSI", "1E9 KPA",
                                               "1,000 GPA, 500 TIMES THE STRENGTH OF STEEL WIRE"};
// Moduli of elasticity: diamond, the stiffest material, has 1,200 GPa. A
// plate or pile made far stiffer stands for a rigid one (a very stiff plate
// reproduces a rigid cap), so the bound is a million times diamond's.
inline constexpr PhysicalBound MAX_MODULUS{1e15, 7e15, "1E15 PSI", "7E15 KPA",
                                           "A MILLION TIMES THE MODULUS OF DIAMOND, THE STIFFEST MATERIAL"};
// A subgrade modulus k is a modulus per depth: that bound per inch.
inline constexpr PhysicalBound MAX_SUBGRADE_MODULUS{1e15, 3e17, "1E15 PCI", "3E17 KN/M3",
                                                    "A MILLION TIMES THE MODULUS OF DIAMOND PER INCH OF DEPTH"};
// Lengths of the site (coordinates, depths, pile and cap lengths): 10 km,
// deeper than any borehole.
inline constexpr PhysicalBound MAX_SITE_LENGTH{33000.0, 10000.0, "33000 FT", "10000 M",
                                               "ABOUT 10 KM, DEEPER THAN ANY BOREHOLE"};
// The shortest pile: about an inch, far shorter than any pile or pier.
inline constexpr PhysicalBound MIN_PILE_LENGTH{0.1, 0.03, "0.1 FT", "0.03 M", "SHORTER THAN ANY PILE"};

// The bound's value in the input's units.
inline double bound_value(const PhysicalBound& bound) {
  return RunOptions.units == UNITS_SI ? bound.si : bound.english;
}

// "1500 PCF": the bound's value and unit as a message gives them.
inline std::string bound_text(const PhysicalBound& bound) {
  return RunOptions.units == UNITS_SI ? bound.si_text : bound.english_text;
}

// "THE UNIT WEIGHT IS AT MOST 1500 PCF; MORE IS HEAVIER THAN THE DENSEST
// METAL": what a value beyond the bound is told, what naming the quantity.
inline std::string beyond_bound(const PhysicalBound& bound, const std::string& what) {
  return what + " IS AT MOST " + bound_text(bound) + "; MORE IS " + bound.why;
}

// Ends the read, at the line given (0: the last line read), when the
// magnitude of value exceeds the bound.
inline bool within_bound(InputReader& in, double value, const PhysicalBound& bound, const std::string& what,
                         int line = 0) {
  if (!(std::fabs(value) > bound_value(bound))) return true;
  // A coordinate or depth may lie on either side of 0: its size is bounded.
  const std::string quantity = value < 0.0 ? "THE SIZE OF " + what : what;
  in.reject_at(in.section(), line == 0 ? in.line() : line, number_text(value), beyond_bound(bound, quantity));
  return false;
}

}  // namespace pilecap::input_detail
