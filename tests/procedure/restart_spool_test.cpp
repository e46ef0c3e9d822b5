// The restart that puts the archive settings in force: its spool file is
// deleted only when it shows the database opened exactly once (the utility's
// line, whatever its letter case); any other spool is kept for the operator
// to read, and the run stops.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "played_procedure_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::kLastLine;
using testing_support::ReadBytes;

struct SpoolCase {
  const char* name;
  const char* spool;  // of "startup open", as the utility writes it
  bool deleted;
};

void PrintTo(const SpoolCase& c, std::ostream* out) {
  *out << c.name;
}

const char kNotOpened[] =
    "[1]   Database startup open is failed! See svrmgrl.log for more information!";

class RestartSpoolTest : public testing_support::PlayedProcedureFixture,
                         public ::testing::WithParamInterface<SpoolCase> {};

TEST_P(RestartSpoolTest, TheSpoolIsDeletedOnlyWhenTheDatabaseOpenedOnce) {
  // Only automatic archiving is missing: an edit and a restart with "open".
  model.archiver = "STOPPED";
  onScript = [this](const std::string& kind) {
    if (kind == "startup open") {
      model.archiver = "STARTED";
    }
  };
  spools["startup open"] = GetParam().spool;
  Run();
  ASSERT_FALSE(kinds.empty());
  EXPECT_EQ(kinds.back(), "startup open");
  if (GetParam().deleted) {
    EXPECT_FALSE(fs::exists(Here("svrORCL.log")));
    EXPECT_TRUE(Finished()) << testing::PrintToString(Journal());
  } else {
    EXPECT_TRUE(fs::exists(Here("svrORCL.log")));
    EXPECT_EQ(ReadBytes(Here("svrORCL.log")), GetParam().spool);
    EXPECT_EQ(Journal().back(), kNotOpened);
    EXPECT_FALSE(fs::exists(Here("keldar.ini")));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Spools, RestartSpoolTest,
    ::testing::Values(
        SpoolCase{"OpenedOnce",
                  "ORACLE instance started.\r\nDatabase mounted.\r\nDatabase opened.\r\n", true},
        SpoolCase{"OpenedOnceInCapitals", "DATABASE MOUNTED.\r\nDATABASE OPENED.\r\n", true},
        SpoolCase{"OnlyMounted",
                  "Database mounted.\r\nORA-01157: cannot identify/lock data file 1\r\n", false},
        SpoolCase{"OpenedTwice", "Database opened.\r\nDatabase opened.\r\n", false},
        SpoolCase{"OpenedWithATrailingBlank", "Database mounted.\r\nDatabase opened. \r\n", false},
        SpoolCase{"Empty", "", false}),
    [](const ::testing::TestParamInfo<SpoolCase>& info) { return std::string(info.param.name); });

}  // namespace
