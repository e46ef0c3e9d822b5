// "Begin" on a shipped stand-in server laid out under the temporary drive
// root (the native stand-in utilities and client library), for tests whose
// parameter names the server: its home, as a Windows path and under drive C:,
// and its release.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "discovery/registry_settings.h"
#include "instance.h"
#include "platform/fake/fake_registry.h"
#include "procedure/procedure_fixture.h"
#include "standin_server.h"

namespace testing_support {

template <typename Server>
class StandinProcedureFixture : public ProcedureFixtureOf<ScriptFixture>,
                                public ::testing::WithParamInterface<Server> {
 public:
  using ScriptFixture::DriveC;

  // Lays out the scenario (the parameter's own, or another of the same home)
  // with the operator's release choice; the server's banner decides in the end.
  void LayOut(const std::string& scenario, int releaseChoice) {
    const Server& server = this->GetParam();
    LayOutStandinServer({scenario, server.windowsHome, server.homeFolder}, dir.Path(), STANDIN_OCI);
    OracleHome = server.windowsHome;
    if (server.release == kRelease804) {
      // An 8.0 home keeps its network files under NET80, as the registry says.
      platform::fake::SetRegistryString(kOracleKey, "NET80", "C:\\orant\\NET80");
    }
    ChooseRelease(releaseChoice);
  }

 protected:
  void TearDown() override { ForgetStandinServer(); }

  standin::InstanceState State() {
    standin::InstanceState state;
    std::string error;
    EXPECT_TRUE(standin::ReadState(this->GetParam().windowsHome, "ORCL", state, error)) << error;
    return state;
  }

  // Changes the instance's state under its lock, as a process of the server would.
  void Change(const std::function<void(standin::InstanceState&)>& change) {
    std::string error;
    ASSERT_TRUE(standin::WithState(
        this->GetParam().windowsHome, "ORCL",
        [&](standin::InstanceState& state) {
          change(state);
          return true;
        },
        error))
        << error;
  }
};

}  // namespace testing_support
