// Putting the server back after a run that stopped half way, end to end on
// the native stand-in: a prepared server whose archive settings were taken
// out, a run that edits them and stops because the instance will not open,
// then the restore: refused to open while the fault lasts (not restored, the
// parameters back all the same), restored once it is gone (open, the
// parameter file byte for byte or the server parameter file's parameters as
// before), a second restore with nothing to do, and --check changing nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "discovery/registry_settings.h"
#include "host_path.h"
#include "instance.h"
#include "platform/fake/fake_registry.h"
#include "procedure/procedure.h"
#include "procedure/standin_procedure_fixture.h"
#include "restore/restore.h"
#include "restore/run_record_file.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

struct Server {
  const char* scenario;  // a prepared one
  const char* windowsHome;
  const char* homeFolder;
  int release;
  const char* parameterFile;     // where the archive settings are, as a Windows path
  const char* withoutArchiving;  // its text with the archive settings taken out
};

void PrintTo(const Server& server, std::ostream* out) {
  *out << server.scenario;
}

#ifdef KELDPREP_BATCH_UTILITY
const Server kServers[] = {
    {"ora804_prepared", "C:\\orant", "orant", kRelease804, "C:\\orant\\DATABASE\\initORCL.ora",
     "# Parameter file of ORCL\r\n\r\ndb_name = ORCL\r\ndb_block_size = 8192\r\n"
     "control_files = (\"C:\\orant\\DATABASE\\CTL1ORCL.ORA\", "
     "\"C:\\orant\\DATABASE\\CTL2ORCL.ORA\", "
     "\"C:\\BACKUP\\CTL3ORCL.ORA\")\r\n\r\njob_queue_processes = 4\r\n"
     "# log_archive_start = true\r\n"},
};
#else
const Server kServers[] = {
    {"ora817_prepared", "C:\\oracle\\ora81", "oracle/ora81", kRelease81,
     "C:\\oracle\\ora81\\DATABASE\\initORCL.ora",
     "# Parameter file of ORCL\r\n\r\ndb_name = ORCL\r\ndb_block_size = 8192\r\n"
     "control_files = (\"C:\\oracle\\oradata\\ORCL\\CONTROL01.CTL\", "
     "\"C:\\oracle\\oradata\\ORCL\\CONTROL02.CTL\", \"C:\\oracle\\oradata\\ORCL\\CONTROL03.CTL\", "
     "\"C:\\BACKUP\\CONTROL04.CTL\")\r\n\r\njob_queue_processes = 4\r\n"
     "# log_archive_start = true\r\n"},
    {"ora92_prepared", "C:\\oracle\\ora92", "oracle/ora92", kRelease9,
     "C:\\oracle\\ora92\\DATABASE\\spfileORCL.ora",
     "#STANDIN SERVER PARAMETER FILE\r\n"
     "*.background_dump_dest='C:\\oracle\\admin\\ORCL\\bdump'\r\n*.compatible='9.2.0.0.0'\r\n"
     "*.control_files='C:\\oracle\\oradata\\ORCL\\CONTROL01.CTL','C:\\oracle\\oradata\\ORCL\\"
     "CONTROL02.CTL','C:\\oracle\\oradata\\ORCL\\CONTROL03.CTL','C:\\BACKUP\\CONTROL04.CTL'\r\n"
     "*.db_block_size=8192\r\n*.db_name='ORCL'\r\n*.job_queue_processes=10\r\n"
     "*.undo_management='AUTO'\r\n"},
};
#endif

class RestoreOnStandinTest : public testing_support::StandinProcedureFixture<Server> {
 protected:
  void SetUp() override { LayOut(GetParam().scenario, GetParam().release); }

  bool Journalled(const std::string& start) const {
    const auto& lines = form.Memo1.Lines();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.rfind("  " + start, 0) == 0; });
  }

  // The server as an administrator left it: archiving off in its parameters,
  // the instance open with them.
  void StartWithoutArchiving(const std::string& file) {
    Change([](standin::InstanceState& state) { standin::Shutdown(state, "immediate"); });
    WriteBytes(file, GetParam().withoutArchiving);
    Change([](standin::InstanceState& state) {
      standin::Startup(state, standin::StartStage::Open, false);
    });
  }

  RestoreOutcome Restore(bool checkOnly) {
    ClearJournal();
    bool changed = false;
    return RestoreServer(checkOnly, changed);
  }
};

TEST_P(RestoreOnStandinTest, AStoppedRunIsPutBackAndTheInstanceOpened) {
  const Server& server = GetParam();
  const std::string file = standin::HostPath(server.parameterFile);
  StartWithoutArchiving(file);
  ASSERT_EQ(State().status, standin::Status::Open);
  ASSERT_FALSE(State().ArchiverStarted());
  const std::vector<std::string> controlsBefore = State().ControlFiles();

  // The run edits the archive settings, then the instance will not open.
  Change([](standin::InstanceState& state) { state.faults["open_fails"] = ""; });
  form.Button2Click();
  ASSERT_FALSE(LastRunReport().completed);
  ASSERT_NE(State().status, standin::Status::Open);
  ASSERT_NE(ReadBytes(file), server.withoutArchiving);  // the run changed it

  // --check: what would be done, nothing changed.
  const std::string edited = ReadBytes(file);
  const standin::Status status = State().status;
  EXPECT_EQ(Restore(true), RestoreOutcome::WouldRestore);
  EXPECT_EQ(ReadBytes(file), edited);
  EXPECT_EQ(State().status, status);
  EXPECT_TRUE(Journalled("Not undone, and safe to keep:"));

  // While the fault lasts the instance does not open: not restored, and said so.
  EXPECT_EQ(Restore(false), RestoreOutcome::NotRestored);
  EXPECT_TRUE(Journalled("Not restored: the instance did not open"));
  EXPECT_NE(State().status, standin::Status::Open);

  Change([](standin::InstanceState& state) { state.faults.erase("open_fails"); });
  EXPECT_EQ(Restore(false), RestoreOutcome::Restored);
  const standin::InstanceState state = State();
  EXPECT_EQ(state.status, standin::Status::Open);
  EXPECT_FALSE(state.ArchiverStarted());
  EXPECT_EQ(state.ParameterValue("log_archive_dest_1"), "");
  EXPECT_EQ(state.ParameterValue("log_archive_dest"), "");
  EXPECT_EQ(state.ControlFiles(), controlsBefore);
  // 8.x: the file put back byte for byte; 9.x: the server built its parameter
  // file from the parameters before the run, in the same form.
  EXPECT_EQ(ReadBytes(file), server.withoutArchiving);

  // Done once: a second restore has nothing to do.
  EXPECT_EQ(Restore(false), RestoreOutcome::NothingToRestore);
  EXPECT_TRUE(Journalled("Nothing to restore: the run of "));
}

TEST_P(RestoreOnStandinTest, ARunThatCompletesLaterLeavesNothingToRestore) {
  const Server& server = GetParam();
  const std::string file = standin::HostPath(server.parameterFile);
  StartWithoutArchiving(file);
  Change([](standin::InstanceState& state) { state.faults["open_fails"] = ""; });
  form.Button2Click();
  ASSERT_FALSE(LastRunReport().completed);

  // The administrator opens the instance by hand; its parameters are those the
  // run wrote, so the next run finds nothing to change and completes.
  Change([](standin::InstanceState& state) {
    state.faults.erase("open_fails");
    standin::Shutdown(state, "immediate");
    standin::Startup(state, standin::StartStage::Open, false);
  });
  ClearJournal();
  form.Button2Click();
  ASSERT_TRUE(LastRunReport().completed);

  EXPECT_EQ(Restore(false), RestoreOutcome::NothingToRestore);
  EXPECT_TRUE(State().ArchiverStarted()) << "the server as it has become stays";
}

TEST_P(RestoreOnStandinTest, NoRecordAndARecordOfAnotherReleaseOrDamaged) {
  const std::string record = standin::HostPath(RunRecordPath("ORCL"));
  EXPECT_EQ(Restore(false), RestoreOutcome::NothingToRestore);
  EXPECT_TRUE(Journalled("Nothing to restore: there is no run record of instance ORCL."));

  const int other = GetParam().release == kRelease9 ? kRelease81 : kRelease9;
  WriteBytes(record,
             "KELDPREP RUN RECORD 1\r\ninstance=ORCL\r\nreleaseKind=" + std::to_string(other) +
                 "\r\nparameterFile=C:\\x.ora\r\ncompleted=no\r\nEND OF RUN RECORD\r\n");
  EXPECT_EQ(Restore(false), RestoreOutcome::WrongRecord);

  WriteBytes(record, "KELDPREP RUN RECORD 1\r\ninstance=ORCL\r\n");
  EXPECT_EQ(Restore(false), RestoreOutcome::NotRestored);
  EXPECT_TRUE(Journalled("The run record "));
  EXPECT_EQ(State().status, standin::Status::Open);
}

INSTANTIATE_TEST_SUITE_P(Servers, RestoreOnStandinTest, ::testing::ValuesIn(kServers),
                         [](const ::testing::TestParamInfo<Server>& info) {
                           std::string name = info.param.scenario;
                           name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
                           return name;
                         });

}  // namespace
