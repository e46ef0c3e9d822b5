// The data module over the real client library backend and the stand-in
// client library, against a stand-in 9.2 server: natively a scenario laid out
// under a temporary drive root with oci.so in its OracleHome/BIN; under Wine a
// provisioned prefix with oci.dll in OracleHome\BIN.
#include "session/data_module.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "instance.h"
#include "journal/journal.h"
#include "platform/fake/scripted_view.h"
#include "platform/oci/oci_declarations.h"
#include "support/form_fixture.h"
#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>

#include "scenario_layout.h"
#endif

namespace {

namespace fs = std::filesystem;

// The server's Oracle home as the instance knows it.
constexpr const char* kWindowsHome = "C:\\oracle\\ora92";
constexpr const char* kPassword = "change_on_install";
constexpr const char* kBanner = "Oracle9i Enterprise Edition Release 9.2.0.1.0 - Production";

class DataModuleTest : public testing_support::FormFixture {
 protected:
  void SetUp() override {
#if defined(_WIN32)
    OracleHome = kWindowsHome;
    if (!standin::StateExists(kWindowsHome, "ORCL")) {
      // Provisioning that does not lay out the instance yet: the test writes the
      // scenario's state (drive Z: is the Linux root under Wine) and opens it.
      std::ifstream in(std::string("Z:") + KELDPREP_SCENARIO_DIR + "/instance");
      std::vector<std::string> lines;
      for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
      }
      standin::InstanceState state;
      std::string error;
      ASSERT_TRUE(standin::ParseState(lines, state, error)) << error;
      state.oracleHome = kWindowsHome;
      ASSERT_TRUE(standin::Startup(state, standin::StartStage::Open, false).Ok());
      ASSERT_TRUE(standin::WriteNewState(state, error)) << error;
    }
#else
    // The laid-out server: drive C: is root/c; the client library sits in its
    // OracleHome/BIN and learns the home's Windows name from the environment.
    const fs::path root = dir.Path() / "root";
    std::string error;
    ASSERT_TRUE(standin::LayOutScenario(KELDPREP_SCENARIO_DIR, root.string(), error)) << error;
    setenv("STANDIN_DRIVE_ROOT", root.c_str(), 1);
    setenv("KELDPREP_STANDIN_ORACLE_HOME", kWindowsHome, 1);
    const fs::path home = root / "c" / "oracle" / "ora92";
    fs::create_directories(home / "BIN");
    fs::copy_file(KELDPREP_STANDIN_OCI, home / "BIN" / "oci.so",
                  fs::copy_options::overwrite_existing);
    OracleHome = home.string();
#endif
    // Every test starts on an open instance without faults (under Wine the
    // tests of one program share the prefix).
    ChangeState([](standin::InstanceState& state) {
      state.faults.clear();
      if (state.status != standin::Status::Open) {
        ASSERT_TRUE(standin::Startup(state, standin::StartStage::Open, false).Ok());
      }
    });
    ConnectString = "ORCL";
    ConnectUser = "SYS";
    form.Edit2.SetText(kPassword);
    DM = &dm;
  }
  void TearDown() override {
    dm.DB.Close();
    DM = nullptr;
  }

  static void ChangeState(const std::function<void(standin::InstanceState&)>& change) {
    std::string error;
    ASSERT_TRUE(standin::WithState(
        kWindowsHome, "ORCL",
        [&](standin::InstanceState& state) {
          change(state);
          return true;
        },
        error))
        << error;
  }

  // The instance goes down as a shutdown abort leaves it.
  static void BringDown() {
    ChangeState([](standin::InstanceState& state) {
      state.status = standin::Status::Down;
      ++state.incarnation;
    });
  }

  // The journal view's last entry, without the indent the view gives entries.
  std::string LastLine() const {
    const auto& lines = form.Memo1.Lines();
    std::string line = lines.empty() ? std::string() : lines.back();
    return line.rfind("  ", 0) == 0 ? line.substr(2) : "(not an entry) " + line;
  }

  TDM dm;
};

TEST_F(DataModuleTest, SysdbaLogonSaysConnectedAndRepaints) {
  ASSERT_EQ(ConnectDatabase(), kDatabaseConnected);
  EXPECT_TRUE(dm.DB.Connected());
  EXPECT_EQ(dm.DB.Username, "SYS");
  EXPECT_EQ(dm.DB.ConnectMode, platform::cmSysDBA);
  EXPECT_EQ(LastLine(), "Connected!");
  EXPECT_EQ(platform::fake::View().repaintRequests, 1);
  EXPECT_TRUE(platform::fake::View().boxes.empty());
}

TEST_F(DataModuleTest, RefusedSysdbaFallsBackToNormalForTheWholeRun) {
  ChangeState([](standin::InstanceState& state) {
    state.faults["sysdba_refused"] = "";
    // 9.2 takes SYS without SYSDBA only with the old dictionary access on.
    standin::SetParameter(state.parameters, {"o7_dictionary_accessibility", {"TRUE"}});
  });
  ASSERT_EQ(ConnectDatabase(), kDatabaseConnected);
  EXPECT_EQ(LastLine(), "Connected to Oracle 8.");
  EXPECT_EQ(dm.DB.ConnectMode, platform::cmNormal);
  ASSERT_EQ(ReconnectDatabase("not connected", "Reconnect, error:\n", kJournalError), 0);
  EXPECT_EQ(dm.DB.ConnectMode, platform::cmNormal) << "reconnects keep the mode reached";

  // The next run starts with SYSDBA again.
  ChangeState([](standin::InstanceState& state) { state.faults.erase("sysdba_refused"); });
  ASSERT_EQ(ConnectDatabase(), kDatabaseConnected);
  EXPECT_EQ(LastLine(), "Connected!");
  EXPECT_EQ(dm.DB.ConnectMode, platform::cmSysDBA);
}

TEST_F(DataModuleTest, WrongPasswordIsRefusedNamingTheUserOfTheRelease) {
  for (const char* user : {"SYS", "internal"}) {
    SCOPED_TRACE(user);
    platform::fake::ResetView();
    ConnectUser = user;
    form.Edit2.SetText("wrong");
    ASSERT_EQ(ConnectDatabase(), kDatabaseLogonDenied);
    const std::string line = std::string("Logon denied! Verify user ") + user +
                             " password and try again! Connect string is ORCL";
    EXPECT_EQ(LastLine(), line);
    ASSERT_EQ(platform::fake::View().boxes.size(), 1u) << "kind 1 raises the error box";
    EXPECT_EQ(platform::fake::View().boxes[0].text, line);
    EXPECT_EQ(dm.DB.Username, "SYS") << "the session user is SYS for every release";
    EXPECT_EQ(dm.DB.ConnectMode, platform::cmNormal) << "both modes were tried";
    EXPECT_FALSE(dm.DB.Connected());
  }
}

// A second "Begin" must log on with what the operator typed now, not keep the
// session of the first.
TEST_F(DataModuleTest, EveryConnectLogsOnAfreshWithTheCurrentPassword) {
  ASSERT_EQ(ConnectDatabase(), kDatabaseConnected);
  form.Edit2.SetText("wrong");
  EXPECT_EQ(ConnectDatabase(), kDatabaseLogonDenied);
  EXPECT_FALSE(dm.DB.Connected());
  EXPECT_EQ(LastLine(),
            "Logon denied! Verify user SYS password and try again! Connect string is ORCL");

  form.Edit2.SetText(kPassword);
  EXPECT_EQ(ConnectDatabase(), kDatabaseConnected);
  EXPECT_EQ(LastLine(), "Connected!");
}

TEST_F(DataModuleTest, QueriesReadColumnsByAnyCaseAsTextOrInteger) {
  ASSERT_EQ(ConnectDatabase(), kDatabaseConnected);
  RunQuery("select banner from v$version");
  ASSERT_FALSE(dm.Query.IsEmpty());
  for (const char* name : {"banner", "BANNER", "Banner"}) {
    EXPECT_EQ(dm.Query.FieldByName(name).AsString(), kBanner) << name;
  }

  RunQuery("select group#,bytes from v$log");
  std::vector<std::int32_t> groups;
  while (!dm.Query.Eof()) {
    groups.push_back(dm.Query.FieldByName("group#").AsInteger());
    EXPECT_EQ(dm.Query.FieldByName("BYTES").AsInteger(), 1048576);
    dm.Query.Next();
  }
  EXPECT_EQ(groups, (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_THROW(dm.Query.FieldByName("banner"), platform::EDatabaseError) << "no such column";

  RunQuery("select member from v$logfile where group#=99");
  EXPECT_TRUE(dm.Query.Active());
  EXPECT_TRUE(dm.Query.IsEmpty()) << "no row is an empty result, not an error";
  EXPECT_TRUE(dm.Query.Eof());
}

TEST_F(DataModuleTest, StatementTheServerRejectsRaisesTheDatabaseError) {
  ASSERT_EQ(ConnectDatabase(), kDatabaseConnected);
  try {
    RunQuery("select nothing from nowhere");
    FAIL() << "no error";
  } catch (const platform::EDatabaseError& error) {
    EXPECT_EQ(std::string(error.what()), "ORA-00942: table or view does not exist");
  }
  EXPECT_FALSE(dm.Query.Active());

  // A session whose instance went down since it logged on.
  BringDown();
  EXPECT_THROW(RunQuery("select banner from v$version"), platform::EDatabaseError);
}

TEST_F(DataModuleTest, ReconnectAfterTheInstanceWentDownReportsTheCallersPrefixAndMessage) {
  // A normal session cannot reach an idle instance (SYSDBA could).
  ChangeState([](standin::InstanceState& state) {
    state.faults["sysdba_refused"] = "";
    // 9.2 takes SYS without SYSDBA only with the old dictionary access on.
    standin::SetParameter(state.parameters, {"o7_dictionary_accessibility", {"TRUE"}});
  });
  ASSERT_EQ(ConnectDatabase(), kDatabaseConnected);
  BringDown();
  EXPECT_EQ(
      ReconnectDatabase("Not connected after the change", "Reconnect, error:\n", kJournalPlain),
      -1);
  EXPECT_EQ(LastLine(), "Reconnect, error:\nORA-01034: ORACLE not available");
  EXPECT_TRUE(platform::fake::View().boxes.empty()) << "the caller's kind was plain";

  EXPECT_EQ(ReconnectDatabase("x", "Fixed text without the message", kJournalError, false), -1);
  EXPECT_EQ(LastLine(), "Fixed text without the message");
  EXPECT_EQ(platform::fake::View().boxes.size(), 1u);
}

TEST_F(DataModuleTest, ClientLibraryIsLoadedOnlyFromTheOracleHomeGiven) {
  // The library lies in the current directory, but the Oracle home has none.
#if defined(_WIN32)
  const std::string emptyHome = "C:\\oracle\\empty";
  fs::create_directories("C:\\oracle\\empty\\BIN");
  fs::copy_file("C:\\oracle\\ora92\\BIN\\oci.dll", dir.Path() / "oci.dll",
                fs::copy_options::overwrite_existing);
#else
  const std::string emptyHome = (dir.Path() / "empty").string();
  fs::create_directories(dir.Path() / "empty" / "BIN");
  fs::copy_file(KELDPREP_STANDIN_OCI, dir.Path() / "oci.so", fs::copy_options::overwrite_existing);
#endif
  OracleHome = emptyHome;
  EXPECT_EQ(ConnectDatabase(), kDatabaseClientUnusable);
  const std::string path = platform::OracleClientLibraryPath(emptyHome);
  EXPECT_EQ(LastLine().rfind("Cannot load the Oracle client library " + path + ": ", 0), 0u)
      << LastLine();
  EXPECT_EQ(LastLine().find("Logon denied"), std::string::npos);
  EXPECT_FALSE(dm.DB.Connected());

  // A relative home is no full path: nothing is searched for.
  OracleHome = "ora92";
  EXPECT_EQ(ConnectDatabase(), kDatabaseClientUnusable);
  EXPECT_NE(LastLine().find("not a full path"), std::string::npos) << LastLine();
}

void* Find(void* library, const char* name) {
#if defined(_WIN32)
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
#else
  return dlsym(library, name);
#endif
}

// A client of our own, not the program: loads the stand-in client library from
// the server's Oracle home, logs on by alias as SYSDBA and reads the banner,
// calling OCI directly.
TEST_F(DataModuleTest, OurOwnOciClientLogsOnByAliasAsSysdbaAndReadsTheBanner) {
  using namespace oci;
#if defined(_WIN32)
  void* library = LoadLibraryA("C:\\oracle\\ora92\\BIN\\oci.dll");
#else
  void* library = dlopen((OracleHome + "/BIN/oci.so").c_str(), RTLD_NOW);
#endif
  ASSERT_NE(library, nullptr);
  auto initialize = reinterpret_cast<OCIInitializeFn>(Find(library, "OCIInitialize"));
  auto envInit = reinterpret_cast<OCIEnvInitFn>(Find(library, "OCIEnvInit"));
  auto alloc = reinterpret_cast<OCIHandleAllocFn>(Find(library, "OCIHandleAlloc"));
  auto release = reinterpret_cast<OCIHandleFreeFn>(Find(library, "OCIHandleFree"));
  auto attrSet = reinterpret_cast<OCIAttrSetFn>(Find(library, "OCIAttrSet"));
  auto attach = reinterpret_cast<OCIServerAttachFn>(Find(library, "OCIServerAttach"));
  auto detach = reinterpret_cast<OCIServerDetachFn>(Find(library, "OCIServerDetach"));
  auto begin = reinterpret_cast<OCISessionBeginFn>(Find(library, "OCISessionBegin"));
  auto end = reinterpret_cast<OCISessionEndFn>(Find(library, "OCISessionEnd"));
  auto prepare = reinterpret_cast<OCIStmtPrepareFn>(Find(library, "OCIStmtPrepare"));
  auto execute = reinterpret_cast<OCIStmtExecuteFn>(Find(library, "OCIStmtExecute"));
  auto define = reinterpret_cast<OCIDefineByPosFn>(Find(library, "OCIDefineByPos"));
  auto fetch = reinterpret_cast<OCIStmtFetchFn>(Find(library, "OCIStmtFetch"));
  ASSERT_TRUE(initialize && envInit && alloc && release && attrSet && attach && detach && begin &&
              end && prepare && execute && define && fetch);

  ASSERT_EQ(initialize(OCI_DEFAULT, nullptr, nullptr, nullptr, nullptr), OCI_SUCCESS);
  OCIEnv* env = nullptr;
  ASSERT_EQ(envInit(&env, OCI_DEFAULT, 0, nullptr), OCI_SUCCESS);
  void* error = nullptr;
  void* server = nullptr;
  void* service = nullptr;
  void* session = nullptr;
  void* statement = nullptr;
  ASSERT_EQ(alloc(env, &error, OCI_HTYPE_ERROR, 0, nullptr), OCI_SUCCESS);
  ASSERT_EQ(alloc(env, &server, OCI_HTYPE_SERVER, 0, nullptr), OCI_SUCCESS);
  ASSERT_EQ(alloc(env, &service, OCI_HTYPE_SVCCTX, 0, nullptr), OCI_SUCCESS);
  ASSERT_EQ(alloc(env, &session, OCI_HTYPE_SESSION, 0, nullptr), OCI_SUCCESS);
  ASSERT_EQ(alloc(env, &statement, OCI_HTYPE_STMT, 0, nullptr), OCI_SUCCESS);
  auto* err = static_cast<OCIError*>(error);

  const std::string alias = "ORCL";
  ASSERT_EQ(
      attach(static_cast<OCIServer*>(server), err, reinterpret_cast<const text*>(alias.data()),
             static_cast<sb4>(alias.size()), OCI_DEFAULT),
      OCI_SUCCESS);
  ASSERT_EQ(attrSet(service, OCI_HTYPE_SVCCTX, server, 0, OCI_ATTR_SERVER, err), OCI_SUCCESS);
  std::string user = "sys";
  std::string password = "change_on_install";
  ASSERT_EQ(attrSet(session, OCI_HTYPE_SESSION, user.data(), static_cast<ub4>(user.size()),
                    OCI_ATTR_USERNAME, err),
            OCI_SUCCESS);
  ASSERT_EQ(attrSet(session, OCI_HTYPE_SESSION, password.data(), static_cast<ub4>(password.size()),
                    OCI_ATTR_PASSWORD, err),
            OCI_SUCCESS);
  ASSERT_EQ(begin(static_cast<OCISvcCtx*>(service), err, static_cast<OCISession*>(session),
                  OCI_CRED_RDBMS, OCI_SYSDBA),
            OCI_SUCCESS);
  ASSERT_EQ(attrSet(service, OCI_HTYPE_SVCCTX, session, 0, OCI_ATTR_SESSION, err), OCI_SUCCESS);

  const std::string sql = "select banner from v$version";
  auto* stmt = static_cast<OCIStmt*>(statement);
  ASSERT_EQ(prepare(stmt, err, reinterpret_cast<const text*>(sql.data()),
                    static_cast<ub4>(sql.size()), OCI_NTV_SYNTAX, OCI_DEFAULT),
            OCI_SUCCESS);
  ASSERT_EQ(
      execute(static_cast<OCISvcCtx*>(service), stmt, err, 0, 0, nullptr, nullptr, OCI_DEFAULT),
      OCI_SUCCESS);
  char banner[200] = {};
  sb2 indicator = 0;
  OCIDefine* column = nullptr;
  ASSERT_EQ(define(stmt, &column, err, 1, banner, sizeof banner, SQLT_STR, &indicator, nullptr,
                   nullptr, OCI_DEFAULT),
            OCI_SUCCESS);
  ASSERT_EQ(fetch(stmt, err, 1, OCI_FETCH_NEXT, OCI_DEFAULT), OCI_SUCCESS);
  EXPECT_STREQ(banner, "Oracle9i Enterprise Edition Release 9.2.0.1.0 - Production");

  EXPECT_EQ(
      end(static_cast<OCISvcCtx*>(service), err, static_cast<OCISession*>(session), OCI_DEFAULT),
      OCI_SUCCESS);
  EXPECT_EQ(detach(static_cast<OCIServer*>(server), err, OCI_DEFAULT), OCI_SUCCESS);
  for (auto [handle, type] : {std::pair{statement, OCI_HTYPE_STMT},
                              {session, OCI_HTYPE_SESSION},
                              {service, OCI_HTYPE_SVCCTX},
                              {server, OCI_HTYPE_SERVER},
                              {error, OCI_HTYPE_ERROR},
                              {static_cast<void*>(env), OCI_HTYPE_ENV}}) {
    EXPECT_EQ(release(handle, type), OCI_SUCCESS);
  }
}

}  // namespace
