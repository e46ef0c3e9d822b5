// Under Wine on a provisioned 9.2 server whose WE8ISO8859P1 the server will
// not convert (ora92_we8iso_refused): the refused character set change, the
// shutdown fallback through the restart batch with real "net stop" / "net
// start" when the transactional shutdown never completes, and "Restart Oracle
// Services" clicked in the real window, also with the operator busy at the
// window while the batch waits at its "pause". The tests run in order on one
// server.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <thread>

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

// The console of the batch: its "pause" reads the standard input it inherits,
// here a pipe whose other end the test holds, so the batch waits between the
// stops and the starts until the test presses a key.
class ConsoleKeys {
 public:
  ConsoleKeys() {
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    if (CreatePipe(&read_, &write_, &inherited, 0)) {
      SetHandleInformation(write_, HANDLE_FLAG_INHERIT, 0);
      saved_ = GetStdHandle(STD_INPUT_HANDLE);
      SetStdHandle(STD_INPUT_HANDLE, read_);
    }
  }
  ~ConsoleKeys() {
    if (read_ != nullptr) {
      SetStdHandle(STD_INPUT_HANDLE, saved_);
      CloseHandle(read_);
    }
    Leave();
  }
  ConsoleKeys(const ConsoleKeys&) = delete;
  ConsoleKeys& operator=(const ConsoleKeys&) = delete;

  bool Ready() const { return read_ != nullptr; }
  // A key for the first "pause"; the one at the end then reads the end of input.
  void PressKeyAndLeave() {
    DWORD written = 0;
    WriteFile(write_, "\r\n", 2, &written, nullptr);
    Leave();
  }

 private:
  void Leave() {
    if (write_ != nullptr) {
      CloseHandle(write_);
      write_ = nullptr;
    }
  }
  HANDLE read_ = nullptr;
  HANDLE write_ = nullptr;
  HANDLE saved_ = nullptr;
};

// What the operator sees and does at the window while the batch waits at its
// "pause" (the instance service stopped, nothing started yet).
struct DuringTheWait {
  bool serviceSeenStopped = false;
  bool textAnswered = false;
  std::string memoText;
  bool memoPainted = false;
  bool clicksAnswered = false;
};

// A message from another thread is answered only while the window's thread
// serves its messages; the bound only keeps a broken wait from holding the
// test for good.
bool SendFromOutside(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                     DWORD_PTR* result = nullptr) {
  DWORD_PTR ignored = 0;
  return SendMessageTimeoutA(window, message, wParam, lParam, SMTO_NORMAL, 10000,
                             result != nullptr ? result : &ignored) != 0;
}

void PostClick(HWND button) {
  RECT client{};
  GetClientRect(button, &client);
  const LPARAM centre = MAKELPARAM(client.right / 2, client.bottom / 2);
  PostMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, centre);
  PostMessageA(button, WM_LBUTTONUP, 0, centre);
}

int CountEntries(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

TEST_F(ScriptsRefusedUnderWine, WindowPaintsButTakesNoInputWhileTheBatchWaits) {
  platform::win32::MainWindow window{form};
  ASSERT_NO_THROW(window.Create(GetModuleHandleA(nullptr)));
  form.RadioButton3.SetChecked(true);
  ASSERT_EQ(State().status, standin::Status::Open);
  const std::uint64_t incarnation = State().incarnation;
  HWND restart = window.ChildWindow(form.Button4);
  HWND close = window.ChildWindow(form.Button1);
  HWND memo = window.ChildWindow(form.Memo1);
  HWND password = window.ChildWindow(form.Edit2);
  form.Edit2.SetText("secret");
  // On screen, as the operator has it, without the activation that starts the
  // start-up discovery.
  ShowWindow(window.Handle(), SW_SHOWNOACTIVATE);
  UpdateWindow(window.Handle());

  ConsoleKeys keys;
  ASSERT_TRUE(keys.Ready());
  DuringTheWait seen;
  const std::string home = OracleHome;
  std::thread operatorAtTheWindow([&] {
    for (int tries = 0; tries < 1500 && !seen.serviceSeenStopped; ++tries) {
      standin::InstanceState state;
      std::string error;
      seen.serviceSeenStopped =
          standin::ReadState(home, "ORCL", state, error) && !state.serviceRunning;
      if (!seen.serviceSeenStopped) {
        Sleep(20);
      }
    }
    if (seen.serviceSeenStopped) {
      // Typing into the password field, clicking "Close" and "Restart Oracle
      // Services" with the mouse: input that is to be thrown away.
      for (UINT message : {WM_KEYDOWN, WM_CHAR, WM_KEYUP}) {
        PostMessageA(password, message, 'x', 1);
      }
      PostClick(close);
      PostClick(restart);
      // The journal so far, read from the window and painted.
      DWORD_PTR length = 0;
      if (SendFromOutside(memo, WM_GETTEXTLENGTH, 0, 0, &length)) {
        std::string text(length + 1, '\0');
        seen.textAnswered =
            SendFromOutside(memo, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
        seen.memoText = text.c_str();
      }
      // Each answer means the window's thread has been round its messages once
      // more, painting what needs it on the way.
      InvalidateRect(memo, nullptr, TRUE);
      for (int rounds = 0; rounds < 100 && !seen.memoPainted; ++rounds) {
        if (!SendFromOutside(memo, WM_NULL, 0, 0)) {
          break;
        }
        seen.memoPainted = GetUpdateRect(memo, nullptr, FALSE) == FALSE;
        if (!seen.memoPainted) {
          Sleep(10);
        }
      }
      // Clicks that reach the buttons without the mouse.
      seen.clicksAnswered =
          SendFromOutside(restart, BM_CLICK, 0, 0) && SendFromOutside(close, BM_CLICK, 0, 0);
    }
    keys.PressKeyAndLeave();
  });
  SendMessageA(restart, BM_CLICK, 0, 0);
  operatorAtTheWindow.join();
  // Whatever is still queued reaches the window now.
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }

  ASSERT_TRUE(seen.serviceSeenStopped);
  EXPECT_TRUE(seen.textAnswered);
  EXPECT_NE(seen.memoText.find("  ---------- Run c:\\soORCL.bat---------\r\n"), std::string::npos)
      << seen.memoText;
  EXPECT_NE(seen.memoText.find("net stop \"OracleServiceORCL\""), std::string::npos);
  EXPECT_EQ(seen.memoText.find("------------ End"), std::string::npos);
  EXPECT_TRUE(seen.memoPainted);
  EXPECT_TRUE(seen.clicksAnswered);

  // One run, to its end; nothing typed or clicked meanwhile acted.
  const std::vector<std::string> entries = Entries();
  EXPECT_EQ(CountEntries(entries, "  ---------- Run c:\\soORCL.bat---------"), 1);
  EXPECT_EQ(CountEntries(entries, "  ------------ End -----------------"), 1);
  EXPECT_EQ(entries.back(), "  ------------ End -----------------");
  EXPECT_EQ(platform::fake::View().closeRequests, 0);
  EXPECT_EQ(form.Edit2.Text(), "secret");
  EXPECT_EQ(platform::win32::WindowText(password), "secret");
  const standin::InstanceState state = State();
  EXPECT_TRUE(state.serviceRunning);
  EXPECT_EQ(state.status, standin::Status::Open);
  EXPECT_GT(state.incarnation, incarnation + 1);
}

}  // namespace
