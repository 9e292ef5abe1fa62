// The input records and their reset at the start of every read. Small
// records are assigned their defaults; the large curve tables get fresh zeroed
// memory, so a small model never makes them resident. The reduction factors
// of every pile entry start at 1.0.
#include "model/input_records.hpp"

#include <new>

namespace pilecap {

// Holds the single instance of each input record and the one routine that returns them all to
// their starting state. RESET_INPUT_RECORDS first rebuilds the small records, then resets the
// counts and reduction factors kept in the model store, and leaves the curve tables to the end.
// UserPyCurveSet, MomentCurvatureInput, SectionCurveInput and SectionBilinearInput are not rebuilt
// whole: their fields are cleared one by one and their tables created again. If one table cannot
// be created, all the curve tables are released and the status reports it.
RunTitleRecord RunTitle;
RunOptionsRecord RunOptions;
RunConstantsRecord RunConstants;
MomentCurvatureSetRecord MomentCurvatureSet;
CapGeometryRecord CapGeometry;
CapPassiveElementRecord CapPassiveElement;
CapPlateInputRecord CapPlateInput;
LoadCaseRecord LoadCase;
LoadCombinationRecord LoadCombination;
ConcentratedLoadRecord ConcentratedLoad;
LoadAssignmentRecord LoadAssignment;
SpecifiedDofDataRecord SpecifiedDofData;
EnvelopeOptionsRecord EnvelopeOptions;
ResultColumnSelectionRecord ResultColumnSelection;
PropertySetInputRecord PropertySetInput;
CrossSectionRecord CrossSection;
SoilLayerInputRecord SoilLayerInput;
PyPrintRequestRecord PyPrintRequest;
UserPyCurveSetRecord UserPyCurveSet;
UserLsCurveRecord UserLsCurve;
UserTrCurveRecord UserTrCurve;
DepthFactorTableRecord DepthFactorTable;
PyExportRequestRecord PyExportRequest;
MomentCurvatureInputRecord MomentCurvatureInput;
SectionCurveInputRecord SectionCurveInput;
SectionBilinearInputRecord SectionBilinearInput;

namespace {

// The neutral value of a multiplier; the zero that other fields start from would wipe out whatever
// it multiplies.
constexpr double INITIAL_REDUCTION_FACTOR = 1.0;

// Rebuilds a record in place with its defaults; some records are too large
// for a temporary on the stack.
template <class Record>
void renew(Record& record) {
  // The destructor has to run first so that strings and tables held by the record give back their
  // memory. The new object then takes the same storage, so the extern names and references to the
  // record stay valid.
  record.~Record();
  new (&record) Record{};
}

// Fresh zeroed (set, curve, point) tables; false when memory cannot be had.
bool recreate(Table3<double>& table, const char* name, int n1, int n2, int n3) {
  return table.create(name, n1, n2, n3);
}

// Clears the headers of one bending direction, then creates its two tables. Each spans 100
// sections x 25 curves x 400 points, or 1,000,000 doubles (about 8 MB). The count belongs to the
// enclosing record and is reset by reset_curve_tables.
bool reset_curve_part(SectionCurvePart& part, const char* moment_name, const char* curvature_name) {
  part.label.fill(0);
  part.num_axial_loads.fill(0);
  part.axial_load.fill(0.0);
  part.num_points.fill(0);
  return recreate(part.moment, moment_name, MAX_CROSS_SECTIONS, MAX_MPHI_CURVES, MAX_MPHI_POINTS) &&
         recreate(part.curvature, curvature_name, MAX_CROSS_SECTIONS, MAX_MPHI_CURVES, MAX_MPHI_POINTS);
}

// Only the fields added by the bilinear part are cleared here; the part is then passed on as its
// base type for the shared headers and tables.
bool reset_bilinear_part(SectionBilinearPart& part, const char* moment_name, const char* curvature_name) {
  part.moment_0.fill(0.0);
  part.yield_index.fill(0);
  part.second_yield_index.fill(0);
  return reset_curve_part(part, moment_name, curvature_name);
}

// These records are cleared by hand, so a field added to one of them must be reset here too, or it
// keeps its value from the previous read.
bool reset_curve_tables() {
  auto& py = UserPyCurveSet;
  py.count = 0;
  py.set_label.fill(0);
  py.read_num_curves.fill(0);
  py.read_depth.fill(0.0);
  py.read_num_points.fill(0);
  py.num_curves.fill(0);
  py.curve_depth.fill(0.0);
  py.num_points.fill(0);
  auto& mphi = MomentCurvatureInput;
  mphi.set_label.fill(0);
  mphi.num_curves.fill(0);
  mphi.axial_load.fill(0.0);
  mphi.num_points.fill(0);
  SectionCurveInput.count = 0;
  SectionBilinearInput.count = 0;
  auto& sets = MomentCurvatureSet;
  // The chain stops at the first table that fails, leaving later ones untouched, so after a false
  // result the caller must release the whole set. A table added here also belongs in
  // release_curve_tables.
  return recreate(sets.moment, "MomentCurvatureSet.moment", MAX_MPHI_SETS, MAX_MPHI_CURVES, MAX_MPHI_POINTS) &&
         recreate(sets.curvature, "MomentCurvatureSet.curvature", MAX_MPHI_SETS, MAX_MPHI_CURVES, MAX_MPHI_POINTS) &&
         recreate(sets.bilinear_moment, "MomentCurvatureSet.bilinear_moment", MAX_MPHI_SETS, MAX_MPHI_CURVES,
                  MAX_BILINEAR_POINTS) &&
         recreate(sets.bilinear_curvature, "MomentCurvatureSet.bilinear_curvature", MAX_MPHI_SETS, MAX_MPHI_CURVES,
                  MAX_BILINEAR_POINTS) &&
         recreate(py.read_p, "UserPyCurveSet.read_p", MAX_PY_SETS, MAX_PY_CURVES_PER_SET, MAX_CURVE_POINTS) &&
         recreate(py.read_y, "UserPyCurveSet.read_y", MAX_PY_SETS, MAX_PY_CURVES_PER_SET, MAX_CURVE_POINTS) &&
         recreate(py.p, "UserPyCurveSet.p", MAX_PY_SETS, MAX_PY_CURVES_PER_SET, MAX_CURVE_POINTS) &&
         recreate(py.y, "UserPyCurveSet.y", MAX_PY_SETS, MAX_PY_CURVES_PER_SET, MAX_CURVE_POINTS) &&
         recreate(mphi.moment, "MomentCurvatureInput.moment", MAX_INPUT_MPHI_SETS, MAX_MPHI_CURVES, MAX_MPHI_POINTS) &&
         recreate(mphi.curvature, "MomentCurvatureInput.curvature", MAX_INPUT_MPHI_SETS, MAX_MPHI_CURVES,
                  MAX_MPHI_POINTS) &&
         reset_curve_part(SectionCurveInput.zz, "SectionCurveInput.zz.moment", "SectionCurveInput.zz.curvature") &&
         reset_curve_part(SectionCurveInput.yy, "SectionCurveInput.yy.moment", "SectionCurveInput.yy.curvature") &&
         reset_bilinear_part(SectionBilinearInput.zz, "SectionBilinearInput.zz.moment",
                             "SectionBilinearInput.zz.curvature") &&
         reset_bilinear_part(SectionBilinearInput.yy, "SectionBilinearInput.yy.moment",
                             "SectionBilinearInput.yy.curvature");
}

// Goes through all 18 tables of the creation chain, whether or not the chain reached them, so that
// no partial set remains.
void release_curve_tables() {
  for (Table3<double>* table :
       {&MomentCurvatureSet.moment, &MomentCurvatureSet.curvature, &MomentCurvatureSet.bilinear_moment,
        &MomentCurvatureSet.bilinear_curvature, &UserPyCurveSet.read_p, &UserPyCurveSet.read_y, &UserPyCurveSet.p,
        &UserPyCurveSet.y, &MomentCurvatureInput.moment, &MomentCurvatureInput.curvature, &SectionCurveInput.zz.moment,
        &SectionCurveInput.zz.curvature, &SectionCurveInput.yy.moment, &SectionCurveInput.yy.curvature,
        &SectionBilinearInput.zz.moment, &SectionBilinearInput.zz.curvature, &SectionBilinearInput.yy.moment,
        &SectionBilinearInput.yy.curvature}) {
    table->release();
  }
}

// The counts and profile points of the input tables of the model store; the
// tables themselves come zeroed from their creation at the start of the run.
void reset_store_counts() {
  LoadSetTable.loads.count = 0;
  LoadSetTable.movements.count = 0;
  PileArrangementInput.n_rows_2d = 0;
  PileArrangementInput.n_piles_3d = 0;
  GeneratedCurvePiles.ls_count = 0;
  GeneratedCurvePiles.tr_count = 0;
  auto& profile = SoilMovementProfile;
  profile.count = 0;
  // Here the count alone is not enough: the five point lists are zeroed as well.
  for (auto* points :
       {&profile.depth, &profile.scaled_move_y, &profile.scaled_move_z, &profile.read_move_y, &profile.read_move_z}) {
    points->fill(0.0);
  }
}

// Runs to TABLE_CAPACITY, one past MAX_PILES, so the embedded cap's entry after the last pile gets
// its factors too.
void reset_reduction_factors() {
  for (int p = 1; p <= TABLE_CAPACITY; ++p) {
    ClosePileFactors.p_factor_1(p) = INITIAL_REDUCTION_FACTOR;
    ClosePileFactors.y_factor_1(p) = INITIAL_REDUCTION_FACTOR;
    ClosePileFactors.p_factor_2(p) = INITIAL_REDUCTION_FACTOR;
    ClosePileFactors.y_factor_2(p) = INITIAL_REDUCTION_FACTOR;
    PileTable.p_factor_saved(p) = INITIAL_REDUCTION_FACTOR;
    PileTable.y_factor_saved(p) = INITIAL_REDUCTION_FACTOR;
  }
}

}  // namespace

void RESET_INPUT_RECORDS(int& status) {
  renew(RunTitle);
  renew(RunOptions);
  renew(RunConstants);
  // Must come before reset_curve_tables, because rebuilding this record destroys the four tables
  // it owns.
  renew(MomentCurvatureSet);
  renew(CapGeometry);
  renew(CapPassiveElement);
  renew(CapPlateInput);
  renew(LoadCase);
  renew(LoadCombination);
  renew(ConcentratedLoad);
  renew(LoadAssignment);
  renew(SpecifiedDofData);
  renew(EnvelopeOptions);
  renew(ResultColumnSelection);
  renew(PropertySetInput);
  renew(CrossSection);
  renew(SoilLayerInput);
  renew(PyPrintRequest);
  renew(UserLsCurve);
  renew(UserTrCurve);
  renew(DepthFactorTable);
  renew(PyExportRequest);
  reset_store_counts();
  reset_reduction_factors();
  // The status is written only on failure, so the caller must set it beforehand. By this point the
  // other records are already reset, but no curve table may be used after a failure.
  if (!reset_curve_tables()) {
    release_curve_tables();
    status = ALLOCATION_FAILED;
  }
}

}  // namespace pilecap
