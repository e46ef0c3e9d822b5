// The real file-open dialog under Wine, answered by a helper thread the way an
// operator would: a file name typed into the dialog, then OK or Cancel.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "app/main_form.h"
#include "platform/current_directory.h"
#include "platform/file_dialog.h"
#include "support/temp_dir.h"

namespace {

// Control IDs of the file name field in the classic and explorer-style dialogs.
constexpr int kFileNameEdit = 0x480;      // edt1
constexpr int kFileNameComboBox = 0x47c;  // cmb13

// Waits for the dialog of this process, types the name and presses the button.
class DialogOperator {
 public:
  DialogOperator(std::string fileName, int button)
      : thread_([this, fileName, button] { Answer(fileName, button); }) {}
  ~DialogOperator() { thread_.join(); }

  bool Answered() const { return answered_; }

 private:
  void Answer(const std::string& fileName, int button) {
    for (int attempt = 0; attempt < 400; ++attempt) {
      HWND dialog = FindWindowA("#32770", nullptr);
      DWORD process = 0;
      if (dialog != nullptr) {
        GetWindowThreadProcessId(dialog, &process);
      }
      if (dialog != nullptr && process == GetCurrentProcessId() && IsWindowVisible(dialog)) {
        if (!fileName.empty()) {
          SetDlgItemTextA(dialog, kFileNameEdit, fileName.c_str());
          SetDlgItemTextA(dialog, kFileNameComboBox, fileName.c_str());
        }
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
        answered_ = true;
        return;
      }
      Sleep(50);
    }
  }

  std::atomic<bool> answered_{false};
  std::thread thread_;
};

class FileDialogWineTest : public ::testing::Test {
 protected:
  FileDialogWineTest() {
    std::filesystem::create_directories(folder_);
    std::ofstream(folder_ / "x.dbf") << "";
    MF = &form_;
  }
  ~FileDialogWineTest() override {
    MF = nullptr;
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  testing_support::ScopedTempDir dir_;
  const std::filesystem::path root_ = "C:\\KeldprepDialogTest";
  const std::filesystem::path folder_ = root_ / "Backup" / "Ora";
  TMF form_;
};

TEST_F(FileDialogWineTest, ConfirmedNameComesBackWhole) {
  platform::TOpenDialog dialog(form_.OpenDialog1.FileName(), form_.OpenDialog1.Settings());
  const std::string picked = (folder_ / "x.dbf").string();
  {
    DialogOperator operatorAtDialog(picked, IDOK);
    EXPECT_TRUE(platform::ExecuteOpenDialog(dialog));
    EXPECT_TRUE(operatorAtDialog.Answered());
  }
  EXPECT_EQ(dialog.FileName(), picked);
}

TEST_F(FileDialogWineTest, CancelKeepsTheName) {
  platform::TOpenDialog dialog(form_.OpenDialog1.FileName(), form_.OpenDialog1.Settings());
  {
    DialogOperator operatorAtDialog("", IDCANCEL);
    EXPECT_FALSE(platform::ExecuteOpenDialog(dialog));
    EXPECT_TRUE(operatorAtDialog.Answered());
  }
  EXPECT_EQ(dialog.FileName(), "*.*");
}

TEST_F(FileDialogWineTest, DirectoryButtonTakesTheFolderAndKeepsTheCurrentDirectory) {
  const std::string before = platform::CurrentDirectory();
  {
    DialogOperator operatorAtDialog((folder_ / "x.dbf").string(), IDOK);
    form_.SpeedButton1Click();
    EXPECT_TRUE(operatorAtDialog.Answered());
  }
  EXPECT_EQ(form_.BackupDir, "C:\\KELDPREPDIALOGTEST\\BACKUP\\ORA");
  EXPECT_EQ(form_.Edit1.Text(), form_.BackupDir);
  EXPECT_EQ(platform::CurrentDirectory(), before);
  EXPECT_TRUE(form_.Button2.Enabled());
}

}  // namespace
