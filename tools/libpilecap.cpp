// The shared library's own translation unit: the engine comes whole from the
// static core, and the export map keeps the entries of include/pilecap.h
// (DUVIZU and the pilecap_ functions) as its only exported symbols.
#include "pilecap.h"

// Referenced here so a linker never drops the entry points.
[[maybe_unused]] static int (*const exported_entry)(void) = &DUVIZU;
[[maybe_unused]] static void (*const exported_hook_setter)(pilecap_run_start_hook) = &pilecap_set_run_start_hook;
[[maybe_unused]] static int (*const exported_write_failure)(char*, int) = &pilecap_run_write_failure;
[[maybe_unused]] static int (*const exported_lock)(const char*, int*, long*) = &pilecap_lock_folder;
[[maybe_unused]] static void (*const exported_unlock)(int*) = &pilecap_unlock_folder;
