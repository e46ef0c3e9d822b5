#include "discovery/service_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/discovery_fixture.h"

namespace {

using platform::fake::BoxKind;
using platform::fake::HostIdentity;
using platform::fake::Services;
using platform::fake::View;
using Names = std::vector<std::string>;

class ServiceScanTest : public testing_support::DiscoveryFixture {};

TEST_F(ServiceScanTest, OffersSidsAndKeepsOracleServices) {
  struct Case {
    const char* what;
    Names running;
    Names sids;
    int selected;
    Names serviceList;
  };
  const Case cases[] = {
      {"one instance",
       {"OracleOraHome81TNSListener", "Spooler", "OracleServiceORCL", "OracleStartORCL"},
       {"ORCL"},
       0,
       {"OracleOraHome81TNSListener", "OracleServiceORCL", "OracleStartORCL"}},
      {"two instances, ORCL selected",
       {"OracleServiceTEST", "OracleServiceORCL"},
       {"TEST", "ORCL"},
       1,
       {"OracleServiceTEST", "OracleServiceORCL"}},
      {"no ORCL: nothing selected", {"OracleServiceTEST"}, {"TEST"}, -1, {"OracleServiceTEST"}},
      {"ORCL2 is not ORCL",
       {"OracleServiceORCL2", "OracleServiceXORCL"},
       {"ORCL2", "XORCL"},
       -1,
       {"OracleServiceORCL2", "OracleServiceXORCL"}},
      {"SID after the first 13 characters",
       {"XOracleServiceABC"},
       {"eABC"},
       -1,
       {"XOracleServiceABC"}},
      {"a name added once per word it holds",
       {"OracleStartTNSListener", "OracleServiceOracleStartX"},
       {"OracleStartX"},
       -1,
       {"OracleStartTNSListener", "OracleStartTNSListener", "OracleServiceOracleStartX",
        "OracleServiceOracleStartX"}},
      {"ORCL among others",
       {"OracleServiceDEV", "OracleServiceORCL", "OracleServiceTEST"},
       {"DEV", "ORCL", "TEST"},
       1,
       {"OracleServiceDEV", "OracleServiceORCL", "OracleServiceTEST"}},
      {"no Oracle service", {"Spooler"}, {}, -1, {}},
  };
  for (const Case& c : cases) {
    form.ComboBox1.ClearItems();
    ServiceList.clear();
    Services().running = c.running;

    EXPECT_TRUE(ScanServices()) << c.what;
    EXPECT_EQ(form.ComboBox1.Items(), c.sids) << c.what;
    EXPECT_EQ(form.ComboBox1.ItemIndex(), c.selected) << c.what;
    EXPECT_EQ(ServiceList, c.serviceList) << c.what;
  }
  EXPECT_EQ(Services().lastBufferBytes, 147456u);
  EXPECT_TRUE(View().boxes.empty());
}

TEST_F(ServiceScanTest, ManagerOrListingFailureStopsStartUp) {
  struct Case {
    platform::ServiceListStatus status;
    std::string line;
  };
  const Case cases[] = {
      {platform::ServiceListStatus::NoManager, "__!!!___Cannot get system services!"},
      {platform::ServiceListStatus::ListingFailed, "__!!!___Error in reading of system services"},
  };
  for (const Case& c : cases) {
    platform::fake::ResetView();
    form.Button2.SetEnabled(true);
    Services().status = c.status;
    Services().running = {"OracleServiceORCL"};

    EXPECT_FALSE(ScanServices());
    EXPECT_FALSE(form.Button2.Enabled());
    EXPECT_TRUE(form.ComboBox1.Items().empty());
    EXPECT_TRUE(ServiceList.empty());
    EXPECT_EQ(form.Memo1.Lines().back(), "  " + c.line);
    ASSERT_EQ(View().boxes.size(), 1u);
    EXPECT_EQ(View().boxes[0].kind, BoxKind::Error);
  }
}

class HostIdentityTest : public testing_support::DiscoveryFixture {};

TEST_F(HostIdentityTest, LastAddressAndUpperCaseName) {
  HostIdentity().addresses = {"192.168.1.5", "10.0.0.7"};
  HostIdentity().computerName = "db-server01ab";

  EXPECT_EQ(GetHostIdentity(), 0);
  EXPECT_EQ(HostAddress, "10.0.0.7");
  EXPECT_EQ(ComputerName, "DB-SERVER01AB");
  EXPECT_EQ(form.Memo1.Lines().back(), "  Computer Name DB-SERVER01AB");
  EXPECT_TRUE(View().boxes.empty());
}

TEST_F(HostIdentityTest, FifteenCharacterComputerNameIsKept) {
  HostIdentity().computerName = "ABCDEFGHIJKLMNO";
  EXPECT_EQ(GetHostIdentity(), 0);
  EXPECT_EQ(ComputerName, "ABCDEFGHIJKLMNO");
}

TEST_F(HostIdentityTest, FailedComputerNameLeavesItEmptyWithoutLine) {
  ComputerName = "OLD";
  HostIdentity().computerNameKnown = false;
  EXPECT_EQ(GetHostIdentity(), 0);
  EXPECT_EQ(ComputerName, "");
  EXPECT_EQ(HostAddress, "10.0.0.5");
  EXPECT_EQ(form.Memo1.Lines(), std::vector<std::string>({""}));
}

TEST_F(HostIdentityTest, SocketFailuresAreJournalledWithErrorCode) {
  struct Case {
    void (*arrange)();
    std::string line;
  };
  const Case cases[] = {
      {[] { HostIdentity().socketsStart = false; }, "WSAStartup() failed: error 10091"},
      {[] { HostIdentity().hostNameKnown = false; }, "gethostname() failed: error 10091"},
      {[] { HostIdentity().addresses.clear(); }, "gethostbyname() failed: error 10091"},
  };
  for (const Case& c : cases) {
    platform::fake::ResetView();
    HostIdentity() = {};
    HostIdentity().lastError = 10091;
    HostAddress.clear();
    ComputerName.clear();
    c.arrange();

    EXPECT_EQ(GetHostIdentity(), -1);
    EXPECT_EQ(form.Memo1.Lines().back(), "  " + c.line);
    ASSERT_EQ(View().boxes.size(), 1u);
    EXPECT_EQ(View().boxes[0].kind, BoxKind::Error);
    EXPECT_EQ(HostAddress, "");
    EXPECT_EQ(ComputerName, "");
  }
}

}  // namespace
