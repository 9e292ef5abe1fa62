// Distributed loads and soil movements at the nodes of a pile, in the pile's
// local lateral directions y and z. Tables of stations (position, value)
// are read against the distance of a node from the head along the axis
// (the pile's own load and movement tables) or against the node's vertical
// depth (the soil-movement profile carried onto the pile). Values are linear
// between stations and 0 outside a table. Node j is index j of the vectors.
// The soil's movement is asked for at the shares of its full movement that
// SoilMovementNow holds; no copy of it at a share is kept.
#include <cmath>

#include "base/numbers.hpp"
#include "pile/pile.hpp"
#include "soil/soil.hpp"

namespace pilecap {

namespace {

enum class NodeCoordinate { ALONG_AXIS, DEPTH };

// The interpolation of every table here: station(k) and value(k) of
// stations k = 1..count, tolerance the spacing below which two stations
// count as one. The search index carries over from node to node, the nodes
// running from head to tip.
template <class Station, class Value>
void values_at_nodes(int pile, Station s, Value f, int count, double tolerance, NodeCoordinate coordinate,
                     bool zero_above_ground, PileNodeVector& values) {
  const int n = PileProperty.n_increments(PileTable.prop(pile));
  const double ground_line = PileTable.head_depth(pile) + PileTable.ground(pile);
  const double band = NODE_LEVEL_BAND(pile);
  int c = 2;
  for (int j = 1; j <= n + 1; ++j) {
    const double xi = coordinate == NodeCoordinate::ALONG_AXIS ? PileNodes.axial_x(pile, j) - PileTable.head_depth(pile)
                                                               : PileNodes.depth(pile, j);
    values(j) = 0.0;
    if (count < 1 || xi < s(1) || xi > s(count)) continue;
    if (zero_above_ground && NODE_OFFSET_BELOW_LEVEL(PileNodes.depth(pile, j) - ground_line, band) < 0.0) continue;
    if (count == 1) {  // the node is at the one station
      values(j) = f(1);
      continue;
    }
    while (c < count && s(c) < xi) ++c;
    const double delta = s(c) - s(c - 1);
    if (std::fabs(delta) < tolerance) {
      values(j) = (f(c) + f(c - 1)) / 2;
    } else {
      values(j) = f(c - 1) + (xi - s(c - 1)) * (f(c) - f(c - 1)) / delta;
    }
  }
}

// The soil-movement profile carried onto one pile: per point k, its
// movement at the profile's share now, in the pile's y and z.
struct PileMovementProfile {
  Array1<double, SOIL_MOVEMENT_ROWS> move_y{}, move_z{};
};

// SOIL_MOVE_PROFILE_ON_PILE
// The profile's movement at the profile fraction, turned into the local
// lateral directions of the pile: in 2D the Y movement times the cosine of
// the batter, in 3D the horizontal vector (0, my, mz) turned by the pile's
// rotation.
void SOIL_MOVE_PROFILE_ON_PILE(int pile, PileMovementProfile& on_pile) {
  const auto& profile = SoilMovementProfile;
  const double fraction = SoilMovementNow.profile_fraction;
  for (int k = 1; k <= profile.count; ++k) {
    const double my = profile.scaled_move_y(k) * fraction;
    const double mz = profile.scaled_move_z(k) * fraction;
    if (RunOptions.dimension == MODEL_2D) {
      on_pile.move_y(k) = my * std::sin(HALF_PI - PileTable.batter(pile));
      on_pile.move_z(k) = 0.0;
      continue;
    }
    double sa, ca, sb, cb, st, ct;
    ANGLE_SIN_COS(PileTable.alpha(pile), sa, ca);
    ANGLE_SIN_COS(PileTable.beta(pile), sb, cb);
    ANGLE_SIN_COS(PileTable.theta(pile), st, ct);
    const double u = sb * (ca * my + sa * mz);
    const double v = ca * mz - sa * my;
    on_pile.move_y(k) = ct * u + st * v;
    on_pile.move_z(k) = ct * v - st * u;
  }
}

}  // namespace

SoilMovementNowRecord SoilMovementNow;

void SOIL_MOVEMENT_AT_NODES(int pile, PileNodeVector& y, PileNodeVector& z) {
  const auto& L = PileLoadProfile;
  const int n_sets = L.move_count(pile);
  if (n_sets > 0) {
    // The pile's own stations replace the profile on it.
    const double fraction = SoilMovementNow.set_fraction;
    auto station = [&](int k) { return L.move_depth(pile, k); };
    values_at_nodes(
        pile, station, [&](int k) { return L.saved_move_y(pile, k) * fraction; }, n_sets, RunConstants.small,
        NodeCoordinate::ALONG_AXIS, false, y);
    values_at_nodes(
        pile, station, [&](int k) { return L.saved_move_z(pile, k) * fraction; }, n_sets, RunConstants.small,
        NodeCoordinate::ALONG_AXIS, false, z);
    return;
  }
  const auto& profile = SoilMovementProfile;
  PileMovementProfile on_pile;
  SOIL_MOVE_PROFILE_ON_PILE(pile, on_pile);
  auto depth = [&](int k) { return profile.depth(k); };
  values_at_nodes(
      pile, depth, [&](int k) { return on_pile.move_y(k); }, profile.count, PROFILE_STATION_TOLERANCE,
      NodeCoordinate::DEPTH, true, y);
  values_at_nodes(
      pile, depth, [&](int k) { return on_pile.move_z(k); }, profile.count, PROFILE_STATION_TOLERANCE,
      NodeCoordinate::DEPTH, true, z);
}

void DIST_LOAD_AT_NODES_Y(int pile, PileNodeVector& values) {
  const auto& L = PileLoadProfile;
  values_at_nodes(
      pile, [&](int k) { return L.load_depth(pile, k); }, [&](int k) { return L.load_y(pile, k); }, L.load_count(pile),
      RunConstants.small, NodeCoordinate::ALONG_AXIS, false, values);
}
void DIST_LOAD_AT_NODES_Z(int pile, PileNodeVector& values) {
  const auto& L = PileLoadProfile;
  values_at_nodes(
      pile, [&](int k) { return L.load_depth(pile, k); }, [&](int k) { return L.load_z(pile, k); }, L.load_count(pile),
      RunConstants.small, NodeCoordinate::ALONG_AXIS, false, values);
}

void ZERO_NODE_VALUES(int pile, PileNodeVector& values) {
  const int n = PileProperty.n_increments(PileTable.prop(pile));
  for (int j = 1; j <= n + 1; ++j) values(j) = 0.0;
}

}  // namespace pilecap
