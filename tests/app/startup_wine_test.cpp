// Start-up end to end on a provisioned 9.2 server under Wine: the real
// registry, service manager, sockets and files; only the clock stands still
// and the boxes are recorded. The cases change the server between them.
#include <windows.h>
#include <winsock.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/main_form.h"
#include "platform/registry.h"
#include "support/form_fixture.h"

namespace {

using platform::fake::BoxKind;
using platform::fake::View;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

const char kTnsNamesPath[] = "C:\\ORACLE\\ORA92\\NETWORK\\ADMIN\\tnsnames.ora";

std::string TnsNamesFor(const std::string& alias, const std::string& host, const std::string& sid) {
  return alias + " =\r\n  (DESCRIPTION =\r\n    (ADDRESS_LIST =\r\n" +
         "      (ADDRESS = (PROTOCOL = TCP)(HOST = " + host + ")(PORT = 1521))\r\n    )\r\n" +
         "    (CONNECT_DATA =\r\n      (SERVICE_NAME = " + sid + ")\r\n    )\r\n  )\r\n";
}

// The host's name and computer name as the system gives them, asked directly
// and not through the program's own backend, so that a fault there shows.
std::string ThisHost() {
  WSADATA data;
  EXPECT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);
  char name[256] = {};
  EXPECT_EQ(gethostname(name, sizeof name), 0);
  return name;
}

std::string ThisComputerUpperCase() {
  char name[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD size = sizeof name;
  EXPECT_TRUE(GetComputerNameA(name, &size));
  std::string upper(name, size);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return upper;
}

// The addresses the system's name lookup gives for this host, in its order.
std::vector<std::string> ThisHostsAddresses() {
  std::vector<std::string> addresses;
  const hostent* entry = gethostbyname(ThisHost().c_str());
  for (int i = 0; entry && entry->h_addr_list[i]; ++i) {
    in_addr address;
    std::memcpy(&address, entry->h_addr_list[i], sizeof address);
    addresses.push_back(inet_ntoa(address));
  }
  return addresses;
}

void SetOracleHome(const std::string& home) {
  platform::OpenLocalMachineKey("SOFTWARE\\ORACLE", platform::RegistryAccess::FullAccessCreating)
      ->WriteString("ORACLE_HOME", home);
}

// Stops or starts a service through the service manager and waits for it.
void ControlServiceAndWait(const std::string& name, bool run) {
  SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
  ASSERT_NE(manager, nullptr);
  SC_HANDLE service = OpenServiceA(manager, name.c_str(), SERVICE_ALL_ACCESS);
  ASSERT_NE(service, nullptr) << name;
  SERVICE_STATUS status{};
  if (run) {
    StartServiceA(service, 0, nullptr);
  } else {
    ControlService(service, SERVICE_CONTROL_STOP, &status);
  }
  const DWORD wanted = run ? SERVICE_RUNNING : SERVICE_STOPPED;
  for (int i = 0;
       i < 200 && QueryServiceStatus(service, &status) && status.dwCurrentState != wanted; ++i) {
    Sleep(50);
  }
  EXPECT_EQ(status.dwCurrentState, wanted) << name;
  CloseServiceHandle(service);
  CloseServiceHandle(manager);
}

class StartUpWineTest : public testing_support::FormFixture {
 protected:
  StartUpWineTest() {
    std::filesystem::create_directories(std::filesystem::path(kTnsNamesPath).parent_path());
    WriteBytes(kTnsNamesPath, TnsNamesFor("ORCL.WORLD", ThisHost(), "ORCL"));
    SetOracleHome("C:\\ORACLE\\ORA92");
  }

  void ExpectStopped(const std::string& lastLine, const std::string& message) {
    EXPECT_FALSE(form.Button2.Enabled());
    EXPECT_EQ(LogFileName, "");
    EXPECT_EQ(form.Memo1.Lines().back(), "  " + lastLine);
    const auto& boxes = View().boxes;
    ASSERT_EQ(boxes.size(), message.empty() ? 1u : 2u);
    if (!message.empty()) {
      EXPECT_EQ(boxes[0].kind, BoxKind::Message);
      EXPECT_EQ(boxes[0].text, message);
    }
    EXPECT_EQ(boxes.back().kind, BoxKind::Error);
    EXPECT_EQ(boxes.back().text, lastLine);
  }
};

TEST_F(StartUpWineTest, FindsTheServerAndPreselects) {
  form.FormActivate();

  const std::string computerName = ThisComputerUpperCase();
  const std::string log = ReadBytes("ou310303.log");
  const std::string firstLines = "\r\n31/03/2003  9:05:07    KELDPREP.EXE is  beginning work.\r\n";
  EXPECT_EQ(log.substr(0, firstLines.size()), firstLines);
  EXPECT_NE(log.find("    Oracle Home is C:\\ORACLE\\ORA92\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("    Computer Name " + computerName), std::string::npos) << log;

  const std::vector<std::string>& view = form.Memo1.Lines();
  ASSERT_GE(view.size(), 12u);
  EXPECT_EQ(view[1], "  KELDPREP.EXE is  beginning work.");
  EXPECT_EQ(view[3], "  to proper work Velmora Oracle Back Up and Recovery Utility.");
  EXPECT_EQ(view.back(), "  Oracle Home is C:\\ORACLE\\ORA92");

  EXPECT_EQ(form.ComboBox1.Items(), std::vector<std::string>{"ORCL"});
  EXPECT_EQ(form.ComboBox1.Text(), "ORCL");
  EXPECT_EQ(form.ComboBox2.Text(), "ORCL.WORLD:" + ThisHost() + ":1521:ORCL");
  EXPECT_EQ(form.InstanceSid, "ORCL");
  EXPECT_EQ(ConnectString, "ORCL");
  EXPECT_EQ(OracleHome, "C:\\ORACLE\\ORA92");
  EXPECT_TRUE(form.RadioButton3.Checked());
  EXPECT_EQ(LogFileName, "ou310303.log");
  const std::vector<std::string> addresses = ThisHostsAddresses();
  ASSERT_FALSE(addresses.empty());
  EXPECT_EQ(HostAddress, addresses.back()) << "the last address of the lookup";
  EXPECT_EQ(ComputerName, computerName);
  EXPECT_TRUE(View().boxes.empty());
}

TEST_F(StartUpWineTest, Net80ValueSendsTheReaderToTheNet80Folder) {
  const std::string net80Path = "C:\\ORACLE\\ORA92\\NET80\\ADMIN\\tnsnames.ora";
  std::filesystem::create_directories(std::filesystem::path(net80Path).parent_path());
  WriteBytes(net80Path, TnsNamesFor("NET80ALIAS.WORLD", ThisHost(), "ORCL"));
  platform::OpenLocalMachineKey("SOFTWARE\\ORACLE", platform::RegistryAccess::FullAccessCreating)
      ->WriteString("NET80", "NET80");

  form.FormActivate();
  HKEY oracleKey = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ORACLE", 0, KEY_ALL_ACCESS, &oracleKey) ==
      ERROR_SUCCESS) {
    RegDeleteValueA(oracleKey, "NET80");
    RegCloseKey(oracleKey);
  }
  std::filesystem::remove_all("C:\\ORACLE\\ORA92\\NET80");

  EXPECT_EQ(form.ComboBox2.Items(),
            std::vector<std::string>{"NET80ALIAS.WORLD:" + ThisHost() + ":1521:ORCL"});
  EXPECT_EQ(ConnectString, "NET80ALIAS");
  EXPECT_TRUE(View().boxes.empty());
}

TEST_F(StartUpWineTest, NoMatchingAliasStops) {
  WriteBytes(kTnsNamesPath, TnsNamesFor("TEST.WORLD", ThisHost(), "TEST"));
  form.FormActivate();
  ExpectStopped("__!!!___Configuration of TNSNAMES.ORA doesn't match to system services!", "");
}

TEST_F(StartUpWineTest, OtherHostsAliasIsNotLocal) {
  WriteBytes(kTnsNamesPath, TnsNamesFor("ORCL.WORLD", "otherhost", "ORCL"));
  form.FormActivate();
  ExpectStopped("__!!!___Incorrect configuration of TNSNAMES.ORA", "");
}

TEST_F(StartUpWineTest, NoTnsNamesStops) {
  std::filesystem::remove(kTnsNamesPath);
  form.FormActivate();
  ExpectStopped("__!!!___Incorrect configuration of TNSNAMES.ORA",
                "Cannot found file C:\\ORACLE\\ORA92\\NETWORK\\ADMIN\\tnsnames.ora. Processing is "
                "impossible!");
}

TEST_F(StartUpWineTest, NoOracleHomeStops) {
  SetOracleHome("");
  form.FormActivate();
  ExpectStopped("__!!!___Incorrect configuration of TNSNAMES.ORA",
                "There is no value ORACLE_HOME in Registry !\nThis computer must have installed "
                "Oracle Server!");
}

TEST_F(StartUpWineTest, WithoutRunningInstanceNothingIsPreselected) {
  ControlServiceAndWait("OracleServiceORCL", false);
  form.FormActivate();
  ControlServiceAndWait("OracleServiceORCL", true);

  EXPECT_TRUE(form.ComboBox1.Items().empty());
  EXPECT_EQ(ServiceList, std::vector<std::string>{"OracleOraHome92TNSListener"});
  EXPECT_EQ(form.InstanceSid, "");
  EXPECT_EQ(ConnectString, "");
  EXPECT_EQ(LogFileName, "ou310303.log");
  EXPECT_TRUE(View().boxes.empty());
}

}  // namespace
