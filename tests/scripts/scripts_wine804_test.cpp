// Under Wine on a provisioned 8.0.4 server (ora804_needs_everything): the
// scripts run by svrmgr30.exe through the batch file that sets ORACLE_SID,
// logging on from the script's connect line, whose password never reaches
// the journal and whose script does not stay on disk.
#include <gtest/gtest.h>

#include <string>

#include "scripts/script_runner.h"
#include "scripts/shutdown_startup.h"
#include "wine_script_fixture.h"

namespace {

class Scripts804UnderWine : public testing_support::WineScriptFixture {
 protected:
  Scripts804UnderWine() { UseServer("C:\\orant", kRelease804); }
};

TEST_F(Scripts804UnderWine, ShutdownAndStartupThroughSvrmgr30) {
  ASSERT_EQ(State().status, standin::Status::Open);
  ASSERT_EQ(ShutdownDatabase("immediate"), 0);
  EXPECT_EQ(CountSpoolLines("ORACLE instance shut down.\n"), 1);
  EXPECT_EQ(State().status, standin::Status::Down);
  EXPECT_FALSE(Exists("c:\\sORCL.sql"));

  ASSERT_EQ(StartupDatabase("archivelog"), 0);
  EXPECT_EQ(CountSpoolLines("Database mounted.\n"), 1);
  EXPECT_EQ(State().status, standin::Status::Open);
  EXPECT_TRUE(State().archiveLogMode);

  EXPECT_TRUE(Journalled("connect internal/********@ORCL;"));
  EXPECT_EQ(LogFile().find("change_on_install"), std::string::npos);
  EXPECT_FALSE(Exists("c:\\sORCL.sql"));
  EXPECT_FALSE(Exists("c:\\sORCL.jnl"));
}

}  // namespace
