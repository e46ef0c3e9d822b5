// The instance's status words: from V$INSTANCE.STATUS, from the error a
// logon or query gets, from the service.
#include <gtest/gtest.h>

#include "console/instance_status.h"

namespace {

TEST(ConsoleInstanceStatusTest, AnswersErrorsAndServicesGiveTheStatus) {
  struct Case {
    InstanceStatus status;
    const char* name;
  };
  const Case cases[] = {
      {StatusFromAnswer("OPEN"), "open"},
      {StatusFromAnswer("OPEN MIGRATE"), "open"},
      {StatusFromAnswer("MOUNTED"), "mounted"},
      {StatusFromAnswer("STARTED"), "started"},
      {StatusFromAnswer("open"), "unknown"},
      {StatusFromAnswer(""), "unknown"},
      {StatusFromError("ORA-01034: ORACLE not available\nORA-27101: shared memory realm does not "
                       "exist"),
       "down"},
      {StatusFromError("ORA-01090: shutdown in progress - connection is not permitted"), "down"},
      {StatusFromError("ORA-12500: TNS:listener failed to start a dedicated server process"),
       "unknown"},
      {StatusFromError("ORA-01017: invalid username/password; logon denied"), "unknown"},
      {StatusFromService(platform::ServiceState::Stopped), "down"},
      {StatusFromService(platform::ServiceState::Running), "unknown"},
      {StatusFromService(platform::ServiceState::Other), "unknown"},
      {StatusFromService(platform::ServiceState::Unknown), "unknown"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(InstanceStatusName(c.status), c.name);
  }
}

}  // namespace
