// A deck run whole in a folder of its own, read as pilecap-run reads it:
// one outcome a run, from the result-code file and the run log.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "tests/e2e/run_folder.hpp"
#include "tools/run_report.hpp"

namespace pilecap::testing {

// FOLDER_OUTCOMES
// The host's outcome of every run a folder's files hold, in deck order.
inline std::vector<host::RunOutcome> FOLDER_OUTCOMES(const RunFolder& folder) {
  return host::read_run_outcomes(folder.lines(RunFolder::RESULT_CODES_LINE), folder.lines(RunFolder::RUN_LOG_LINE));
}

// RUN_DECK_OUTCOMES
// Writes Names.dat and the deck into folder, runs the engine there, and
// returns the host's outcome of every run the deck holds, in deck order.
inline std::vector<host::RunOutcome> RUN_DECK_OUTCOMES(RunFolder& folder, const std::string& deck) {
  folder.write_names();
  folder.put(RunFolder::INPUT_LINE, deck);
  folder.run();
  return FOLDER_OUTCOMES(folder);
}

// A run that ends past its branch walks toward the share that failed in
// steps halved below its smallest, down to this share of it: the share it
// carried then lies on the grid of that finest step.
constexpr double WALK_FINEST_SHARE = 1.0 / 8.0;

// CARRIED_SHARE
// The share of its load a run that ended part way carried: a whole number
// of its smallest steps, which the percentage it prints (to hundredths)
// stands for. A run straight to the printed percentage instead falls short
// of that load by up to 5e-5 of it, which on a soft branch moves the head
// by a tenth of a percent.
inline double CARRIED_SHARE(double percent, double smallest_step) {
  return std::round(percent / 100.0 / smallest_step) * smallest_step;
}

}  // namespace pilecap::testing
