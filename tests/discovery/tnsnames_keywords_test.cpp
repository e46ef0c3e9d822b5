// The one-pass keyword search against one plain search a word, on lines that
// put the words and their near misses at every place around the sixteen-
// character steps the search takes.
#include "discovery/tnsnames_keywords.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/line_words_model.h"

namespace {

using testing_support::PlainLineWords;
using testing_support::SameWords;

std::string Describe(const LineWords& w) {
  return "description " + std::to_string(w.description) + ", service_name " +
         std::to_string(w.serviceName) + ", sid " + std::to_string(w.sid) + ", host " +
         std::to_string(w.host) + ", port " + std::to_string(w.port) + ", )) " +
         std::to_string(w.brackets);
}

void ExpectAsPlainSearch(const std::string& line) {
  const LineWords found = FindWords(line);
  const LineWords plain = PlainLineWords(line);
  EXPECT_TRUE(SameWords(found, plain))
      << testing::PrintToString(line) << "\n found: " << Describe(found)
      << "\n plain: " << Describe(plain);
}

TEST(FindWords, FindsWhatPosFindsForTypicalLines) {
  const struct {
    std::string line;
    LineWords words;
  } cases[] = {
      {"ORCL.WORLD =\n", {}},
      {"  (DESCRIPTION =\n", {.description = 4}},
      {"      (ADDRESS = (PROTOCOL = TCP)(HOST = myhost)(PORT = 1521))\n",
       {.host = 35, .port = 50, .brackets = 61}},
      {"      (SERVICE_NAME = ORCL)\n", {.serviceName = 8}},
      {"    (CONNECT_DATA = (SID = ORCL))\n", {.sid = 22, .brackets = 32}},
      {"(host = myhost)(Port = 1)", {}},  // the words count in capitals only
      {"GHOSTS SIDE))PORTS))", {.sid = 8, .host = 2, .port = 14, .brackets = 12}},
      {"DESCRIPTIO", {}},  // cut by the line end
      {"))", {.brackets = 1}},
      {")", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    const LineWords found = FindWords(c.line);
    EXPECT_TRUE(SameWords(found, c.words))
        << testing::PrintToString(c.line) << ": " << Describe(found);
  }
}

// Every word, whole and cut short, at every place in lines of every length up
// to three steps, among characters that begin the words.
TEST(FindWords, FindsEachWordAtEveryPlace) {
  const std::string words[] = {"DESCRIPTION", "SERVICE_NAME", "SID", "HOST", "PORT", "))",
                               "DESCRIPT",    "SERVIC",       "SI",  "HOS",  "PO",   ")"};
  const std::string fillers[] = {"x", "S", ")", "DE"};
  for (const std::string& word : words) {
    for (const std::string& filler : fillers) {
      for (std::size_t length = 0; length <= 50; ++length) {
        for (std::size_t at = 0; at + word.size() <= length; ++at) {
          std::string line;
          while (line.size() < length) {
            line += filler;
          }
          line.resize(length);
          line.replace(at, word.size(), word);
          ExpectAsPlainSearch(line);
        }
      }
    }
  }
}

TEST(FindWords, RandomLinesOfWordPiecesMatchThePlainSearch) {
  std::mt19937 random(1213);
  const std::vector<std::string> pieces = {"DESCRIPTION", "SERVICE_NAME",
                                           "SID",         "HOST",
                                           "PORT",        ")",
                                           "(",           " ",
                                           "D",           "S",
                                           "E",           "I",
                                           "H",           "O",
                                           "P",           "=",
                                           "\n"};
  for (int round = 0; round < 20000; ++round) {
    std::string line;
    const std::size_t count = random() % 12;
    for (std::size_t i = 0; i < count; ++i) {
      line += pieces[random() % pieces.size()];
    }
    ExpectAsPlainSearch(line);
    if (HasFailure()) {
      return;
    }
  }
}

}  // namespace
