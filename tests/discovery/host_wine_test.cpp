// The host identity through the real Win32 calls on a computer whose name has
// the system's greatest length.
#include <gtest/gtest.h>

#include <string>

#include "discovery/service_scan.h"
#include "platform/host.h"
#include "support/form_fixture.h"

namespace {

class HostWineTest : public testing_support::FormFixture {};

TEST_F(HostWineTest, AFifteenCharacterComputerNameIsReadWhole) {
  std::string name;
  ASSERT_TRUE(platform::QueryComputerName(name));
  EXPECT_EQ(name, "LONGNAMESERVER1");

  ASSERT_EQ(GetHostIdentity(), 0);
  EXPECT_EQ(ComputerName, "LONGNAMESERVER1");
  EXPECT_EQ(form.Memo1.Lines().back(), "  Computer Name LONGNAMESERVER1");
}

}  // namespace
