// What the stand-in host tells about a run, read from the files the engine
// leaves: the outcome of every load case and combination (result-code file),
// its name and the number of its pile warnings (run log), the final message
// of the run log, and the progress records of the status file. Everything
// here works on the text lines of those files, so it runs the same on a
// finished run and in tests.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pilecap::host {

enum class RunKind { Case, Combination };

// Outcomes from best to worst; a run with several result codes takes its
// worst. CutShort: a stop request ended the run inside its load steps;
// Stopped: a stop request came before the run began.
enum class Outcome { Completed, Partial, NoCapConvergence, NotAnalysed, CutShort, Stopped, NoResult };

// Points of a case that report apart from its own run at the total load:
// all of them, those that stopped part way, those with no converged step.
struct PointTally {
  int all = 0;
  int partial = 0;
  int failed = 0;
};

struct RunOutcome {
  RunKind kind = RunKind::Case;
  int number = 0;
  std::string name;  // without trailing blanks; empty when the log has none
  Outcome outcome = Outcome::NoResult;
  std::string percent;    // of the total load reached, as printed, for Partial
  int pile_warnings = 0;  // per-pile warning lines of the states the run printed (run log, after its trace)
  std::string note;       // the run's last NOTE line in the run log, without "NOTE:"
  // Pushover points: all of them, those that stopped part way, those with
  // no converged step. They do not change the outcome of the case's own run.
  int pushover_points = 0;
  int partial_points = 0;
  int failed_points = 0;
  // The factor points of a stiffness estimation (each by the code of its
  // last run) and the levels of a flexibility estimation report apart too,
  // as do the DOFs a flexibility estimation skipped for want of load (the
  // engine's "ANALYSIS SKIPPPED APPLIED FORCE AT CAP IS ZERO"), 1-based in
  // their order; flexibility_dofs is the estimation's count of DOFs (3 in
  // the plane, 6 in space) once its run at the total load began, else 0.
  PointTally estimation_points;
  PointTally flexibility_levels;
  std::vector<int> skipped_dofs;
  int flexibility_dofs = 0;
  // Stiffness points whose target search ended outside its tolerance
  // (result code 11); the case is then not fully completed.
  int missed_targets = 0;
  // The last solver run of the case began (its naming line is in the
  // result-code file) but wrote no result code: the engine left it.
  bool unfinished = false;
  std::string reached;  // percent of the load the last load step started from, as "37.50"
};

// The runs in the order of the result-code file, each with its outcome,
// its name and its pile warnings from the run log.
std::vector<RunOutcome> read_run_outcomes(const std::vector<std::string>& result_codes,
                                          const std::vector<std::string>& run_log);

// Completes the runs with those the input echo lists but the result-code
// file does not (a run the engine never reached), named from the echo. After
// a stop request (stopped) they are Stopped, and an unfinished run is
// CutShort at the load it had reached; otherwise they have no result.
void settle_unreached_runs(std::vector<RunOutcome>& runs, const std::vector<std::string>& input_echo, bool stopped);

// One line per run, e.g.
//   load case 2 "WIND ALONG Y": partial at 62.50 % of the load, 3 pile warnings
std::string describe(const RunOutcome& run);

// True when the run completed, no point or level of it fell short (a DOF
// skipped for want of load is not a shortfall) and every stiffness point
// reached its target.
bool fully_completed(const RunOutcome& run);

// True when a final message says that a stop request ended the analysis.
bool analysis_stopped(const std::vector<std::string>& message);

// The input warnings of the run log (a line that holds more values than
// its record reads), without the indentation.
std::vector<std::string> input_warnings(const std::vector<std::string>& run_log);

// The final message of the run log (the lines before the last execution
// time, back to the empty line above them), without the indentation.
std::vector<std::string> final_message(const std::vector<std::string>& run_log);

// True when a final message says the analysis ran to its end.
bool analysis_completed(const std::vector<std::string>& message);

// One record of the status file: the run loop's STARTED and FINISHED lines
// and the solver's iteration lines (which say that a run is under way).
struct ProgressRecord {
  RunKind kind = RunKind::Case;
  int number = 0;
  int total = 0;
  bool finished = false;
  // Where the solver is within the run, from a solver record's second line:
  // the load step (0: none), the fraction of the load (being solved in an
  // iteration record, reached in a step-completed record), the iteration (0
  // in a step-completed record) and the DOF or point of the run, as
  // "DOF 2, level 1" or "point 3" (empty for a plain run).
  int step = 0;
  double fraction = 0.0;
  int iteration = 0;
  std::string position;
  // The share of the load the run had reached (its last converged step)
  // when this step began, as a fraction; from the run log (StepTrace), not
  // the status file, and none when the host does not know it.
  std::optional<double> reached;
};

// The record at the head of the status file's text; none for the start
// record, an empty file or a record caught half written.
std::optional<ProgressRecord> parse_progress(const std::string& status_text);

// Where a run is, for the progress line, e.g.
//   load case 2/4: step 3, 25.00 % of the load reached, trying 37.50 %, iteration 4
//   load case 2/4: step 3 ended, 37.50 % of the load reached
// (without the share reached when the record has none: "step 3, 37.50 % of
// the load, iteration 4"); empty when the record does not say (a run loop
// record, the end of a stepping).
std::string describe_progress(const ProgressRecord& record);

// Follows the load steps of the solver runs in the run log, line by line:
//      GLOBAL ITERATIONS                                  (a run begins)
//      STEP     3, TCUR     0.7500, DTCUR     0.2500      (a step attempt)
//      END OF STEP     3 AFTER   12 ITERATIONS: CONVERGED
// A step attempt starts from the last converged share, TCUR - DTCUR, or
// the TCUR of the last step that converged where the last step's TCUR was
// cut back to the whole load (the plate's trace has no END OF STEP lines).
class StepTrace {
 public:
  void read(std::string_view line);
  // The share of the load (a fraction) the current run had reached when
  // its step n began; none when the trace has not shown that step of it.
  std::optional<double> start_of(int step) const;
  // The same for the run's latest step attempt; none before its first.
  std::optional<double> reached() const;

 private:
  std::map<int, double> starts_;  // by step number, of the current run
  int latest_ = 0;                // the step of the latest attempt
  double tcur_ = 0.0;             // its TCUR
  double converged_ = 0.0;        // the TCUR of the run's last converged step
};

// Turns the records seen (the status file holds only the newest one, so a
// poll can miss some) into the whole sequence of start and end lines: a run
// ended when a later one started.
class ProgressTracker {
 public:
  // Text added to the line of a run that starts, e.g. its load; none when
  // it returns an empty text.
  using StartDetail = std::string (*)(RunKind kind, int number);
  // The number of load cases the run has started, for a tracker whose
  // first record seen is a combination's (a short run can end every case
  // between two polls); 0 when the host does not know it.
  using CasesStarted = int (*)();
  explicit ProgressTracker(StartDetail start_detail = nullptr, CasesStarted cases_started = nullptr)
      : start_detail_(start_detail), cases_started_(cases_started) {}

  // The lines from the last one given up to this record; none when the
  // record is not newer.
  std::vector<std::string> advance(const ProgressRecord& record);

 private:
  struct Position {
    RunKind kind;
    int number;
    bool ended;
  };
  StartDetail start_detail_;
  CasesStarted cases_started_;
  std::optional<Position> last_;
  int case_total_ = 0;
};

}  // namespace pilecap::host
