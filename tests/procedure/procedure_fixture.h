// A main window filled in as the operator leaves it before "Begin": backup
// directory C:\BACKUP, the password, instance ORCL, connect string ORCL and a
// release button, with the program in C:\KELDPREP under the drive root. The
// run settings the procedure makes itself start empty.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/main_form.h"
#include "app/run_state.h"
#include "platform/fake/fake_drive_space.h"
#include "platform/fake/fake_registry.h"
#include "platform/fake/program_folder.h"
#include "script_fixture.h"
#include "session/data_module.h"

namespace testing_support {

inline constexpr char kPassword[] = "change_on_install";

template <typename Base>
class ProcedureFixtureOf : public Base {
 protected:
  ProcedureFixtureOf() {
    platform::fake::SetExecutableDirectory("C:\\KELDPREP");
    std::filesystem::create_directories(this->DriveC("KELDPREP"));
    std::filesystem::create_directories(this->DriveC("BACKUP"));
    platform::fake::ClearRegistry();
    platform::fake::SetRegistryString("SOFTWARE\\ORACLE\\HOME0", "NLS_LANG",
                                      "AMERICAN_AMERICA.CL8MSWIN1251");
    platform::fake::ResetDrives();
    platform::fake::SetDriveFreeBytes(3, 1LL << 40);
    ConnectPassword.clear();
    ConnectUser.clear();
    ToolCommand.clear();
    CommandString.clear();
    ScriptArgument.clear();
    this->form.Edit1.SetText("C:\\BACKUP");
    this->form.BackupDir = "C:\\BACKUP";
    this->form.Edit2.SetText(kPassword);
    this->form.ComboBox2.SetText("ORCL");
    DM = &dm;
  }
  ~ProcedureFixtureOf() override {
    dm.DB.Close();
    DM = nullptr;
    platform::fake::ResetDrives();
    platform::fake::ClearRegistry();
  }

  // The release button the operator left checked.
  void ChooseRelease(int kind) {
    platform::TRadioButton* buttons[] = {&this->form.RadioButton1, &this->form.RadioButton2,
                                         &this->form.RadioButton3};
    buttons[kind]->SetChecked(true);
  }

  // The journal's lines since the last ClearJournal, with every kind-1 line
  // marked by "[1] " in front (matched to the ERROR! boxes in order). A line
  // holding line breaks shows as the lines it makes.
  std::vector<std::string> MarkedEntries() const {
    std::vector<std::string> lines = this->Entries();
    std::size_t next = 0;
    for (const platform::fake::ShownBox& box : platform::fake::View().boxes) {
      if (box.kind != platform::fake::BoxKind::Error) {
        continue;
      }
      for (; next < lines.size(); ++next) {
        if (lines[next] == "  " + box.text) {
          lines[next] = "[1] " + lines[next];
          ++next;
          break;
        }
      }
    }
    std::vector<std::string> shown;
    for (const std::string& line : lines) {
      std::size_t start = 0;
      for (std::size_t end; (end = line.find('\n', start)) != std::string::npos; start = end + 1) {
        shown.push_back(line.substr(start, end - start));
      }
      shown.push_back(line.substr(start));
    }
    return shown;
  }

  TDM dm;
};

// The lines of a readable expected file.
inline std::vector<std::string> ReadLines(const std::filesystem::path& path) {
  std::vector<std::string> lines;
  std::ifstream file(path);
  for (std::string line; std::getline(file, line);) {
    lines.push_back(line);
  }
  return lines;
}

}  // namespace testing_support
