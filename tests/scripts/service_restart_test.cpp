// The service restart batch: its exact lines per release, the services it
// picks from the start-up list, its journal frame, the start and the 90 s
// wait, what is left on disk, the failures, and the instance name refused
// before anything is written. Button4Click takes the release from the radios.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/fake/scripted_view.h"
#include "scripts/instance_name.h"
#include "scripts/service_restart.h"
#include "script_fixture.h"

namespace {

using platform::fake::Processes;
using platform::fake::View;
using testing_support::Lines;
using testing_support::ReadBytes;

class ServiceRestartTest : public testing_support::FakeUtilityFixture {
 protected:
  ServiceRestartTest() {
    ServiceList = {"OracleServiceORCL", "OracleOraHome92TNSListener", "OracleStartORCL"};
    Processes().onRun = [this](const platform::fake::ProcessCall&) {
      batchSeen = ReadBytes(DriveC("soORCL.bat"));
      return false;  // the operator leaves the console waiting: the tool goes on
    };
  }
  std::string batchSeen;
};

const char kPause[] = "echo off\r\n echo Please, wait about 2 minutes, then\r\n pause\r\n";

TEST_F(ServiceRestartTest, BatchStopsListenerAndInstanceAndStartsThemInReverse) {
  struct Case {
    int release;
    std::string batch;
  };
  const Case cases[] = {
      {kRelease9,
       std::string("net stop \"OracleOraHome92TNSListener\"\r\nnet stop \"OracleServiceORCL\"\r\n") +
           kPause +
           "net start \"OracleServiceORCL\"\r\nnet start \"OracleOraHome92TNSListener\"\r\n"
           "pause\r\n"},
      {kRelease81,
       std::string("net stop \"OracleOraHome92TNSListener\"\r\nnet stop \"OracleServiceORCL\"\r\n") +
           kPause +
           "net start \"OracleServiceORCL\"\r\nnet start \"OracleOraHome92TNSListener\"\r\n"
           "pause\r\n"},
      {kRelease804,
       std::string("net stop \"OracleStartORCL\"\r\nnet stop \"OracleOraHome92TNSListener\"\r\n"
                   "net stop \"OracleServiceORCL\"\r\n") +
           kPause +
           "net start \"OracleServiceORCL\"\r\nnet start \"OracleOraHome92TNSListener\"\r\n"
           "net start \"OracleStartORCL\"\r\npause\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.release);
    ClearJournal();
    Processes().calls.clear();
    ReleaseKind = c.release;
    RestartOracleServices();
    EXPECT_EQ(batchSeen, c.batch);

    Lines expected{"  ---------- Run c:\\soORCL.bat---------"};
    std::string rest = c.batch;
    for (std::size_t end; (end = rest.find("\r\n")) != std::string::npos; rest.erase(0, end + 2)) {
      expected.push_back(rest.substr(0, end));
    }
    expected.push_back("  ------------ End -----------------");
    EXPECT_EQ(Entries(), expected);

    const auto& calls = Processes().calls;
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].what, "start");
    EXPECT_EQ(calls[0].applicationName, "");
    EXPECT_EQ(calls[0].commandLine, "c:\\soORCL.bat");
    EXPECT_EQ(calls[1].what, "close");
    EXPECT_EQ(calls[2].what, "wait");
    EXPECT_EQ(calls[2].milliseconds, 90000u);
    EXPECT_EQ(calls[3].what, "close");
    EXPECT_TRUE(Processes().open.empty());
    // Deleted even though the batch may still wait at a pause.
    EXPECT_FALSE(std::filesystem::exists(DriveC("soORCL.bat")));
  }
}

TEST_F(ServiceRestartTest, LastMatchingServicesOfTheListAreUsed) {
  form.InstanceSid = "ORC";
  form.ComboBox1.SetText("ORC");
  ServiceList = {"OracleServiceORC",    "OracleOraHome92TNSListener", "OracleServiceORCL",
                 "OracleServiceXORCX", "OracleOraHome81TNSListener", "oracleserviceORC"};
  ReleaseKind = kRelease9;
  RestartOracleServices();
  // "OracleServiceXORCX" contains both texts and comes last; lower case does not match.
  ASSERT_EQ(Processes().calls.size(), 4u);
  const Lines entries = Entries();
  ASSERT_GE(entries.size(), 3u);
  EXPECT_EQ(entries[1], "net stop \"OracleOraHome81TNSListener\"");
  EXPECT_EQ(entries[2], "net stop \"OracleServiceXORCX\"");
}

TEST_F(ServiceRestartTest, WithoutInstanceOrListenerServiceNothingRuns) {
  const std::vector<std::string> lists[] = {
      {"OracleOraHome92TNSListener"}, {"OracleServiceORCL"}, {}, {"OracleServiceOTHER", "X Listener"}};
  for (const auto& list : lists) {
    ServiceList = list;
    ClearJournal();
    RestartOracleServices();
    EXPECT_TRUE(Entries().empty());
    EXPECT_TRUE(View().boxes.empty());
    EXPECT_TRUE(Processes().calls.empty());
    // The batch file was created and stays empty.
    EXPECT_TRUE(std::filesystem::exists(DriveC("soORCL.bat")));
    EXPECT_EQ(ReadBytes(DriveC("soORCL.bat")), "");
  }
}

TEST_F(ServiceRestartTest, BatchThatCannotBeCreatedOrStartedIsReported) {
  std::filesystem::remove_all(dir.Path() / "c");
  RestartOracleServices();
  const std::string cannotCreate =
      "It's impossible to create file c:\\soORCL.bat.  Processing is not possible!";
  EXPECT_EQ(Entries(), Lines{"  " + cannotCreate});
  ASSERT_EQ(View().boxes.size(), 1u);
  EXPECT_EQ(View().boxes[0].text, cannotCreate);
  EXPECT_TRUE(Processes().calls.empty());

  std::filesystem::create_directories(dir.Path() / "c");
  ClearJournal();
  Processes().onStart = [](const platform::fake::ProcessCall&) { return false; };
  RestartOracleServices();
  const Lines entries = Entries();
  const std::string cannotRun = "It's impossible to run c:\\soORCL.bat to startup and open database!";
  EXPECT_EQ(entries.back(), "  " + cannotRun);
  EXPECT_NE(std::find(entries.begin(), entries.end(), "pause"), entries.end());
  for (const std::string& line : entries) {
    EXPECT_NE(line, "  ------------ End -----------------");
  }
  ASSERT_EQ(View().boxes.size(), 1u);
  EXPECT_EQ(View().boxes[0].text, cannotRun);
  EXPECT_TRUE(std::filesystem::exists(DriveC("soORCL.bat")));
}

TEST_F(ServiceRestartTest, InstanceNameThatIsNoSidIsRefusedBeforeAnythingIsWritten) {
  const char* names[] = {"ORCL\" & del c:\\*.* & \"", "OR CL", "..\\x", "", "ORCL\r\nnet stop x"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    ClearJournal();
    form.InstanceSid = name;
    form.ComboBox1.SetText(name);
    ServiceList.push_back(std::string("OracleService") + name);
    RestartOracleServices();
    ASSERT_EQ(View().boxes.size(), 1u);
    EXPECT_NE(View().boxes[0].text.find("is not a valid SID"), std::string::npos);
    EXPECT_EQ(Entries().size(), 1u);
    EXPECT_TRUE(Processes().calls.empty());
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path() / "c"));
  }
  // The selector text is checked as well when it differs from the SID.
  ClearJournal();
  form.InstanceSid = "ORCL";
  form.ComboBox1.SetText("ORCL\" x");
  RestartOracleServices();
  EXPECT_EQ(View().boxes.size(), 1u);
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path() / "c"));
}

TEST_F(ServiceRestartTest, ValidSidHoldsLettersDigitsUnderscoreDollarAndHash) {
  for (const char* good : {"ORCL", "orcl9", "A_B$C#1", "X"}) {
    EXPECT_TRUE(IsValidSid(good)) << good;
  }
  for (const char* bad : {"", "OR-CL", "OR.CL", "OR CL", "ORCL\"", "ÄRCL", "OR\\CL", "OR%CL"}) {
    EXPECT_FALSE(IsValidSid(bad)) << bad;
  }
}

TEST_F(ServiceRestartTest, Button4ClickTakesTheReleaseFromTheRadioButtons) {
  struct Case {
    platform::TRadioButton* checked;
    int release;
    bool startServiceLines;
  };
  const Case cases[] = {{&form.RadioButton1, kRelease81, false},
                        {&form.RadioButton2, kRelease804, true},
                        {&form.RadioButton3, kRelease9, false}};
  for (const Case& c : cases) {
    ReleaseKind = -1;
    c.checked->SetChecked(true);
    form.Button4Click();
    EXPECT_EQ(ReleaseKind, c.release);
    EXPECT_EQ(batchSeen.find("net stop \"OracleStartORCL\"") != std::string::npos,
              c.startServiceLines);
  }
}

}  // namespace
