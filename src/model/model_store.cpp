// Model store: creation and release of the fixed-capacity tables, block by
// block in a fixed order. A failed creation undoes the tables created before
// it, so the next run starts clean.
#include "model/model_store.hpp"

#include <functional>
#include <vector>

#include "base/unit_labels.hpp"

namespace pilecap {

// Registers the model's global tables in one ordered list and creates or releases them through it.
// Each entry pairs two closures over a table, so tables of different element types and ranks can
// be walked by the same loops. Creation runs forward and stops at the first failure, releasing in
// reverse from the failing entry; a full release walks the whole list backwards. A position in the
// list also serves as the number by which a failure can be forced. Both entry points report
// through a status argument, where 0 means success.
static_assert(RESULT_HEADING_COLUMNS == NODAL_RESULT_COUNT, "one heading cell per result quantity");

// These records live at namespace scope because the list entries keep references to their members
// for as long as the program uses the list. A table added to one of them also needs an entry in a
// block below; without it neither ALLOCATE_MODEL_ARRAYS nor RELEASE_MODEL_ARRAYS reaches it.
PileTopResultsRecord PileTopResults;
NodeResultsRecord NodeResults;
EquivalentStiffnessRecord EquivalentStiffness;
EquivalentSpringsRecord EquivalentSprings;
LoadSetTableRecord LoadSetTable;
SoilMovementProfileRecord SoilMovementProfile;
ClosePileFactorsRecord ClosePileFactors;
PileTableRecord PileTable;
PileHeadMatricesRecord PileHeadMatrices;
PileLoadProfileRecord PileLoadProfile;
PlasticHingeTableRecord PlasticHingeTable;
PileNodesRecord PileNodes;
PileArrangementInputRecord PileArrangementInput;
GeneratedCurvePilesRecord GeneratedCurvePiles;
PileLayerDataRecord PileLayerData;
PileSoilDataRecord PileSoilData;
ComputedLsTableRecord ComputedLsTable;
GeneratedLsCurveRecord GeneratedLsCurve;
GeneratedTrCurveRecord GeneratedTrCurve;

namespace {

// Short names for the extents in the blocks below. T is the row count of nearly every table; D
// replaces it only for the load and movement tables of LoadSetTable.
constexpr int T = TABLE_CAPACITY;
constexpr int D = DEPTH_TABLE_CAPACITY;
constexpr int ROWS = PILE_NODE_ROWS;
constexpr int STATIONS = PILE_DEPTH_STATIONS;
// Last extent of the LoadSetTable point tables: each station holds a pair.
constexpr int POINT_AND_VALUE = 2;

// One table of the store: how to create it and how to release it.
struct StoreTable {
  // Returns false when the table could not be created, which makes ALLOCATE_MODEL_ARRAYS stop and
  // roll back.
  std::function<bool()> create;
  // Must tolerate a table whose create failed or was never called, since both the rollback and the
  // full release call it without checking.
  std::function<void()> release;
};

// The table is captured by reference, so the entry acts on the global itself and not on a copy.
// The name is captured as a bare pointer, which is sound for the string literals passed here but
// would dangle for a temporary string. Nothing is allocated until the create closure is called.
template <class Tab>
StoreTable one(Tab& table, const char* name, int n) {
  return {[&table, name, n] { return table.create(name, n); }, [&table] { table.release(); }};
}
// As one(), for a table with two extents; the first is the row count.
template <class Tab>
StoreTable two(Tab& table, const char* name, int n1, int n2) {
  return {[&table, name, n1, n2] { return table.create(name, n1, n2); }, [&table] { table.release(); }};
}
// As one(), for a table with three extents.
template <class Tab>
StoreTable three(Tab& table, const char* name, int n1, int n2, int n3) {
  return {[&table, name, n1, n2, n3] { return table.create(name, n1, n2, n3); }, [&table] { table.release(); }};
}

// The order of entries fixes the numbers used by set_failing_table_creation. This block holds 19
// tables, so number 1 is PileTopResults.max_global and the first table of block B is number 20.
// Inserting an entry shifts every number after it.
std::vector<StoreTable> block_a() {
  auto& P = PileTopResults;
  return {
      two(P.max_global, "PileTopResults.max_global", T, PILE_TOP_RESULT_COUNT),
      two(P.max_local, "PileTopResults.max_local", T, PILE_TOP_RESULT_COUNT),
      two(P.min_global, "PileTopResults.min_global", T, PILE_TOP_RESULT_COUNT),
      two(P.min_local, "PileTopResults.min_local", T, PILE_TOP_RESULT_COUNT),
      two(P.current_global, "PileTopResults.current_global", T, PILE_TOP_RESULT_COUNT),
      two(P.current_local, "PileTopResults.current_local", T, PILE_TOP_RESULT_COUNT),
      two(EquivalentStiffness.top, "EquivalentStiffness.top", T, EQUIVALENT_TOP_VALUES),
      three(NodeResults.max_env, "NodeResults.max_env", T, ROWS, NODAL_RESULT_COUNT),
      three(NodeResults.min_env, "NodeResults.min_env", T, ROWS, NODAL_RESULT_COUNT),
      three(NodeResults.current, "NodeResults.current", T, ROWS, NODAL_RESULT_COUNT),
      three(EquivalentStiffness.node, "EquivalentStiffness.node", T, ROWS, EQUIVALENT_NODE_VALUES),
      two(EquivalentSprings.node_spring, "EquivalentSprings.node_spring", T, ROWS),
      one(EquivalentSprings.axial_stiffness, "EquivalentSprings.axial_stiffness", T),
      one(EquivalentSprings.torsional_stiffness, "EquivalentSprings.torsional_stiffness", T),
      one(EquivalentSprings.axial_force, "EquivalentSprings.axial_force", T),
      three(LoadSetTable.loads.points, "LoadSetTable.loads", D, STATIONS, POINT_AND_VALUE),
      one(LoadSetTable.loads.num_points, "LoadSetTable.loads.num_points", D),
      three(LoadSetTable.movements.points, "LoadSetTable.movements", D, STATIONS, POINT_AND_VALUE),
      one(LoadSetTable.movements.num_points, "LoadSetTable.movements.num_points", D),
  };
}

// A record may be spread over blocks: the pile columns of GeneratedLsCurve and GeneratedTrCurve
// are created here, their points and point counts in block C. Neither record is complete until the
// whole list has been created.
std::vector<StoreTable> block_b() {
  auto& P = PileTable;
  auto& L = PileLoadProfile;
  // Every per-pile table has TABLE_CAPACITY rows so that the embedded-cap
  // entry after the last pile always fits.
  return {
      one(ClosePileFactors.p_factor_1, "ClosePileFactors.p_factor_1", T),
      one(ClosePileFactors.y_factor_1, "ClosePileFactors.y_factor_1", T),
      one(ClosePileFactors.p_factor_2, "ClosePileFactors.p_factor_2", T),
      one(ClosePileFactors.y_factor_2, "ClosePileFactors.y_factor_2", T),
      one(P.p_factor_saved, "PileTable.p_factor_saved", T),
      one(P.y_factor_saved, "PileTable.y_factor_saved", T),
      one(P.n_identical, "PileTable.n_identical", T),
      one(P.head_x, "PileTable.head_x", T),
      one(P.head_y, "PileTable.head_y", T),
      one(P.head_z, "PileTable.head_z", T),
      one(P.angle_extra, "PileTable.angle_extra", T),
      one(P.beta, "PileTable.beta", T),
      one(P.alpha, "PileTable.alpha", T),
      one(P.spring_zz, "PileTable.spring_zz", T),
      one(P.spring_yy, "PileTable.spring_yy", T),
      one(P.axial_factor, "PileTable.axial_factor", T),
      one(P.ground, "PileTable.ground", T),
      one(P.head_depth, "PileTable.head_depth", T),
      one(P.head_plan, "PileTable.head_plan", T),
      one(P.batter, "PileTable.batter", T),
      one(P.theta, "PileTable.theta", T),
      one(L.axial_resultant, "PileLoadProfile.axial_resultant", T),
      one(P.spacing, "PileTable.spacing", T),
      one(P.cos_alpha, "PileTable.cos_alpha", T),
      one(P.sin_alpha, "PileTable.sin_alpha", T),
      one(P.cos_beta, "PileTable.cos_beta", T),
      one(P.sin_beta, "PileTable.sin_beta", T),
      one(P.sin_theta, "PileTable.sin_theta", T),
      one(P.cos_theta, "PileTable.cos_theta", T),
      three(P.head_force, "PileTable.head_force", T, PILE_HEAD_DOFS, 1),
      three(P.head_stiffness, "PileTable.head_stiffness", T, PILE_HEAD_DOFS, PILE_HEAD_DOFS),
      three(PileHeadMatrices.matrix, "PileHeadMatrices", T, PILE_HEAD_DOFS, PILE_HEAD_DOFS),
      two(L.load_depth, "PileLoadProfile.load_depth", T, STATIONS),
      two(L.load_y, "PileLoadProfile.load_y", T, STATIONS),
      two(L.load_z, "PileLoadProfile.load_z", T, STATIONS),
      two(L.move_depth, "PileLoadProfile.move_depth", T, STATIONS),
      two(L.saved_load_y, "PileLoadProfile.saved_load_y", T, STATIONS),
      two(L.saved_load_z, "PileLoadProfile.saved_load_z", T, STATIONS),
      two(L.saved_move_y, "PileLoadProfile.saved_move_y", T, STATIONS),
      two(L.saved_move_z, "PileLoadProfile.saved_move_z", T, STATIONS),
      two(PlasticHingeTable.hinge_z, "PlasticHingeTable.hinge_z", T, ROWS),
      two(PlasticHingeTable.hinge_y, "PlasticHingeTable.hinge_y", T, ROWS),
      two(PileNodes.depth, "PileNodes.depth", T, ROWS),
      two(PileNodes.axial_x, "PileNodes.axial_x", T, ROWS),
      one(P.prop, "PileTable.prop", T),
      one(P.ls_curve, "PileTable.ls_curve", T),
      one(P.py_set, "PileTable.py_set", T),
      one(P.tr_curve, "PileTable.tr_curve", T),
      one(P.rfl_set, "PileTable.rfl_set", T),
      one(P.unused_column_8, "PileTable.unused_column_8", T),
      one(P.gen_ls_curve, "PileTable.gen_ls_curve", T),
      one(P.gen_tr_curve, "PileTable.gen_tr_curve", T),
      one(GeneratedLsCurve.pile, "GeneratedLsCurve.pile", T),
      one(GeneratedTrCurve.pile, "GeneratedTrCurve.pile", T),
      one(P.conn_zz, "PileTable.conn_zz", T),
      one(P.conn_yy, "PileTable.conn_yy", T),
      one(L.load_count, "PileLoadProfile.load_count", T),
      one(L.move_count, "PileLoadProfile.move_count", T),
      one(PlasticHingeTable.hinge_count_z, "PlasticHingeTable.hinge_count_z", T),
      one(PlasticHingeTable.hinge_count_y, "PlasticHingeTable.hinge_count_y", T),
      two(PileArrangementInput.real_2d, "PileArrangementInput.real_2d", T, ARRANGEMENT_REALS_2D),
      two(PileArrangementInput.real_3d, "PileArrangementInput.real_3d", T, ARRANGEMENT_REALS_3D),
      two(PileArrangementInput.int_2d, "PileArrangementInput.int_2d", T, ARRANGEMENT_INTS_2D),
      two(PileArrangementInput.int_3d, "PileArrangementInput.int_3d", T, ARRANGEMENT_INTS_3D),
      one(GeneratedCurvePiles.ls_piles, "GeneratedCurvePiles.ls_piles", T),
      one(GeneratedCurvePiles.tr_piles, "GeneratedCurvePiles.tr_piles", T),
  };
}

// Comes last, so a failure here rolls back blocks A and B as well.
std::vector<StoreTable> block_c() {
  return {
      two(PileLayerData.eq_depth, "PileLayerData.eq_depth", T, MAX_LAYERS_PER_PILE),
      two(PileLayerData.ultimate_resistance, "PileLayerData.ultimate_resistance", T, MAX_LAYERS_PER_PILE),
      one(PileSoilData.ground_line, "PileSoilData.ground_line", T),
      one(PileSoilData.first_node_reaction, "PileSoilData.first_node_reaction", T),
      two(PileLayerData.first_node, "PileLayerData.first_node", T, MAX_LAYERS_PER_PILE),
      two(PileLayerData.last_node, "PileLayerData.last_node", T, MAX_LAYERS_PER_PILE),
      two(ComputedLsTable.top_movement, "ComputedLsTable.top_movement", T, MAX_CURVE_POINTS),
      two(ComputedLsTable.top_load, "ComputedLsTable.top_load", T, MAX_CURVE_POINTS),
      two(ComputedLsTable.tip_movement, "ComputedLsTable.tip_movement", T, MAX_CURVE_POINTS),
      two(ComputedLsTable.tip_load, "ComputedLsTable.tip_load", T, MAX_CURVE_POINTS),
      two(GeneratedLsCurve.movement, "GeneratedLsCurve.movement", T, MAX_CURVE_POINTS),
      two(GeneratedLsCurve.load, "GeneratedLsCurve.load", T, MAX_CURVE_POINTS),
      one(GeneratedLsCurve.point_count, "GeneratedLsCurve.point_count", T),
      two(GeneratedTrCurve.rotation, "GeneratedTrCurve.rotation", T, MAX_CURVE_POINTS),
      two(GeneratedTrCurve.torque, "GeneratedTrCurve.torque", T, MAX_CURVE_POINTS),
      one(GeneratedTrCurve.point_count, "GeneratedTrCurve.point_count", T),
  };
}

// Every table in order of creation: blocks A, B, C.
const std::vector<StoreTable>& store_tables() {
  // Built once, on the first call, and constant afterwards. Creation, rollback, release and the
  // table count therefore all see the same tables in the same order.
  static const std::vector<StoreTable> tables = [] {
    std::vector<StoreTable> all = block_a();
    // The temporary vector lives until the loop ends, so its entries can be moved out instead of
    // copying their closures.
    for (auto& t : block_b()) all.push_back(std::move(t));
    for (auto& t : block_c()) all.push_back(std::move(t));
    return all;
  }();
  return tables;
}

// One-based number of the creation to fail; zero or a negative value forces no failure.
int failing_creation = 0;

}  // namespace

// The setting stays in force for every later ALLOCATE_MODEL_ARRAYS until it is set again; a forced
// failure does not clear it. Pass 0 to switch it off. A number above model_table_count() matches
// no table.
void set_failing_table_creation(int k) { failing_creation = k; }

// Counts list entries, whether or not their tables are created at the moment, and so gives the
// highest number that set_failing_table_creation can act on.
int model_table_count() { return static_cast<int>(store_tables().size()); }

// Either every table is created and status is 0, or the rollback has run and status is
// ALLOCATION_FAILED. Callers must check status before using any table.
void ALLOCATE_MODEL_ARRAYS(int& status) {
  const auto& tables = store_tables();
  for (std::size_t k = 0; k < tables.size(); ++k) {
    // The number is one-based and k zero-based, hence k + 1. With 3 set, tables 0 and 1 are
    // created, k = 2 is forced to fail without its create being called, and the rollback releases
    // 2, 1 and 0.
    const bool injected = failing_creation > 0 && static_cast<std::size_t>(failing_creation) == k + 1;
    if (injected || !tables[k].create()) {
      // Undo the tables created so far, so nothing survives into a later run.
      for (std::size_t done = k + 1; done-- > 0;) tables[done].release();
      // Set only after the rollback, which starts at the failing table itself so that anything a
      // partly finished create left behind is given to its release too.
      status = ALLOCATION_FAILED;
      return;
    }
  }
  status = 0;
}

// Releases in the reverse of the creation order, whatever was created before, and always reports
// 0.
void RELEASE_MODEL_ARRAYS(int& status) {
  const auto& tables = store_tables();
  // The index is unsigned, so the test comes before the decrement: the body sees size - 1 down to
  // 0, and an empty list would skip the loop.
  for (std::size_t k = tables.size(); k-- > 0;) tables[k].release();
  status = 0;
}

}  // namespace pilecap
