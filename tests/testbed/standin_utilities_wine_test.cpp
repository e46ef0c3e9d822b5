// The stand-in seen from a provisioned 9.2 server under Wine, as the product
// will use it: sqlplusw.exe from OracleHome\BIN running a script and spooling
// what the real utility prints, a log switch of the server prepared for
// archiving leaving its archive file in the backup folder, and "net stop" /
// "net start" of the instance's service taking the instance down and up again.
// After each, the state file is whole and free.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host_path.h"
#include "instance.h"
#include "session_access.h"

namespace {

const char kHome[] = "C:\\oracle\\ora92";
const char kSid[] = "ORCL";
const char kService[] = "OracleServiceORCL";

// Runs a command line from folder, waits for it and returns its exit code
// (-1 when it cannot be started or does not end within two minutes).
int RunAndWait(const std::string& commandLine, const char* folder) {
  std::vector<char> line(commandLine.begin(), commandLine.end());
  line.push_back('\0');
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, folder, &startup,
                      &process)) {
    ADD_FAILURE() << "cannot start " << commandLine << ": error " << GetLastError();
    return -1;
  }
  CloseHandle(process.hThread);
  DWORD code = static_cast<DWORD>(-1);
  if (WaitForSingleObject(process.hProcess, 120000) != WAIT_OBJECT_0) {
    ADD_FAILURE() << commandLine << " did not end";
    TerminateProcess(process.hProcess, 1);
  } else {
    GetExitCodeProcess(process.hProcess, &code);
  }
  CloseHandle(process.hProcess);
  return static_cast<int>(code);
}

// The service manager's word on the service, once it has settled (not pending).
DWORD SettledServiceState(const char* name) {
  SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT);
  if (manager == nullptr) {
    return 0;
  }
  SC_HANDLE service = OpenServiceA(manager, name, SERVICE_QUERY_STATUS);
  DWORD state = 0;
  for (int tries = 0; service != nullptr && tries < 600; ++tries) {
    SERVICE_STATUS status = {};
    if (!QueryServiceStatus(service, &status)) {
      break;
    }
    state = status.dwCurrentState;
    if (state == SERVICE_RUNNING || state == SERVICE_STOPPED) {
      break;
    }
    Sleep(100);
  }
  if (service != nullptr) {
    CloseServiceHandle(service);
  }
  CloseServiceHandle(manager);
  return state;
}

standin::InstanceState State() {
  standin::InstanceState state;
  std::string error;
  EXPECT_TRUE(standin::ReadState(kHome, kSid, state, error)) << error;
  return state;
}

// A SYSDBA logon by alias, as the product makes it (9.2 takes SYS only so):
// its error text, "" when it succeeds (the session then ended again).
std::string LogOnError() {
  standin::SessionTicket ticket;
  standin::DatabaseError error;
  if (standin::LogOn(kHome, kSid, "SYS", "change_on_install", true, ticket, error)) {
    standin::LogOff(ticket);
    return "";
  }
  return error.text;
}

// The state file as the stand-in writes it (nothing half written, nothing it
// would not write itself), and its lock not left held by a process that ended.
void ExpectStateFileConsistent() {
  const std::string path = standin::StateFilePath(kHome, kSid);
  HANDLE lock = CreateFileA((path + ".lock").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_NE(lock, INVALID_HANDLE_VALUE) << "the state's lock is held: error " << GetLastError();
  if (lock != INVALID_HANDLE_VALUE) {
    CloseHandle(lock);
  }
  std::vector<std::string> lines;
  ASSERT_TRUE(standin::ReadLines(path, lines));
  standin::InstanceState state;
  std::string error;
  ASSERT_TRUE(standin::ParseState(lines, state, error)) << error;
  EXPECT_EQ(standin::FormatState(state), lines);
  EXPECT_EQ(state.sid, kSid);
  EXPECT_EQ(state.groups.size(), 3u);
  // The control files the instance mounts agree with one another.
  std::vector<std::string> controlFiles = state.ControlFiles();
  ASSERT_FALSE(controlFiles.empty());
  std::string first;
  ASSERT_TRUE(standin::ReadWhole(controlFiles.front(), first));
  for (const std::string& file : controlFiles) {
    std::string content;
    EXPECT_TRUE(standin::ReadWhole(file, content)) << file;
    EXPECT_EQ(content, first) << file;
  }
}

TEST(StandinSqlPlusUnderWine, ArchiveLogScriptWritesTheUtilitysSpool) {
  ASSERT_EQ(State().status, standin::Status::Open);
  ASSERT_FALSE(State().archiveLogMode);
  ASSERT_TRUE(standin::WriteWhole("C:\\keldprep_archivelog.sql",
                                  "spool off;\r\n"
                                  "spool svrORCL.log;\r\n"
                                  "shutdown immediate;\r\n"
                                  "startup mount;\r\n"
                                  "alter database archivelog;\r\n"
                                  "alter database open;\r\n"
                                  "exit;\r\n"));
  DeleteFileA("C:\\svrORCL.log");
  EXPECT_EQ(RunAndWait("C:\\oracle\\ora92\\BIN\\sqlplusw.exe sys/change_on_install@ORCL as sysdba "
                       "@C:\\keldprep_archivelog.sql",
                       "C:\\"),
            0);
  // SQL*Plus 9.2's own lines for these commands, with its CR LF line ends.
  std::string spool;
  ASSERT_TRUE(standin::ReadWhole("C:\\svrORCL.log", spool)) << "no spool file in C:\\";
  EXPECT_EQ(spool,
            "Database closed.\r\n"
            "Database dismounted.\r\n"
            "ORACLE instance shut down.\r\n"
            "ORACLE instance started.\r\n"
            "\r\n"
            "Total System Global Area  135338868 bytes\r\n"
            "Fixed Size                   453492 bytes\r\n"
            "Variable Size             109051904 bytes\r\n"
            "Database Buffers           25165824 bytes\r\n"
            "Redo Buffers                 667648 bytes\r\n"
            "Database mounted.\r\n"
            "\r\n"
            "Database altered.\r\n"
            "\r\n"
            "\r\n"
            "Database altered.\r\n"
            "\r\n");
  standin::InstanceState state = State();
  EXPECT_EQ(state.status, standin::Status::Open);
  EXPECT_TRUE(state.archiveLogMode);
  ExpectStateFileConsistent();
}

// The server prepared for archiving into C:\BACKUP\ArchLog as the product
// leaves it (archiver started, the destination in the server parameter file),
// then a real log switch through sqlplusw.exe: the archiver writes the log
// switched out into the folder, named by the Windows default ARC%S.%T.
TEST(StandinSqlPlusUnderWine, ALogSwitchLeavesItsArchiveFileInTheBackupFolder) {
  ASSERT_EQ(State().status, standin::Status::Open);
  CreateDirectoryA("C:\\BACKUP", nullptr);
  ASSERT_TRUE(CreateDirectoryA("C:\\BACKUP\\ArchLog", nullptr) ||
              GetLastError() == ERROR_ALREADY_EXISTS);
  ASSERT_TRUE(standin::WriteWhole(
      "C:\\keldprep_archive.sql",
      "spool off;\r\n"
      "spool svrORCL.log;\r\n"
      "alter system set log_archive_start=true scope=spfile;\r\n"
      "alter system set log_archive_dest_1='LOCATION=\"C:\\BACKUP\\ArchLog\"' scope=spfile;\r\n"
      "shutdown immediate;\r\n"
      "startup mount;\r\n"
      "alter database archivelog;\r\n"
      "alter database open;\r\n"
      "alter system switch logfile;\r\n"
      "exit;\r\n"));
  std::int64_t sequence = State().logSequence;
  std::string number = std::to_string(sequence);
  number.insert(0, number.size() < 5 ? 5 - number.size() : 0, '0');
  const std::string archived = "C:\\BACKUP\\ArchLog\\ARC" + number + ".001";
  DeleteFileA(archived.c_str());
  EXPECT_EQ(RunAndWait("C:\\oracle\\ora92\\BIN\\sqlplusw.exe sys/change_on_install@ORCL as sysdba "
                       "@C:\\keldprep_archive.sql",
                       "C:\\"),
            0);
  std::string spool;
  ASSERT_TRUE(standin::ReadWhole("C:\\svrORCL.log", spool));
  const std::string kOpenedAndSwitched = "Database altered.\r\n\r\n\r\nSystem altered.\r\n\r\n";
  ASSERT_GE(spool.size(), kOpenedAndSwitched.size()) << spool;
  EXPECT_EQ(spool.substr(spool.size() - kOpenedAndSwitched.size()), kOpenedAndSwitched) << spool;
  std::string content;
  EXPECT_TRUE(standin::ReadWhole(archived, content)) << archived;
  EXPECT_EQ(content, "STANDIN ARCHIVED LOG THREAD 1 SEQUENCE " + std::to_string(sequence) + "\r\n");
  standin::InstanceState state = State();
  EXPECT_EQ(state.ArchiverStatus(), "STARTED");
  EXPECT_EQ(state.logSequence, sequence + 1);
  EXPECT_TRUE(state.unarchived.empty());
  ExpectStateFileConsistent();
}

TEST(StandinServiceUnderWine, NetStopAndStartTakeTheInstanceDownAndUp) {
  ASSERT_EQ(State().status, standin::Status::Open);
  ASSERT_EQ(LogOnError(), "");
  std::uint64_t incarnation = State().incarnation;

  EXPECT_EQ(RunAndWait(std::string("net stop ") + kService, "C:\\"), 0);
  EXPECT_EQ(SettledServiceState(kService), static_cast<DWORD>(SERVICE_STOPPED));
  standin::InstanceState stopped = State();
  EXPECT_EQ(stopped.status, standin::Status::Down);
  EXPECT_FALSE(stopped.serviceRunning);
  EXPECT_GT(stopped.incarnation, incarnation);
  // Without the instance's process the listener has nowhere to hand a client.
  EXPECT_EQ(LogOnError(), "ORA-12500: TNS:listener failed to start a dedicated server process");
  ExpectStateFileConsistent();

  EXPECT_EQ(RunAndWait(std::string("net start ") + kService, "C:\\"), 0);
  EXPECT_EQ(SettledServiceState(kService), static_cast<DWORD>(SERVICE_RUNNING));
  standin::InstanceState started = State();
  EXPECT_EQ(started.status, standin::Status::Open);
  EXPECT_TRUE(started.serviceRunning);
  EXPECT_GT(started.incarnation, stopped.incarnation);
  EXPECT_EQ(LogOnError(), "");
  ExpectStateFileConsistent();
}

}  // namespace
