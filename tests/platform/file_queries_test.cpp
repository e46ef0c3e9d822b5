// The file lookup, the folder test and creation and the drive's free space:
// the native backend and, under Wine, the real Win32 calls.
#include "platform/file_queries.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/drive_space.h"
#include "platform/file_system.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::WriteBytes;

class FileQueriesTest : public ::testing::Test {
 protected:
  FileQueriesTest() {
#ifndef _WIN32
    // Natively "\" separates only under a drive root.
    setenv("KELDPREP_DRIVE_ROOT", dir.Path().c_str(), 1);
#endif
    fs::create_directories(dir.Path() / "c");
  }
  ~FileQueriesTest() override {
#ifndef _WIN32
    unsetenv("KELDPREP_DRIVE_ROOT");
#endif
  }
  testing_support::ScopedTempDir dir;
};

TEST_F(FileQueriesTest, FindsFilesAndFoldersWithTheirSizes) {
  WriteBytes("a.bin", std::string(1234, 'x'));
  fs::create_directories("sub");
  platform::FoundFile found;
  ASSERT_TRUE(platform::FindFile("a.bin", found));
  EXPECT_FALSE(found.isFolder);
  EXPECT_EQ(found.size, 1234u);
  ASSERT_TRUE(platform::FindFile("sub", found));
  EXPECT_TRUE(found.isFolder);
  EXPECT_EQ(found.size, 0u);
  EXPECT_FALSE(platform::FindFile("missing.bin", found));
}

#ifndef _WIN32
TEST_F(FileQueriesTest, SizesBeyond4GiBAreWhole) {
  // Sparse: no room taken.
  { WriteBytes("big.ctl", ""); }
  fs::resize_file("big.ctl", (5ULL << 30) + 7);
  platform::FoundFile found;
  ASSERT_TRUE(platform::FindFile("big.ctl", found));
  EXPECT_EQ(found.size, (5ULL << 30) + 7);
}
#endif

TEST_F(FileQueriesTest, FoldersAreTestedAndMadeOneLevelAtATime) {
  WriteBytes("file", "x");
  EXPECT_FALSE(platform::FolderExists("ArchLog"));
  EXPECT_FALSE(platform::FolderExists("file"));
  EXPECT_TRUE(platform::CreateFolder("ArchLog"));
  EXPECT_TRUE(platform::FolderExists("ArchLog"));
  EXPECT_FALSE(platform::CreateFolder("ArchLog"));
  EXPECT_FALSE(platform::CreateFolder("file"));
  EXPECT_FALSE(platform::CreateFolder("missing\\ArchLog"));
  EXPECT_FALSE(fs::exists("missing"));
}

TEST_F(FileQueriesTest, FreeSpaceOfADriveByItsNumber) {
  EXPECT_GT(platform::DriveFreeBytes(3), 0);
  EXPECT_EQ(platform::DriveFreeBytes(0), -1);
  EXPECT_EQ(platform::DriveFreeBytes(-1), -1);
  EXPECT_EQ(platform::DriveFreeBytes(27), -1);
}

}  // namespace
