// The run-time sized tables take their zeroed memory straight from the
// operating system: a table comes zeroed, keeps what it is given, and comes
// zeroed again once released and created anew (the next run's tables).
// Under the address sanitizer a table ends where a page no access may touch
// begins: a write past its end, through its raw storage, dies at once.
#include <gtest/gtest.h>

#include "base/arrays.hpp"
#include "tests/support/family_members.hpp"

namespace pilecap::testing {
namespace {

TEST(TablePages, TablesComeZeroedAndKeepTheirValuesAcrossRuns) {
  // Sizes about a page, across one, and many pages.
  for (const int n : {1, 511, 512, 513, 100000}) {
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
  if (!SANITIZED_BUILD) GTEST_SKIP() << "the guard page is the address sanitizer build's";
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  for (const int n : {1, 511, 513}) {
    SCOPED_TRACE(n);
    Table1<double> t;
    ASSERT_TRUE(t.create("TablePages.t", n));
    double* past = t.data() + n;
    EXPECT_DEATH({ *static_cast<volatile double*>(past) = 1.0; }, "");
  }
}

}  // namespace
}  // namespace pilecap::testing
