// The lines of the result-code file, one per outcome.
#include "model/result_codes.hpp"

#include "base/fio.hpp"
#include "model/run_state.hpp"

namespace pilecap {

namespace {

//     1 ANALYSIS COMPLETED
constexpr const char* COMPLETED_LAYOUT = "(\"    1 ANALYSIS COMPLETED\")";
//     2 SOLUTION AT    62.50 % OF THE TOTAL LOAD
constexpr const char* PARTIAL_LOAD_LAYOUT = "(\"    2 SOLUTION AT \",F8.2,\" % OF THE TOTAL LOAD\")";
constexpr const char* NO_CAP_CONVERGENCE_LAYOUT = "(\"    3 NO CONVERGENCE ON PILE CAP\")";
constexpr const char* SKIPPED_ZERO_FORCE_LAYOUT = "(\"    5 ANALYSIS SKIPPPED APPLIED FORCE AT CAP IS ZERO\")";
//      9 ANALYSIS NOT PERFORMED   (the code one column further right)
constexpr const char* NOT_PERFORMED_LAYOUT = "(\"     9 ANALYSIS NOT PERFORMED\")";
// Four blanks and two digits put the last digit in column 6, level with the 9 above, while codes 1
// to 5 stand in column 5. The wording equals that of code 1, so only the number tells the two
// apart.
constexpr const char* ESTIMATION_COMPLETED_LAYOUT = "(\"    10 ANALYSIS COMPLETED\")";
constexpr const char* TARGET_NOT_REACHED_LAYOUT = "(\"    11 TARGET DEFLECTION NOT REACHED\")";

}  // namespace

// The number on the line comes from the layout's text, not from code, so a new outcome needs its
// constant, a layout and a case here. Write results are not looked at; CHECK_FILE_WRITES picks up
// refused data later.
void WRITE_RESULT_CODE(int code, double percent) {
  switch (code) {
    case RESULT_COMPLETED:
      fio::write(UNIT_RESULT_CODES, COMPLETED_LAYOUT);
      break;
    case RESULT_PARTIAL_LOAD:
      // The value is printed unscaled: 62.5 gives 62.50, while a fraction of 0.5 would read as
      // 0.50 %.
      fio::write(UNIT_RESULT_CODES, PARTIAL_LOAD_LAYOUT, percent);
      break;
    case RESULT_NO_CAP_CONVERGENCE:
      fio::write(UNIT_RESULT_CODES, NO_CAP_CONVERGENCE_LAYOUT);
      break;
    case RESULT_SKIPPED_ZERO_CAP_FORCE:
      fio::write(UNIT_RESULT_CODES, SKIPPED_ZERO_FORCE_LAYOUT);
      break;
    case RESULT_NOT_PERFORMED:
      fio::write(UNIT_RESULT_CODES, NOT_PERFORMED_LAYOUT);
      break;
    case RESULT_ESTIMATION_COMPLETED:
      fio::write(UNIT_RESULT_CODES, ESTIMATION_COMPLETED_LAYOUT);
      break;
    case RESULT_TARGET_NOT_REACHED:
      fio::write(UNIT_RESULT_CODES, TARGET_NOT_REACHED_LAYOUT);
      break;
    // An unlisted code such as 4 ends here, and the caller gets no sign of it.
    default:
      break;
  }
}

}  // namespace pilecap
