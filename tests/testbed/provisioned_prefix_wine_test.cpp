// What provisioning leaves in a prefix, seen from inside it: the scenario's
// registry values and files on drive C: (tests/scenarios/services), and
// services that run the stand-in exe.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// The string value; "<no key>" or "<no value>" (texts no scenario uses) when
// it is not there.
std::string RegistryString(const char* key, const char* value) {
  HKEY handle = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &handle) != ERROR_SUCCESS) {
    return "<no key>";
  }
  DWORD type = 0;
  DWORD bytes = 0;
  std::string result = "<no value>";
  if (RegQueryValueExA(handle, value, nullptr, &type, nullptr, &bytes) == ERROR_SUCCESS &&
      type == REG_SZ) {
    std::vector<char> data(bytes + 1, '\0');
    if (RegQueryValueExA(handle, value, nullptr, &type, reinterpret_cast<BYTE*>(data.data()),
                         &bytes) == ERROR_SUCCESS) {
      result = data.data();
    }
  }
  RegCloseKey(handle);
  return result;
}

TEST(ProvisionedPrefix, HasTheScenarioRegistryValues) {
  struct Case {
    const char* value;
    const char* expected;
  };
  for (const Case& c :
       {Case{"ORACLE_HOME", "C:\\oracle\\ora92"}, Case{"ORACLE_HOME_NAME", "OraHome92"}}) {
    EXPECT_EQ(RegistryString("SOFTWARE\\ORACLE\\HOME0", c.value), c.expected) << c.value;
  }
}

TEST(ProvisionedPrefix, HasTheScenarioFilesOnDriveC) {
  std::ifstream file("C:\\oracle\\ora92\\network\\ADMIN\\tnsnames.ora");
  ASSERT_TRUE(file.is_open());
  std::string firstLine;
  std::getline(file, firstLine);
  EXPECT_EQ(firstLine, "ORCL =");
}

TEST(ProvisionedPrefix, CreatesItsServicesOnTheStandInExe) {
  struct Case {
    const char* name;
    const char* displayName;
  };
  SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
  ASSERT_NE(manager, nullptr);
  for (const Case& c : {Case{"OracleServiceORCL", "Oracle Instance ORCL"},
                        Case{"OracleStartORCL", "OracleStartORCL"},
                        Case{"OracleServiceSTOPPED", "OracleServiceSTOPPED"}}) {
    const char* name = c.name;
    SC_HANDLE service = OpenServiceA(manager, name, SERVICE_QUERY_CONFIG);
    ASSERT_NE(service, nullptr) << name;
    DWORD bytes = 0;
    QueryServiceConfigA(service, nullptr, 0, &bytes);
    std::vector<char> buffer(bytes);
    auto* config = reinterpret_cast<QUERY_SERVICE_CONFIGA*>(buffer.data());
    ASSERT_TRUE(QueryServiceConfigA(service, config, bytes, &bytes)) << name;
    EXPECT_STREQ(config->lpBinaryPathName, "C:\\testbed\\oracle_standin_service.exe") << name;
    EXPECT_EQ(config->dwServiceType, static_cast<DWORD>(SERVICE_WIN32_OWN_PROCESS)) << name;
    EXPECT_STREQ(config->lpDisplayName, c.displayName) << name;
    CloseServiceHandle(service);
  }
  CloseServiceHandle(manager);
}

}  // namespace
