#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/main_form.h"
#include "platform/current_directory.h"
#include "support/form_fixture.h"

namespace {

using platform::fake::DialogAnswer;
using platform::fake::View;

class SelectionsTest : public testing_support::FormFixture {
 protected:
  SelectionsTest() {
    form.ComboBox1.AddItem("ORCL");
    form.ComboBox1.AddItem("TEST");
    form.ComboBox2.AddItem("ORCL.WORLD:myhost:1521:ORCL");
    form.ComboBox2.AddItem("TEST.WORLD:myhost:1521:TEST");
  }
};

TEST_F(SelectionsTest, InstanceSelectsItsConnectString) {
  struct Case {
    std::string typed;
    int entry;  // selected in ComboBox2 before and expected after
    int expectedEntry;
    std::string connectString;
  };
  const Case cases[] = {
      {"TEST", 0, 1, "TEST.WORLD"},
      {"ORCL", 1, 0, "ORCL.WORLD"},
      {"PROD", 1, 1, "TEST.WORLD"},  // no entry names it: ComboBox2 stays
      {"test", 0, 0, "ORCL.WORLD"},  // case-sensitive
  };
  for (const Case& c : cases) {
    form.ComboBox2.SetItemIndex(c.entry);
    form.ComboBox1.SetText(c.typed);
    form.ComboBox1Change();
    EXPECT_EQ(form.ComboBox2.ItemIndex(), c.expectedEntry) << c.typed;
    EXPECT_EQ(form.InstanceSid, c.typed);
    EXPECT_EQ(ConnectString, c.connectString) << c.typed;
  }
}

// An alias that names another instance must not draw the choice to itself:
// that would connect to the wrong database.
TEST_F(SelectionsTest, InstanceMatchesTheSidFieldNeverTheAlias) {
  form.ComboBox2.ClearItems();
  form.ComboBox2.AddItem("TEST.WORLD:myhost:1521:ORCL");
  form.ComboBox2.AddItem("ORCL.WORLD:myhost:1521:TEST");
  form.ComboBox2.SetItemIndex(1);
  form.ComboBox1.SetText("ORCL");
  form.ComboBox1Change();
  EXPECT_EQ(form.ComboBox2.ItemIndex(), 0);
  EXPECT_EQ(ConnectString, "TEST.WORLD");

  form.ComboBox1.SetText("TEST");
  form.ComboBox1Change();
  EXPECT_EQ(form.ComboBox2.ItemIndex(), 1);
  EXPECT_EQ(ConnectString, "ORCL.WORLD");
}

TEST_F(SelectionsTest, ConnectStringSelectsItsInstance) {
  struct Case {
    std::string typed;
    int instanceBefore;
    int instanceAfter;
    std::string instanceSid;
    std::string connectString;
  };
  const Case cases[] = {
      {"TEST.WORLD:myhost:1521:TEST", 0, 1, "TEST", "TEST.WORLD"},
      {"ORCL", 1, 0, "ORCL", ""},  // no ":": the SID is the whole text, no alias
      {"X:h:1:PROD", 1, 1, "TEST", "X"},
      {"A:B:C:ORCL:more", 1, 1, "TEST", "A"},  // the SID field must equal an item
  };
  for (const Case& c : cases) {
    form.ComboBox1.SetItemIndex(c.instanceBefore);
    form.ComboBox2.SetText(c.typed);
    form.ComboBox2Change();
    EXPECT_EQ(form.ComboBox1.ItemIndex(), c.instanceAfter) << c.typed;
    EXPECT_EQ(form.InstanceSid, c.instanceSid) << c.typed;
    EXPECT_EQ(ConnectString, c.connectString) << c.typed;
  }
}

TEST_F(SelectionsTest, DirectoryChoiceGivesUpperCaseFolderWithoutBackslash) {
  struct Case {
    std::string picked;
    std::string backupDir;
  };
  const Case cases[] = {
      {"C:\\Backup\\Ora\\x.dbf", "C:\\BACKUP\\ORA"},
      {"D:\\x.dbf", "D:"},
      {"e:\\arch\\new file name", "E:\\ARCH"},
  };
  for (const Case& c : cases) {
    View().dialogAnswers = {DialogAnswer{true, c.picked, nullptr}};
    form.SpeedButton1Click();
    EXPECT_EQ(form.BackupDir, c.backupDir) << c.picked;
    EXPECT_EQ(form.Edit1.Text(), c.backupDir) << c.picked;
  }
  EXPECT_EQ(View().dialogsShown.front(), "*.*");
  EXPECT_TRUE(form.Button2.Enabled());
  EXPECT_TRUE(form.Edit2.FocusRequested());
}

TEST_F(SelectionsTest, CancelKeepsDirectoryButEnablesBegin) {
  form.BackupDir = "C:\\OLD";
  form.Edit1.SetText("C:\\OLD");
  View().dialogAnswers = {DialogAnswer{false, "", nullptr}};
  form.SpeedButton1Click();

  EXPECT_EQ(form.BackupDir, "C:\\OLD");
  EXPECT_EQ(form.Edit1.Text(), "C:\\OLD");
  EXPECT_TRUE(form.Button2.Enabled());
  EXPECT_TRUE(form.Edit2.FocusRequested());
}

TEST_F(SelectionsTest, CurrentDirectoryIsRestoredAfterTheDialog) {
  const std::string before = platform::CurrentDirectory();
  std::filesystem::create_directory("elsewhere");
  for (bool confirmed : {true, false}) {
    View().dialogAnswers = {DialogAnswer{confirmed, "C:\\Backup\\x",
                                         [] { platform::ChangeCurrentDirectory("elsewhere"); }}};
    form.SpeedButton1Click();
    EXPECT_EQ(platform::CurrentDirectory(), before) << confirmed;
  }
}

// When the remembered directory is gone by the time the dialog closes, the
// journal says where files go now, as an error.
TEST_F(SelectionsTest, CurrentDirectoryThatCannotBeRestoredIsJournalledAsAnError) {
  const std::string root = platform::CurrentDirectory();
  std::filesystem::create_directory("work");
  std::filesystem::create_directory("elsewhere");
  ASSERT_TRUE(platform::ChangeCurrentDirectory("work"));
  const std::string work = platform::CurrentDirectory();
  View().dialogAnswers = {DialogAnswer{true, "C:\\Backup\\x", [&] {
                                         platform::ChangeCurrentDirectory(root + "/elsewhere");
                                         std::filesystem::remove(root + "/work");
                                       }}};
  form.SpeedButton1Click();
  const std::string now = platform::CurrentDirectory();
  ASSERT_TRUE(platform::ChangeCurrentDirectory(root));

  EXPECT_NE(now, work);
  const std::string line = "Cannot return to the directory " + work +
                           " after the directory choice: the log file and the files of this run "
                           "are written to " +
                           now + " from now on";
  EXPECT_EQ(form.Memo1.Lines().back(), "  " + line);
  ASSERT_EQ(View().boxes.size(), 1u);
  EXPECT_EQ(View().boxes[0].kind, platform::fake::BoxKind::Error);
  EXPECT_EQ(View().boxes[0].text, line);
  EXPECT_EQ(form.BackupDir, "C:\\BACKUP");
  EXPECT_TRUE(form.Button2.Enabled());
}

}  // namespace
