// A deck run whole in a folder of its own, read as pilecap-run reads it:
// one outcome a run, from the result-code file and the run log.
#pragma once

#include <string>
#include <vector>

#include "tests/e2e/run_folder.hpp"
#include "tools/run_report.hpp"

namespace pilecap::testing {

// RUN_DECK_OUTCOMES
// Writes Names.dat and the deck into folder, runs the engine there, and
// returns the host's outcome of every run the deck holds, in deck order.
inline std::vector<host::RunOutcome> RUN_DECK_OUTCOMES(RunFolder& folder, const std::string& deck) {
  folder.write_names();
  folder.put(RunFolder::INPUT_LINE, deck);
  folder.run();
  return host::read_run_outcomes(folder.lines(RunFolder::RESULT_CODES_LINE), folder.lines(RunFolder::RUN_LOG_LINE));
}

}  // namespace pilecap::testing
