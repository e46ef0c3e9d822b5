// libFuzzer target: the parameter reader and both editors on arbitrary file
// content, names, keys and new lines, over the native files in the current
// directory. Besides crashes and sanitizer findings, it stops at any result
// that breaks what holds for every input.
//
// Input: one byte choosing the operation, the name or key, NUL, the new text,
// NUL, then the file's bytes (NULs allowed there).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "app/main_form.h"
#include "fuzz/fuzz_support.h"
#include "paramfile/parameter_file.h"
#include "platform/fake/scripted_view.h"
#include "support/text_mode_model.h"

namespace {

constexpr char kPath[] = "init.ora";
constexpr char kBackup[] = "initora.old";
constexpr char kFresh[] = "init.ora.new";
constexpr char kLog[] = "ou310303.log";

std::string ReadBytes(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Exists(const char* path) {
  return std::ifstream(path).good();
}

// The text a text-mode write was given: every line end went out as CR LF.
std::string WrittenText(std::string_view bytes) {
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      ++i;
    }
    text.push_back(bytes[i]);
  }
  return text;
}

std::string WithoutHashes(std::string text) {
  std::erase(text, '#');
  return text;
}

// The journal view's entries since the last reset.
std::vector<std::string> Entries(TMF& form) {
  std::vector<std::string> lines = form.Memo1.Lines();
  lines.erase(lines.begin());
  form.Memo1.SetLines({""});
  return lines;
}

void CheckEditedFile(const std::string& bytes) {
  FUZZ_CHECK(ReadBytes(kBackup) == bytes);
  FUZZ_CHECK(!Exists(kFresh));
  FUZZ_CHECK(platform::fake::View().boxes.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const int operation = static_cast<unsigned char>(input[0]) % 3;
  input.remove_prefix(1);
  const std::string key = fuzz::NextField(input);
  const std::string newText = fuzz::NextField(input);
  const std::string bytes(input);

  static TMF form;
  MF = &form;
  form.Memo1.SetLines({""});
  std::remove(kLog);
  std::remove(kFresh);
  platform::fake::ResetView();
  fuzz::WriteBytes(kPath, bytes);
  fuzz::WriteBytes(kBackup, "an older backup\r\n");
  const std::string before = testing_support::TextModeCharacters(bytes);

  FUZZ_CHECK(StripSpaces(key).find(' ') == std::string::npos);
  const std::string backupName = ParameterBackupName(key);
  FUZZ_CHECK(backupName.size() >= 4 && backupName.ends_with(".old"));

  switch (operation) {
    case 0: {
      const std::string value = ReadParameterValue(kPath, key);
      if (!value.empty()) {
        FUZZ_CHECK(value.front() != ' ' && value.front() != '=');
        FUZZ_CHECK(value.back() != '\n');
        FUZZ_CHECK(before.find(value) != std::string::npos);
      }
      FUZZ_CHECK(ReadBytes(kPath) == bytes);
      FUZZ_CHECK(Entries(form).empty());
      break;
    }
    case 1: {
      FUZZ_CHECK(CommentOutParameter(kPath, key) == 0);
      CheckEditedFile(bytes);
      // One "#" added for each line reported, and nothing else changed.
      const std::string after = WrittenText(ReadBytes(kPath));
      const std::vector<std::string> entries = Entries(form);
      FUZZ_CHECK(WithoutHashes(after) == WithoutHashes(before));
      FUZZ_CHECK(after.size() == before.size() + entries.size());
      const std::string prefix = "  The next string has been commented ";
      for (const std::string& entry : entries) {
        FUZZ_CHECK(entry.starts_with(prefix));
        FUZZ_CHECK(before.find(entry.substr(prefix.size())) != std::string::npos);
        FUZZ_CHECK(StripSpaces(entry).find(StripSpaces(key)) != std::string::npos);
      }
      break;
    }
    case 2: {
      FUZZ_CHECK(AddParameterLine(kPath, key, newText) == 0);
      CheckEditedFile(bytes);
      const std::string after = WrittenText(ReadBytes(kPath));
      const std::vector<std::string> entries = Entries(form);
      for (const std::string& entry : entries) {
        FUZZ_CHECK(entry == "  The next string has been added into init.ora: " + newText);
      }
      if (entries.empty()) {
        FUZZ_CHECK(after == before + "\n" + newText);
      } else {
        // The new text behind each anchor, and a line end for a last anchor
        // line without one.
        const std::size_t added = entries.size() * newText.size();
        FUZZ_CHECK(after.size() == before.size() + added ||
                   (after.size() == before.size() + added + 1 && !before.ends_with('\n')));
      }
      break;
    }
  }
  return 0;
}
