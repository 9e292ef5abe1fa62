// The run-time sized tables take their zeroed memory from the allocator
// when small and straight from the operating system when large: either way
// a table comes zeroed, keeps what it is given, and comes zeroed again once
// released and created anew (the next run's tables, the plate's front at
// its next iteration). Under the address sanitizer a write past a table's
// end, through its raw storage, dies at once: the allocator's guard behind a
// small table, a page no access may touch behind a large one.
#include <gtest/gtest.h>

#include "base/arrays.hpp"
#include "tests/support/family_members.hpp"

namespace pilecap::testing {
namespace {
namespace test_table_pages {

TEST(TablePages, TablesComeZeroedAndKeepTheirValuesAcrossRuns) {
  // Sizes about a page, across one, many pages, and either side of the
  // size from which a table takes pages of its own.
  constexpr int FROM_PAGES = static_cast<int>(TABLE_HEAP_BYTES / sizeof(double));
  for (const int n : {1, 511, 512, 513, 100000, FROM_PAGES - 1, FROM_PAGES, FROM_PAGES + 1}) {
    SCOPED_TRACE(n);
    Table1<double> t;
    for (int run = 0; run < 2; ++run) {
      ASSERT_TRUE(t.create("TablePages.t", n));
      for (int i = 1; i <= n; ++i) ASSERT_EQ(t(i), 0.0) << i;
      for (int i = 1; i <= n; ++i) t(i) = i;
      for (int i = 1; i <= n; ++i) ASSERT_EQ(t(i), i);
      t.release();
    }
  }
}

TEST(TablePages, WritePastATablesEndDiesUnderTheSanitizer) {
  if (!SANITIZED_BUILD) GTEST_SKIP() << "the guards are the address sanitizer build's";
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  constexpr int FROM_PAGES = static_cast<int>(TABLE_HEAP_BYTES / sizeof(double));
  for (const int n : {1, 511, 513, FROM_PAGES - 1, FROM_PAGES + 1}) {
    SCOPED_TRACE(n);
    Table1<double> t;
    ASSERT_TRUE(t.create("TablePages.t", n));
    double* past = t.data() + n;
    EXPECT_DEATH({ *static_cast<volatile double*>(past) = 1.0; }, "");
  }
}

}  // namespace test_table_pages
}  // namespace
}  // namespace pilecap::testing
