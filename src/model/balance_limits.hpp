// The balance an answer of the cap must show, rigid or plate: its unbalanced
// forces within 5e-4 of its force scale and its unbalanced moments within
// 1e-3 of its moment scale (the larger of the load and the sum of the sizes
// of the piles' forces, or of their moments, with the embedded cap's), or
// within 10 lb and 120 lb-in (their equals in kN and kN-m). The shares are
// what the pile solutions resolve where the soil curves rise from a cusp at
// zero deflection: a cap that stands within the pile deflection tolerance of
// its solution there leaves up to 5e-4 of its vertical load unbalanced
// sideways.
#pragma once

namespace pilecap {

constexpr double CAP_BALANCE_FORCE_SHARE = 5e-4;
constexpr double CAP_BALANCE_MOMENT_SHARE = 1e-3;
constexpr double CAP_BALANCE_FORCE_FLOOR[2] = {10.0, 10.0 * 4.4482216152605e-3};       // lb; kN
constexpr double CAP_BALANCE_MOMENT_FLOOR[2] = {120.0, 120.0 * 1.129848290276167e-4};  // lb-in; kN-m

}  // namespace pilecap
