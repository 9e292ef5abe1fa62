// The order in which the frontal solver takes the elements. The front holds
// the equations of every node entered and not yet left, so a mesh taken
// along its long side has a front as wide as that side, and each equation's
// elimination costs about the front squared. Measured are the element
// numbers as given and sweeps along x and along y (bands of one centroid
// coordinate, each taken across); the cheapest wins, the given order on a
// tie, so a mesh numbered across its short side keeps its order and its
// rounding. Elements and nodes count from 1; an order lists element numbers.
#include <algorithm>
#include <numeric>
#include <vector>

#include "plate/plate.hpp"

namespace pilecap {

namespace {

// Centroids along a sweep closer than this share of the mesh's extent lie
// in one band: the nodes of a regular mesh are placed by sums that round
// differently from row to row.
constexpr double BAND_SHARE = 1e-9;

struct FrontProfile {
  int largest = 0;    // most equations active at once
  double cost = 0.0;  // sum over the elements of the active equations squared
};

// The front of an order: a node enters with the first element taken that
// holds it and leaves after the last. Node numbers must lie in 1..NPOIN.
FrontProfile profile_of(const std::vector<int>& order) {
  const PlateControlRecord& c = PlateControl;
  const auto elements = order.size();
  std::vector<int> first(static_cast<std::size_t>(c.NPOIN) + 1, 0), last(static_cast<std::size_t>(c.NPOIN) + 1, 0);
  for (std::size_t k = 1; k <= elements; ++k) {
    for (int p = 1; p <= c.NNODE; ++p) {
      const auto node = static_cast<std::size_t>(PlateModel.element_nodes(order[k - 1], p));
      if (first[node] == 0) first[node] = static_cast<int>(k);
      last[node] = static_cast<int>(k);
    }
  }
  std::vector<int> changes(elements + 2, 0);
  for (std::size_t node = 1; node < first.size(); ++node) {
    if (first[node] == 0) continue;
    changes[static_cast<std::size_t>(first[node])] += PLATE_NODE_DOFS;
    changes[static_cast<std::size_t>(last[node]) + 1] -= PLATE_NODE_DOFS;
  }
  FrontProfile profile;
  int active = 0;
  for (std::size_t k = 1; k <= elements; ++k) {
    active += changes[k];
    profile.largest = std::max(profile.largest, active);
    profile.cost += static_cast<double>(active) * active;
  }
  return profile;
}

// The mean of the element's node coordinates along `axis` (1: x, 2: y).
double centroid(int element, int axis) {
  double sum = 0.0;
  for (int p = 1; p <= PlateControl.NNODE; ++p) {
    sum += PlateModel.node_coordinates(PlateModel.element_nodes(element, p), axis);
  }
  return sum / PlateControl.NNODE;
}

// The elements swept along `axis`: in bands of equal centroid along it,
// from the lowest, each band across in the other axis, then by number.
std::vector<int> sweep(int axis) {
  const int elements = PlateControl.NELEM;
  const int across = axis == 1 ? 2 : 1;
  std::vector<double> along_at(static_cast<std::size_t>(elements) + 1), across_at(along_at.size());
  for (int e = 1; e <= elements; ++e) {
    along_at[static_cast<std::size_t>(e)] = centroid(e, axis);
    across_at[static_cast<std::size_t>(e)] = centroid(e, across);
  }
  std::vector<int> order(static_cast<std::size_t>(elements));
  std::iota(order.begin(), order.end(), 1);
  auto along = [&](int e) { return along_at[static_cast<std::size_t>(e)]; };
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return along(a) < along(b); });
  const double extent = elements > 0 ? along(order.back()) - along(order.front()) : 0.0;
  const double band_width = BAND_SHARE * extent;
  std::vector<int> band(along_at.size(), 0);
  int current = 0;
  double band_start = 0.0;
  for (std::size_t k = 0; k < order.size(); ++k) {
    const int e = order[k];
    if (k == 0 || along(e) - band_start > band_width) {
      ++current;
      band_start = along(e);
    }
    band[static_cast<std::size_t>(e)] = current;
  }
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const auto ia = static_cast<std::size_t>(a), ib = static_cast<std::size_t>(b);
    if (band[ia] != band[ib]) return band[ia] < band[ib];
    return across_at[ia] < across_at[ib];
  });
  return order;
}

}  // namespace

int PLATE_ELIMINATION_ORDER(std::vector<int>& order) {
  order.resize(static_cast<std::size_t>(std::max(PlateControl.NELEM, 0)));
  std::iota(order.begin(), order.end(), 1);
  FrontProfile best = profile_of(order);
  for (int axis = 1; axis <= PLATE_DIMENSIONS; ++axis) {
    std::vector<int> candidate = sweep(axis);
    const FrontProfile profile = profile_of(candidate);
    if (profile.cost < best.cost) {
      best = profile;
      order = std::move(candidate);
    }
  }
  return best.largest;
}

}  // namespace pilecap
