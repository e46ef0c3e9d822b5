// Rules the program follows by itself where the system has its own way, held
// against the system under Wine: text files read as raw bytes through the
// program's piece reader against the C runtime's text mode, and the locale's
// upper case through LCMapStringA against CharUpperBuffA.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "platform/process.h"
#include "platform/text_file.h"
#include "support/temp_dir.h"
#include "support/text_mode_model.h"

namespace {

std::string ReadWithRuntimeTextMode(const std::string& path) {
  std::string text;
  std::FILE* file = std::fopen(path.c_str(), "rt");
  EXPECT_NE(file, nullptr);
  if (file == nullptr) {
    return text;
  }
  char buffer[4096];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    text.append(buffer, got);
  }
  std::fclose(file);
  return text;
}

std::vector<std::string> ReadPieces(const std::string& path, std::size_t maxChars) {
  std::vector<std::string> pieces;
  auto file = platform::OpenTextFile(path, platform::TextFileMode::Read);
  EXPECT_NE(file, nullptr);
  std::string piece;
  while (file && file->ReadPiece(maxChars, piece)) {
    pieces.push_back(piece);
  }
  return pieces;
}

std::string Joined(const std::vector<std::string>& pieces) {
  std::string text;
  for (const std::string& piece : pieces) {
    text += piece;
  }
  return text;
}

TEST(TextModeUnderWine, ReaderAndModelReadAsTheRuntime) {
  testing_support::ScopedTempDir dir;
  std::vector<std::string> cases = {
      "a\r\nb\r\n", "lone\rcr\r\n", "\r\r\n\n\r", "stop\x1Ahere\r\n", "end\r", "cr\r\x1A\n",
  };
  // Line ends and Ctrl-Z where the runtime's and the reader's buffers end.
  for (std::size_t size : {511U, 512U, 4095U, 4096U, 65535U, 65536U}) {
    const std::string a(size, 'a');
    cases.push_back(a + "\r\nb\r\n");
    cases.push_back(a + "\rc");
    cases.push_back(a + "\r");
    cases.push_back(a +
                    "\x1A"
                    "after");
  }
  std::mt19937 random(42);
  const char alphabet[] = {'a', '\r', '\n', '\r', '\n', 'b'};
  for (int i = 0; i < 20; ++i) {
    std::string bytes(5000 + random() % 70000, 'a');
    for (char& c : bytes) {
      c = alphabet[random() % sizeof alphabet];
    }
    cases.push_back(bytes);
  }
  for (const std::string& bytes : cases) {
    testing_support::WriteBytes("in.txt", bytes);
    const std::string runtime = ReadWithRuntimeTextMode("in.txt");
    ASSERT_EQ(testing_support::TextModeCharacters(bytes), runtime)
        << "model and runtime differ on a file of " << bytes.size() << " bytes";
    ASSERT_EQ(Joined(ReadPieces("in.txt", 295)), runtime)
        << "reader and runtime differ on a file of " << bytes.size() << " bytes";
    ASSERT_EQ(ReadPieces("in.txt", 7), testing_support::TextModePieces(bytes, 7))
        << "pieces differ on a file of " << bytes.size() << " bytes";
  }
}

TEST(LocaleUpperCaseUnderWine, MapsEveryCharacterAsCharUpperBuffA) {
  std::string all;
  for (int c = 1; c < 256; ++c) {
    all.push_back(static_cast<char>(c));
  }
  std::string expected = all;
  CharUpperBuffA(expected.data(), static_cast<DWORD>(expected.size()));
  const std::string upper = platform::LocaleUpperCase(all);
  std::printf("system ANSI code page %u\n", GetACP());
  for (std::size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(static_cast<unsigned char>(upper[i]), static_cast<unsigned char>(expected[i]))
        << "character " << static_cast<int>(static_cast<unsigned char>(all[i])) << " in code page "
        << GetACP();
  }
  EXPECT_EQ(platform::LocaleUpperCase("c:\\archive\\oradata"), "C:\\ARCHIVE\\ORADATA");
}

}  // namespace
