// The control files' heartbeat: while the database is mounted or open every
// structural change raises the checkpoint in all control files in force, so a
// copy taken meanwhile never agrees with them again, and the next mount with
// such a copy among them is refused with ORA-00214.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "standin_fixture.h"

namespace {

using namespace standin_testing;
using standin::Flavor;

const char kControl01[] = "C:\\oracle\\oradata\\ORCL\\CONTROL01.CTL";
const char kControl02[] = "C:\\oracle\\oradata\\ORCL\\CONTROL02.CTL";

std::string ControlFileText(const std::string& file) {
  std::string content;
  EXPECT_TRUE(standin::ReadWhole(file, content)) << file;
  return content;
}

long long Checkpoint(const std::string& file) {
  std::string content = ControlFileText(file);
  size_t at = content.find("CHECKPOINT ");
  return at == std::string::npos ? -1 : std::atoll(content.c_str() + at + 11);
}

TEST(StandinControlFiles, EveryChangeOfAMountedDatabaseMovesTheCheckpointOn) {
  struct Case {
    const char* what;
    std::vector<std::string> before;  // brings the instance where the change is made
    std::vector<std::string> change;
    bool raises;
  };
  const std::vector<std::string> kMount = {"shutdown immediate;", "startup mount;"};
  const Case cases[] = {
      {"log switch", {}, {"alter system switch logfile;"}, true},
      {"checkpoint", {}, {"alter system checkpoint;"}, true},
      {"new log member",
       {},
       {"alter database add logfile member 'C:\\BACKUP\\REDO01.LOG' to group 1;"},
       true},
      {"ARCHIVELOG", kMount, {"alter database archivelog;"}, true},
      {"NOARCHIVELOG",
       {"shutdown immediate;", "startup mount;", "alter database archivelog;"},
       {"alter database noarchivelog;"},
       true},
      {"character set",
       {"shutdown immediate;", "startup restrict;"},
       {"alter database character set CL8MSWIN1251;"},
       true},
      {"manual archiving",
       {"shutdown immediate;", "startup mount;", "alter database archivelog;",
        "alter database open;", "alter system switch logfile;"},
       {"alter system archive log all;"},
       true},
      {"open", kMount, {"alter database open;"}, true},
      {"clean close of a mounted database", kMount, {"shutdown immediate;"}, true},
      {"abort of an open database", {}, {"shutdown abort;"}, true},
      {"abort of a mounted database", kMount, {"shutdown abort;"}, true},
      // Not mounted: the control files are not open at all.
      {"abort of a started instance",
       {"shutdown immediate;", "startup nomount;"},
       {"shutdown abort;"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StandinFixture server("ora92_needs_everything");
    std::filesystem::create_directories(server.Root() + "/c/BACKUP");
    std::filesystem::create_directories(server.Root() + "/c/oracle/ora92/RDBMS");
    SpoolOf(Flavor::SqlPlus, kHome92, c.before);
    long long before = Checkpoint(kControl01);
    std::string spool = SpoolOf(Flavor::SqlPlus, kHome92, c.change);
    EXPECT_EQ(spool.find("ERROR"), std::string::npos) << "the change was made\n" << spool;
    EXPECT_EQ(Checkpoint(kControl01) > before, c.raises) << before;
    for (const std::string& file : server.State(kHome92).ControlFiles()) {
      EXPECT_EQ(ControlFileText(file), ControlFileText(kControl01)) << file;
    }
  }
}

TEST(StandinControlFiles, ACopyTakenWhileMountedIsRefusedAfterAnAbort) {
  StandinFixture server("ora817_needs_everything");
  SpoolOf(Flavor::SqlPlus, kHome81, {"shutdown immediate;", "startup mount;"});
  std::filesystem::copy_file(standin::HostPath(kControl02), server.Root() + "/copy.ctl");
  SpoolOf(Flavor::SqlPlus, kHome81, {"shutdown abort;"});
  std::filesystem::copy_file(server.Root() + "/copy.ctl", standin::HostPath(kControl02),
                             std::filesystem::copy_options::overwrite_existing);
  long long now = Checkpoint(kControl01);
  std::string spool = SpoolOf(Flavor::SqlPlus, kHome81, {"startup mount;"});
  EXPECT_NE(spool.find("ORA-00214: controlfile '" + std::string(kControl01) + "' version " +
                       std::to_string(now) + " inconsistent with file '" + kControl02 +
                       "' version " + std::to_string(now - 1) + "\r\n"),
            std::string::npos)
      << spool;
  EXPECT_EQ(spool.find("Database mounted."), std::string::npos);
  EXPECT_EQ(server.State(kHome81).status, standin::Status::Started);
}

}  // namespace
