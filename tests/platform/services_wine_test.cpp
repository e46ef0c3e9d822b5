// The service listing against Wine's real service manager, in a prefix
// provisioned from tests/scenarios/services: stand-in services that really
// run, stop and start again.
#include "platform/services.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using platform::ListActiveServices;
using platform::ServiceListStatus;

// The buffer size the program lists with.
constexpr std::size_t kProgramBufferBytes = 147456;

bool Contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

std::vector<std::string> ActiveServices() {
  std::vector<std::string> names;
  EXPECT_EQ(ListActiveServices(kProgramBufferBytes, names), ServiceListStatus::Ok);
  return names;
}

// A service handle that closes itself.
class ServiceHandle {
 public:
  explicit ServiceHandle(SC_HANDLE handle) : handle_(handle) {}
  ~ServiceHandle() {
    if (handle_ != nullptr) {
      CloseServiceHandle(handle_);
    }
  }
  ServiceHandle(const ServiceHandle&) = delete;
  ServiceHandle& operator=(const ServiceHandle&) = delete;

  SC_HANDLE get() const { return handle_; }

 private:
  SC_HANDLE handle_;
};

// Waits until the service has reached the state, for up to a minute; returns
// the state it was last seen in.
DWORD WaitForState(SC_HANDLE service, DWORD wanted) {
  SERVICE_STATUS status{};
  for (int tries = 0; tries < 600; ++tries) {
    if (!QueryServiceStatus(service, &status)) {
      ADD_FAILURE() << "QueryServiceStatus failed: " << GetLastError();
      return 0;
    }
    if (status.dwCurrentState == wanted) {
      break;
    }
    Sleep(100);
  }
  return status.dwCurrentState;
}

TEST(ActiveServices, ListsTheRunningStandInsByServiceName) {
  const std::vector<std::string> names = ActiveServices();
  for (const char* running : {"OracleServiceORCL", "OracleOraHome92TNSListener", "OracleStartORCL",
                              "OracleServiceTEST"}) {
    EXPECT_TRUE(Contains(names, running)) << running;
  }
  // The display name of OracleServiceORCL is not a service name.
  EXPECT_FALSE(Contains(names, "Oracle Instance ORCL"));
}

TEST(ActiveServices, LeavesOutAServiceThatIsNotStarted) {
  const std::vector<std::string> names = ActiveServices();
  ASSERT_TRUE(Contains(names, "OracleServiceTEST")) << "the listing itself is broken";
  EXPECT_FALSE(Contains(names, "OracleServiceSTOPPED"));
}

TEST(ActiveServices, ListsEachServiceOnce) {
  std::vector<std::string> names = ActiveServices();
  ASSERT_FALSE(names.empty());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
}

TEST(ActiveServices, FollowsAServiceStoppedAndStartedAgain) {
  const std::string name = "OracleServiceTEST";
  ASSERT_TRUE(Contains(ActiveServices(), name));

  ServiceHandle manager(OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
  ASSERT_NE(manager.get(), nullptr) << GetLastError();
  ServiceHandle service(OpenServiceA(manager.get(), name.c_str(), SERVICE_ALL_ACCESS));
  ASSERT_NE(service.get(), nullptr) << GetLastError();

  SERVICE_STATUS status{};
  ASSERT_TRUE(ControlService(service.get(), SERVICE_CONTROL_STOP, &status)) << GetLastError();
  ASSERT_EQ(WaitForState(service.get(), SERVICE_STOPPED), static_cast<DWORD>(SERVICE_STOPPED));
  std::vector<std::string> names = ActiveServices();
  EXPECT_FALSE(Contains(names, name));
  EXPECT_TRUE(Contains(names, "OracleServiceORCL")) << "only the one service was stopped";

  ASSERT_TRUE(StartServiceA(service.get(), 0, nullptr)) << GetLastError();
  ASSERT_EQ(WaitForState(service.get(), SERVICE_RUNNING), static_cast<DWORD>(SERVICE_RUNNING));
  EXPECT_TRUE(Contains(ActiveServices(), name));
}

// The listing is one call into the buffer as given: services that do not fit
// make it fail, it never asks again with more room.
class TooSmallBuffer : public testing::TestWithParam<std::size_t> {};

TEST_P(TooSmallBuffer, FailsTheListing) {
  std::vector<std::string> names;
  EXPECT_EQ(ListActiveServices(GetParam(), names), ServiceListStatus::ListingFailed);
  EXPECT_TRUE(names.empty());
}

INSTANTIATE_TEST_SUITE_P(FixedSizes, TooSmallBuffer,
                         testing::Values(std::size_t{0}, std::size_t{64},
                                         sizeof(ENUM_SERVICE_STATUSA)));

// Room for every record but for none of the names.
TEST(ActiveServices, FailsWhenOnlyTheRecordsFit) {
  const std::size_t records = ActiveServices().size();
  ASSERT_GT(records, 0u);
  std::vector<std::string> names;
  EXPECT_EQ(ListActiveServices(records * sizeof(ENUM_SERVICE_STATUSA), names),
            ServiceListStatus::ListingFailed);
}

}  // namespace
