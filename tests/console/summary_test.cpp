// The JSON summary: every text in it reaches the reader through the
// conversion from the ANSI code page to UTF-8, and the fields a fleet's tools
// read are there with their types.
#include <gtest/gtest.h>

#include <string>

#include "console/summary.h"

namespace {

// Code page 1251's Cyrillic block (0xC0..0xFF is U+0410..U+044F), as the
// system's conversion gives it; other bytes as they are.
std::string Cp1251ToUtf8(const std::string& text) {
  std::string utf8;
  for (char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte >= 0xC0) {
      const unsigned code = 0x410 + (byte - 0xC0);
      utf8 += static_cast<char>(0xC0 | (code >> 6));
      utf8 += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      utf8 += c;
    }
  }
  return utf8;
}

TEST(ConsoleSummaryTest, EveryTextIsConvertedFromTheCodePage) {
  // "РЕЗЕРВ" in code page 1251.
  const std::string folder = "C:\\\xD0\xC5\xC7\xC5\xD0\xC2";
  const std::string utf8Folder = "C:\\\\\xD0\xA0\xD0\x95\xD0\x97\xD0\x95\xD0\xA0\xD0\x92";
  ConsoleSummary summary;
  summary.mode = ConsoleMode::Check;
  summary.exitCode = 3;
  summary.outcome = "needs preparing";
  summary.release = "9.2.0.1.0";
  summary.releaseChoice = "9.X";
  summary.instance = "ORCL";
  summary.connect = "ORCL";
  summary.backupDir = folder;
  summary.workDir = folder + "\\RUN";
  summary.lastError = "The backup directory " + folder + " is full";
  summary.instanceStatus = "open";
  summary.serverChanged = true;
  summary.settingsKnown = true;
  summary.afterKnown = true;
  SettingState& destination = StateOf(summary.before, Setting::ArchiveDestination);
  destination.known = true;
  destination.found = folder;
  destination.action = "add " + folder + "\\ArchLog";
  summary.after = summary.before;
  summary.files = {folder + "\\RUN\\ou310303.log"};
  summary.preconditions = {{"backup directory " + folder, false, "Create " + folder}};

  const std::string json = SummaryJson(summary, Cp1251ToUtf8);
  EXPECT_EQ(json.find("\xD0\xC5\xC7"), std::string::npos) << "raw code page bytes";
  for (const std::string& expected :
       {"\"backupDir\":\"" + utf8Folder + "\"", "\"workDir\":\"" + utf8Folder + "\\\\RUN\"",
        "\"lastError\":\"The backup directory " + utf8Folder + " is full\"",
        "\"found\":\"" + utf8Folder + "\"", "\"action\":\"add " + utf8Folder + "\\\\ArchLog\"",
        "\"files\":[\"" + utf8Folder + "\\\\RUN\\\\ou310303.log\"]",
        "{\"name\":\"backup directory " + utf8Folder + "\",\"met\":false,\"problem\":\"Create " +
            utf8Folder + "\"}"}) {
    EXPECT_NE(json.find(expected), std::string::npos) << expected << "\n" << json;
  }
  EXPECT_EQ(json.rfind("{\"outcome\":\"needs preparing\",\"exitCode\":3,\"mode\":\"check\","
                       "\"serverChanged\":true,\"instanceStatus\":\"open\",",
                       0),
            0u)
      << json;
}

TEST(ConsoleSummaryTest, NoErrorIsNullAndNothingChangedIsFalse) {
  ConsoleSummary summary;
  summary.workDir = "C:\\KELDPREP";
  const std::string json = SummaryJson(summary, [](const std::string& text) { return text; });
  EXPECT_NE(json.find("\"serverChanged\":false,\"instanceStatus\":\"unknown\",\"lastError\":null,"
                      "\"workDir\":\"C:\\\\KELDPREP\""),
            std::string::npos)
      << json;
}

}  // namespace
