// Commenting out and adding lines, checked byte for byte on disk (CR LF), in
// the backup and in the journal.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "paramfile/parameter_file.h"
#include "support/form_fixture.h"

namespace {

using platform::fake::BoxKind;
using platform::fake::View;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

using Lines = std::vector<std::string>;

constexpr char kPath[] = "initORCL.ora";
constexpr char kBackup[] = "initOora.old";

class ParameterEditTest : public testing_support::FormFixture {
 protected:
  // The journal view's lines after the one it starts with.
  Lines Entries() const { return Lines(form.Memo1.Lines().begin() + 1, form.Memo1.Lines().end()); }

  void Reset() {
    form.Memo1.SetLines({""});
    platform::fake::ResetView();
  }
};

TEST_F(ParameterEditTest, CommentOutPutsHashInFrontOfEveryMatchingLine) {
  struct Case {
    const char* what;
    std::string before;
    std::string key;
    std::string after;
    Lines commented;  // lines as read, reported one entry each
  };
  const std::string filler(498, 'x');
  const Case cases[] = {
      {"key with blanks, line without",
       "db_name = ORCL\r\ncontrol_files=(\"C:\\A.CTL\",\"D:\\B.CTL\")\r\nprocesses = 50\r\n",
       "control_files = (\"C:\\A.CTL\", \"D:\\B.CTL\")",
       "db_name = ORCL\r\n#control_files=(\"C:\\A.CTL\",\"D:\\B.CTL\")\r\nprocesses = 50\r\n",
       {"control_files=(\"C:\\A.CTL\",\"D:\\B.CTL\")\n"}},
      {"every match, a commented one twice",
       "#control_files = (a)\r\ndb_name = ORCL\r\n  control_files=(a) # first\r\n",
       "control_files = (a)",
       "##control_files = (a)\r\ndb_name = ORCL\r\n#  control_files=(a) # first\r\n",
       {"#control_files = (a)\n", "  control_files=(a) # first\n"}},
      {"server dialect",
       "*.db_name='ORCL'\r\n*.control_files='C:\\A.CTL'\r\n",
       "*.control_files='C:\\A.CTL'",
       "*.db_name='ORCL'\r\n#*.control_files='C:\\A.CTL'\r\n",
       {"*.control_files='C:\\A.CTL'\n"}},
      {"case counts", "db_name = ORCL\r\n", "DB_NAME = ORCL", "db_name = ORCL\r\n", {}},
      {"no match rewrites unchanged, bare LF to CR LF",
       "a = 1\nb = 2\n",
       "c = 3",
       "a = 1\r\nb = 2\r\n",
       {}},
      {"blank key matches every line", "a\r\n\r\nb", "   ", "#a\r\n#\r\n#b", {"a\n", "\n", "b"}},
      {"last line without line end", "a = 1\r\nb = 2", "b=2", "a = 1\r\n#b = 2", {"b = 2"}},
      {"empty file", "", "a", "", {}},
      // A long line is matched and commented whole, "#" at its start.
      {"match at the end of a long line",
       filler + "log_archive_start=true\r\n",
       "log_archive_start = true",
       "#" + filler + "log_archive_start=true\r\n",
       {filler + "log_archive_start=true\n"}},
  };
  for (const Case& c : cases) {
    Reset();
    WriteBytes(kPath, c.before);
    WriteBytes(kBackup, "an older backup\r\n");

    EXPECT_EQ(CommentOutParameter(kPath, c.key), 0) << c.what;
    EXPECT_EQ(ReadBytes(kPath), c.after) << c.what;
    EXPECT_EQ(ReadBytes(kBackup), c.before) << c.what;
    Lines expected;
    for (const std::string& line : c.commented) {
      expected.push_back("  The next string has been commented " + line);
    }
    EXPECT_EQ(Entries(), expected) << c.what;
    EXPECT_TRUE(View().boxes.empty()) << c.what;
  }
  EXPECT_FALSE(std::filesystem::exists(std::string(kPath) + ".new"));
}

TEST_F(ParameterEditTest, CommentOutEntriesReachTheLogFileWithTheirLineEnds) {
  WriteBytes(kPath, "a = 1\r\nb = 2\r\n");
  ASSERT_EQ(CommentOutParameter(kPath, "b"), 0);
  EXPECT_EQ(ReadBytes("ou310303.log"),
            "31/03/2003  9:05:07    The next string has been commented b = 2\r\n\r\n");
}

TEST_F(ParameterEditTest, AddParameterLineWritesNewTextBehindEveryAnchorLine) {
  struct Case {
    const char* what;
    std::string before;
    std::string anchor;
    std::string newText;
    std::string after;
    int entries;
  };
  const std::string filler(499, 'x');
  const Case cases[] = {
      {"behind the anchor, which stays",
       "db_name = ORCL\r\n# log_archive_start = true\r\nprocesses = 50\r\n",
       "# log_archive_start = true", "log_archive_start = true\n",
       "db_name = ORCL\r\n# log_archive_start = true\r\nlog_archive_start = true\r\n"
       "processes = 50\r\n",
       1},
      {"anchor written without blanks", "#log_archive_start=true\r\n", "# log_archive_start = true",
       "log_archive_start = true\n", "#log_archive_start=true\r\nlog_archive_start = true\r\n", 1},
      {"behind every anchor", "# a\r\nx\r\n# a\r\n", "# a", "a = 1\n",
       "# a\r\na = 1\r\nx\r\n# a\r\na = 1\r\n", 2},
      {"no anchor, file ends with a line end: one empty line", "db_name = ORCL\r\n",
       "# log_archive_start = true", "log_archive_start = true\n",
       "db_name = ORCL\r\n\r\nlog_archive_start = true\r\n", 0},
      {"no anchor, last line without line end", "db_name = ORCL", "# none", "a = 1\n",
       "db_name = ORCL\r\na = 1\r\n", 0},
      {"empty file", "", "# none", "a = 1\n", "\r\na = 1\r\n", 0},
      {"anchor on the last line without line end gets one", "x\r\n# a", "# a", "a = 1\n",
       "x\r\n# a\r\na = 1\r\n", 1},
      {"new text written as given", "# a\r\nnext\r\n", "# a", "a = 1", "# a\r\na = 1next\r\n", 1},
      {"anchor at the end of a long line", filler + "# a\r\nnext\r\n", "# a", "a = 1\n",
       filler + "# a\r\na = 1\r\nnext\r\n", 1},
  };
  for (const Case& c : cases) {
    Reset();
    WriteBytes(kPath, c.before);

    EXPECT_EQ(AddParameterLine(kPath, c.anchor, c.newText), 0) << c.what;
    EXPECT_EQ(ReadBytes(kPath), c.after) << c.what;
    EXPECT_EQ(ReadBytes(kBackup), c.before) << c.what;
    const Lines expected(c.entries, "  The next string has been added into " + std::string(kPath) +
                                        ": " + c.newText);
    EXPECT_EQ(Entries(), expected) << c.what;
    EXPECT_TRUE(View().boxes.empty()) << c.what;
  }
}

TEST_F(ParameterEditTest, TwoEditsInARowLeaveTheStateBetweenThemInTheBackup) {
  std::filesystem::create_directory("db");
  const std::string path = "db/initORCL.ora";
  WriteBytes(path, "control_files = (a)\r\n# log_archive_start = true\r\n");

  ASSERT_EQ(CommentOutParameter(path, "control_files=(a)"), 0);
  ASSERT_EQ(AddParameterLine(path, "# log_archive_start = true", "log_archive_start = true\n"), 0);

  EXPECT_EQ(ReadBytes("db/initOora.old"), "#control_files = (a)\r\n# log_archive_start = true\r\n");
  EXPECT_EQ(ReadBytes(path),
            "#control_files = (a)\r\n# log_archive_start = true\r\nlog_archive_start = true\r\n");
  EXPECT_EQ(ReadParameterValue(path, "log_archive_start"), "true");
  EXPECT_EQ(Entries(), Lines({"  The next string has been commented control_files = (a)\n",
                              "  The next string has been added into db/initORCL.ora: "
                              "log_archive_start = true\n"}));
}

bool Writable(const std::string& path) {
  using std::filesystem::perms;
  return (std::filesystem::status(path).permissions() & perms::owner_write) != perms::none;
}

void MakeReadOnly(const std::string& path) {
  using std::filesystem::perms;
  std::filesystem::permissions(path, perms::owner_write | perms::group_write | perms::others_write,
                               std::filesystem::perm_options::remove);
  ASSERT_FALSE(Writable(path));
}

// A read-only parameter file is edited as renaming it and creating it anew
// would: the edited file and the backup are ordinary files, and a read-only
// backup left from before is replaced.
TEST_F(ParameterEditTest, ReadOnlyFileAndBackupAreEditedIntoOrdinaryFiles) {
  WriteBytes(kPath, "control_files = (a)\r\n# log_archive_start = true\r\n");
  WriteBytes(kBackup, "older backup\r\n");
  MakeReadOnly(kPath);
  MakeReadOnly(kBackup);

  ASSERT_EQ(CommentOutParameter(kPath, "control_files=(a)"), 0);
  EXPECT_EQ(ReadBytes(kPath), "#control_files = (a)\r\n# log_archive_start = true\r\n");
  EXPECT_EQ(ReadBytes(kBackup), "control_files = (a)\r\n# log_archive_start = true\r\n");
  EXPECT_TRUE(Writable(kPath));
  EXPECT_TRUE(Writable(kBackup));
  EXPECT_TRUE(View().boxes.empty());

  // The next edit of the same file, read-only again, replaces that backup.
  MakeReadOnly(kPath);
  ASSERT_EQ(AddParameterLine(kPath, "# log_archive_start = true", "log_archive_start = true\n"), 0);
  EXPECT_EQ(ReadBytes(kBackup), "#control_files = (a)\r\n# log_archive_start = true\r\n");
  EXPECT_EQ(ReadBytes(kPath),
            "#control_files = (a)\r\n# log_archive_start = true\r\nlog_archive_start = true\r\n");
  EXPECT_TRUE(Writable(kPath));
  EXPECT_TRUE(Writable(kBackup));
  EXPECT_FALSE(std::filesystem::exists(std::string(kPath) + ".new"));
}

// Each editor with arguments that would change the file if it could.
struct Editor {
  const char* name;
  int (*run)(const std::string& path);
  std::string unreadableReport;  // without the path
};

const Editor kEditors[] = {
    {"CommentOutParameter", [](const std::string& path) { return CommentOutParameter(path, "a"); },
     "Cannot open for write"},
    {"AddParameterLine",
     [](const std::string& path) { return AddParameterLine(path, "a", "b = 1\n"); },
     "Cannot open file for writing "},
};

TEST_F(ParameterEditTest, MissingFileCannotBeRenamedAndNothingIsCreated) {
  for (const Editor& editor : kEditors) {
    Reset();
    EXPECT_EQ(editor.run(kPath), -1) << editor.name;
    ASSERT_EQ(View().boxes.size(), 1u) << editor.name;
    EXPECT_EQ(View().boxes[0].kind, BoxKind::Message);
    EXPECT_EQ(View().boxes[0].text, "Cannot rename file initORCL.ora into initOora.old, error: " +
                                        std::string(std::strerror(ENOENT)));
    EXPECT_TRUE(Entries().empty()) << editor.name;
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST_F(ParameterEditTest, FileNamedLikeItsOwnBackupIsLeftAlone) {
  const std::string path = "abcdeold.old";
  ASSERT_EQ(ParameterBackupName(path), path);
  for (const Editor& editor : kEditors) {
    Reset();
    WriteBytes(path, "a = 1\r\n");
    EXPECT_EQ(editor.run(path), -1) << editor.name;
    EXPECT_EQ(ReadBytes(path), "a = 1\r\n") << editor.name;
    ASSERT_EQ(View().boxes.size(), 1u) << editor.name;
    EXPECT_EQ(View().boxes[0].kind, BoxKind::Message);
    EXPECT_TRUE(View().boxes[0].text.starts_with(
        "Cannot rename file abcdeold.old into abcdeold.old, error: "))
        << View().boxes[0].text;
  }
}

TEST_F(ParameterEditTest, NewFileThatCannotBeCreatedLeavesTheOldOneInPlace) {
  // A folder where the new content would be written.
  std::filesystem::create_directory(std::string(kPath) + ".new");
  for (const Editor& editor : kEditors) {
    Reset();
    WriteBytes(kPath, "a = 1\r\n");
    WriteBytes(kBackup, "an older backup\r\n");

    EXPECT_EQ(editor.run(kPath), -1) << editor.name;
    EXPECT_EQ(ReadBytes(kPath), "a = 1\r\n") << editor.name;
    EXPECT_EQ(ReadBytes(kBackup), "a = 1\r\n") << editor.name;
    EXPECT_EQ(Entries(), Lines({"  Cannot open for writeinitORCL.ora"})) << editor.name;
    ASSERT_EQ(View().boxes.size(), 1u) << editor.name;
    EXPECT_EQ(View().boxes[0].kind, BoxKind::Error);
    EXPECT_EQ(View().boxes[0].text, "Cannot open for writeinitORCL.ora");
  }
}

}  // namespace
