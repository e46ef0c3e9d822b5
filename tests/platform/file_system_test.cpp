// Whole-file operations of the machine's backend (native, or Win32 under
// Wine): what they do to the files, and errno when they fail.
#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/text_file.h"
#include "support/temp_dir.h"

namespace {

using testing_support::ReadBytes;
using testing_support::WriteBytes;

TEST(FileSystem, CopyReplacesTargetAndKeepsEveryByte) {
  testing_support::ScopedTempDir dir;
  const std::string bytes = std::string("a\r\nb\nc\x1A\0d", 10) + std::string(100000, 'z');
  WriteBytes("from.ora", bytes);
  WriteBytes("to.old", "an older, longer target that must not show through\r\n" + bytes);

  EXPECT_TRUE(platform::CopyFileReplacing("from.ora", "to.old"));
  EXPECT_EQ(ReadBytes("to.old"), bytes);
  EXPECT_EQ(ReadBytes("from.ora"), bytes);
  EXPECT_TRUE(platform::CopyFileReplacing("from.ora", "fresh.old"));
  EXPECT_EQ(ReadBytes("fresh.old"), bytes);
}

TEST(FileSystem, MoveReplacesTargetAndRemovesSource) {
  testing_support::ScopedTempDir dir;
  WriteBytes("new.ora", "new\r\n");
  WriteBytes("init.ora", "old\r\n");

  EXPECT_TRUE(platform::MoveFileReplacing("new.ora", "init.ora"));
  EXPECT_EQ(ReadBytes("init.ora"), "new\r\n");
  EXPECT_FALSE(std::filesystem::exists("new.ora"));
  EXPECT_TRUE(platform::MoveFileReplacing("init.ora", "moved.ora"));
  EXPECT_EQ(ReadBytes("moved.ora"), "new\r\n");
}

TEST(FileSystem, RemoveDeletesFilesOnly) {
  testing_support::ScopedTempDir dir;
  WriteBytes("gone.ora", "x");
  std::filesystem::create_directory("folder");

  EXPECT_TRUE(platform::RemoveFile("gone.ora"));
  EXPECT_FALSE(std::filesystem::exists("gone.ora"));
  EXPECT_FALSE(platform::RemoveFile("folder"));
  EXPECT_TRUE(std::filesystem::is_directory("folder"));
}

TEST(FileSystem, FailuresOnMissingFilesSetNoSuchFile) {
  testing_support::ScopedTempDir dir;
  struct Case {
    const char* what;
    bool (*run)();
  };
  const Case cases[] = {
      {"copy", [] { return platform::CopyFileReplacing("missing.ora", "to.old"); }},
      {"move", [] { return platform::MoveFileReplacing("missing.ora", "to.ora"); }},
      {"remove", [] { return platform::RemoveFile("missing.ora"); }},
      {"copy into a missing folder",
       [] {
         WriteBytes("here.ora", "x");
         return platform::CopyFileReplacing("here.ora", "no-such-folder/to.old");
       }},
  };
  for (const Case& c : cases) {
    errno = 0;
    EXPECT_FALSE(c.run()) << c.what;
    EXPECT_EQ(errno, ENOENT) << c.what;
  }
  EXPECT_FALSE(std::filesystem::exists("to.old"));
  EXPECT_FALSE(std::filesystem::exists("to.ora"));
}

TEST(FileSystem, CopyOntoItselfFailsAndKeepsTheFile) {
  testing_support::ScopedTempDir dir;
  WriteBytes("same.ora", "keep me\r\n");
  EXPECT_FALSE(platform::CopyFileReplacing("same.ora", "same.ora"));
  EXPECT_EQ(ReadBytes("same.ora"), "keep me\r\n");
}

TEST(TextFileState, ReportsFailureOnlyAfterAFailedOperation) {
  testing_support::ScopedTempDir dir;
  {
    auto file = platform::OpenTextFile("out.txt", platform::TextFileMode::Create);
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->Write("line\n"));
    EXPECT_TRUE(file->Commit());
    EXPECT_FALSE(file->Failed());
  }
  EXPECT_EQ(ReadBytes("out.txt"), "line\r\n");

  auto file = platform::OpenTextFile("out.txt", platform::TextFileMode::Read);
  ASSERT_NE(file, nullptr);
  std::string piece;
  while (file->ReadPiece(3, piece)) {
  }
  EXPECT_FALSE(file->Failed());  // the end of the file is no failure

  // Writing to a file opened for reading fails.
  EXPECT_FALSE(file->Write("x"));
  EXPECT_TRUE(file->Failed());
}

}  // namespace
