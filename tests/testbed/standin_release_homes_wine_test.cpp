// Provisioning under Wine puts into each Oracle home's BIN the utilities its
// release's Windows installation has (tests/scenarios/three_releases: 8.0.4 in
// C:\orant, 8.1.7 in C:\oracle\ora81, 9.2 in C:\oracle\ora92), each program
// behaves as its release, and a utility of another release is simply not
// there to start.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "host_path.h"

namespace {

namespace fs = std::filesystem;

std::set<std::string> FilesIn(const std::string& dir) {
  std::set<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// Starts the program on a script that needs no logon and tells the four
// programs apart; returns what it spooled, or the start's error code.
std::string Probe(const std::string& program) {
  EXPECT_TRUE(standin::WriteLines("C:\\probe.sql",
                                  {"spool C:\\probe.log;", "shutdown transactional;", "exit;"}));
  DeleteFileA("C:\\probe.log");
  std::string commandLine = program + " @C:\\probe.sql";
  std::vector<char> line(commandLine.begin(), commandLine.end());
  line.push_back('\0');
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, "C:\\",
                      &startup, &process)) {
    return "error " + std::to_string(GetLastError());
  }
  CloseHandle(process.hThread);
  EXPECT_EQ(WaitForSingleObject(process.hProcess, 120000), WAIT_OBJECT_0) << program;
  CloseHandle(process.hProcess);
  std::string spool;
  EXPECT_TRUE(standin::ReadWhole("C:\\probe.log", spool)) << program;
  return spool;
}

TEST(StandinReleaseHomesUnderWine, EachBinHoldsItsReleasesUtilities) {
  struct Utility {
    const char* name;
    const char* probe;  // the spool of the probe script
  };
  struct Case {
    const char* bin;
    std::vector<Utility> utilities;
    std::vector<const char*> absent;
  };
  const Utility kPlus80 = {"PLUS80W.EXE",
                           "SP2-0042: unknown command \"shutdown\" - rest of line ignored.\r\n"};
  const Utility kSvrmgr30 = {"SVRMGR30.EXE", "ORA-00900: invalid SQL statement\r\n"};
  const Utility kSqlplus = {"SQLPLUSW.EXE", "SP2-0640: Not connected\r\n"};
  const Utility kSvrmgrl = {"SVRMGRL.EXE", "ORA-01012: not logged on\r\n"};
  const Case cases[] = {
      {"C:\\orant\\BIN", {kPlus80, kSvrmgr30}, {"sqlplusw.exe", "svrmgrl.exe"}},
      {"C:\\oracle\\ora81\\BIN", {kSqlplus, kSvrmgrl}, {"plus80w.exe", "svrmgr30.exe"}},
      {"C:\\oracle\\ora92\\BIN", {kSqlplus}, {"svrmgrl.exe", "svrmgr30.exe", "plus80w.exe"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bin);
    std::set<std::string> expected;
    for (const Utility& utility : c.utilities) {
      expected.insert(utility.name);
      EXPECT_EQ(Probe(std::string(c.bin) + "\\" + utility.name), utility.probe) << utility.name;
    }
    EXPECT_EQ(FilesIn(c.bin), expected);
    for (const char* name : c.absent) {
      EXPECT_EQ(Probe(std::string(c.bin) + "\\" + name),
                "error " + std::to_string(ERROR_FILE_NOT_FOUND))
          << name;
    }
  }
}

}  // namespace
