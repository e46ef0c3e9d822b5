// Under Wine on a provisioned 9.2 server whose WE8ISO8859P1 the server will
// not convert (ora92_we8iso_refused): the refused character set change, the
// shutdown fallback through the restart batch with real "net stop" / "net
// start" when the transactional shutdown never completes, and "Restart Oracle
// Services" clicked in the real window. The tests run in order on one server.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/win32/main_window.h"
#include "scripts/character_set.h"
#include "scripts/script_runner.h"
#include "scripts/service_restart.h"
#include "scripts/shutdown_startup.h"
#include "wine_script_fixture.h"

namespace {

const char kHome[] = "C:\\oracle\\ora92";

// The one place that makes the transactional shutdown never complete: another
// session holds an open transaction, so the utility waits; after a few seconds
// it is given up on, having written nothing more.
void MakeTransactionalShutdownNeverComplete(standin::InstanceState& state) {
  state.faults["other_session"] = "transaction";
  state.faults["waiting_utility_ends_after"] = "3";
}

class ScriptsRefusedUnderWine : public testing_support::WineScriptFixture {
 protected:
  ScriptsRefusedUnderWine() {
    UseServer(kHome, kRelease9);
    ServiceList = {"OracleServiceORCL", "OracleOraHome92TNSListener"};
  }
};

TEST_F(ScriptsRefusedUnderWine, CharacterSetChangeRefusedLeavesTheSet) {
  ASSERT_EQ(State().characterSet, "WE8ISO8859P1");
  ASSERT_EQ(ChangeCharacterSet(), 0);
  const standin::InstanceState state = State();
  EXPECT_EQ(state.characterSet, "WE8ISO8859P1");
  EXPECT_EQ(state.status, standin::Status::Open);
  EXPECT_TRUE(Journalled("ORA-12712: new character set must be a superset of old character set"));
}

TEST_F(ScriptsRefusedUnderWine, FallbackRestartsTheServicesThenShutsDownImmediate) {
  ChangeState(MakeTransactionalShutdownNeverComplete);
  const std::uint64_t incarnation = State().incarnation;
  EXPECT_EQ(ShutdownWithFallback({-3, -4, -5, false}), 0);
  EXPECT_TRUE(Journalled(
      "  Oracle Server shutdown TRANSACTIONAL has completely failed. Trying to restart Oracle "
      "Services"));
  EXPECT_TRUE(Journalled("  ---------- Run c:\\soORCL.bat---------"));
  EXPECT_TRUE(Journalled("net stop \"OracleServiceORCL\""));
  EXPECT_TRUE(Journalled("  Oracle Server shutdown IMMEDIATE is OK!"));
  EXPECT_FALSE(Exists("c:\\soORCL.bat"));
  EXPECT_FALSE(Exists("svrORCL.log"));
  const standin::InstanceState state = State();
  EXPECT_EQ(state.status, standin::Status::Down);
  // The services were stopped and started again in between.
  EXPECT_TRUE(state.serviceRunning);
  EXPECT_GT(state.incarnation, incarnation + 1);
  ChangeState([](standin::InstanceState& s) { s.faults.clear(); });
  ASSERT_EQ(StartupDatabase("open"), 0);
  EXPECT_EQ(CountSpoolLines("Database opened.\n"), 1);
}

TEST_F(ScriptsRefusedUnderWine, RestartOracleServicesClickedInTheRealWindow) {
  platform::win32::MainWindow window{form};
  ASSERT_NO_THROW(window.Create(GetModuleHandleA(nullptr)));
  form.RadioButton3.SetChecked(true);
  ReleaseKind = kRelease81;
  ASSERT_EQ(State().status, standin::Status::Open);
  const std::uint64_t incarnation = State().incarnation;
  HWND button = window.ChildWindow(form.Button4);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(platform::win32::WindowText(button), "Restart Oracle Services");
  SendMessageA(button, BM_CLICK, 0, 0);
  EXPECT_EQ(ReleaseKind, kRelease9);
  EXPECT_TRUE(Journalled("  ---------- Run c:\\soORCL.bat---------"));
  EXPECT_TRUE(Journalled("  ------------ End -----------------"));
  EXPECT_FALSE(Exists("c:\\soORCL.bat"));
  // The instance went down with its service and came up with it again.
  const standin::InstanceState state = State();
  EXPECT_TRUE(state.serviceRunning);
  EXPECT_EQ(state.status, standin::Status::Open);
  EXPECT_GT(state.incarnation, incarnation + 1);
}

}  // namespace
