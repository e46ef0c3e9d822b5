#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/main_form.h"
#include "support/discovery_fixture.h"

namespace {

using platform::fake::BoxKind;
using platform::fake::Services;
using platform::fake::View;
using testing_support::ReadBytes;
using Lines = std::vector<std::string>;

const std::string kTnsNames = testing_support::kOrclTnsNames;

const Lines kGreeting = {
    "  The program is intended for checking Oracle server settings and setting up the necessary "
    "parameters ",
    "  to proper work Velmora Oracle Back Up and Recovery Utility.",
    "",
    "  ATTENTION! Oracle server has to be started!",
    "",
    "  ATTENTION! It's absolutely necessary to use Oracle server in exclusive mode!",
    "  All users are to be disconnected!",
    "",
    "  Click BROWSE Button to point PATH for BackUP, input user SYS password, then click Begin",
};

class StartUpTest : public testing_support::DiscoveryFixture {
 public:
  // A server whose instance ORCL runs and whose tnsnames.ora lists it on myhost.
  void ProvisionServer(const std::string& oracleHome) {
    Services().running = {"OracleOraHome92TNSListener", "OracleServiceORCL"};
    SetOracleHome(oracleHome);
    PlaceFile(oracleHome + "\\NETWORK\\ADMIN\\tnsnames.ora", kTnsNames);
  }
};

TEST_F(StartUpTest, GreetsDiscoversAndPreselects) {
  ProvisionServer("ORACLE\\ORA92");
  form.FormActivate();

  EXPECT_EQ(ReadBytes("ou310303.log"),
            "\r\n"
            "31/03/2003  9:05:07    KELDPREP.EXE is  beginning work.\r\n"
            "31/03/2003  9:05:07    Computer Name MYHOST\r\n"
            "31/03/2003  9:05:07    Oracle Home is ORACLE\\ORA92\r\n");
  Lines view = {"", "  KELDPREP.EXE is  beginning work."};
  view.insert(view.end(), kGreeting.begin(), kGreeting.end());
  view.push_back("  Computer Name MYHOST");
  view.push_back("  Oracle Home is ORACLE\\ORA92");
  EXPECT_EQ(form.Memo1.Lines(), view);

  EXPECT_EQ(form.ComboBox1.Text(), "ORCL");
  EXPECT_EQ(form.ComboBox2.Text(), "ORCL.WORLD:myhost:1521:ORCL");
  EXPECT_EQ(form.InstanceSid, "ORCL");
  EXPECT_EQ(ConnectString, "ORCL");
  EXPECT_EQ(OracleHome, "ORACLE\\ORA92");
  EXPECT_TRUE(form.RadioButton3.Checked());
  EXPECT_EQ(LogFileName, "ou310303.log");
  EXPECT_EQ(ServiceList, Lines({"OracleOraHome92TNSListener", "OracleServiceORCL"}));
  EXPECT_EQ(form.BackupNameCounter, 0);
  EXPECT_FALSE(form.Button2.Enabled());  // only the directory choice enables it
  EXPECT_TRUE(View().boxes.empty());
  EXPECT_EQ(View().terminateRequests, 0);
}

TEST_F(StartUpTest, RunsOnlyOnce) {
  ProvisionServer("ORACLE\\ORA92");
  form.FormActivate();
  const Lines afterFirst = form.Memo1.Lines();
  const std::string logAfterFirst = ReadBytes("ou310303.log");
  form.FormActivate();
  EXPECT_EQ(form.Memo1.Lines(), afterFirst);
  EXPECT_EQ(ReadBytes("ou310303.log"), logAfterFirst);
  EXPECT_EQ(form.ComboBox1.Items().size(), 1u);
}

TEST_F(StartUpTest, ReleaseFollowsOracleHome) {
  struct Case {
    std::string home;
    std::string setting;  // the tool's INTERNAL password setting; empty: none
    int checked;          // 1, 2 or 3
    std::string password;
    std::string label;
  };
  const Case cases[] = {
      {"ORACLE\\ORA92", "", 3, "", "User SYS password"},
      {"ORACLE\\ORA81", "", 1, "", "User SYS password"},
      {"ORA819", "", 3, "", "User SYS password"},  // "9" is tested first
      {"ORANT", "", 2, "bintow", "User INTERNAL password"},
      {"ORANT", "s3cret", 2, "s3cret", "User INTERNAL password"},
  };
  for (const Case& c : cases) {
    TMF fresh;
    MF = &fresh;
    ResetProgramState();
    platform::fake::ClearRegistry();
    if (!c.setting.empty()) {
      platform::fake::SetRegistryString("SOFTWARE\\KELDPREP", "InternalPassword", c.setting);
    }
    ProvisionServer(c.home);
    fresh.FormActivate();

    const bool checked[] = {fresh.RadioButton1.Checked(), fresh.RadioButton2.Checked(),
                            fresh.RadioButton3.Checked()};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(checked[i], i + 1 == c.checked) << c.home << " button " << i + 1;
    }
    EXPECT_EQ(fresh.Edit2.Text(), c.password) << c.home;
    EXPECT_EQ(fresh.Label2.Caption(), c.label) << c.home;
    MF = &form;
  }
}

TEST_F(StartUpTest, StopsWithBeginDisabledAndNoLogFileName) {
  struct Case {
    const char* what;
    void (*arrange)(StartUpTest&);
    std::string lastLine;
    std::string message;  // the information message shown first, if any
  };
  const Case cases[] = {
      {"no service manager",
       [](StartUpTest& t) {
         t.ProvisionServer("ORACLE\\ORA92");
         Services().status = platform::ServiceListStatus::NoManager;
       },
       "  __!!!___Cannot get system services!", ""},
      {"no tnsnames.ora",
       [](StartUpTest& t) {
         t.ProvisionServer("ORACLE\\ORA92");
         t.SetOracleHome("ORACLE\\ORA99");
       },
       "  __!!!___Incorrect configuration of TNSNAMES.ORA",
       "Cannot found file ORACLE\\ORA99\\NETWORK\\ADMIN\\tnsnames.ora. Processing is "
       "impossible!"},
      {"no matching alias",
       [](StartUpTest& t) {
         t.ProvisionServer("ORACLE\\ORA92");
         std::string onlyTest = kTnsNames;
         onlyTest.replace(onlyTest.find("ORCL.WORLD"), 4, "TEST");
         onlyTest.replace(onlyTest.find("= ORCL)"), 7, "= TEST)");
         t.PlaceFile("ORACLE\\ORA92\\NETWORK\\ADMIN\\tnsnames.ora", onlyTest);
       },
       "  __!!!___Configuration of TNSNAMES.ORA doesn't match to system services!", ""},
      {"no ORACLE_HOME",
       [](StartUpTest& t) {
         t.ProvisionServer("ORACLE\\ORA92");
         t.SetOracleHome("");
       },
       "  __!!!___Incorrect configuration of TNSNAMES.ORA",
       "There is no value ORACLE_HOME in Registry !\nThis computer must have installed Oracle "
       "Server!"},
  };
  for (const Case& c : cases) {
    TMF fresh;
    MF = &fresh;
    ResetProgramState();
    platform::fake::ResetView();
    platform::fake::ClearRegistry();
    Services() = {};
    fresh.Button2.SetEnabled(true);
    c.arrange(*this);

    fresh.FormActivate();
    EXPECT_FALSE(fresh.Button2.Enabled()) << c.what;
    EXPECT_EQ(LogFileName, "") << c.what;
    EXPECT_EQ(fresh.Memo1.Lines().back(), c.lastLine) << c.what;
    const std::vector<platform::fake::ShownBox>& boxes = View().boxes;
    ASSERT_EQ(boxes.size(), c.message.empty() ? 1u : 2u) << c.what;
    if (!c.message.empty()) {
      EXPECT_EQ(boxes[0].kind, BoxKind::Message);
      EXPECT_EQ(boxes[0].text, c.message) << c.what;
    }
    EXPECT_EQ(boxes.back().kind, BoxKind::Error);
    EXPECT_EQ("  " + boxes.back().text, c.lastLine);
    MF = &form;
  }
}

// Without its own name and address the computer has no local alias: the
// start-up reports the host failure and then stops at the alias match.
TEST_F(StartUpTest, FailedHostIdentityStopsAtTheAliasMatch) {
  struct Case {
    void (*arrange)();
    std::string hostLine;
  };
  const Case cases[] = {
      {[] { platform::fake::HostIdentity().socketsStart = false; },
       "  WSAStartup() failed: error 10050"},
      {[] { platform::fake::HostIdentity().hostNameKnown = false; },
       "  gethostname() failed: error 10050"},
      {[] { platform::fake::HostIdentity().addresses.clear(); },
       "  gethostbyname() failed: error 10050"},
  };
  for (const Case& c : cases) {
    TMF fresh;
    MF = &fresh;
    ResetProgramState();
    platform::fake::ResetView();
    platform::fake::HostIdentity() = {};
    platform::fake::HostIdentity().lastError = 10050;
    c.arrange();
    ProvisionServer("ORACLE\\ORA92");

    fresh.FormActivate();
    const Lines& lines = fresh.Memo1.Lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 3], c.hostLine);
    EXPECT_EQ(lines[lines.size() - 2], "  Oracle Home is ORACLE\\ORA92");
    EXPECT_EQ(lines.back(), "  __!!!___Incorrect configuration of TNSNAMES.ORA");
    EXPECT_FALSE(fresh.Button2.Enabled()) << c.hostLine;
    EXPECT_EQ(LogFileName, "") << c.hostLine;
    EXPECT_EQ(ConnectString, "") << c.hostLine;
    ASSERT_EQ(View().boxes.size(), 2u) << c.hostLine;
    EXPECT_EQ(View().boxes[0].kind, BoxKind::Error);
    EXPECT_EQ(View().boxes[1].kind, BoxKind::Error);
    MF = &form;
  }
}

TEST_F(StartUpTest, NoRunningInstanceStillCompletes) {
  ProvisionServer("ORACLE\\ORA92");
  Services().running = {"OracleOraHome92TNSListener"};
  form.FormActivate();

  EXPECT_TRUE(form.ComboBox1.Items().empty());
  EXPECT_EQ(form.ComboBox2.ItemIndex(), -1);
  EXPECT_EQ(form.InstanceSid, "");
  EXPECT_EQ(ConnectString, "");
  EXPECT_EQ(LogFileName, "ou310303.log");
  EXPECT_TRUE(View().boxes.empty());
}

TEST_F(StartUpTest, OracleKeyMissingAtTheEndSkipsReleaseButSetsLogName) {
  // Without the Oracle key the reader looks for \ADMIN\tnsnames.ora from the
  // root of the current drive.
  Services().running = {"OracleServiceORCL"};
  PlaceFile("\\ADMIN\\tnsnames.ora", kTnsNames);
  form.FormActivate();
  std::error_code ignored;
  std::filesystem::remove_all(std::filesystem::path("\\ADMIN"), ignored);

  EXPECT_EQ(OracleHome, "");
  EXPECT_FALSE(form.RadioButton1.Checked() || form.RadioButton2.Checked() ||
               form.RadioButton3.Checked());
  EXPECT_EQ(View().terminateRequests, 0);
  EXPECT_EQ(LogFileName, "ou310303.log");
  EXPECT_EQ(ConnectString, "ORCL");
}

}  // namespace
