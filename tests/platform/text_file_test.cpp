// The same cases run against the native backend and, under Wine, against the
// Windows backend, which writes through the C runtime's own text mode: both
// must leave the same bytes on disk and read them back alike.
#include "platform/text_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/current_directory.h"
#include "platform/process.h"
#include "support/temp_dir.h"

namespace {

using platform::OpenTextFile;
using platform::TextFileMode;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

std::vector<std::string> ReadPieces(const std::string& path, std::size_t maxChars) {
  std::vector<std::string> pieces;
  auto file = OpenTextFile(path, TextFileMode::Read);
  EXPECT_NE(file, nullptr);
  std::string piece;
  while (file && file->ReadPiece(maxChars, piece)) {
    pieces.push_back(piece);
  }
  return pieces;
}

TEST(TextFile, WritesLineEndsAsCrLf) {
  testing_support::ScopedTempDir dir;
  {
    auto file = OpenTextFile("a.txt", TextFileMode::Create);
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->Write("one\ntwo\r\n\nend"));
  }
  EXPECT_EQ(ReadBytes("a.txt"), "one\r\ntwo\r\r\n\r\nend");
}

// A long text goes out whole, every line end as CR LF, wherever the writer's
// blocks end.
TEST(TextFile, WritesLongTextsWhole) {
  testing_support::ScopedTempDir dir;
  std::string text;
  std::string bytes;
  for (int i = 0; i < 20000; ++i) {
    const std::string line(static_cast<std::size_t>(i % 37), static_cast<char>('a' + i % 26));
    text += line + "\n";
    bytes += line + "\r\n";
  }
  text += std::string(70000, 'z');  // a last line longer than a block, without its end
  bytes += std::string(70000, 'z');
  {
    auto file = OpenTextFile("long.txt", TextFileMode::Create);
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->Write(text));
  }
  EXPECT_TRUE(ReadBytes("long.txt") == bytes);
}

TEST(TextFile, AppendCreatesThenExtendsAndCreateEmpties) {
  testing_support::ScopedTempDir dir;
  OpenTextFile("log.txt", TextFileMode::Append)->Write("first\n");
  OpenTextFile("log.txt", TextFileMode::Append)->Write("second\n");
  EXPECT_EQ(ReadBytes("log.txt"), "first\r\nsecond\r\n");

  OpenTextFile("log.txt", TextFileMode::Create)->Write("new\n");
  EXPECT_EQ(ReadBytes("log.txt"), "new\r\n");
}

TEST(TextFile, MissingFileOrDirectoryCannotBeOpened) {
  testing_support::ScopedTempDir dir;
  std::filesystem::create_directory("folder");
  EXPECT_EQ(OpenTextFile("missing.txt", TextFileMode::Read), nullptr);
  EXPECT_EQ(OpenTextFile("folder", TextFileMode::Append), nullptr);
  EXPECT_EQ(OpenTextFile("no-such-dir/x.txt", TextFileMode::Create), nullptr);
  EXPECT_FALSE(std::filesystem::exists("missing.txt"));
}

TEST(TextFile, ReadsPiecesWithLineEndsFolded) {
  testing_support::ScopedTempDir dir;
  struct Case {
    std::string bytes;
    std::size_t maxChars;
    std::vector<std::string> pieces;
  };
  const Case cases[] = {
      {"a\r\nb\r\n", 10, {"a\n", "b\n"}},
      {"no end", 10, {"no end"}},
      {"lone\rcr\r\n", 10, {"lone\rcr\n"}},
      {"unix\nend\n", 10, {"unix\n", "end\n"}},
      {"abcdefgh\r\n", 3, {"abc", "def", "gh\n"}},
      {"abc\r\nd\r\n", 3, {"abc\n", "d\n"}},  // exactly maxChars keeps its line end
      {"\r\n\r\n", 3, {"\n", "\n"}},
      {"", 3, {}},
      {"stop\x1Ahere", 10, {"stop"}},
  };
  for (const Case& c : cases) {
    WriteBytes("in.txt", c.bytes);
    EXPECT_EQ(ReadPieces("in.txt", c.maxChars), c.pieces) << c.bytes;
  }
}

// Files are read in blocks: a CR LF pair, a lone CR and a line of exactly
// maxChars characters fold and cut the same wherever a block ends.
TEST(TextFile, ReadsPiecesAcrossBlocksOfTheFile) {
  testing_support::ScopedTempDir dir;
  const std::string a(65535, 'a');
  struct Case {
    std::string bytes;
    std::size_t maxChars;
    std::vector<std::string> pieces;
  };
  std::vector<Case> cases = {
      {a + "\r\nb\r\n", 100000, {a + "\n", "b\n"}},
      {a + "\rc\r\n", 100000, {a + "\rc\n"}},
      {a + "\r", 100000, {a + "\r"}},
      {a + "\r\x1A\r\n", 100000, {a + "\r"}},
  };
  Case exact{"", 295, {}};
  for (int i = 0; i < 500; ++i) {
    const std::string line(295, static_cast<char>('a' + i % 26));
    exact.bytes += line + "\r\n";
    exact.pieces.push_back(line + "\n");
  }
  cases.push_back(exact);
  for (const Case& c : cases) {
    WriteBytes("big.txt", c.bytes);
    const std::vector<std::string> pieces = ReadPieces("big.txt", c.maxChars);
    EXPECT_EQ(pieces.size(), c.pieces.size());
    EXPECT_TRUE(pieces == c.pieces) << "for a file of " << c.bytes.size() << " bytes";
  }
}

TEST(CurrentDirectory, ChangesAndReportsTheProcessDirectory) {
  testing_support::ScopedTempDir dir;
  const std::string start = platform::CurrentDirectory();
  std::filesystem::create_directory("inner");
  ASSERT_TRUE(platform::ChangeCurrentDirectory("inner"));
  EXPECT_EQ(std::filesystem::path(platform::CurrentDirectory()),
            std::filesystem::path(start) / "inner");
  EXPECT_FALSE(platform::ChangeCurrentDirectory("no-such-folder"));
  ASSERT_TRUE(platform::ChangeCurrentDirectory(start));
  EXPECT_EQ(platform::CurrentDirectory(), start);
}

TEST(Process, ExecutableDirectoryHoldsTheRunningProgram) {
  const std::filesystem::path directory = platform::ExecutableDirectory();
  ASSERT_FALSE(directory.empty());
  bool found = false;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    found = found || entry.path().filename().string().rfind("platform_tests", 0) == 0;
  }
  EXPECT_TRUE(found) << directory;
}

TEST(Process, LocaleUpperCaseTurnsLettersOnly) {
  EXPECT_EQ(platform::LocaleUpperCase("c:\\backup\\ora 9i_x.dbf\\"), "C:\\BACKUP\\ORA 9I_X.DBF\\");
  EXPECT_EQ(platform::LocaleUpperCase(""), "");
}

}  // namespace
