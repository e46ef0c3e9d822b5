#include "discovery/tnsnames_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/discovery_fixture.h"

namespace {

using platform::fake::BoxKind;
using platform::fake::View;
using Entries = std::vector<std::string>;

const std::string kOracle8iLayout = testing_support::kOrclTnsNames;

Entries Parse(const std::string& text, const std::string& hostAddress = "10.0.0.5",
              const std::string& computerName = "MYHOST") {
  TnsNamesParser parser(hostAddress, computerName);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    end = end == std::string::npos ? text.size() : end + 1;
    parser.FeedLine(text.substr(start, end - start));
    start = end;
  }
  return parser.Entries();
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

TEST(TnsNamesParser, ListsLocalAliasesOnly) {
  struct Case {
    const char* what;
    std::string text;
    Entries entries;
  };
  const std::string layout = kOracle8iLayout;
  const Case cases[] = {
      {"8i layout on this computer", layout, {"ORCL.WORLD:myhost:1521:ORCL"}},
      {"other host dropped", Replace(layout, "myhost", "otherhost"), {}},
      {"IP address of this computer",
       Replace(layout, "myhost", "10.0.0.5"),
       {"ORCL.WORLD:10.0.0.5:1521:ORCL"}},
      {"upper-case host name matched as written",
       Replace(layout, "myhost", "MyHost"),
       {"ORCL.WORLD:MyHost:1521:ORCL"}},
      {"mixed-case keywords",
       Replace(layout, "(HOST = myhost)(PORT = 1521)", "(Host = myhost)(Port = 1521)"),
       {}},
      {"HOST and PORT on separate lines",
       Replace(layout, "(HOST = myhost)(PORT = 1521))", "(HOST = myhost)\r\n(PORT = 1521))"),
       {}},
      {"8.0 SID ends the entry",
       Replace(layout, "(SERVICE_NAME = ORCL)", "(SID = ORCL)"),
       {"ORCL.WORLD:myhost:1521:ORCL"}},
      {"no blanks around =",
       "TEST=\n(DESCRIPTION=(ADDRESS=(PROTOCOL=TCP)(HOST=myhost)(PORT=1526))\n"
       "(CONNECT_DATA=(SID=TEST)))\n",
       {"TEST:myhost:1526:TEST"}},
      {"two aliases, file order",
       layout + Replace(Replace(layout, "ORCL.WORLD", "TEST.WORLD"), "= ORCL)", "= TEST)"),
       {"ORCL.WORLD:myhost:1521:ORCL", "TEST.WORLD:myhost:1521:TEST"}},
      {"a second DESCRIPTION drops the unfinished entry",
       "A =\n(DESCRIPTION = (ADDRESS = (HOST = myhost)(PORT = 1)))\n"
       "B =\n(DESCRIPTION = (ADDRESS = (HOST = myhost)(PORT = 2)))\n(SID = B)\n",
       {"B:myhost:2:B"}},
      {"separators inside a value become blanks",
       Replace(layout, "(SERVICE_NAME = ORCL)", "(SID = ORCL)(SERVER = DEDICATED)"),
       {"ORCL.WORLD:myhost:1521:ORCL  SERVER   DEDICATED"}},
      {"brackets stay in the alias, its = becomes a blank",
       Replace(layout, "ORCL.WORLD =", "ORCL(A)=WORLD ="),
       {"ORCL(A) WORLD:myhost:1521:ORCL"}},
      {"no alias line content",
       "(DESCRIPTION = (ADDRESS = (HOST = myhost)(PORT = 1)))\n(SID = X)\n",
       {":myhost:1:X"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Parse(c.text), c.entries) << c.what;
  }
}

TEST(TnsNamesParser, EmptyIdentityListsNothing) {
  EXPECT_EQ(Parse(kOracle8iLayout, "", ""), Entries{});
}

class TnsNamesReaderTest : public testing_support::DiscoveryFixture {
 protected:
  void SetUpLocalHost() {
    HostAddress = "10.0.0.5";
    ComputerName = "MYHOST";
  }
};

TEST_F(TnsNamesReaderTest, ReadsFileUnderNetworkOrNet80AsRegistrySays) {
  SetUpLocalHost();
  // Both folders hold a file, each with an alias of its own: only the one the
  // registry points at may be read.
  const std::string layout = kOracle8iLayout;
  PlaceFile("ORA81\\NETWORK\\ADMIN\\tnsnames.ora", Replace(layout, "ORCL.WORLD", "NETWORK.WORLD"));
  PlaceFile("ORA81\\NET80\\ADMIN\\tnsnames.ora", Replace(layout, "ORCL.WORLD", "NET80.WORLD"));
  struct Case {
    std::string net80;
    std::string entry;
  };
  for (const Case& c : {Case{"", "NETWORK.WORLD:myhost:1521:ORCL"},
                        Case{"NET80", "NET80.WORLD:myhost:1521:ORCL"}}) {
    platform::fake::ClearRegistry();
    MF->ComboBox2.ClearItems();
    SetOracleHome("ORA81", c.net80);

    EXPECT_EQ(ReadTnsNames(), 0) << c.net80;
    EXPECT_EQ(form.ComboBox2.Items(), Entries{c.entry}) << c.net80;
    EXPECT_EQ(form.Memo1.Lines().back(), "  Oracle Home is ORA81");
  }
  EXPECT_TRUE(View().boxes.empty());
}

TEST_F(TnsNamesReaderTest, LongLinesAreReadAsSeveralLines) {
  SetUpLocalHost();
  SetOracleHome("HOME");
  // The alias line is cut into pieces: the piece before DESCRIPTION is only
  // the end of that long line.
  const std::string longAlias = std::string(300, 'A') + " =\r\n";
  PlaceFile(
      "HOME\\NETWORK\\ADMIN\\tnsnames.ora",
      longAlias + std::string(kOracle8iLayout).substr(std::string("ORCL.WORLD =\r\n").size()));
  ASSERT_EQ(ReadTnsNames(), 0);
  EXPECT_EQ(form.ComboBox2.Items(), Entries{"AAAAA:myhost:1521:ORCL"});
}

TEST_F(TnsNamesReaderTest, ReportsMissingHomeFileAndRegistryErrors) {
  SetUpLocalHost();
  struct Case {
    const char* what;
    void (*arrange)();
    std::string message;
  };
  const Case cases[] = {
      {"empty ORACLE_HOME",
       [] { platform::fake::SetRegistryString("\\software\\oracle", "ORACLE_HOME", ""); },
       "There is no value ORACLE_HOME in Registry !\nThis computer must have installed Oracle "
       "Server!"},
      {"no file",
       [] { platform::fake::SetRegistryString("\\software\\oracle", "ORACLE_HOME", "NOWHERE"); },
       "Cannot found file NOWHERE\\NETWORK\\ADMIN\\tnsnames.ora. Processing is impossible!"},
      {"a folder in the file's place",
       [] {
         platform::fake::SetRegistryString("\\software\\oracle", "ORACLE_HOME", "HOME");
         std::filesystem::create_directories(
             std::filesystem::path("HOME\\NETWORK\\ADMIN\\tnsnames.ora"));
       },
       "Cannot found file HOME\\NETWORK\\ADMIN\\tnsnames.ora. Processing is impossible!"},
      {"key missing: path from the root", [] {},
       "Cannot found file \\ADMIN\\tnsnames.ora. Processing is impossible!"},
      {"ORACLE_HOME of the wrong type",
       [] { platform::fake::SetRegistryNumber("\\software\\oracle", "ORACLE_HOME", 1); },
       "Invalid data type for 'ORACLE_HOME'"},
      {"NET80 of the wrong type",
       [] {
         platform::fake::SetRegistryString("\\software\\oracle", "ORACLE_HOME", "HOME");
         platform::fake::SetRegistryNumber("\\software\\oracle", "NET80", 1);
       },
       "Invalid data type for 'NET80'"},
  };
  for (const Case& c : cases) {
    platform::fake::ClearRegistry();
    platform::fake::ResetView();
    c.arrange();
    EXPECT_EQ(ReadTnsNames(), -1) << c.what;
    ASSERT_EQ(View().boxes.size(), 1u) << c.what;
    EXPECT_EQ(View().boxes[0].kind, BoxKind::Message);
    EXPECT_EQ(View().boxes[0].text, c.message) << c.what;
    EXPECT_TRUE(form.ComboBox2.Items().empty());
  }
}

class ConnectStringMatchTest : public testing_support::DiscoveryFixture {
 protected:
  void List(const Entries& entries) {
    for (const std::string& entry : entries) {
      form.ComboBox2.AddItem(entry);
    }
  }
};

TEST_F(ConnectStringMatchTest, SelectsInstanceEntryAndCutsDomain) {
  HostAddress = "10.0.0.5";
  ComputerName = "MYHOST";
  form.ComboBox1.AddItem("ORCL");
  form.ComboBox1.SetItemIndex(0);
  List({"ORCL.WORLD:myhost:1521:ORCL", "TEST.WORLD:myhost:1521:TEST"});

  EXPECT_TRUE(MatchConnectString());
  EXPECT_EQ(form.ComboBox2.ItemIndex(), 0);
  EXPECT_EQ(form.InstanceSid, "ORCL");
  EXPECT_EQ(ConnectString, "ORCL");
  EXPECT_TRUE(View().boxes.empty());
}

TEST_F(ConnectStringMatchTest, LastMatchWinsAndAddressCounts) {
  HostAddress = "10.0.0.5";
  ComputerName = "";
  form.ComboBox1.SetText("ORCL");
  List({"A:10.0.0.5:1521:ORCL", "B.DOM:10.0.0.5:1521:ORCL", "C:10.0.0.5:1521:TEST"});

  EXPECT_TRUE(MatchConnectString());
  EXPECT_EQ(form.ComboBox2.ItemIndex(), 1);
  EXPECT_EQ(ConnectString, "B");
}

TEST_F(ConnectStringMatchTest, EmptyInstanceMatchesButSetsNothing) {
  HostAddress = "10.0.0.5";
  ComputerName = "MYHOST";
  List({"ORCL.WORLD:myhost:1521:ORCL"});

  EXPECT_TRUE(MatchConnectString());
  EXPECT_EQ(form.ComboBox2.ItemIndex(), -1);
  EXPECT_EQ(form.InstanceSid, "");
  EXPECT_EQ(ConnectString, "");
}

TEST_F(ConnectStringMatchTest, StopsWithJournalLineWhenNothingFits) {
  struct Case {
    const char* what;
    Entries entries;
    std::string hostAddress;
    std::string line;
  };
  const Case cases[] = {
      {"no entries", {}, "10.0.0.5", "__!!!___Incorrect configuration of TNSNAMES.ORA"},
      {"other instance",
       {"TEST:myhost:1521:TEST"},
       "10.0.0.5",
       "__!!!___Configuration of TNSNAMES.ORA doesn't match to system services!"},
      {"empty host address is never contained",
       {"ORCL:otherhost:1521:ORCL"},
       "",
       "__!!!___Configuration of TNSNAMES.ORA doesn't match to system services!"},
  };
  for (const Case& c : cases) {
    platform::fake::ResetView();
    form.ComboBox2.ClearItems();
    form.ComboBox1.SetText("ORCL");
    form.Button2.SetEnabled(true);
    HostAddress = c.hostAddress;
    ComputerName = "MYHOST";
    List(c.entries);

    EXPECT_FALSE(MatchConnectString()) << c.what;
    EXPECT_FALSE(form.Button2.Enabled()) << c.what;
    EXPECT_EQ(form.Memo1.Lines().back(), "  " + c.line) << c.what;
    ASSERT_EQ(View().boxes.size(), 1u) << c.what;
    EXPECT_EQ(View().boxes[0].kind, BoxKind::Error);
  }
}

}  // namespace
