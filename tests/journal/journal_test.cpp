#include "journal/journal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/form_fixture.h"

namespace {

using platform::fake::BoxKind;
using platform::fake::View;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

using Lines = std::vector<std::string>;

class JournalTest : public testing_support::FormFixture {};

TEST_F(JournalTest, EntryLineHasStampFourSpacesAndCrLf) {
  struct Case {
    platform::LocalDateTime time;
    std::string file;
    std::string line;
  };
  const Case cases[] = {
      {{2003, 3, 31, 9, 5, 7}, "ou310303.log", "31/03/2003  9:05:07    Connected!\r\n"},
      {{2003, 4, 1, 9, 5, 7}, "ou010403.log", "01/04/2003  9:05:07    Connected!\r\n"},
      {{2010, 12, 9, 23, 59, 0}, "ou091210.log", "09/12/2010 23:59:00    Connected!\r\n"},
      {{2026, 1, 2, 0, 0, 9}, "ou020126.log", "02/01/2026  0:00:09    Connected!\r\n"},
  };
  for (const Case& c : cases) {
    platform::fake::SetLocalTime(c.time);
    WriteJournal("Connected!", kJournalPlain);
    EXPECT_EQ(ReadBytes(c.file), c.line) << c.file;
  }
  EXPECT_EQ(form.Memo1.Lines(),
            Lines({"", "  Connected!", "  Connected!", "  Connected!", "  Connected!"}));
  EXPECT_TRUE(View().boxes.empty());
}

TEST_F(JournalTest, EntriesAreAppendedToTheDaysFile) {
  WriteJournal("", kJournalPlain);
  WriteJournal("KELDPREP.EXE is  beginning work.", kJournalPlain);
  WriteJournal("second", kJournalPlain);
  EXPECT_EQ(ReadBytes("ou310303.log"),
            "\r\n"
            "31/03/2003  9:05:07    KELDPREP.EXE is  beginning work.\r\n"
            "31/03/2003  9:05:07    second\r\n");
}

TEST_F(JournalTest, EmptyTextWritesBlankLineOnlyEvenAsError) {
  WriteJournal("", kJournalError);
  EXPECT_EQ(ReadBytes("ou310303.log"), "\r\n");
  EXPECT_EQ(form.Memo1.Lines(), Lines({""}));
  EXPECT_TRUE(View().boxes.empty());
}

TEST_F(JournalTest, ErrorBoxComesAfterFileAndViewLines) {
  std::string fileAtBox;
  Lines viewAtBox;
  View().onBox = [&](const platform::fake::ShownBox&) {
    fileAtBox = ReadBytes("ou310303.log");
    viewAtBox = form.Memo1.Lines();
  };
  WriteJournal("Logon denied", kJournalError);

  ASSERT_EQ(View().boxes.size(), 1u);
  EXPECT_EQ(View().boxes[0].kind, BoxKind::Error);
  EXPECT_EQ(View().boxes[0].text, "Logon denied");
  EXPECT_EQ(fileAtBox, "31/03/2003  9:05:07    Logon denied\r\n");
  EXPECT_EQ(viewAtBox, Lines({"", "  Logon denied"}));
}

TEST_F(JournalTest, LongTextIsWrittenWhole) {
  const std::string text(1500, 'q');
  WriteJournal(text, kJournalPlain);
  EXPECT_EQ(ReadBytes("ou310303.log"), "31/03/2003  9:05:07    " + text + "\r\n");
  EXPECT_EQ(form.Memo1.Lines().back(), "  " + text);
}

TEST_F(JournalTest, UnopenableLogShowsMessageAndNothingElse) {
  // A directory in the file's place cannot be opened for appending, even by root.
  std::filesystem::create_directory("ou310303.log");
  WriteJournal("Connected!", kJournalError);
  WriteJournal("", kJournalPlain);

  ASSERT_EQ(View().boxes.size(), 2u);
  for (const auto& box : View().boxes) {
    EXPECT_EQ(box.kind, BoxKind::Message);
    EXPECT_EQ(box.text,
              "It's impossible to open file 310303.log\nCurrent date is 31.03.03\n"
              "Name file is ou310303.log");
  }
  EXPECT_EQ(form.Memo1.Lines(), Lines({""}));
}

TEST_F(JournalTest, EntryAfterMidnightGoesToNextDayWhileCopiesKeepStartUpDay) {
  platform::fake::SetLocalTime({2003, 3, 31, 23, 59, 59});
  LogFileName = ComposeLogFileName(platform::CurrentLocalTime());
  WriteJournal("before", kJournalPlain);
  WriteBytes("spool.log", "copied\r\n");

  platform::fake::SetLocalTime({2003, 4, 1, 0, 0, 1});
  WriteJournal("after", kJournalPlain);
  AppendFileToJournal("spool.log");

  EXPECT_EQ(LogFileName, "ou310303.log");
  EXPECT_EQ(ReadBytes("ou310303.log"), "31/03/2003 23:59:59    before\r\ncopied\r\n");
  EXPECT_EQ(ReadBytes("ou010403.log"), "01/04/2003  0:00:01    after\r\n");
}

TEST_F(JournalTest, AppendCopiesBytesAndSplitsLongLinesInView) {
  LogFileName = "ou310303.log";
  const std::string line600(600, 'x');
  const std::string line499(499, 'y');
  WriteBytes("spool.log", "first\r\n" + line600 + "\r\n" + line499 + "\r\n" +
                              "cr twice\r\r\n\r\nlast without end");
  AppendFileToJournal("spool.log");

  EXPECT_EQ(ReadBytes("ou310303.log"), "first\r\n" + line600 + "\r\n" + line499 + "\r\n" +
                                           "cr twice\r\r\n\r\nlast without end");
  EXPECT_EQ(form.Memo1.Lines(), Lines({"", "first", std::string(499, 'x'), std::string(101, 'x'),
                                       line499, "cr twice", "", "last without end"}));
  EXPECT_TRUE(View().boxes.empty());
}

TEST_F(JournalTest, AppendStopsAtCtrlZAsTextModeDoes) {
  LogFileName = "ou310303.log";
  WriteBytes("spool.log", "one\r\ntwo\x1Athree\r\n");
  AppendFileToJournal("spool.log");
  EXPECT_EQ(ReadBytes("ou310303.log"), "one\r\ntwo");
  EXPECT_EQ(form.Memo1.Lines(), Lines({"", "one", "two"}));
}

TEST_F(JournalTest, AppendCopiesNothingWithoutSourceOrLogName) {
  WriteBytes("spool.log", "line\r\n");
  AppendFileToJournal("spool.log");  // LogFileName still empty
  LogFileName = "ou310303.log";
  AppendFileToJournal("missing.log");

  EXPECT_FALSE(std::filesystem::exists("ou310303.log"));
  EXPECT_EQ(form.Memo1.Lines(), Lines({""}));
  EXPECT_TRUE(View().boxes.empty());
}

TEST(JournalNames, DateTextAndLogFileName) {
  const platform::LocalDateTime time{2003, 3, 31, 9, 5, 7};
  EXPECT_EQ(DateText(time), "31.03.03");
  EXPECT_EQ(ComposeLogFileName(time), "ou310303.log");
  EXPECT_EQ(ComposeLogFileName({2100, 1, 9, 0, 0, 0}), "ou090100.log");
}

}  // namespace
