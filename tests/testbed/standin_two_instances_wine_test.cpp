// The two-instance server under Wine (testbed/scenarios/ora92_two_instances):
// the service listing the product reads shows both instance services and the
// one listener, and each service has started its own instance.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "instance.h"
#include "platform/services.h"

namespace {

// The buffer size the program lists with.
constexpr std::size_t kProgramBufferBytes = 147456;

TEST(StandinTwoInstancesUnderWine, BothInstanceServicesAreListedAndRunTheirInstance) {
  std::vector<std::string> names;
  ASSERT_EQ(platform::ListActiveServices(kProgramBufferBytes, names),
            platform::ServiceListStatus::Ok);
  for (const char* service :
       {"OracleServiceORCL", "OracleServiceORCL2", "OracleOraHome92TNSListener"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), service), names.end()) << service;
  }
  auto at = [&names](const char* name) { return std::find(names.begin(), names.end(), name); };
  EXPECT_LT(at("OracleServiceORCL"), at("OracleServiceORCL2")) << "in the order created";
  for (const char* sid : {"ORCL", "ORCL2"}) {
    standin::InstanceState state;
    std::string error;
    ASSERT_TRUE(standin::ReadState("C:\\oracle\\ora92", sid, state, error)) << error;
    EXPECT_EQ(state.status, standin::Status::Open) << sid;
    EXPECT_TRUE(state.serviceRunning) << sid;
    EXPECT_TRUE(state.listenerRunning) << sid << ": the one listener serves both";
  }
}

}  // namespace
