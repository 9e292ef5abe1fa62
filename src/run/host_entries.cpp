// The entries of include/pilecap.h beside DUVIZU, as the C functions a host
// calls: the run-start hook, the refused write of the last run and the lock
// of a run folder. Each hands over to the engine's own routine; the
// constants the header gives hosts are checked here against the engine's.
#include <string_view>
#include <type_traits>

#include "analysis/analysis.hpp"
#include "model/analysis_control.hpp"
#include "model/result_codes.hpp"
#include "model/run_state.hpp"
#include "pilecap.h"
#include "run/duvizu.hpp"
#include "run/folder_lock.hpp"

namespace pilecap {

static_assert(PILECAP_OK == STATUS_OK);
static_assert(PILECAP_FOLDER_IN_USE == STATUS_FOLDER_IN_USE);
static_assert(PILECAP_RUN_UNDER_WAY == STATUS_RUN_UNDER_WAY);
static_assert(PILECAP_RUN_CASE == RUN_KIND_CASE && PILECAP_RUN_COMBINATION == RUN_KIND_COMBINATION);
static_assert(PILECAP_RESULT_COMPLETED == RESULT_COMPLETED && PILECAP_RESULT_PARTIAL_LOAD == RESULT_PARTIAL_LOAD &&
              PILECAP_RESULT_NO_CONVERGENCE == RESULT_NO_CAP_CONVERGENCE &&
              PILECAP_RESULT_ZERO_CAP_FORCE == RESULT_SKIPPED_ZERO_CAP_FORCE &&
              PILECAP_RESULT_NOT_PERFORMED == RESULT_NOT_PERFORMED &&
              PILECAP_RESULT_SEARCH_STEP == RESULT_ESTIMATION_COMPLETED &&
              PILECAP_RESULT_TARGET_NOT_REACHED == RESULT_TARGET_NOT_REACHED);
static_assert(PILECAP_NAME_MAX == FILE_NAME_LENGTH);
static_assert(std::string_view(PILECAP_LOCK_FILE) == FOLDER_LOCK_FILE);
static_assert(std::is_same_v<RunStartHook, pilecap_run_start_hook>);

}  // namespace pilecap

extern "C" void pilecap_set_run_start_hook(pilecap_run_start_hook hook) { pilecap::set_run_start_hook(hook); }

extern "C" int pilecap_run_write_failure(char* file, int size) { return pilecap::run_write_failure(file, size); }

extern "C" int pilecap_lock_folder(const char* folder, int* lock_file, long* holder) {
  int fd = -1;
  long held_by = 0;
  const pilecap::FolderLockState state = pilecap::TAKE_FOLDER_LOCK(folder == nullptr ? "" : folder, fd, held_by);
  if (lock_file != nullptr) *lock_file = fd;
  if (holder != nullptr) *holder = held_by;
  switch (state) {
    case pilecap::FolderLockState::Taken:
      return PILECAP_LOCK_TAKEN;
    case pilecap::FolderLockState::HeldByThisProcess:
      return PILECAP_LOCK_HELD_HERE;
    case pilecap::FolderLockState::HeldByOther:
      return PILECAP_LOCK_HELD_ELSEWHERE;
    case pilecap::FolderLockState::Unavailable:
      break;
  }
  return PILECAP_LOCK_UNAVAILABLE;
}

extern "C" void pilecap_unlock_folder(int* lock_file) {
  if (lock_file != nullptr) pilecap::RELEASE_FOLDER_LOCK(*lock_file);
}
