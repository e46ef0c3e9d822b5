// The tnsnames.ora reader on a file that is there but cannot be read (a
// failing disk, a file locked by another program).
#include <gtest/gtest.h>

#include <string>

#include "discovery/tnsnames_reader.h"
#include "platform/fake/file_faults.h"
#include "support/discovery_fixture.h"

namespace {

using platform::fake::BoxKind;
using platform::fake::View;

class TnsNamesFaultTest : public testing_support::DiscoveryFixture {};

TEST_F(TnsNamesFaultTest, AFileThatCannotBeOpenedIsReportedAndListsNothing) {
  HostAddress = "10.0.0.5";
  ComputerName = "MYHOST";
  SetOracleHome("ORA81");
  PlaceFile("ORA81\\NETWORK\\ADMIN\\tnsnames.ora", testing_support::kOrclTnsNames);

  platform::fake::SetFileOperationHook([](const platform::fake::FileOperation& operation) {
    if (operation.what == "open-read") {
      platform::fake::FailFileOperation(1);
    }
  });
  const int result = ReadTnsNames();
  const bool fired = platform::fake::FileFaultFired();
  const std::string failedPath = platform::fake::FailedFileOperation().path;
  platform::fake::SetFileOperationHook(nullptr);
  platform::fake::FailFileOperation(0);

  ASSERT_TRUE(fired);
  EXPECT_EQ(failedPath, "ORA81\\NETWORK\\ADMIN\\tnsnames.ora");
  EXPECT_EQ(result, -1);
  EXPECT_TRUE(form.ComboBox2.Items().empty());
  ASSERT_EQ(View().boxes.size(), 1u);
  EXPECT_EQ(View().boxes[0].kind, BoxKind::Message);
  EXPECT_EQ(View().boxes[0].text,
            "Cannot open file for reading: ORA81\\NETWORK\\ADMIN\\tnsnames.ora");
}

}  // namespace
