// The product's own database session over the stand-in oci.dll in a
// provisioned 9.2 prefix, against the stand-in's sessions and listener: a
// normal shutdown by sqlplusw.exe waits while the session is open and ends
// once it is closed; "net stop" of the listener makes the logon fail with
// ORA-12541 until "net start".
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "host_path.h"
#include "instance.h"
#include "platform/database.h"

namespace {

const char kHome[] = "C:\\oracle\\ora92";
const char kSid[] = "ORCL";
const char kListener[] = "OracleOraHome92TNSListener";

standin::InstanceState State() {
  standin::InstanceState state;
  std::string error;
  EXPECT_TRUE(standin::ReadState(kHome, kSid, state, error)) << error;
  return state;
}

void Configure(platform::TOraSession& session) {
  session.ClientLibrary = platform::OracleClientLibraryPath(kHome);
  session.Server = "ORCL";
  session.Username = "SYS";
  session.Password = "change_on_install";
  session.ConnectMode = platform::cmSysDBA;
}

// Starts a command line from C:\ without waiting; the process handle, or
// nullptr.
HANDLE Start(const std::string& commandLine) {
  std::vector<char> line(commandLine.begin(), commandLine.end());
  line.push_back('\0');
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, "C:\\", &startup,
                      &process)) {
    ADD_FAILURE() << "cannot start " << commandLine << ": error " << GetLastError();
    return nullptr;
  }
  CloseHandle(process.hThread);
  return process.hProcess;
}

bool Ended(HANDLE process, DWORD milliseconds) {
  return WaitForSingleObject(process, milliseconds) == WAIT_OBJECT_0;
}

int RunAndWait(const std::string& commandLine) {
  HANDLE process = Start(commandLine);
  if (process == nullptr) {
    return -1;
  }
  DWORD code = static_cast<DWORD>(-1);
  if (!Ended(process, 120000)) {
    ADD_FAILURE() << commandLine << " did not end";
    TerminateProcess(process, 1);
  } else {
    GetExitCodeProcess(process, &code);
  }
  CloseHandle(process);
  return static_cast<int>(code);
}

std::string SqlPlus(const std::string& script) {
  return "C:\\oracle\\ora92\\BIN\\sqlplusw.exe sys/change_on_install@ORCL as sysdba @" + script;
}

TEST(StandinSessionsUnderWine, NormalShutdownWaitsForTheProductsSession) {
  ASSERT_EQ(State().status, standin::Status::Open);
  platform::TOraSession product;
  Configure(product);
  ASSERT_NO_THROW(product.Open());
  ASSERT_EQ(State().sessions.size(), 1u);

  ASSERT_TRUE(standin::WriteWhole("C:\\keldprep_shutdown.sql",
                                  "spool off;\r\nspool svrORCL.log;\r\nshutdown;\r\nexit;\r\n"));
  DeleteFileA("C:\\svrORCL.log");
  HANDLE utility = Start(SqlPlus("C:\\keldprep_shutdown.sql"));
  ASSERT_NE(utility, nullptr);
  // The utility logs on beside the product's session, then waits.
  while (State().sessions.size() < 2 && !Ended(utility, 0)) {
    Sleep(50);
  }
  EXPECT_FALSE(Ended(utility, 1000)) << "a normal shutdown waits for the other session";
  EXPECT_EQ(State().status, standin::Status::Open);

  product.Close();
  EXPECT_TRUE(Ended(utility, 120000)) << "the shutdown ends once the session is closed";
  CloseHandle(utility);
  std::string spool;
  ASSERT_TRUE(standin::ReadWhole("C:\\svrORCL.log", spool));
  EXPECT_EQ(spool, "Database closed.\r\nDatabase dismounted.\r\nORACLE instance shut down.\r\n");
  EXPECT_EQ(State().status, standin::Status::Down);
  EXPECT_TRUE(State().sessions.empty());

  // Up again for the next test.
  ASSERT_TRUE(standin::WriteWhole("C:\\keldprep_startup.sql", "startup;\r\nexit;\r\n"));
  EXPECT_EQ(RunAndWait(SqlPlus("C:\\keldprep_startup.sql")), 0);
  EXPECT_EQ(State().status, standin::Status::Open);
}

TEST(StandinListenerUnderWine, NetStopOfTheListenerRefusesTheProductsLogon) {
  ASSERT_EQ(State().status, standin::Status::Open);
  EXPECT_EQ(RunAndWait(std::string("net stop ") + kListener), 0);
  EXPECT_FALSE(State().listenerRunning);
  {
    platform::TOraSession product;
    Configure(product);
    try {
      product.Open();
      ADD_FAILURE() << "logged on without a listener";
    } catch (const platform::EDatabaseError& error) {
      EXPECT_EQ(std::string(error.what()).rfind("ORA-12541: TNS:no listener", 0), 0u)
          << error.what();
    }
    EXPECT_FALSE(product.Connected());
  }
  EXPECT_EQ(RunAndWait(std::string("net start ") + kListener), 0);
  EXPECT_TRUE(State().listenerRunning);
  platform::TOraSession product;
  Configure(product);
  EXPECT_NO_THROW(product.Open());
  EXPECT_TRUE(product.Connected());
  product.Close();
}

}  // namespace
