// keldprepc from start-up to its exit code and JSON summary, natively: a
// server the test describes (the fake database), an Oracle utility the test
// plays, and an 8.1.7 installation laid out under the temporary drive root.
// Only a server proven ready exits 0; a check that finds work exits 3; a
// setting the run never looked at is null in the summary.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "console_run_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ConsoleRunTest;
using testing_support::kInitFile;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

TEST_F(ConsoleRunTest, CheckThatFindsWorkExitsThreeAndChangesNothing) {
  model.archiver = "STOPPED";
  EXPECT_EQ(Run({"--check"}), 3) << out.Text() << err.Text();
  EXPECT_NE(Summary().find("\"outcome\":\"needs preparing\",\"exitCode\":3,\"mode\":\"check\""),
            std::string::npos)
      << Summary();
  const std::string automatic = SettingEntry(Setting::AutoArchive);
  EXPECT_NE(automatic.find("\"before\":{\"inOrder\":false,\"found\":\"off\"}"), std::string::npos)
      << automatic;
  EXPECT_EQ(automatic.find("\"action\":\"none\""), std::string::npos) << automatic;
  EXPECT_NE(SettingEntry(Setting::ArchiveLogMode).find("\"before\":{\"inOrder\":true"),
            std::string::npos);
  // Looked at only: no utility, no KELDAR.INI, the parameter file as it was.
  EXPECT_TRUE(scripts.empty());
  EXPECT_FALSE(fs::exists(dir.Path() / "keldar.ini"));
  EXPECT_EQ(ReadBytes(DriveC("oracle/ora81/DATABASE/initORCL.ora")), kInitFile);
}

TEST_F(ConsoleRunTest, CheckOfAPreparedServerExitsZero) {
  EXPECT_EQ(Run({"--check"}), 0) << out.Text() << err.Text();
  EXPECT_NE(Summary().find("\"outcome\":\"in order\",\"exitCode\":0"), std::string::npos)
      << Summary();
}

// A run that edits the archive settings and restarts the instance, on a
// server that takes the edits or one that does not.
struct ChangedServer {
  const char* name;
  bool serverTakesTheEdits;
  int exitCode;
  const char* outcome;
};

void PrintTo(const ChangedServer& c, std::ostream* out) {
  *out << c.name;
}

class ConsoleChangedServerTest : public ConsoleRunTest,
                                 public ::testing::WithParamInterface<ChangedServer> {};

TEST_P(ConsoleChangedServerTest, OnlyAServerProvenReadyExitsZero) {
  model.archiver = "STOPPED";
  model.destinations = {{"LOG_ARCHIVE_DEST", ""},
                        {"LOG_ARCHIVE_DEST_1", "LOCATION=C:\\oracle\\oradata\\ORCL\\archive"}};
  onScript = [this](const std::string& kind) {
    if (kind == "startup open" && GetParam().serverTakesTheEdits) {
      model.archiver = "STARTED";
      model.destinations[1].second = "LOCATION=C:\\BACKUP\\ArchLog";
    }
  };
  EXPECT_EQ(Run({}), GetParam().exitCode) << out.Text() << err.Text();
  // The server was changed either way: the parameter file, a restart.
  EXPECT_EQ(scripts, (std::vector<std::string>{"shutdown immediate", "startup open"}));
  EXPECT_NE(ReadBytes(DriveC("oracle/ora81/DATABASE/initORCL.ora")), kInitFile);
  EXPECT_NE(Summary().find(std::string("{\"outcome\":\"") + GetParam().outcome + "\""),
            std::string::npos)
      << Summary();
  const std::string destination = SettingEntry(Setting::ArchiveDestination);
  EXPECT_NE(destination.find("\"before\":{\"inOrder\":false"), std::string::npos) << destination;
  EXPECT_NE(destination.find(std::string("\"after\":{\"inOrder\":") +
                             (GetParam().serverTakesTheEdits ? "true" : "false")),
            std::string::npos)
      << destination;
  EXPECT_EQ(err.Text().find("ERROR! Still not set up after preparing: an archive destination in "
                            "the backup directory\n") != std::string::npos,
            !GetParam().serverTakesTheEdits)
      << err.Text();
}

INSTANTIATE_TEST_SUITE_P(Servers, ConsoleChangedServerTest,
                         ::testing::Values(ChangedServer{"DestinationStillOutside", false, 4,
                                                         "incomplete"},
                                           ChangedServer{"EditsInForce", true, 0, "ready"}),
                         [](const ::testing::TestParamInfo<ChangedServer>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(ConsoleRunTest, SettingsTheRunNeverLookedAtAreNull) {
  // The run stops at the control file query: NLS_LANG and the character set
  // were looked at, nothing after them.
  model.empty.insert("select value from sys.v_$parameter");
  EXPECT_EQ(Run({}), 1);
  EXPECT_TRUE(Printed("  Control files incorrect query ")) << out.Text();
  EXPECT_NE(Summary().find("\"outcome\":\"stopped\",\"exitCode\":1"), std::string::npos)
      << Summary();
  for (Setting setting : {Setting::NlsLang, Setting::CharacterSet}) {
    const std::string entry = SettingEntry(setting);
    EXPECT_NE(entry.find("\"before\":{\"inOrder\":true,"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\"after\":null,\"action\":\"none\"}"), std::string::npos) << entry;
  }
  for (Setting setting : {Setting::ControlFile, Setting::RedoLogs, Setting::ArchiveLogMode,
                          Setting::AutoArchive, Setting::ArchiveDestination, Setting::FreeSpace}) {
    EXPECT_EQ(SettingEntry(setting), std::string("{\"name\":\"") + SettingName(setting) +
                                         "\",\"before\":null,\"after\":null,\"action\":null}");
  }
}

}  // namespace
