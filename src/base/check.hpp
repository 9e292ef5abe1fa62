// Checks of the engine's own invariants.
// PILECAP_ASSERT never guards bad input: that goes to the status word with a
// message. In Release builds the condition is not evaluated.
// PILECAP_CHECK is evaluated in every build: for a misuse whose silent
// passing would leave state dangling for later calls to trip over; it costs
// a comparison where it stands, so it stays out of inner loops.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace pilecap {

// Prints where an invariant broke and aborts; used by Debug-only checks.
[[noreturn]] inline void assertion_failed(const char* condition, const char* message, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: invariant broken: %s (%s)\n", file, line, message, condition);
  std::fflush(stderr);
  std::abort();
}

// DEBUG_CHECK_DUE
// Whether a Debug-only check that recomputes what a cache or memo kept is
// due at this use: the 1st, 2nd, 4th, 8th ... use counted by `uses` (which
// it advances), so that such checks cost a logarithm of the uses and not as
// much as the cache saves (checked at every use, they took more than half
// of a run under the sanitizers). A fault that stays once it appears, as a
// changed input does for the rest of its solve, is met at the next check.
//   in,out: uses  the uses so far, this one counted
inline bool DEBUG_CHECK_DUE(std::uint32_t& uses) {
  ++uses;
  return (uses & (uses - 1u)) == 0u;
}

}  // namespace pilecap

#define PILECAP_CHECK(cond, message) \
  ((cond) ? (void)0 : ::pilecap::assertion_failed(#cond, message, __FILE__, __LINE__))

#ifdef NDEBUG
#define PILECAP_ASSERT(cond, message) ((void)0)
#else
#define PILECAP_ASSERT(cond, message) \
  ((cond) ? (void)0 : ::pilecap::assertion_failed(#cond, message, __FILE__, __LINE__))
#endif
