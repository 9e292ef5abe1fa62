/* pilecap.h: the whole interface of libpilecap.so for a host program, in C
 * (C99 and later) and in C++. A host needs this header and the library,
 * nothing else of the engine.
 *
 * A host links with -lpilecap (or opens the library at run time and looks
 * the entries below up by their names) and, for each analysis:
 *
 *   1. takes the lock of the run folder (pilecap_lock_folder), so that no
 *      other run writes there while it does;
 *   2. writes "Names.dat" and changes into the folder (FILES below);
 *   3. removes or empties the stop-request file (line 18): a 1 left in it
 *      by an earlier run stops the next one at its start;
 *   4. calls DUVIZU and acts on its return code (RETURN CODES below);
 *   5. reads the outcome from the run log and the result-code file (RESULT
 *      CODES below), and asks pilecap_run_write_failure whether a write
 *      the file system refused cut any report.
 *
 * FILES. DUVIZU takes no arguments: it reads "Names.dat" in the current
 * folder, four lines it does not read, then one file name per line on
 * lines 5 to 28 (PILECAP_NAMES_LINES lines in all), each at most
 * PILECAP_NAME_MAX characters, relative to the current folder, holding no
 * control character and not ending in a blank. The line of each file is
 * named below (PILECAP_LINE_...); docs/outputs.md says what each file holds.
 * Only the input deck (line 5) must exist; the engine removes every file it
 * may write under these names as it starts and writes each report anew.
 * The echo insert (line 27) and the stop-request file (line 18) are kept.
 *
 * THREADS. The engine runs its parallel parts on at most the OpenMP thread
 * limit of the calling thread. Set the runtime's wait (OMP_WAIT_POLICY=PASSIVE
 * or GOMP_SPINCOUNT=1000) in the environment before the library is loaded:
 * the OpenMP runtime reads it once, as it loads. A host linked with
 * -lpilecap loads both as the process starts, before main, so the variable
 * must be in the environment the process starts with (set by the shell or
 * the program that starts it); setenv in main is too late. A host that opens
 * the library at run time (dlopen) may set it in main before the dlopen, as
 * pilecap-run does. Without it idle threads spin for milliseconds at every
 * barrier, and the engine then keeps itself to the processors other work
 * leaves free (one thread on a busy machine).
 *
 * Ignore SIGXFSZ, so that a write beyond the file size limit fails instead of
 * ending the process.
 */
#ifndef PILECAP_H
#define PILECAP_H

#if defined(__GNUC__)
#define PILECAP_EXPORT __attribute__((visibility("default")))
#else
#define PILECAP_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ------------------------------------------------------------ RETURN CODES
 * What DUVIZU returns. Any other positive value is the allocator's code: the
 * memory of the engine's tables could not be had, and nothing was read or
 * written. None of them is the analysis' outcome (see RESULT CODES). */
/* The run went from its start to its end, whatever the analysis' outcome. */
#define PILECAP_OK 0
/* Another process holds the lock of the current folder: nothing was read or
 * written. */
#define PILECAP_FOLDER_IN_USE 48
/* A call of DUVIZU runs in this process (on another thread): nothing was read
 * or written, in no folder, and that run goes on untouched. Call again once
 * it has returned. */
#define PILECAP_RUN_UNDER_WAY 49

/* ------------------------------------------------------ LINES OF Names.dat
 * Lines 1 to 4 are read and not used: any text, an empty line too, but each
 * must be there (pilecap-run writes "pilecap-run" on each). Each of lines 5
 * to 28 names one file. A "Names.dat" of fewer than 28 lines ends the run
 * before anything is read or written: there is no run log to say so. */
#define PILECAP_NAMES_FILE "Names.dat"
#define PILECAP_NAMES_LINES 28
#define PILECAP_NAME_MAX 256
#define PILECAP_LINE_INPUT 5             /* the input deck (read)                  */
#define PILECAP_LINE_ECHO 6              /* input echo report                      */
#define PILECAP_LINE_RESULTS 7           /* results report; a flexible cap's plate */
                                         /* files go to its folder                 */
#define PILECAP_LINE_SUMMARY 8           /* summary report: the answers            */
#define PILECAP_LINE_PLOT 9              /* plot-data file                         */
#define PILECAP_LINE_RUN_LOG 10          /* run log: warnings, the final message   */
#define PILECAP_LINE_RESULT_CODES 11     /* result-code file (RESULT CODES)        */
#define PILECAP_LINE_COMPUTATION 12      /* computation report (iterations)        */
#define PILECAP_LINE_STATUS 13           /* status file: the latest progress line  */
#define PILECAP_LINE_AXIAL_CURVES 14     /* axial and torsional curves, as text    */
#define PILECAP_LINE_FLEXIBILITY 15      /* flexibility columns of the cap         */
#define PILECAP_LINE_DOF_STEPS 16        /* steps of the flexibility DOF runs      */
#define PILECAP_LINE_PILE_SCRATCH 17     /* per-pile results scratch file          */
#define PILECAP_LINE_STOP 18             /* stop-request file (read): 1 stops      */
#define PILECAP_LINE_SPRINGS 19          /* equivalent springs file                */
#define PILECAP_LINE_STIFFNESS 20        /* equivalent stiffness matrices          */
#define PILECAP_LINE_AXIAL_WARNINGS 21   /* axial warnings of the piles            */
#define PILECAP_LINE_ITERATIONS 22       /* iteration dump                         */
#define PILECAP_LINE_AXIAL_DATA 23       /* axial curve data                       */
#define PILECAP_LINE_CURVE_EXPORT 24     /* exported p-y curves                    */
#define PILECAP_LINE_CAP_MODEL_PILES 25  /* pile data of the equivalent model      */
#define PILECAP_LINE_SUMMARY_SCRATCH 26  /* summary scratch file                   */
#define PILECAP_LINE_ECHO_INSERT 27      /* echo insert (read when present)        */
#define PILECAP_LINE_GENERATED_CURVES 28 /* generated axial curves                 */

/* ------------------------------------------------------------ RESULT CODES
 * The run log ends with the final message: "ANALYSIS COMPLETED", "*** ANALYSIS
 * STOPPED BY USER ***", or "* ERROR IN ANALYSIS *" and the lines naming the
 * error, followed by the execution time and processor lines.
 *
 * The result-code file (line 11) opens with three lines:
 *   "COMPUTATION RESULTS"
 *   the first title line of the input deck (80 characters)
 *   "LOAD CASES RESULTS "
 * then per load case "LOAD CASE :     n", per run of the case a line naming
 * the run ("      ANALYSIS DUE TO TOTAL LOAD" for the case's own run,
 * "      INCREMENTAL/PUSHOVER ANALYSIS, POINT : ..." for a pushover point,
 * "      DOF : ... POINT : ..." for a flexibility level, "      STIFFNESS
 * ESTIMATION, ..." for a stiffness search) and under it the run's code line;
 * then "LOAD COMBINATIONS RESULTS " and per combination "LOAD COMB. :     n",
 * its run line and code line; envelopes add "LOAD CASE ENV : 1" or "LOAD
 * COMB. ENV : 1" (minimum; 2 maximum) blocks ending "    1 CALCULATED AND
 * PRINTED". A case or combination the run did not reach has no block. A code
 * line holds the code right-aligned in five columns (code 9 in six), then
 * its text:
 *    1  "    1 ANALYSIS COMPLETED"
 *    2  "    2 SOLUTION AT    62.50 % OF THE TOTAL LOAD" (load reached, F8.2)
 *    3  "    3 NO CONVERGENCE ON PILE CAP"
 *    5  "    5 ANALYSIS SKIPPPED APPLIED FORCE AT CAP IS ZERO" (a flexibility
 *       level whose load is zero)
 *    9  "     9 ANALYSIS NOT PERFORMED" (the reason is the last "NOTE:" line
 *       of the run's block in the run log)
 *    10 "    10 ANALYSIS COMPLETED" (a step of a stiffness search)
 *    11 "    11 TARGET DEFLECTION NOT REACHED" (the last run of a stiffness
 *       point whose search ended outside its tolerance: the point has no
 *       stiffness matrix and "-1" before its "N:" on the computation
 *       report; the case's other runs keep their own codes) */
#define PILECAP_RESULT_COMPLETED 1
#define PILECAP_RESULT_PARTIAL_LOAD 2
#define PILECAP_RESULT_NO_CONVERGENCE 3
#define PILECAP_RESULT_ZERO_CAP_FORCE 5
#define PILECAP_RESULT_NOT_PERFORMED 9
#define PILECAP_RESULT_SEARCH_STEP 10
#define PILECAP_RESULT_TARGET_NOT_REACHED 11

/* The outcome of a case is the code of its own run (under "ANALYSIS DUE TO
 * TOTAL LOAD", or the one code of a plain case or combination). The codes of
 * its pushover points, of the last run of each stiffness estimation point
 * and of each flexibility level tell how those went, apart from it; code 5
 * marks a degree of freedom a flexibility estimation skipped because the
 * case puts no load on it, not a failure.
 *
 * The status file (line 13) holds the newest progress record only. Its
 * solver records name the step, the share of the load being tried (TCUR) and
 * the iteration; " STEP:    n TCUR: ... COMPLETED" follows every step
 * attempt with the share reached, and " STEP:    n COMPLETED" ends every
 * stepping, a case stopped part way or without a converged step too. It
 * says where a run is, never how it ended: read that here. */

/* ----------------------------------------------------------------- ENTRIES */

/* DUVIZU
 * Runs one analysis from the files named in "Names.dat" in the current
 * folder. Takes the folder's lock for the run (it runs when this process
 * already holds it). One run at a time in a process: the engine's records
 * are global; runs one after the other each start afresh.
 * Returns PILECAP_OK, PILECAP_FOLDER_IN_USE, PILECAP_RUN_UNDER_WAY or the
 * allocator's code (see RETURN CODES). */
PILECAP_EXPORT int DUVIZU(void);

/* The kinds of run pilecap_run_start_hook hands over. */
#define PILECAP_RUN_CASE 0
#define PILECAP_RUN_COMBINATION 1

/* Called as every load case and combination starts, before its status
 * record, on the thread that called DUVIZU: its kind (PILECAP_RUN_...), its
 * number (1-based), its load at the cap origin (6 values: FX, FY, FZ, MX, MY,
 * MZ, in the units of the reports; zero for a case whose loads are given at
 * a point) and the labels of those units ("KIP", "KIP-IN"). The order is the
 * reports' (forces along X, Y, Z, then moments about X, Y, Z), not the input
 * deck's FX, FY, MZ, FZ, MY, MX: load_at_origin[2] is FZ and [5] is MZ. */
typedef void (*pilecap_run_start_hook)(int run_kind, int index, const double* load_at_origin, const char* force_label,
                                       const char* moment_label);

/* pilecap_set_run_start_hook
 * Sets the function called as each run starts, for every later call of
 * DUVIZU in the process; NULL calls nothing (the default). */
PILECAP_EXPORT void pilecap_set_run_start_hook(pilecap_run_start_hook hook);

/* pilecap_run_write_failure
 * The first write of the last run that the file system refused (a full
 * disk, a file beyond the size limit, a quota), which may have cut the run
 * log itself. Returns its error number (errno), 0 when every write of the
 * run succeeded; copies the file's name as "Names.dat" gives it into file
 * (at most size - 1 characters and a NUL; nothing when file is NULL). */
PILECAP_EXPORT int pilecap_run_write_failure(char* file, int size);

/* The lock of a run folder: the kernel's flock on the file "pilecap.lock" in
 * the folder, so it ends with the process that holds it, however that ends.
 * Its holder writes its process id into the file. DUVIZU takes it for its
 * run; a host that writes "Names.dat" takes it first and holds it until
 * DUVIZU returned, so no other run writes there between the two. */
#define PILECAP_LOCK_FILE "pilecap.lock"
#define PILECAP_LOCK_TAKEN 0          /* this call holds it now                */
#define PILECAP_LOCK_HELD_HERE 1      /* another open in this process holds it */
#define PILECAP_LOCK_HELD_ELSEWHERE 2 /* another process holds it              */
#define PILECAP_LOCK_UNAVAILABLE 3    /* cannot be opened or locked (errno)    */

/* pilecap_lock_folder
 * Takes the lock of folder ("" or NULL: the current one) without waiting.
 * Returns one of PILECAP_LOCK_...; *lock_file is the open lock file when
 * TAKEN (pass it to pilecap_unlock_folder), -1 otherwise; *holder is the
 * process that holds it when HELD_ELSEWHERE or HELD_HERE (0 when unknown).
 * The lock file is never followed through a symbolic link. */
PILECAP_EXPORT int pilecap_lock_folder(const char* folder, int* lock_file, long* holder);

/* pilecap_unlock_folder
 * Empties the lock file and closes it, which lets the lock go; *lock_file
 * becomes -1. Nothing for -1. */
PILECAP_EXPORT void pilecap_unlock_folder(int* lock_file);

#ifdef __cplusplus
}
#endif

#endif /* PILECAP_H */
