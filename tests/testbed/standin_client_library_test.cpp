// The stand-in client library on its own, with no program code: a small OCI
// client loads it from the server's Oracle home, logs on by alias as SYSDBA
// and reads the banner, calling OCI directly. Natively on a 9.2 server laid
// out under a temporary root; under Wine in the provisioned 9.2 prefix.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "platform/oci/oci_declarations.h"
#include "support/temp_dir.h"
#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>

#include "scenario_layout.h"
#endif

namespace {

class StandinClientLibraryTest : public ::testing::Test {
 protected:
#if !defined(_WIN32)
  void SetUp() override {
    const std::filesystem::path root = dir.Path() / "root";
    std::string error;
    ASSERT_TRUE(standin::LayOutScenario(
        std::string(STANDIN_SCENARIOS_DIR) + "/ora92_needs_everything", root.string(), error))
        << error;
    setenv("STANDIN_DRIVE_ROOT", root.c_str(), 1);
    setenv("KELDPREP_STANDIN_ORACLE_HOME", "C:\\oracle\\ora92", 1);
    const std::filesystem::path bin = root / "c" / "oracle" / "ora92" / "BIN";
    std::filesystem::create_directories(bin);
    std::filesystem::copy_file(STANDIN_OCI, bin / "oci.so");
    libraryPath = (bin / "oci.so").string();
  }
  void TearDown() override {
    unsetenv("STANDIN_DRIVE_ROOT");
    unsetenv("KELDPREP_STANDIN_ORACLE_HOME");
  }

  testing_support::ScopedTempDir dir;
  std::string libraryPath;
#endif
};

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
TEST_F(StandinClientLibraryTest, AClientOfItsOwnLogsOnByAliasAsSysdbaAndReadsTheBanner) {
  using namespace oci;
#if defined(_WIN32)
  void* library = LoadLibraryA("C:\\oracle\\ora92\\BIN\\oci.dll");
#else
  void* library = dlopen(libraryPath.c_str(), RTLD_NOW);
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
