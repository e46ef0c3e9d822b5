// A form fixture over a fake registry, service manager and host, each set to
// a plain Oracle server: ORACLE_HOME C:\ORACLE\ORA92 (tnsnames.ora under its
// NETWORK folder, which the test writes), host myhost at 10.0.0.5.
#pragma once

#include <filesystem>
#include <string>

#include "platform/fake/fake_host.h"
#include "platform/fake/fake_registry.h"
#include "platform/fake/fake_services.h"
#include "support/form_fixture.h"

namespace testing_support {

// The 8i layout of tnsnames.ora: ORCL.WORLD on host myhost, port 1521.
inline const char kOrclTnsNames[] =
    "ORCL.WORLD =\r\n"
    "  (DESCRIPTION =\r\n"
    "    (ADDRESS_LIST =\r\n"
    "      (ADDRESS = (PROTOCOL = TCP)(HOST = myhost)(PORT = 1521))\r\n"
    "    )\r\n"
    "    (CONNECT_DATA =\r\n"
    "      (SERVICE_NAME = ORCL)\r\n"
    "    )\r\n"
    "  )\r\n";

class DiscoveryFixture : public FormFixture {
 protected:
  DiscoveryFixture() {
    platform::fake::ClearRegistry();
    platform::fake::Services() = {};
    platform::fake::HostIdentity() = {};
  }
  ~DiscoveryFixture() override {
    platform::fake::ClearRegistry();
    platform::fake::Services() = {};
    platform::fake::HostIdentity() = {};
  }

 public:
  void SetOracleHome(const std::string& home, const std::string& net80 = "") {
    platform::fake::SetRegistryString("\\software\\oracle", "ORACLE_HOME", home);
    if (!net80.empty()) {
      platform::fake::SetRegistryString("\\software\\oracle", "NET80", net80);
    }
  }

  // Writes a file named as the program names it, with "\" separators: under
  // Windows its folders are made first; natively the whole name is one file
  // name in the test's directory, which the program opens just the same.
  static void PlaceFile(const std::string& windowsPath, const std::string& bytes) {
    const std::filesystem::path path(windowsPath);
    if (path.has_parent_path()) {
      std::filesystem::create_directories(path.parent_path());
    }
    WriteBytes(path, bytes);
  }
};

}  // namespace testing_support
