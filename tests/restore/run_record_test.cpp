// The run record's text: every field back as written, texts with and
// without a last line end, and records that are not whole refused with why.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "restore/run_record.h"
#include "restore/run_record_file.h"
#include "support/temp_dir.h"

namespace {

RunRecord Sample() {
  RunRecord r;
  r.started = "13.12.2026 09:30:05";
  r.instance = "ORCL";
  r.connect = "ORCL.WORLD";
  r.release = "8.1.7.0.0";
  r.releaseKind = 0;
  r.oracleHome = "C:\\oracle\\ora81";
  r.parameterFile = "C:\\oracle\\ora81\\DATABASE\\initORCL.ora";
  r.parametersTaken = true;
  // Lines that look like the record's own: a key, a section, the last line.
  r.parameters = "db_name = ORCL\ncompleted=yes\n[init]\n|x\nEND OF RUN RECORD\n\n# last";
  r.initFile = "C:\\oracle\\ora81\\DATABASE\\initORCL.ora";
  r.initTaken = true;
  r.initText = "IFILE='C:\\x|y.ora'\n";
  r.changed = {{"C:\\a.ora", "C:\\aora.old"}, {"C:\\b c.ora", "C:\\b.old"}};
  r.shutDown = true;
  r.stage = "control file copy";
  r.completed = false;
  return r;
}

void ExpectSame(const RunRecord& a, const RunRecord& b) {
  EXPECT_EQ(a.started, b.started);
  EXPECT_EQ(a.instance, b.instance);
  EXPECT_EQ(a.connect, b.connect);
  EXPECT_EQ(a.release, b.release);
  EXPECT_EQ(a.releaseKind, b.releaseKind);
  EXPECT_EQ(a.oracleHome, b.oracleHome);
  EXPECT_EQ(a.parameterFile, b.parameterFile);
  EXPECT_EQ(a.parametersTaken, b.parametersTaken);
  EXPECT_EQ(a.parameters, b.parameters);
  EXPECT_EQ(a.initFile, b.initFile);
  EXPECT_EQ(a.initTaken, b.initTaken);
  EXPECT_EQ(a.initText, b.initText);
  ASSERT_EQ(a.changed.size(), b.changed.size());
  for (std::size_t i = 0; i < a.changed.size(); ++i) {
    EXPECT_EQ(a.changed[i].path, b.changed[i].path);
    EXPECT_EQ(a.changed[i].backup, b.changed[i].backup);
  }
  EXPECT_EQ(a.shutDown, b.shutDown);
  EXPECT_EQ(a.stage, b.stage);
  EXPECT_EQ(a.completed, b.completed);
}

TEST(RunRecord, EveryFieldComesBackAsWritten) {
  const RunRecord cases[] = {
      Sample(),
      [] {
        RunRecord r = Sample();
        r.parametersTaken = false;  // 9.x before its first text copy
        r.parameters.clear();
        r.initText = "";  // an empty init file is still a text
        r.changed.clear();
        r.completed = true;
        r.releaseKind = 2;
        return r;
      }(),
      [] {
        RunRecord r = Sample();
        r.parameters = "one line without its end";
        r.initTaken = false;
        r.initText.clear();
        return r;
      }(),
  };
  for (const RunRecord& written : cases) {
    RunRecord read;
    std::string error;
    ASSERT_TRUE(ParseRunRecord(FormatRunRecord(written), read, error)) << error;
    ExpectSame(read, written);
  }
}

TEST(RunRecord, LineEndsWithCarriageReturnsReadAsLineEnds) {
  const std::string written = FormatRunRecord(Sample());
  for (const char* lineEnd : {"\r\n", "\r\r\n", "\r\r\r\r\n"}) {
    std::string text;
    for (const char c : written) {
      text += c == '\n' ? std::string(lineEnd) : std::string(1, c);
    }
    RunRecord read;
    std::string error;
    ASSERT_TRUE(ParseRunRecord(text, read, error)) << error;
    ExpectSame(read, Sample());
  }
}

TEST(RunRecord, ARecordThatIsNotWholeIsRefusedWithWhy) {
  const std::string whole = FormatRunRecord(Sample());
  struct Case {
    const char* what;
    std::string text;
    const char* why;  // the error contains this
  };
  const Case cases[] = {
      {"empty", "", "first line"},
      {"another file", "db_name = ORCL\n", "first line"},
      {"cut short", whole.substr(0, whole.size() / 2), "not whole"},
      {"its last line lost", whole.substr(0, whole.rfind("END OF RUN RECORD")), "not whole"},
      {"a line that is no field",
       "KELDPREP RUN RECORD 1\ninstance=ORCL\nreleaseKind=0\nparameterFile=x\ncompleted=no\n"
       "what is this\nEND OF RUN RECORD\n",
       "line 6"},
      {"an unknown key", "KELDPREP RUN RECORD 1\ninstance=ORCL\ncolour=red\nEND OF RUN RECORD\n",
       "line 3"},
      {"a key twice", "KELDPREP RUN RECORD 1\ninstance=ORCL\ninstance=TEST\nEND OF RUN RECORD\n",
       "repeats"},
      {"a release out of range",
       "KELDPREP RUN RECORD 1\ninstance=ORCL\nreleaseKind=7\nEND OF RUN RECORD\n", "line 3"},
      {"a flag that is no yes or no",
       "KELDPREP RUN RECORD 1\ninstance=ORCL\ncompleted=maybe\nEND OF RUN RECORD\n", "line 3"},
      {"no instance",
       "KELDPREP RUN RECORD 1\nreleaseKind=0\nparameterFile=x\ncompleted=no\nEND OF RUN "
       "RECORD\n",
       "no instance"},
  };
  for (const Case& c : cases) {
    RunRecord read;
    std::string error;
    EXPECT_FALSE(ParseRunRecord(c.text, read, error)) << c.what;
    EXPECT_NE(error.find(c.why), std::string::npos) << c.what << ": " << error;
  }
}

TEST(RunRecordFile, WrittenWholeAndReadBackOrMissingOrDamaged) {
  testing_support::ScopedTempDir dir;
  const std::string path = (dir.Path() / "keldprep-ORCL.run").string();
  RunRecord read;
  std::string error;
  EXPECT_EQ(ReadRunRecordFile(path, read, error), RecordRead::Missing);

  ASSERT_TRUE(WriteRunRecordFile(path, Sample()));
  ASSERT_EQ(ReadRunRecordFile(path, read, error), RecordRead::Read) << error;
  ExpectSame(read, Sample());
  EXPECT_FALSE(std::filesystem::exists(path + ".new"));

  // Replaced whole by the next write.
  RunRecord later = Sample();
  later.completed = true;
  ASSERT_TRUE(WriteRunRecordFile(path, later));
  ASSERT_EQ(ReadRunRecordFile(path, read, error), RecordRead::Read);
  EXPECT_TRUE(read.completed);

  std::filesystem::resize_file(path, 40);
  EXPECT_EQ(ReadRunRecordFile(path, read, error), RecordRead::Damaged);
  EXPECT_NE(error.find("not whole"), std::string::npos) << error;
}

}  // namespace
