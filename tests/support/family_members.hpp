// The members of a whole-run family that a build runs. Under AddressSanitizer
// and UBSan (PILECAP_SANITIZE, which CMake hands the tests) a whole run costs
// about ten times what it costs in Release (at -O1), so a family keeps there one
// member per distinct road, the way its run goes through the engine (plane
// or space, rigid cap or plate, loads or moving soil, a pinned or fixed
// head, a result road), and leaves the repetitions (other soils, sizes,
// directions, magnitudes of the same road) to Release, which runs them all.
// A family names the road of a member; the first member of each road stands
// for it. The choice is fixed by the list's order, so a parameterised suite
// filtered this way instantiates the same members in every process.
#pragma once

#include <initializer_list>
#include <iterator>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace pilecap::testing {

#ifdef PILECAP_SANITIZE
inline constexpr bool SANITIZED_BUILD = true;
#else
inline constexpr bool SANITIZED_BUILD = false;
#endif

// FAMILY_MEMBERS
// Every member of members in a plain build; under the sanitizers the first
// member of each road, in their order.
//   in: members  the family, in the order its members stand
//   in: road_of  the road of a member, as text (members of equal text take
//                one road)
template <class Members, class RoadOf>
auto FAMILY_MEMBERS(const Members& members, RoadOf road_of) {
  std::vector<std::decay_t<decltype(*std::begin(members))>> kept;
  std::set<std::string> roads;
  for (const auto& member : members) {
    if (!SANITIZED_BUILD || roads.insert(road_of(member)).second) kept.push_back(member);
  }
  return kept;
}

// ROAD_REPEATS
// Values of a loop whose runs all take one road: all of them in a plain
// build, the first under the sanitizers.
template <class Values>
auto ROAD_REPEATS(const Values& values) {
  std::vector<std::decay_t<decltype(*std::begin(values))>> kept;
  for (const auto& value : values) {
    if (SANITIZED_BUILD && !kept.empty()) break;
    kept.push_back(value);
  }
  return kept;
}
template <class T>
std::vector<T> ROAD_REPEATS(std::initializer_list<T> values) {
  return ROAD_REPEATS<std::initializer_list<T>>(values);
}

}  // namespace pilecap::testing
